/*
 * Plays sounds by key on numbered audio channels. Channels 1 and 2 take turns at music, 3 to 16
 * serve effects that have a level, and those from 17 to `Audio::kChannelCount` serve the other
 * effects. An effect goes from its table row to an idle channel of its range, while `musicFile_`
 * remembers the current track so that a repeated request can be ignored.
 */
#include "frame/state/sounds.h"

#include <algorithm>

namespace drunvald {
namespace {

constexpr int kFirstLevelledChannel = 3;
constexpr int kLastLevelledChannel = 16;
constexpr double kFadeMs = 1000;

const SoundRow* findSound(std::string_view key) {
    const auto table = soundTable();
    const auto found = std::ranges::find(table, key, &SoundRow::key);
    return found == table.end() ? nullptr : &*found;
}

std::string pathOf(const SoundRow& sound) {
    return std::string("sounds/").append(sound.file);
}

bool isVolume(double value) {
    return value >= 0 && value <= 1;
}

}  // namespace

void Sounds::play(std::string_view key) {
    const SoundRow* sound = isSoundOn ? findSound(key) : nullptr;
    if (!sound) return;
    const auto channel =
        sound->level ? channelForLevel(*sound->level) : freeChannel(kLastLevelledChannel + 1, Audio::kChannelCount);
    if (channel) audio_.play(*channel, pathOf(*sound), {});
}

std::optional<int> Sounds::freeChannel(int first, int last, std::optional<double> level) const {
    for (int channel = first; channel <= last; ++channel) {
        if ((!level || channelLevels_[static_cast<size_t>(channel)] == *level) && !audio_.isActive(channel))
            return channel;
    }
    return std::nullopt;
}

// An idle channel already tuned to this level is taken as it is; otherwise the first idle one is
// retuned and the level noted. With `soundValue` 0.8 and a level of 0.5, its volume becomes 0.4.
std::optional<int> Sounds::channelForLevel(double level) {
    if (const auto tuned = freeChannel(kFirstLevelledChannel, kLastLevelledChannel, level)) return tuned;
    const auto channel = freeChannel(kFirstLevelledChannel, kLastLevelledChannel);
    if (channel) {
        channelLevels_[static_cast<size_t>(*channel)] = level;
        audio_.setVolume(*channel, settings_["soundValue"].numberOr(1) * level);
    }
    return channel;
}

void Sounds::playStream(std::string_view key, bool restart, double level) {
    const SoundRow* track = isMusicOn ? findSound(key) : nullptr;
    if (!track || (track->file == musicFile_ && !restart)) return;
    // The old track must start fading before the swap, since `endStream` works on `musicChannel_`;
    // the new one then fades in on the other channel.
    endStream();
    std::swap(musicChannel_, otherMusicChannel_);
    audio_.setVolume(musicChannel_, level * settings_["musicValue"].numberOr(1));
    audio_.play(musicChannel_, pathOf(*track), {.loops = true, .streams = true, .fadeInMs = kFadeMs});
    musicFile_ = track->file;
}

void Sounds::endStream() {
    audio_.fadeOut(musicChannel_, kFadeMs);
    musicFile_ = {};
}

void Sounds::stop() {
    audio_.stopAll();
    musicFile_ = {};
}

void Sounds::setSoundLevels() {
    if (const double music = settings_["musicValue"].numberOr(1); isVolume(music)) {
        audio_.setVolume(musicChannel_, music);
        audio_.setVolume(otherMusicChannel_, music);
    }
    if (const double effects = settings_["soundValue"].numberOr(1); isVolume(effects)) {
        for (int channel = kFirstLevelledChannel; channel <= Audio::kChannelCount; ++channel) {
            audio_.setVolume(channel, effects);
        }
        // The effect channels now have the unscaled volume, which is level 1. With the old levels
        // kept, `channelForLevel` would take a channel as tuned when it no longer is.
        channelLevels_.fill(1);
    }
}

}  // namespace drunvald
