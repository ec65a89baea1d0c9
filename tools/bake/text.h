#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace drunvald::bake {

/// A mistake in a source, or a file that cannot be read or written.
struct BakeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string_view trimmed(std::string_view text);

/// The trimmed, non-empty pieces between separators.
std::vector<std::string> split(std::string_view text, char separator);

/// Takes a number off the front of `text`; false, with `text` untouched, if none stands there.
bool takeNumber(std::string_view& text, double& number);

/// A list of numbers, parted as in SVG. Throws if there are fewer than `atLeast`.
std::vector<double> numbersIn(std::string_view text, std::size_t atLeast = 0);

std::string shortNumber(double number);

/// A 64-bit digest that is the same on every machine. Pass one digest as the `seed` of the next to chain them.
std::uint64_t digest(std::string_view bytes, std::uint64_t seed = 0);

/// A number from 0 up to 1 that depends on nothing but its arguments.
double chance(double seed, double index, double channel);

std::string readFile(const std::string& path);

/// Creates the folders on the way, and never lets another process see half a file.
void writeFile(const std::string& path, std::string_view bytes);

}  // namespace drunvald::bake
