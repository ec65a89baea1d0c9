#pragma once

#include <string_view>

namespace drunvald {

/// The mixer: 32 channels, counted from 1, each playing one sound file of the resources at a time. Which sound goes
/// on which channel is the caller's business. A channel number outside the range is ignored.
class Audio {
public:
    static constexpr int kChannelCount = 32;

    struct Playback {
        bool loops = false;
        /// Decoded while it plays instead of being kept in memory: for music.
        bool streams = false;
        double fadeInMs = 0;
    };

    virtual ~Audio() = default;

    /// Replaces whatever the channel plays.
    virtual void play(int channel, std::string_view path, Playback playback) = 0;
    virtual void stop(int channel) = 0;
    /// Lets the sound die away and then stops it. The channel keeps its volume for the next sound.
    virtual void fadeOut(int channel, double ms) = 0;
    virtual void setVolume(int channel, double volume) = 0;
    /// Playing or paused.
    virtual bool isActive(int channel) const = 0;
    /// Holds the sounds that are playing now; later ones play as usual.
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    /// Feeds the streams and moves the fades on.
    virtual void poll() = 0;

    void stopAll() {
        for (int channel = 1; channel <= kChannelCount; ++channel) stop(channel);
    }
};

}  // namespace drunvald
