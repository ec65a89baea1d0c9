/*
 * Keeps a test's outside world in plain containers that the test fills and reads directly while
 * the overrides work on the same data. File lookups try the memory first and then the folder
 * beneath. A request waits among the open ones until it is answered, then its reply waits among
 * the finished ones until the client takes them.
 */
#include "tests/fakes/fake_system.h"

#include <set>
#include <stdexcept>

namespace drunvald {

bool MemoryFolder::exists(std::string_view path) const {
    return files.contains(path) || (beneath && beneath->exists(path));
}

std::optional<std::string> MemoryFolder::read(std::string_view path) const {
    // Checked before both sources, so exists still says yes while the read fails, even for a file
    // that lies beneath.
    if (unreadable.contains(path)) return std::nullopt;
    if (const auto found = files.find(path); found != files.end()) return found->second;
    return beneath ? beneath->read(path) : std::nullopt;
}

std::vector<std::string> MemoryFolder::list(std::string_view subfolder) const {
    const auto below = beneath ? beneath->list(subfolder) : std::vector<std::string>();
    std::set<std::string> paths(below.begin(), below.end());
    for (const auto& [path, bytes] : files) {
        // Only files directly in the subfolder count: for "translations" the last slash of
        // translations/a.txt is at 12, the length of the name, while that of translations/x/b.txt
        // is at 14.
        if (path.starts_with(subfolder) && path.rfind('/') == subfolder.size()) paths.insert(path);
    }
    return {paths.begin(), paths.end()};
}

bool MemoryFolder::write(std::string_view path, std::string_view bytes) {
    if (isFull || !staysInsideFolder(path)) return false;
    files[std::string(path)] = bytes;
    ++writeCount;
    if (afterWrite) afterWrite();
    return true;
}

bool MemoryFolder::rename(std::string_view from, std::string_view to) {
    const auto moved = files.find(from);
    if (refusesRenames || moved == files.end() || files.contains(to) || !staysInsideFolder(to)) return false;
    // Inserting into a map leaves its iterators valid, so the old entry can still be erased
    // through the iterator found before.
    files[std::string(to)] = std::move(moved->second);
    files.erase(moved);
    // The mark moves with the content, so the old name can be written and read again.
    if (unreadable.erase(std::string(from)) > 0) unreadable.insert(std::string(to));
    return true;
}

void FakeHttp::answer(HttpReply reply) {
    if (open_.empty()) throw std::logic_error("There is no open request to answer");
    finished_.push_back({open_.front(), std::move(reply)});
    open_.erase(open_.begin());
}

void FakeHttp::start(HttpHandle handle, const HttpRequest& request) {
    requests.push_back(request);
    if (server) {
        // The reply is made at once but still waits for a poll, and the handle is never counted as
        // open.
        finished_.push_back({handle, server(request)});
    } else {
        open_.push_back(handle);
    }
}

void FakeAudio::play(int channel, std::string_view path, Playback playback) {
    channels[channel].path = path;
    channels[channel].playback = playback;
    played.emplace_back(path);
}

bool FakeAudio::isActive(int channel) const {
    // A channel that was stopped, or had only its volume set, has an entry with an empty path and
    // is not active.
    return channels.contains(channel) && !channels.at(channel).path.empty();
}

TimeOfDay FakeWallClock::localTime() const {
    const int minutes = static_cast<int>(now / 60);
    // The default clock of 1'700'000'000 seconds is 28'333'333 whole minutes, which gives 22:13.
    return {minutes / 60 % 24, minutes % 60};
}

void FakeSteam::showOverlay(bool shown) const {
    // Goes over a copy, so a listener may register another one without breaking the loop; the new
    // one is not called this time.
    for (const auto& [owner, listener] : std::vector(overlayListeners)) {
        if (owner) listener(shown);
    }
}

void FakeSteam::onOverlay(const Mortal& owner, std::function<void(bool)> listener) {
    overlayListeners.emplace_back(owner, std::move(listener));
}

void FakeSteam::updateUserInfo(const std::string& userId) const {
    for (const auto& [owner, listener] : std::vector(userInfoListeners)) {
        if (owner) listener(userId);
    }
}

void FakeSteam::onUserInfoUpdated(const Mortal& owner, std::function<void(const std::string&)> listener) {
    userInfoListeners.emplace_back(owner, std::move(listener));
}

}  // namespace drunvald
