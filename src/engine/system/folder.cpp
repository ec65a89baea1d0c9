/*
 * Reads, lists and changes files below one root folder, and finds the folder for the player's
 * documents. Each DiskFolder operation gets its path from realPath(), which gives nothing for a
 * path that staysInsideFolder() refuses. Writing goes through a temporary file that takes the
 * final name only when complete.
 */
#include "engine/system/folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

namespace drunvald {
namespace {

constexpr mode_t kOwnerOnly = 0600;

bool writeAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        // May take only part: if 60 of 100 bytes are written, the loop goes on with the other 40.
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        // A signal came before anything was written, so the same bytes are tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool writeAndSync(const std::string& path, std::string_view bytes) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kOwnerOnly);
    if (file < 0) return false;
    const bool synced = writeAll(file, bytes) && ::fsync(file) == 0;
    // close() stands first so that it runs even when writing failed; its own error counts as a
    // failure too.
    return ::close(file) == 0 && synced;
}

}  // namespace

bool staysInsideFolder(std::string_view path) {
    // The length is given because the text holds a zero byte, where it would otherwise end. Such a
    // byte in a path would cut it short in the system calls.
    constexpr std::string_view kForbidden("\\\0", 2);
    if (path.empty() || path.front() == '/' || path.find_first_of(kForbidden) != path.npos) return false;
    // Only a whole ".." part is refused, as in "a/../b"; a name such as "a..b" passes.
    return path != ".." && !path.starts_with("../") && !path.ends_with("/..") && path.find("/../") == path.npos;
}

std::optional<std::string> DiskFolder::realPath(std::string_view path) const {
    if (!staysInsideFolder(path)) return std::nullopt;
    return (root_ + '/').append(path);
}

bool DiskFolder::exists(std::string_view path) const {
    const auto real = realPath(path);
    std::error_code error;
    return real && std::filesystem::is_regular_file(*real, error);
}

std::optional<std::string> DiskFolder::read(std::string_view path) const {
    if (!exists(path)) return std::nullopt;
    // Opened at its end, so that tellg() gives the size.
    std::ifstream file(*realPath(path), std::ios::binary | std::ios::ate);
    const std::streamsize size = file.tellg();
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    // A file that yields fewer bytes than its size counts as unreadable; an empty one gives an
    // empty string.
    if (!file.seekg(0).read(bytes.data(), size)) return std::nullopt;
    return bytes;
}

std::vector<std::string> DiskFolder::list(std::string_view subfolder) const {
    std::vector<std::string> paths;
    std::error_code error;
    // A refused or missing folder gives an empty list, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(realPath(subfolder).value_or(""), error)) {
        // The paths start with the subfolder, not the root, so they can be handed to read() or
        // remove().
        if (entry.is_regular_file(error)) paths.push_back((subfolder / entry.path().filename()).string());
    }
    // The system lists entries in no set order.
    std::ranges::sort(paths);
    return paths;
}

bool DiskFolder::write(std::string_view path, std::string_view bytes) {
    const auto real = realPath(path);
    if (!real) return false;
    std::error_code error;
    // An error is not checked here: without the folder, opening the temporary file fails below.
    std::filesystem::create_directories(std::filesystem::path(*real).parent_path(), error);

    // Named after the process, so that two running games never write into the same temporary file.
    const std::string temporary = *real + ".tmp" + std::to_string(::getpid());
    // Synced before it is renamed, so the final name never points to half-written bytes. A failure
    // leaves the old file as it was.
    if (writeAndSync(temporary, bytes) && std::rename(temporary.c_str(), real->c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

bool DiskFolder::remove(std::string_view path) {
    const auto real = realPath(path);
    return real && ::unlink(real->c_str()) == 0;
}

// A hard link refuses a target that exists, which a plain rename would replace.
bool DiskFolder::rename(std::string_view from, std::string_view to) {
    const auto realFrom = realPath(from);
    const auto realTo = realPath(to);
    if (!realFrom || !realTo) return false;
    if (::link(realFrom->c_str(), realTo->c_str()) != 0) return false;
    // For a moment the file has both names. If this step fails, it keeps both and the answer is
    // false.
    return ::unlink(realFrom->c_str()) == 0;
}

std::optional<std::string> documentsDirectory() {
    // A relative XDG_DATA_HOME is passed over, as its meaning would change with the working
    // directory.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return std::string(data) + "/drunvald";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/drunvald";
    return std::nullopt;
}

}  // namespace drunvald
