#include "engine/core/random.h"

#include <algorithm>

#include "engine/core/numbers.h"

namespace drunvald {

// SplitMix64: small, fast, and good from any seed, neighbouring ones included.
std::uint64_t Random::next() {
    std::uint64_t bits = state_ += 0x9e3779b97f4a7c15;
    bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9;
    bits = (bits ^ (bits >> 27)) * 0x94d049bb133111eb;
    return bits ^ (bits >> 31);
}

double Random::real() {
    return static_cast<double>(next() >> 11) * 0x1p-53;  // the 53 bits that a double holds
}

int Random::whole(double low, double high) {
    const double first = std::min(toInt(low), toInt(high));
    const double last = std::max(toInt(low), toInt(high));
    return toInt(first + std::floor(real() * (last - first + 1)));
}

}  // namespace drunvald
