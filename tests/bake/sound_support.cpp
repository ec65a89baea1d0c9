/*
 * Decodes a sound file held in memory with libsndfile and measures its peak and its loop seam.
 * decode() gives the library callbacks that read from a Reading, and gathers the interleaved
 * samples in a Decoded, on which the measures work without further state.
 */
#include "sound_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <sndfile.h>

namespace drunvald::bake {
namespace {

constexpr long kSeamWindow = 256;

// Refers to the caller's bytes without copying them, so it must not outlive them; decode() keeps
// it on its own stack.
struct Reading {
    const std::string& bytes;
    sf_count_t at = 0;
};

Reading& reading(void* user) {
    return *static_cast<Reading*>(user);
}

}  // namespace

double Decoded::peakDb() const {
    float peak = 0;
    for (const float value : samples) peak = std::max(peak, std::abs(value));
    // The floor keeps silence at -180 dB, where the logarithm of 0 would be minus infinity.
    return 20 * std::log10(std::max(peak, 1e-9F));
}

double Decoded::seamJump() const {
    double jump = 0;
    for (int c = 0; c < channels; ++c) {
        jump = std::max(jump, std::abs(static_cast<double>(samples[samples.size() - channels + c] - samples[c])));
    }
    return jump;
}

double Decoded::usualStepNearSeam() const {
    double sum = 0;
    long count = 0;
    const auto add = [&](long from, long to) {
        // A step needs a frame before it, so each window starts with its second frame.
        for (long f = from + 1; f < to; ++f) {
            for (int c = 0; c < channels; ++c) {
                sum += std::abs(samples[f * channels + c] - samples[(f - 1) * channels + c]);
                ++count;
            }
        }
    };
    add(0, std::min(kSeamWindow, frames()));
    // In a sound shorter than two windows they overlap, and the shared steps count twice: 300
    // frames give 0 to 256 and 44 to 300.
    add(std::max(0L, frames() - kSeamWindow), frames());
    return count == 0 ? 0 : sum / count;
}

Decoded decode(const std::string& bytes) {
    Reading file{bytes};
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) { return static_cast<sf_count_t>(reading(user).bytes.size()); };
    io.seek = [](sf_count_t offset, int whence, void* user) {
        Reading& r = reading(user);
        const sf_count_t base = whence == SEEK_CUR ? r.at : whence == SEEK_END ? std::ssize(r.bytes) : 0;
        r.at = std::clamp<sf_count_t>(base + offset, 0, std::ssize(r.bytes));
        return r.at;
    };
    io.read = [](void* into, sf_count_t count, void* user) {
        Reading& r = reading(user);
        // Near the end fewer bytes are given than asked for, and at the end 0.
        const sf_count_t taken = std::min(count, std::ssize(r.bytes) - r.at);
        std::memcpy(into, r.bytes.data() + r.at, static_cast<std::size_t>(taken));
        r.at += taken;
        return taken;
    };
    io.write = [](const void*, sf_count_t, void*) { return sf_count_t{0}; };
    io.tell = [](void* user) { return reading(user).at; };

    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    // Without a handle, sf_strerror() tells why the last open failed.
    if (!sound) throw std::runtime_error(sf_strerror(nullptr));
    Decoded decoded{info.format & SF_FORMAT_TYPEMASK, info.channels, info.samplerate, {}};
    std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
    for (sf_count_t read = 0; (read = sf_readf_float(sound, block.data(), 4096)) > 0;) {
        // The library counts frames, so a read of 100 stereo frames has filled 200 values.
        decoded.samples.insert(decoded.samples.end(), block.begin(), block.begin() + read * info.channels);
    }
    sf_close(sound);
    return decoded;
}

}  // namespace drunvald::bake
