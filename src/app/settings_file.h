#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "online/ui/outside_links.h"

namespace drunvald {

/// What the player's installation says about the outside: where the game server is, and whom else to trust.
struct GameSettings {
    /// Without a slash at the end, since every request's path begins with one. Empty: no server is known.
    std::string serverAddress;
    /// A PEM file trusted besides the system's authorities, or empty.
    std::string trustedCertificate;
    /// The support address, the store page and the community pages; none unless the file names them.
    OutsideLinks links;
};

/// Reads "name = value" lines; "#" begins a comment line. A line it cannot use is logged and skipped. A relative
/// certificate path is taken from `folder`, the settings file's own.
GameSettings parseSettings(std::string_view text, Log& log, const std::string& folder = {});

/// The environment as the settings' reader sees it: the value of a variable, or nothing.
using Environment = std::function<std::optional<std::string>(const char* name)>;
Environment processEnvironment();

/// The file named by DRUNVALD_SETTINGS, else "drunvald/settings.conf" in the user's configuration folder.
std::optional<std::string> settingsFilePath(const Environment& environment);

/// A missing file gives no server address: the game still starts, and its requests fail as network errors.
GameSettings readSettings(const Environment& environment, Log& log);

}  // namespace drunvald
