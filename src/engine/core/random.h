#pragma once

#include <cstdint>
#include <iterator>

namespace drunvald {

/// The game's source of chance. A seed gives the same draws with every compiler and on every platform, which the
/// standard library's distributions do not promise. Not for secrets.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : state_(seed) {}
    void seed(std::uint64_t seed) { state_ = seed; }

    /// From 0 up to but not including 1.
    double real();
    double real(double low, double high) { return low + (high - low) * real(); }
    /// A whole number between the integer parts of the bounds, both included. The bounds may come in either order.
    int whole(double low, double high);
    bool chance(double probability) { return real() < probability; }

    /// One entry of a list, which must not be empty.
    template <class List>
    decltype(auto) pick(List& list) {
        return *std::next(std::begin(list), whole(0, static_cast<double>(std::size(list)) - 1));
    }

private:
    std::uint64_t next();

    std::uint64_t state_;
};

}  // namespace drunvald
