/*
 * Makes samples from layers and finishes the mix. renderVoice runs one layer sample by sample
 * through oscillator, filter, throat, drive and tremolo, then shapes it with the envelope. mixInto
 * adds such voices to an interleaved buffer, on which reverberate and level then work in place.
 * Level comes last if its peak limit is to hold, since the reverb changes the peaks. Oscillator,
 * filter and delay state lives inside a single call, so calls share nothing.
 */
#include "bake/sound/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace drunvald::bake {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kShortestAttack = 0.001;  // anything quicker clicks
// The exponential part of the decay falls to e^-4, about 0.018, by the end of the envelope.
constexpr double kDecayCurve = 4;
// 19845 Hz, a little under half the sample rate, where the tangent in Svf::tune would grow without
// bound.
constexpr double kHighestCutoff = 0.45 * kSampleRate;
constexpr double kLowestCutoff = 20;

/// The same stream of numbers on every machine and thread.
class Noise {
public:
    // A state of zero would stay zero for ever, so the lowest bit is forced on. Seeds 6 and 7
    // therefore give the same stream.
    explicit Noise(std::uint64_t seed) : state_(seed | 1) {}

    // An xorshift step, then a multiplication that wraps on purpose. The top 53 bits fill a double
    // exactly; scaled by 2^-52 they span 0 to 2, and subtracting 1 gives -1 up to but not
    // including 1.
    double white() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<double>((state_ * 0x2545f4914f6cdd1d) >> 11) * 0x1p-52 - 1;
    }

    // Adds three leaky sums of the same white noise, each forgetting at its own speed, to approach
    // a spectrum that falls evenly towards the highs.
    double pink() {
        const double w = white();
        pink_[0] = 0.99765 * pink_[0] + w * 0.0990460;
        pink_[1] = 0.96300 * pink_[1] + w * 0.2965164;
        pink_[2] = 0.57000 * pink_[2] + w * 1.0526913;
        return (pink_[0] + pink_[1] + pink_[2] + w * 0.1848) * 0.25;
    }

    // The division makes the running sum leak, so it cannot wander off: from 1, the largest input
    // gives (1 + 0.02) / 1.02, which is 1 again. The result stays within 3.5 either way.
    double brown() {
        brown_ = (brown_ + 0.02 * white()) / 1.02;
        return brown_ * 3.5;
    }

private:
    std::uint64_t state_;
    std::array<double, 3> pink_{};
    double brown_ = 0;
};

/// A state-variable filter that stays stable while its cutoff moves.
class Svf {
public:
    struct Out {
        double low, band, high;
    };

    // Call once per sample, in order, as the two integrators carry the past. Coefficients are
    // worked out again only when a setting changes, which spares a tangent per sample for a fixed
    // filter.
    Out step(double input, double cutoff, double resonance) {
        if (cutoff != cutoff_ || resonance != resonance_) tune(cutoff, resonance);
        const double v3 = input - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        // The high output is what remains of the input, so low + k_ * band + high adds up to the
        // input.
        return {v2, v1, input - k_ * v1 - v2};
    }

private:
    // Remembers the cutoff as given, not as clamped; otherwise a cutoff out of range would look
    // changed at every step.
    void tune(double cutoff, double resonance) {
        cutoff_ = cutoff;
        resonance_ = resonance;
        const double g = std::tan(std::numbers::pi * std::clamp(cutoff, kLowestCutoff, kHighestCutoff) / kSampleRate);
        k_ = 1 / std::max(resonance, 0.1);
        a1_ = 1 / (1 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    // No usable setting equals -1, so the first step tunes the filter.
    double cutoff_ = -1;
    double resonance_ = -1;
    double k_ = 0, a1_ = 0, a2_ = 0, a3_ = 0;
    double ic1_ = 0;
    double ic2_ = 0;
};

struct Formant {
    double hz, gain;
};
using Vowel = std::array<Formant, 3>;

// Any letter other than a, e, i and o sings as u.
Vowel vowel(char name) {
    switch (name) {
        case 'a': return {{{800, 1}, {1150, 0.6}, {2900, 0.25}}};
        case 'e': return {{{450, 1}, {1750, 0.5}, {2600, 0.3}}};
        case 'i': return {{{280, 1}, {2250, 0.35}, {3000, 0.3}}};
        case 'o': return {{{450, 1}, {800, 0.55}, {2830, 0.15}}};
        default: return {{{325, 1}, {700, 0.4}, {2530, 0.1}}};  // u
    }
}

/// Sings a source through the formants of a throat, moving from one vowel to the next over the layer.
class Throat {
public:
    // Needs at least one vowel, because step subtracts 1 from the unsigned size.
    Throat(const std::string& vowels, double scale) : vowels_(vowels), scale_(scale) {}

    // Expects x from 0 to 1, spread evenly over the vowels. For "aou" at 0.75 the place is 1.5,
    // halfway from o to u, and the first formant lies at 387.5 Hz before scaling. At 1 both ends
    // are the last vowel.
    double step(double input, double x) {
        const double place = x * static_cast<double>(vowels_.size() - 1);
        const auto from = static_cast<std::size_t>(std::floor(place));
        const std::size_t to = std::min(from + 1, vowels_.size() - 1);
        const Vowel a = vowel(vowels_[from]);
        const Vowel b = vowel(vowels_[to]);
        const double mix = place - static_cast<double>(from);
        double sum = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const double hz = (a[i].hz + (b[i].hz - a[i].hz) * mix) * scale_;
            sum += bands_[i].step(input, hz, 8).band * (a[i].gain + (b[i].gain - a[i].gain) * mix);
        }
        return sum;
    }

private:
    std::string vowels_;
    double scale_;
    std::array<Svf, 3> bands_{};
};

/// Smooths the jump of a saw or square wave, which would otherwise fold back as hiss.
double polyBlep(double phase, double step) {
    if (phase < step) {
        const double x = phase / step;
        return x + x - x * x - 1;
    }
    if (phase > 1 - step) {
        const double x = (phase - 1) / step;
        return x * x + x + x + 1;
    }
    return 0;
}

double tone(Wave wave, double phase, double step, double width) {
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Triangle: return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        case Wave::Saw: return 2 * phase - 1 - polyBlep(phase, step);
        case Wave::Square: {
            // The phase counted from the falling edge: with a width of 0.25, phase 0.25 becomes 0.
            // The rising edge at 0 and this one jump in opposite directions, hence the opposite
            // signs.
            const double shifted = std::fmod(phase + 1 - width, 1.0);
            return (phase < width ? 1 : -1) + polyBlep(phase, step) - polyBlep(shifted, step);
        }
        default: return 0;
    }
}

// Also brings negative phases back into range, as frequency modulation can produce: -0.25 becomes
// 0.75.
double wrapped(double phase) {
    return phase - std::floor(phase);
}

// Refers to the layer without copying it, so the layer must outlive the oscillator. The layer
// member has to stay first, as partialPhases takes its size from it.
struct Oscillator {
    const Layer& layer;
    Noise noise;
    double phase = 0;
    double fmPhase = 0;
    std::vector<double> partialPhases = std::vector<double>(layer.partials.size());

    double step(double hz, double x, double t) {
        const double stepSize = std::min(hz / kSampleRate, 0.5);
        double value = 0;
        switch (layer.wave) {
            case Wave::Noise: value = noise.white(); break;
            case Wave::Pink: value = noise.pink(); break;
            case Wave::Brown: value = noise.brown(); break;
            default: value = layer.partials.empty() ? waveStep(hz, x, stepSize) : partialsStep(hz, t);
        }
        return value;
    }

    // Phases are accumulated rather than computed from the time, so a gliding pitch makes no
    // jumps. The modulation index is in radians and is divided by a full turn to become a share of
    // a cycle. It shifts only the phase being read, not the one carried on.
    double waveStep(double hz, double x, double stepSize) {
        double at = phase;
        if (layer.fmRatio > 0) {
            at = wrapped(phase + layer.fmIndex.linearAt(x) * std::sin(kTwoPi * fmPhase) / kTwoPi);
            fmPhase = wrapped(fmPhase + hz * layer.fmRatio / kSampleRate);
        }
        phase = wrapped(phase + stepSize);
        return tone(layer.wave, at, stepSize, layer.pulseWidth);
    }

    double partialsStep(double hz, double t) {
        double sum = 0;
        for (std::size_t k = 0; k < layer.partials.size(); ++k) {
            const double partialHz = hz * layer.partials[k];
            // A partial too high to be sampled well is silent, but its phase runs on, so it can
            // come in as the pitch falls.
            if (partialHz < kHighestCutoff) {
                // The first partial does not fade here, and each later one fades faster. With a
                // decay of 0.2, the partial at k = 3 is down to e^-3, about 0.05, after 0.1
                // seconds.
                const double fading = std::exp(-static_cast<double>(k) * t * 2 / std::max(layer.envelope.decay, 0.01));
                sum += std::sin(kTwoPi * partialPhases[k]) * fading / (1 + 0.5 * static_cast<double>(k));
            }
            partialPhases[k] = wrapped(partialPhases[k] + partialHz / kSampleRate);
        }
        return sum;
    }
};

}  // namespace

// From 400 to 100 the middle is 200, where the linear path would give 250. A ratio needs both ends
// above zero, so other glides fall back to the linear path.
double Glide::ratioAt(double x) const {
    if (from == to) return from;
    if (from <= 0 || to <= 0) return linearAt(x);
    return from * std::pow(to / from, x);
}

// Rises in a line, holds at 1, then decays. The factor (1 - x) brings the exponential down to
// exactly 0 at the end, so the voice does not stop with a click.
double Envelope::at(double t) const {
    const double rise = std::max(attack, kShortestAttack);
    if (t < rise) return t / rise;
    if (t < rise + hold) return 1;
    const double x = (t - rise - hold) / std::max(decay, kShortestAttack);
    return x < 1 ? std::exp(-kDecayCurve * x) * (1 - x) : 0;
}

std::vector<float> renderVoice(const Layer& layer, double pitchScale, double extraHold, std::uint64_t seed) {
    Envelope envelope = layer.envelope;
    envelope.hold += extraHold;
    // Envelope::at uses the same shortest attack. Raising it here as well makes length() cover the
    // whole decay, which would otherwise be cut off.
    envelope.attack = std::max(envelope.attack, kShortestAttack);
    const auto frames = static_cast<std::size_t>(std::ceil(envelope.length() * kSampleRate));
    std::vector<float> out(frames);
    Oscillator oscillator{layer, Noise(seed)};
    Svf filter;
    // The "a" only satisfies the constructor; without vowels the throat is never stepped.
    Throat throat(layer.vowels.empty() ? "a" : layer.vowels, layer.throat);
    // Once the bend is over, x stays at 1 and the glides rest on their targets. The vowels ignore
    // the bend and move over the whole length.
    const double span = layer.bend > 0 ? layer.bend : envelope.length();
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double x = std::min(1.0, t / span);
        double hz = layer.pitch.ratioAt(x) * pitchScale;
        if (layer.vibratoSemitones > 0)
            hz *= std::exp2(layer.vibratoSemitones / 12 * std::sin(kTwoPi * layer.vibratoRate * t));
        double value = oscillator.step(hz, x, t);
        if (layer.filter != Filter::None) {
            const auto [low, band, high] = filter.step(value, layer.cutoff.ratioAt(x), layer.resonance);
            value = layer.filter == Filter::Lowpass ? low : layer.filter == Filter::Highpass ? high : band;
        }
        if (!layer.vowels.empty()) value = throat.step(value, t / envelope.length());
        // Dividing by tanh(drive) keeps full scale at full scale while lifting what is quieter:
        // with a drive of 2, an input of 1 stays 1 and 0.5 becomes about 0.79.
        if (layer.drive > 0) value = std::tanh(value * layer.drive) / std::tanh(layer.drive);
        // Swings between 1 - tremoloDepth and 1, so tremolo only ever lowers the level.
        if (layer.tremoloDepth > 0)
            value *= 1 - layer.tremoloDepth * (0.5 + 0.5 * std::sin(kTwoPi * layer.tremoloRate * t));
        out[i] = static_cast<float>(value * envelope.at(t) * layer.gain);
    }
    return out;
}

void mixInto(std::vector<float>& out, int channels, const std::vector<float>& voice, long at, double gain, double pan,
             bool wraps) {
    const long frames = std::ssize(out) / channels;
    // An empty buffer would mean a remainder by zero below.
    if (frames == 0) return;
    // Equal power: a voice in the middle is as loud as one at either side.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * std::numbers::pi / 4;
    // Mono ignores the pan. In the middle both sides get about 0.707 of the gain. There are two
    // entries, so at most two channels.
    const std::array<double, 2> sides =
        channels == 1 ? std::array{gain, 0.0} : std::array{gain * std::cos(angle), gain * std::sin(angle)};
    for (std::size_t i = 0; i < voice.size(); ++i) {
        long frame = at + static_cast<long>(i);
        // The remainder keeps the sign of a negative frame, hence the second step: in 10 frames,
        // -3 becomes 7. A voice longer than the loop overlaps itself.
        if (wraps) frame = ((frame % frames) + frames) % frames;
        if (frame < 0 || frame >= frames) continue;
        for (int c = 0; c < channels; ++c) {
            out[static_cast<std::size_t>(frame * channels + c)] +=
                static_cast<float>(voice[i] * sides[static_cast<std::size_t>(c)]);
        }
    }
}

namespace {

class Comb {
public:
    explicit Comb(std::size_t length) : buffer_(length) {}
    // Reads the oldest sample before overwriting it, so the delay equals the buffer length. The
    // low-pass in the feedback path dulls each echo a little more than the last.
    double step(double input, double feedback, double damping) {
        const double output = buffer_[at_];
        kept_ = output * (1 - damping) + kept_ * damping;
        buffer_[at_] = static_cast<float>(input + kept_ * feedback);
        at_ = (at_ + 1) % buffer_.size();
        return output;
    }

private:
    std::vector<float> buffer_;
    std::size_t at_ = 0;
    double kept_ = 0;
};

class Allpass {
public:
    explicit Allpass(std::size_t length) : buffer_(length) {}
    double step(double input) {
        const double kept = buffer_[at_];
        buffer_[at_] = static_cast<float>(input + kept * 0.5);
        at_ = (at_ + 1) % buffer_.size();
        return kept - input;
    }

private:
    std::vector<float> buffer_;
    std::size_t at_ = 0;
};

/// Parallel combs into allpasses in a row: a dense tail for one ear. The other ear's delays are a little longer.
class Room {
public:
    // The lengths are in samples, so the room's character depends on the sample rate.
    explicit Room(std::size_t spread) {
        for (const std::size_t length : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617})
            combs_.emplace_back(length + spread);
        for (const std::size_t length : {556, 441, 341, 225}) allpasses_.emplace_back(length + spread);
    }

    double step(double input, double feedback) {
        constexpr double kDamping = 0.25;
        constexpr double kInputGain = 0.015;
        double sum = 0;
        for (Comb& comb : combs_) sum += comb.step(input * kInputGain, feedback, kDamping);
        for (Allpass& allpass : allpasses_) sum = allpass.step(sum);
        return sum;
    }

private:
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
};

}  // namespace

// Does not lengthen the buffer: without wrapping, a tail rings only into whatever silence the
// samples already have at their end.
void reverberate(std::vector<float>& samples, int channels, double mix, double size, bool wraps) {
    if (mix <= 0 || samples.empty()) return;
    constexpr std::size_t kSpread = 23;
    // Lies between 0.7 and 0.98. It must stay below 1 or the echoes would never die away.
    const double feedback = 0.7 + 0.28 * std::clamp(size, 0.0, 1.0);
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    // Kept apart from the samples, since each channel's room listens to the dry mix of all
    // channels.
    std::vector<float> wet(samples.size());
    for (int c = 0; c < channels; ++c) {
        Room room(kSpread * static_cast<std::size_t>(c));
        // Going round a loop twice leaves the room ringing at the start as it will when the loop comes round.
        const int rounds = wraps ? 2 : 1;
        // The room keeps its state between rounds, and the second round overwrites the wet samples
        // of the first.
        for (int round = 0; round < rounds; ++round) {
            for (std::size_t f = 0; f < frames; ++f) {
                const std::size_t i = f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c);
                double input = 0;
                for (int from = 0; from < channels; ++from)
                    input += samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(from)];
                wet[i] = static_cast<float>(room.step(input / channels, feedback));
            }
        }
    }
    constexpr double kWetScale = 3;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Even at full mix half of the dry sound remains. A mix of 0.25 gives 0.875 of the dry and
        // 0.75 of the wet signal.
        samples[i] = static_cast<float>(samples[i] * (1 - mix * 0.5) + wet[i] * mix * kWetScale);
    }
}

void level(std::vector<float>& samples, int channels, double loudnessDb, double peakDb) {
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    if (frames == 0) return;
    // Running totals: energy[f] is the sum over the first f frames, so the energy of any window is
    // one subtraction.
    std::vector<double> energy(frames + 1);
    double peak = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int c = 0; c < channels; ++c) {
            const double value = samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            sum += value * value;
            peak = std::max(peak, std::abs(value));
        }
        energy[f + 1] = energy[f] + sum / channels;
    }
    // Silence has no level to raise, and the gain below divides by the peak.
    if (peak == 0) return;
    // 2205 frames, or the whole sound if it is shorter.
    const std::size_t window = std::min<std::size_t>(frames, kSampleRate / 20);
    double loudest = 0;
    for (std::size_t f = window; f <= frames; ++f) loudest = std::max(loudest, energy[f] - energy[f - window]);
    const double rms = std::sqrt(loudest / static_cast<double>(window));
    // The smaller gain wins. For -16 dB with an rms of 0.1 the loudness asks for about 1.58, but a
    // peak of 0.8 with a limit of -1 dB allows only about 1.11.
    const double gain = std::min(std::pow(10, loudnessDb / 20) / std::max(rms, 1e-9), std::pow(10, peakDb / 20) / peak);
    for (float& value : samples) value = static_cast<float>(value * gain);
}

}  // namespace drunvald::bake
