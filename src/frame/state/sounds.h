#pragma once

#include <array>
#include <span>

#include "frame/state/storage_box.h"

namespace drunvald {

struct SoundRow {
    std::string_view key;
    /// Under "sounds/".
    std::string_view file;
    /// Scales the effects volume. A sound that has one plays on the channels kept for such sounds.
    std::optional<double> level = {};
};

std::span<const SoundRow> soundTable();

/// The game's one way to make a sound: effects by key, and music that cross-fades between two channels. An unknown
/// key is silent, and so is an effect for which no channel is free.
class Sounds {
public:
    Sounds(Audio& audio, const StorageBox& settings) : audio_(audio), settings_(settings) {}

    bool isSoundOn = true;
    bool isMusicOn = true;

    void play(std::string_view key);
    /// A track that is playing already goes on, unless `restart` is set.
    void playStream(std::string_view key, bool restart = false, double level = 0.5);
    void endStream();
    void stop();
    /// Applies the volumes of the settings.
    void setSoundLevels();

private:
    std::optional<int> freeChannel(int first, int last, std::optional<double> level = {}) const;
    std::optional<int> channelForLevel(double level);

    Audio& audio_;
    const StorageBox& settings_;
    int musicChannel_ = 1;
    int otherMusicChannel_ = 2;
    std::string_view musicFile_;
    std::array<double, Audio::kChannelCount + 1> channelLevels_{};
};

}  // namespace drunvald
