#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drunvald {

/// A tree of files addressed by relative paths. Paths may be built from outside text: one that could lead out of
/// the folder names no file, so it can be neither read nor written.
class Folder {
public:
    virtual ~Folder() = default;

    virtual bool exists(std::string_view path) const = 0;
    virtual std::optional<std::string> read(std::string_view path) const = 0;
    /// The paths of the files directly in a subfolder, sorted.
    virtual std::vector<std::string> list(std::string_view subfolder) const = 0;
    /// Replaces the file as a whole. After a failure or a crash it still holds its old content.
    virtual bool write(std::string_view path, std::string_view bytes) = 0;
    virtual bool remove(std::string_view path) = 0;
    /// Moves a file to a path where none is; false when there is one, or the file cannot be moved.
    virtual bool rename(std::string_view from, std::string_view to) = 0;
};

/// False for an empty or absolute path, and for one with a ".." step, a backslash or a zero byte.
bool staysInsideFolder(std::string_view path);

/// A folder on the disk. It and its subfolders are made when they are first written to.
class DiskFolder final : public Folder {
public:
    explicit DiskFolder(std::string root) : root_(std::move(root)) {}

    /// For libraries that open their files themselves.
    std::optional<std::string> realPath(std::string_view path) const;

    bool exists(std::string_view path) const override;
    std::optional<std::string> read(std::string_view path) const override;
    std::vector<std::string> list(std::string_view subfolder) const override;
    bool write(std::string_view path, std::string_view bytes) override;
    bool remove(std::string_view path) override;
    bool rename(std::string_view from, std::string_view to) override;

private:
    std::string root_;
};

/// Where the player's files belong: "drunvald" in the user's data directory. Nothing for a user without a home.
std::optional<std::string> documentsDirectory();

}  // namespace drunvald
