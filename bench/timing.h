#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace drunvald::bench {

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// The value below which this share of the values lies, the nearest-rank way: 0.99 gives the 99th percentile.
inline double percentile(std::vector<double> values, double share) {
    std::ranges::sort(values);
    const auto index = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

}  // namespace drunvald::bench
