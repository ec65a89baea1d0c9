#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace drunvald {

/// The byte that parts one piece of a fuzz input from the next. The server and the content files never send it, so a
/// seed is its pieces joined with it.
inline constexpr char kFuzzPieceSeparator = '\x1e';

inline std::string_view fuzzText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// The pieces of an input in order, empty ones kept.
inline std::vector<std::string_view> fuzzPieces(std::string_view input) {
    std::vector<std::string_view> pieces;
    for (size_t start = 0;;) {
        const size_t end = input.find(kFuzzPieceSeparator, start);
        pieces.push_back(input.substr(start, end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

}  // namespace drunvald
