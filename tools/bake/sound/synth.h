#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drunvald::bake {

constexpr int kSampleRate = 44100;

/// A value that may move from one number to another over a layer's life: "400" or "400>90".
struct Glide {
    double from = 0;
    double to = 0;

    double linearAt(double x) const { return from + (to - from) * x; }
    /// Frequencies move by equal ratios, so that a sweep sounds even.
    double ratioAt(double x) const;
};

enum class Wave { Sine, Triangle, Square, Saw, Noise, Pink, Brown };
enum class Filter { None, Lowpass, Highpass, Band };

struct Envelope {
    double attack = 0.005;
    double hold = 0;
    double decay = 0.2;

    double length() const { return attack + hold + decay; }
    double at(double t) const;
};

/// One voice of a sound: a source, shaped in time by an envelope and in colour by filters.
struct Layer {
    Wave wave = Wave::Sine;
    Glide pitch{440, 440};
    /// In an instrument the pitch is a multiple of the note's.
    bool isRatio = false;
    /// Seconds over which the glides move; 0 means the whole layer.
    double bend = 0;
    double start = 0;
    Envelope envelope;
    double gain = 1;
    Filter filter = Filter::None;
    Glide cutoff{1000, 1000};
    double resonance = 0.7;
    double vibratoRate = 0;
    double vibratoSemitones = 0;
    double tremoloRate = 0;
    double tremoloDepth = 0;
    double fmRatio = 0;
    Glide fmIndex{};
    /// Frequency ratios of a struck body; higher ones die sooner.
    std::vector<double> partials;
    /// Vowel shapes such as "a" or "ao" (from a to o), sung through the formants of a throat.
    std::string vowels;
    double throat = 1;
    double drive = 0;
    double pulseWidth = 0.5;
    int repeats = 1;
    double every = 0;
    /// How much each repeat strays in time, pitch and strength, from 0 to 1.
    double jitter = 0;
    double pan = 0;
    /// An instrument's layer that holds for as long as the note does.
    bool sustains = false;
};

/// The samples of one voice from its start, `pitchScale` times its pitch, held `extraHold` seconds longer.
std::vector<float> renderVoice(const Layer& layer, double pitchScale, double extraHold, std::uint64_t seed);

/// Adds `voice` into interleaved `out` from frame `at`, wrapping round the end when `wraps` (for loops).
void mixInto(std::vector<float>& out, int channels, const std::vector<float>& voice, long at, double gain, double pan,
             bool wraps);

/// A room: `mix` from 0 (dry) to 1, `size` from 0 to 1. With `wraps` the tail of the end rings on at the start.
void reverberate(std::vector<float>& samples, int channels, double mix, double size, bool wraps);

/// Scales the sound so that its loudest 50 ms have the given level, but its peak stays at or below `peakDb`.
void level(std::vector<float>& samples, int channels, double loudnessDb, double peakDb);

}  // namespace drunvald::bake
