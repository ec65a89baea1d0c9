#pragma once

#include <set>
#include <utility>

#include "engine/system/system.h"

namespace drunvald {

/// Files in memory, optionally laid over a real folder that is only read.
struct MemoryFolder final : Folder {
    std::map<std::string, std::string, std::less<>> files;
    const Folder* beneath = nullptr;
    /// Files that exist and cannot be read, as after a disk fault.
    std::set<std::string, std::less<>> unreadable;
    bool isFull = false;
    int writeCount = 0;
    /// Called after each write that took, as a game killed right then would leave the folder.
    std::function<void()> afterWrite;

    bool exists(std::string_view path) const override;
    std::optional<std::string> read(std::string_view path) const override;
    std::vector<std::string> list(std::string_view subfolder) const override;
    bool write(std::string_view path, std::string_view bytes) override;
    bool remove(std::string_view path) override { return files.erase(std::string(path)) > 0; }
};

/// Records the requests. They are answered by `server` if there is one, else by hand; a reply arrives at the next poll.
class FakeHttp final : public HttpClient {
public:
    std::vector<HttpRequest> requests;
    std::function<HttpReply(const HttpRequest&)> server;

    /// Answers the oldest open request.
    void answer(HttpReply reply);
    void answer(std::string text) { answer(HttpReply{.status = HttpReply::kOk, .text = std::move(text)}); }
    size_t openCount() const { return open_.size(); }

private:
    void start(HttpHandle handle, const HttpRequest& request) override;
    void abort(HttpHandle handle) override { std::erase(open_, handle); }
    std::vector<Finished> takeFinished() override { return std::exchange(finished_, {}); }

    std::vector<HttpHandle> open_;
    std::vector<Finished> finished_;
};

/// Records what is played. A sound lasts until it is stopped.
struct FakeAudio final : Audio {
    struct Channel {
        std::string path;
        Playback playback;
        double volume = 1;
    };
    std::map<int, Channel> channels;
    std::vector<std::string> played;
    bool isPaused = false;

    void play(int channel, std::string_view path, Playback playback) override;
    void stop(int channel) override { channels[channel].path.clear(); }
    void fadeOut(int channel, double) override { stop(channel); }
    void setVolume(int channel, double volume) override { channels[channel].volume = volume; }
    bool isActive(int channel) const override;
    void pauseAll() override { isPaused = true; }
    void resumeAll() override { isPaused = false; }
    void poll() override {}
};

struct FakeWallClock final : WallClock {
    double now = 1'700'000'000;

    double seconds() const override { return now; }
    TimeOfDay localTime() const override;
};

struct FakeCloud final : CloudStore {
    Value tables;

    Value get(std::string_view key) const override { return tables[key]; }
    void set(std::string_view key, const Value& table) override { tables.set(key, table); }
};

struct FakeSteam final : SteamClient {
    bool loggedOn = true;
    std::optional<SessionTicket> ticket = SessionTicket{.count = 1, .values = {{0, "ticket"}}};
    std::vector<std::string> achievements;
    std::vector<std::pair<Ref<const Mortal>, std::function<void(bool)>>> overlayListeners;
    std::vector<std::pair<Ref<const Mortal>, std::function<void(const std::string&)>>> userInfoListeners;

    void showOverlay(bool shown) const;
    void updateUserInfo(const std::string& userId) const;

    bool isLoggedOn() const override { return loggedOn; }
    std::string userId() const override { return "4711"; }
    std::string userName() const override { return "Sigrun"; }
    std::optional<SessionTicket> sessionTicket() override { return ticket; }
    void unlockAchievement(std::string_view name) override { achievements.emplace_back(name); }
    void onOverlay(const Mortal& owner, std::function<void(bool)> listener) override;
    void onUserInfoUpdated(const Mortal& owner, std::function<void(const std::string&)> listener) override;
};

/// Counts what the game asked of a phone's or television's screen.
struct FakeDevice final : DeviceSettings {
    int statusBarHidings = 0;
    int multiTouchEnablings = 0;
    int keepScreenOnCalls = 0;
    int immersiveCalls = 0;

    void hideStatusBar() override { ++statusBarHidings; }
    void enableMultiTouch() override { ++multiTouchEnablings; }
    void keepScreenOn() override { ++keepScreenOnCalls; }
    void setImmersiveSticky() override { ++immersiveCalls; }
};

/// A whole outside world for one game. The cloud, Steam and the device's settings are absent until a test points
/// `system` at them.
struct FakeSystem {
    /// What a test that plays against a real server puts in place of the fakes: a folder on disk, the network, a
    /// keyring that outlives one run of the game, a log that keeps its lines. Each one left null stays a fake.
    struct RealParts {
        Log* log = nullptr;
        Folder* documents = nullptr;
        HttpClient* http = nullptr;
        CredentialStore* credentials = nullptr;
    };

    FakeSystem() = default;
    explicit FakeSystem(RealParts real) : real_(real) {}

private:
    RealParts real_;

public:
    Log log;
    MemoryFolder resources;
    MemoryFolder documents;
    FakeHttp http;
    FakeAudio audio;
    CredentialStore credentials;
    FakeWallClock wallClock;
    FakeCloud cloud;
    FakeSteam steam;
    FakeDevice device;
    System system{real_.log ? *real_.log : log,
                  resources,
                  real_.documents ? *real_.documents : documents,
                  real_.http ? *real_.http : http,
                  audio,
                  real_.credentials ? *real_.credentials : credentials,
                  wallClock};
};

}  // namespace drunvald
