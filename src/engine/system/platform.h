#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace drunvald {

/// The kinds of device that the game tells apart. Linux counts as `Win`: a desktop with keyboard and mouse.
enum class Platform { Win, MacOs, Android, Ios, TvOs };

constexpr bool isDesktop(Platform platform) {
    return platform == Platform::Win || platform == Platform::MacOs;
}

constexpr bool isApple(Platform platform) {
    return platform == Platform::MacOs || platform == Platform::Ios || platform == Platform::TvOs;
}

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
};

/// The calendar's time, which also passes while the game is not running.
class WallClock {
public:
    virtual ~WallClock() = default;
    /// Whole seconds since 1970.
    virtual double seconds() const = 0;
    virtual TimeOfDay localTime() const = 0;
};

class SystemWallClock final : public WallClock {
public:
    double seconds() const override;
    TimeOfDay localTime() const override;
};

/// Keeps secrets out of the game's own files. This base keeps them in memory, which is all that a machine without a
/// keyring gets.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual std::optional<std::string> read(const std::string& key);
    virtual void write(const std::string& key, const std::string& secret);
    virtual void remove(const std::string& key);

private:
    std::map<std::string, std::string> secrets_;
};

/// The key-value store that Apple's devices share through the player's account.
class CloudStore {
public:
    virtual ~CloudStore() = default;
    /// Null for a key that was never set.
    virtual Value get(std::string_view key) const = 0;
    virtual void set(std::string_view key, const Value& table) = 0;
};

/// What a phone or a television lets a game set about its screen. A desktop has none of it.
class DeviceSettings {
public:
    virtual ~DeviceSettings() = default;
    virtual void hideStatusBar() = 0;
    virtual void enableMultiTouch() = 0;
    /// The screen never dims while the game runs.
    virtual void keepScreenOn() = 0;
    /// The system's bars stay hidden and come back only for a moment when swiped in.
    virtual void setImmersiveSticky() = 0;
};

/// The Steam client that the game was started from.
/// A session ticket as the Steam client hands it out: how many parts it has, and the value of each part that has one,
/// by its index from 0.
struct SessionTicket {
    int count = 0;
    std::map<int, std::string> values;
};

class SteamClient {
public:
    virtual ~SteamClient() = default;
    virtual bool isLoggedOn() const = 0;
    virtual std::string userId() const = 0;
    virtual std::string userName() const = 0;
    /// Proves the user's identity to the game server. Nothing when the client offers no tickets.
    virtual std::optional<SessionTicket> sessionTicket() = 0;
    virtual void unlockAchievement(std::string_view name) = 0;
    virtual void onOverlay(const Mortal& owner, std::function<void(bool shown)> listener) = 0;
    /// Called when what the client knows of a user changes, such as a name or a picture, with that user's id.
    virtual void onUserInfoUpdated(const Mortal& owner, std::function<void(const std::string& userId)> listener) = 0;
};

}  // namespace drunvald
