#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/geometry.h"

namespace drunvald {

class Folder;
class Log;

/// A picture in the resource folder. Its pixels are the renderer's business; the game needs only its size.
struct ImageFile {
    std::string path;
    Size size;
    /// Counts from 0 in order of first use, so that the renderer finds the texture without a search.
    std::size_t number = 0;
};

/// Knows the pictures of the resource folder by their headers alone, so that screens lay out with no window.
class Images {
public:
    Images(const Folder& resources, Log& log) : resources_(resources), log_(log) {}

    /// The pointer lasts as long as this object. A missing or damaged file gives null, and one error in the log.
    const ImageFile* find(std::string_view path);

    /// For pictures that may be absent: logs nothing.
    bool exists(std::string_view path);

private:
    const std::optional<ImageFile>& entry(std::string_view path);

    const Folder& resources_;
    Log& log_;
    std::map<std::string, std::optional<ImageFile>, std::less<>> entries_;
};

}  // namespace drunvald
