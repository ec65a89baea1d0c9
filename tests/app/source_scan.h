#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace drunvald {

/// Hands each C++ source of the game to `visit`, with its path below the sources folder and its whole text.
inline void forEachSource(const std::function<void(const std::string& file, const std::string& text)>& visit) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(DRUNVALD_SOURCES)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::stringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        visit(entry.path().lexically_relative(DRUNVALD_SOURCES).generic_string(), text.str());
    }
}

/// The text between the bracket just before `open` and the one that closes it; brackets inside literals do not count.
inline std::string_view bracketed(std::string_view text, std::size_t open, char opening = '(', char closing = ')') {
    int depth = 1;
    std::size_t at = open;
    for (; at < text.size() && depth > 0; ++at) {
        if (text[at] == '"') {
            for (++at; at < text.size() && text[at] != '"'; ++at) {
                if (text[at] == '\\') ++at;
            }
        } else if (text[at] == opening) {
            ++depth;
        } else if (text[at] == closing) {
            --depth;
        }
    }
    return text.substr(open, at - open - (depth == 0 ? 1 : 0));
}

/// "file:line" of a place in a source.
inline std::string placeIn(const std::string& file, std::string_view text, std::size_t position) {
    return file + ":" + std::to_string(std::count(text.begin(), text.begin() + position, '\n') + 1);
}

}  // namespace drunvald
