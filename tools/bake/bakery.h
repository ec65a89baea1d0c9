#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drunvald::bake {

struct BakeOrder {
    std::string sources;
    std::string output;
    std::string cache;              ///< none if empty
    std::uint64_t bakerDigest = 0;  ///< a changed baker looks at every source again
};

struct BakeReport {
    int made = 0;
    int fromCache = 0;
    int removed = 0;
    std::vector<std::string> errors;
};

/// Brings the output folder up to date. Files there that no earlier bake wrote are left alone.
BakeReport bakeAll(const BakeOrder& order);

}  // namespace drunvald::bake
