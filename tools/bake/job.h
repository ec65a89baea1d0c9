#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace drunvald::bake {

/// How to make one file. The same digest must mean the same bytes: it is the file's name in the cache.
struct Recipe {
    std::uint64_t digest = 0;
    std::function<std::string()> make;
};

/// One file of the resource folder. Jobs run on several threads at once.
struct Job {
    std::string path;    ///< of the output, within the resource folder
    std::string source;  ///< for error messages
    /// Of all the sources that the job may read. While it stays the same, not even `prepare` is called.
    std::uint64_t inputDigest = 0;
    std::function<Recipe()> prepare;
};

/// The files of the source folder, as sorted paths within it.
struct SourceTree {
    std::string root;
    std::vector<std::string> files;

    std::string fullPath(const std::string& file) const { return root + "/" + file; }
};

/// A kind of asset: picks the sources that it understands and says what they become. `bakery.cpp` lists the kinds.
using JobKind = std::vector<Job> (*)(const SourceTree&);

}  // namespace drunvald::bake
