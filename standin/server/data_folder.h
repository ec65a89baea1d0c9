#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "standin/server/game_server.h"

namespace drunvald::standin {

/// The stand-in's folder, readable by the user alone: the database, the key and certificate, the settings file for
/// the game and the mail.
class DataFolder {
public:
    /// Makes the folder when it is missing.
    explicit DataFolder(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path database() const { return root_ / "standin.sqlite"; }
    std::filesystem::path key() const { return root_ / "key.pem"; }
    std::filesystem::path certificate() const { return root_ / "certificate.pem"; }
    std::filesystem::path clientSettings() const { return root_ / "client-settings.conf"; }
    std::filesystem::path mail() const { return root_ / "mail.txt"; }

    /// Makes a key and a self-signed certificate for 127.0.0.1 and localhost unless both are there.
    void ensureCertificate() const;
    /// Points the game at this stand-in. Written whole or not at all, so a reader never sees half a file.
    void writeClientSettings(int port) const;

private:
    std::filesystem::path root_;
};

/// Appends each password reset to the data folder's mail file.
class MailFile final : public Mailbox {
public:
    explicit MailFile(std::filesystem::path path) : path_(std::move(path)) {}
    void deliver(std::string_view accountName, std::string_view message) override;

private:
    std::filesystem::path path_;
};

/// Writes a file that only its owner can read, by write and rename.
void writePrivateFile(const std::filesystem::path& path, std::string_view content);

}  // namespace drunvald::standin
