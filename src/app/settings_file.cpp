/*
 * Finds, reads and parses the player's settings file. The path comes from the environment, which
 * is passed in as a function so that a caller can supply other values than the process's. The text
 * is then read line by line into GameSettings, and a line that cannot be used leaves an error in
 * the log while the rest still counts. No failure here throws on purpose: a missing folder or file
 * gives default settings.
 */
#include "app/settings_file.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace drunvald {
namespace {

// Gives a view into the caller's text, so that text must outlive the result. The carriage return
// counts as a blank, which lets files with Windows line ends be read.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\f\v";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // For " a b " the first kept character is at 1 and the last at 3, so 3 - 1 + 1 = 3 characters
    // remain: "a b".
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

/// The HTTPS client speaks nothing else, so another scheme could only fail later and less clearly.
std::string serverAddress(std::string_view value, Log& log) {
    if (!value.starts_with("https://")) {
        log.error("The settings' server_address must begin with https://, not {}", value);
        return {};
    }
    while (value.ends_with('/')) value.remove_suffix(1);
    return std::string(value);
}

// With the folder "/etc/game", "certs/own.pem" becomes "/etc/game/certs/own.pem". An absolute path
// stays as written, and so does a relative one when no folder is known.
std::string certificatePath(std::string_view value, const std::string& folder) {
    const std::filesystem::path path(value);
    if (path.is_absolute() || folder.empty()) return path.string();
    return (std::filesystem::path(folder) / path).string();
}

/// "community_discord" and "community_discord_fallback" name the two links of a service; null for any other name.
std::string* communityLink(OutsideLinks& links, std::string_view name) {
    constexpr std::string_view kPrefix = "community_";
    constexpr std::string_view kFallback = "_fallback";
    if (!name.starts_with(kPrefix)) return nullptr;
    name.remove_prefix(kPrefix.size());
    const bool isFallback = name.ends_with(kFallback);
    // "community_discord_fallback" has become "discord_fallback" by now and becomes "discord"
    // here, which is what the service table is searched for.
    if (isFallback) name.remove_suffix(kFallback.size());
    const auto* found = std::ranges::find(kCommunityServices, name);
    if (found == kCommunityServices.end()) return nullptr;
    // The place in kCommunityServices is also the place in links.community, so the two must keep
    // the same order. The pointer returned leads into links and lives no longer than it.
    CommunityLink& link = links.community[static_cast<size_t>(found - kCommunityServices.begin())];
    return isFallback ? &link.fallbackLink : &link.link;
}

}  // namespace

GameSettings parseSettings(std::string_view text, Log& log, const std::string& folder) {
    GameSettings settings;
    int lineNumber = 0;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        // Counted before blank and comment lines are skipped, so the number in a message is the
        // one that an editor shows.
        ++lineNumber;
        const std::string_view content = trimmed(line);
        if (content.empty() || content.starts_with('#')) continue;
        // The first '=' divides the line, so a value may contain further ones. When a name occurs
        // twice, the later line wins.
        const size_t equals = content.find('=');
        if (equals == std::string_view::npos) {
            log.error("Line {} of the settings has no '=': {}", lineNumber, content);
            continue;
        }
        const std::string_view name = trimmed(content.substr(0, equals));
        const std::string_view value = trimmed(content.substr(equals + 1));
        if (name == "server_address") {
            // A refused address comes back empty and also replaces one that an earlier line gave.
            settings.serverAddress = serverAddress(value, log);
        } else if (name == "trusted_certificate") {
            // An empty value must stay empty; joined to the folder it would name the folder itself
            // as the certificate.
            settings.trustedCertificate = value.empty() ? std::string() : certificatePath(value, folder);
        } else if (name == "support_address") {
            settings.links.supportAddress = value;
        } else if (name == "store_page") {
            settings.links.storePage = value;
        } else if (std::string* link = communityLink(settings.links, name)) {
            *link = value;
        } else {
            log.error("Line {} of the settings names nothing that the game knows: {}", lineNumber, name);
        }
    }
    return settings;
}

Environment processEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset, so an empty XDG_CONFIG_HOME leads on
        // to HOME.
        if (!value || !*value) return std::nullopt;
        return std::string(value);
    };
}

std::optional<std::string> settingsFilePath(const Environment& environment) {
    // Taken as it stands, without asking whether the file exists; the default places are then not
    // tried.
    if (auto named = environment("DRUNVALD_SETTINGS")) return named;
    std::filesystem::path folder;
    if (auto config = environment("XDG_CONFIG_HOME")) {
        folder = *config;
    } else if (auto home = environment("HOME")) {
        folder = std::filesystem::path(*home) / ".config";
    } else {
        return std::nullopt;
    }
    return (folder / "drunvald" / "settings.conf").string();
}

GameSettings readSettings(const Environment& environment, Log& log) {
    const std::optional<std::string> path = settingsFilePath(environment);
    if (!path) {
        log.info("No settings file: there is no home folder");
        return {};
    }
    std::ifstream file(*path, std::ios::binary);
    if (!file) {
        log.info("No settings file at {}: the game knows no server", *path);
        return {};
    }
    std::ostringstream text;
    text << file.rdbuf();
    // A bare file name has an empty parent path, and a relative certificate is then left relative
    // to the working directory.
    return parseSettings(text.str(), log, std::filesystem::path(*path).parent_path().string());
}

}  // namespace drunvald
