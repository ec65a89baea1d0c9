/*
 * Plays sounds on numbered channels through OpenAL, decoding the files with libsndfile. An effect
 * is decoded whole into one buffer that is kept by path and may serve several sources, while a
 * stream passes through its channel's own set of buffers. `play` loads and starts a sound; from
 * then on `poll` must be called regularly, because it refills streams, restarts those that ran dry
 * and moves the fades. `fadeOut` only sets a rate for `poll` to act on. Channel numbers start at
 * 1, and without a device the channel list stays empty, so `has` turns down every number.
 */
#include <algorithm>
#include <array>
#include <chrono>

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include "engine/backends/backends.h"

namespace drunvald {
namespace {

/// A stream is decoded about two seconds ahead, enough to outlast the loading of a scene.
constexpr size_t kStreamBuffers = 8;
// The eight buffers together hold 88200 frames: 2 s at 44100 Hz, but 1 s at 88200 Hz.
constexpr sf_count_t kStreamBufferFrames = 11025;
// Bounds the memory of an effect whatever length its header claims: one minute at 48000 Hz, about
// 65 s at 44100 Hz.
constexpr sf_count_t kLongestEffectFrames = 60 * 48000;

// Setting the system time does not move the steady clock, so a fade step cannot come out negative.
double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ALint sourceValue(ALuint source, ALenum name) {
    ALint value = 0;
    alGetSourcei(source, name, &value);
    return value;
}

/// An open mono or stereo sound file.
struct Decoder {
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file{nullptr, sf_close};
    SF_INFO info{};

    /// False at the end of the file.
    bool fill(ALuint buffer, sf_count_t frames) const {
        std::vector<short> samples(static_cast<size_t>(frames * info.channels));
        // The count is in single samples, not frames: 11025 stereo frames are up to 22050 shorts,
        // or 44100 bytes.
        const sf_count_t count = sf_read_short(file.get(), samples.data(), std::ssize(samples));
        if (count <= 0) return false;
        alBufferData(buffer, info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                     static_cast<ALsizei>(count) * static_cast<ALsizei>(sizeof(short)), info.samplerate);
        return true;
    }
};

/// One source, with its stream and its fade.
struct Channel {
    ALuint source = 0;
    std::array<ALuint, kStreamBuffers> buffers{};
    Decoder stream;
    bool loops = false;
    double volume = 1;
    double fade = 1;
    double fadePerMs = 0;

    ALint state() const { return sourceValue(source, AL_SOURCE_STATE); }
    void applyGain() const { alSourcef(source, AL_GAIN, static_cast<float>(volume * fade)); }

    void stop() {
        alSourceStop(source);
        // Detaches the whole queue, which OpenAL refuses while the source plays, so the stop has
        // to come first. Afterwards the buffers can be filled again.
        alSourcei(source, AL_BUFFER, 0);
        stream = {};
        fadePerMs = 0;
    }

    // A buffer that gets no data stays out of the queue. A file of 30000 frames that does not loop
    // thus fills three of the eight buffers, and its queue runs down to nothing at the end.
    void queue(ALuint buffer) const {
        bool filled = stream.fill(buffer, kStreamBufferFrames);
        if (!filled && loops && sf_seek(stream.file.get(), 0, SEEK_SET) == 0) {
            filled = stream.fill(buffer, kStreamBufferFrames);
        }
        if (filled) alSourceQueueBuffers(source, 1, &buffer);
    }

    void feedStream() {
        // Read before the processed count: a stopped source reports all its buffers as processed,
        // so the loop replaces the whole queue and the restart repeats nothing old. A stop that
        // happens after this line is picked up by the next poll.
        const bool ranDry = state() == AL_STOPPED;
        for (ALint played = sourceValue(source, AL_BUFFERS_PROCESSED); played > 0; --played) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            queue(buffer);
        }
        // No buffer could be refilled and none is left to play, so the stream is over and its file
        // is closed.
        if (sourceValue(source, AL_BUFFERS_QUEUED) == 0) return stop();
        if (ranDry) alSourcePlay(source);
    }

    void advanceFade(double ms) {
        // A rate of 0.002 over 16 ms adds 0.032. The clamp makes the ends exactly 0 and 1, which
        // the comparisons below rely on.
        fade = std::clamp(fade + fadePerMs * ms, 0.0, 1.0);
        applyGain();
        if (fadePerMs < 0 && fade == 0) stop();
        if (fadePerMs > 0 && fade == 1) fadePerMs = 0;
    }
};

/// Without a device it has no channels, and so ignores everything.
class Mixer final : public Audio {
public:
    Mixer(const DiskFolder& resources, Log& log) : resources_(resources), log_(log) {
        if (!context_ || !alcMakeContextCurrent(context_)) {
            log_.info("There is no sound device; the game runs silent");
            return;
        }
        channels_.resize(kChannelCount);
        for (Channel& channel : channels_) {
            alGenSources(1, &channel.source);
            alGenBuffers(kStreamBuffers, channel.buffers.data());
        }
    }

    ~Mixer() override {
        // Sources go before buffers, since OpenAL does not delete a buffer that a source still
        // uses. Effects may be shared between channels, so they wait until all the sources are
        // gone.
        for (const Channel& channel : channels_) {
            alDeleteSources(1, &channel.source);
            alDeleteBuffers(kStreamBuffers, channel.buffers.data());
        }
        for (const auto& [path, buffer] : effects_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        if (context_) alcDestroyContext(context_);
        if (device_) alcCloseDevice(device_);
    }

    void play(int number, std::string_view path, Playback playback) override {
        if (!has(number)) return;
        Channel& channel = at(number);
        channel.stop();
        channel.loops = playback.loops;
        // Only an effect loops through OpenAL. A looping source never marks its buffers as
        // processed, so a stream would repeat its first two seconds; `queue` rewinds the file
        // instead.
        alSourcei(channel.source, AL_LOOPING, playback.loops && !playback.streams);
        if (playback.streams) {
            channel.stream = open(path);
            if (!channel.stream.file) return;
            for (const ALuint buffer : channel.buffers) channel.queue(buffer);
        } else {
            const ALuint buffer = effect(path);
            if (buffer == 0) return;
            alSourcei(channel.source, AL_BUFFER, static_cast<ALint>(buffer));
        }
        channel.fade = playback.fadeInMs > 0 ? 0 : 1;
        channel.fadePerMs = playback.fadeInMs > 0 ? 1 / playback.fadeInMs : 0;
        channel.applyGain();
        alSourcePlay(channel.source);
    }

    void stop(int number) override {
        if (has(number)) at(number).stop();
    }

    void fadeOut(int number, double ms) override {
        // 500 ms gives -0.002 per ms, measured from full, so a channel at half fade is silent
        // after 250 ms. The minimum of 1 ms avoids a division by zero.
        if (has(number)) at(number).fadePerMs = -1 / std::max(ms, 1.0);
    }

    void setVolume(int number, double volume) override {
        if (!has(number)) return;
        at(number).volume = std::clamp(volume, 0.0, 1.0);
        at(number).applyGain();
    }

    bool isActive(int number) const override {
        if (!has(number)) return false;
        const ALint state = channels_[static_cast<size_t>(number - 1)].state();
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    void pauseAll() override {
        for (const Channel& channel : channels_) alSourcePause(channel.source);
    }

    void resumeAll() override {
        for (const Channel& channel : channels_) {
            // Playing a source that is not paused would start it again from the beginning.
            if (channel.state() == AL_PAUSED) alSourcePlay(channel.source);
        }
    }

    void poll() override {
        const double now = nowMs();
        for (Channel& channel : channels_) {
            if (channel.stream.file) channel.feedStream();
            if (channel.fadePerMs != 0) channel.advanceFade(now - lastPollMs_);
        }
        lastPollMs_ = now;
    }

private:
    bool has(int number) const { return number >= 1 && number <= std::ssize(channels_); }
    // Does not check the number: callers ask `has` first.
    Channel& at(int number) { return channels_[static_cast<size_t>(number - 1)]; }

    Decoder open(std::string_view path) {
        Decoder decoder;
        if (const auto real = resources_.realPath(path))
            decoder.file.reset(sf_open(real->c_str(), SFM_READ, &decoder.info));
        if (decoder.file && decoder.info.channels <= 2) return decoder;
        log_.error("Cannot read the sound {}", path);
        return {};
    }

    /// Decoded on first use and kept; 0 for a file that cannot be read.
    ALuint effect(std::string_view path) {
        // The entry starts as 0 before the file is opened, so a file that fails is remembered too
        // and is not tried again.
        const auto [entry, isNew] = effects_.try_emplace(std::string(path), 0);
        if (!isNew) return entry->second;
        const Decoder decoder = open(path);
        if (!decoder.file) return 0;
        alGenBuffers(1, &entry->second);
        if (!decoder.fill(entry->second, std::min(decoder.info.frames, kLongestEffectFrames))) {
            // A header with no sound after it.
            log_.error("Cannot read the sound {}", path);
            alDeleteBuffers(1, &entry->second);
            entry->second = 0;
        }
        return entry->second;
    }

    const DiskFolder& resources_;
    Log& log_;
    // Must stay declared before `context_`: members are initialised in the order of declaration,
    // and the context is made from the device.
    ALCdevice* device_ = alcOpenDevice(nullptr);
    ALCcontext* context_ = device_ ? alcCreateContext(device_, nullptr) : nullptr;
    std::vector<Channel> channels_;
    std::map<std::string, ALuint> effects_;
    double lastPollMs_ = nowMs();
};

}  // namespace

std::unique_ptr<Audio> makeAudio(const DiskFolder& resources, Log& log) {
    return std::make_unique<Mixer>(resources, log);
}

}  // namespace drunvald
