/*
 * Learns a picture's width and height from its file header, without decoding it, and remembers the
 * outcome for each path. Both lookups go through `entry`, which reads a file on the first request
 * only; the signature picks the PNG or JPEG reader, and an implausible size counts as a failure.
 * `find` hands out a pointer into the stored records, while `exists` merely tells whether one is
 * filled.
 */
#include "engine/graphics/images.h"

#include <cstdint>

#include "engine/core/log.h"
#include "engine/system/folder.h"

namespace drunvald {
namespace {

/// The big-endian number of `length` bytes at `offset`; bytes past the end are left out.
std::uint32_t numberAt(std::string_view bytes, std::size_t offset, std::size_t length) {
    std::uint32_t number = 0;
    for (std::size_t i = offset; i < offset + length && i < bytes.size(); ++i) {
        number = number << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return number;
}

Size sizeOf(std::uint32_t width, std::uint32_t height) {
    return {static_cast<double>(width), static_cast<double>(height)};
}

Size pngSize(std::string_view bytes) {
    // The signature of 8 bytes, then the first chunk's length and type of 4 bytes each, come
    // before the width.
    constexpr std::size_t kWidthOffset = 16;
    return sizeOf(numberAt(bytes, kWidthOffset, 4), numberAt(bytes, kWidthOffset + 4, 4));
}

/// A JPEG file is a chain of segments, each a marker and a length; the "start of frame" segment holds the size.
Size jpegSize(std::string_view bytes) {
    constexpr std::uint32_t kBaselineFrame = 0xFFC0;
    constexpr std::uint32_t kProgressiveFrame = 0xFFC2;
    constexpr std::size_t kHeightOffset = 5;
    // A segment's length counts its own 2 bytes but not the marker's 2: from 2, a length of 16
    // leads to 20. Even a length of 0 moves on by 2, so the loop ends.
    for (std::size_t at = 2; at < bytes.size(); at += 2 + numberAt(bytes, at + 2, 2)) {
        const std::uint32_t marker = numberAt(bytes, at, 2);
        if (marker >= kBaselineFrame && marker <= kProgressiveFrame) {
            return sizeOf(numberAt(bytes, at + kHeightOffset + 2, 2), numberAt(bytes, at + kHeightOffset, 2));
        }
    }
    return {};
}

std::optional<Size> pictureSize(std::string_view bytes) {
    constexpr double kLongestSide = 16384;
    Size size;
    if (bytes.starts_with("\x89PNG\r\n\x1a\n")) size = pngSize(bytes);
    if (bytes.starts_with("\xff\xd8")) size = jpegSize(bytes);
    const auto plausible = [](double side) { return side > 0 && side <= kLongestSide; };
    if (!plausible(size.width) || !plausible(size.height)) return std::nullopt;
    return size;
}

}  // namespace

const ImageFile* Images::find(std::string_view path) {
    if (const auto& file = entry(path)) return &*file;
    log_.error("The image \"{}\" is missing or damaged", path);
    return nullptr;
}

bool Images::exists(std::string_view path) {
    return entry(path).has_value();
}

const std::optional<ImageFile>& Images::entry(std::string_view path) {
    if (const auto known = entries_.find(path); known != entries_.end()) return known->second;

    // Taken before the insertion raises the count, so the first path gets 0. A path that fails
    // uses up a number too.
    const std::size_t number = entries_.size();
    // Stored empty first, so that a failure is remembered and the file is not read again.
    auto& added = entries_[std::string(path)];
    if (const auto bytes = resources_.read(path)) {
        if (const auto size = pictureSize(*bytes)) added = ImageFile{std::string(path), *size, number};
    }
    return added;
}

}  // namespace drunvald
