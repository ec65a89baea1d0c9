/*
 * Turns text into pieces, numbers and hashes, and moves whole files in and out of memory. List
 * parsing repeatedly takes a number off the front of a shrinking view, and both hash functions
 * carry their state through one bit mixer. Bad lists and files that fail to open or write end in a
 * `BakeError`.
 */
#include "bake/text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <fmt/format.h>

namespace drunvald::bake {
namespace {

// Each step can be undone, so different inputs never share a result. The final addition keeps 0
// from mapping to 0.
std::uint64_t scrambled(std::uint64_t bits) {
    bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9;
    bits = (bits ^ (bits >> 27)) * 0x94d049bb133111eb;
    return (bits ^ (bits >> 31)) + 0x9e3779b97f4a7c15;
}

}  // namespace

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    // Blank text must return early, because `substr` throws when given `npos` as its start.
    return first == text.npos ? std::string_view{} : text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    while (!text.empty()) {
        const auto end = std::min(text.find(separator), text.size());
        if (const auto piece = trimmed(text.substr(0, end)); !piece.empty()) pieces.emplace_back(piece);
        // The last piece has no separator after it, so the step is capped at what is left.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return pieces;
}

bool takeNumber(std::string_view& text, double& number) {
    std::string_view rest = text;
    if (rest.starts_with('+')) rest.remove_prefix(1);
    // `from_chars` would also accept "inf" and "nan", so a digit must follow any signs and dots.
    const auto digit = rest.find_first_not_of("-.");
    if (digit == rest.npos || !std::isdigit(static_cast<unsigned char>(rest[digit]))) return false;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error != std::errc{}) return false;
    // Counted from `text`, not `rest`, so a skipped plus is removed too.
    text.remove_prefix(end - text.data());
    return true;
}

std::vector<double> numbersIn(std::string_view text, std::size_t atLeast) {
    std::vector<double> numbers;
    for (std::string_view rest = text; !rest.empty();) {
        // Numbers need no separator where the next one can only be new: "10-5" gives 10 and -5,
        // "1.5.5" gives 1.5 and 0.5.
        if (double number = 0; takeNumber(rest, number)) {
            numbers.push_back(number);
        } else if (rest.front() == ',' || std::isspace(static_cast<unsigned char>(rest.front()))) {
            rest.remove_prefix(1);
        } else {
            throw BakeError(fmt::format("\"{}\" is not a list of numbers", text));
        }
    }
    if (numbers.size() < atLeast) throw BakeError(fmt::format("\"{}\" needs {} numbers", text, atLeast));
    return numbers;
}

std::string shortNumber(double number) {
    return fmt::format("{}", std::round(number * 1000) / 1000 + 0.0);  // adding zero turns -0 into 0
}

std::uint64_t digest(std::string_view bytes, std::uint64_t seed) {
    std::uint64_t state = scrambled(seed);
    // Unsigned, since plain `char` is signed on some platforms and would alter the digest for
    // bytes above 127.
    for (const unsigned char byte : bytes) state = (state ^ byte) * 0x100000001b3;
    return scrambled(state);
}

double chance(double seed, double index, double channel) {
    std::uint64_t state = 1;
    for (const double part : {seed, index, channel}) state = scrambled(state ^ std::bit_cast<std::uint64_t>(part));
    // Keeps 53 bits, which a double holds exactly, so the largest result stays just below 1.
    return static_cast<double>(state >> 11) * 0x1p-53;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw BakeError("cannot read " + path);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::move(bytes).str();
}

void writeFile(const std::string& path, std::string_view bytes) {
    // A bare file name has no parent path until it is made absolute.
    std::filesystem::create_directories(std::filesystem::absolute(path).parent_path());
    const std::string draft = fmt::format("{}.{:x}.part", path, std::random_device{}());
    std::ofstream file(draft, std::ios::binary);
    file << bytes;
    // Closing flushes the buffer, so the check below also catches late write errors before the
    // rename replaces the target.
    file.close();
    if (!file) throw BakeError("cannot write " + path);
    std::filesystem::rename(draft, path);
}

}  // namespace drunvald::bake
