/*
 * Reads the text form of sound layers and renders short effects from them. parseLayer takes a
 * wave's name and then lets a table of setters consume the rest of the line, each taking its own
 * values from a shared Words cursor. renderEffect plays every repeat of every layer into one mono
 * buffer, adds the room, trims and fades the end, and levels the result. Malformed text raises a
 * BakeError that quotes the word at fault.
 */
#include "bake/sound/recipe.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <fmt/format.h>

#include "bake/text.h"

namespace drunvald::bake {
namespace {

// Range of the pitch jitter in semitones at full jitter, centred on the written pitch.
constexpr double kJitterSemitones = 2;
constexpr double kJitterQuietest = 0.4;
constexpr double kShortestTail = 0.2;
constexpr double kTailPerSize = 1.8;
// Relative to the loudest sample, so quiet and loud effects are trimmed alike; 1e-4 is 80 dB below
// the peak.
constexpr double kSilence = 1e-4;
constexpr double kFadeOutSeconds = 0.005;

const std::map<std::string_view, Wave> kWaves = {
    {"sine", Wave::Sine},   {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw},
    {"noise", Wave::Noise}, {"pink", Wave::Pink},         {"brown", Wave::Brown},
};

/// The words of a line, taken from the front.
class Words {
public:
    explicit Words(std::string_view line) : words_(split(line, ' ')) {}

    bool empty() const { return next_ >= words_.size(); }
    // Only for a line with words left; `take` checks this itself, `peek` does not.
    const std::string& peek() const { return words_[next_]; }
    std::string take() {
        // Nothing is left, so the last word of the line is the setting that lacks its value.
        if (empty()) throw BakeError(fmt::format("\"{}\" needs a value", words_.back()));
        return words_[next_++];
    }
    double number() {
        const std::string word = take();
        std::string_view rest = word;
        double value = 0;
        // The number must fill the whole word: "12abc" is refused rather than read as 12.
        if (!takeNumber(rest, value) || !rest.empty()) throw BakeError(fmt::format("\"{}\" is no number", word));
        return value;
    }
    // Looks ahead without taking the word, which lets settings with a varying count of values stop
    // at the next key.
    bool nextIsNumber() const {
        if (empty()) return false;
        std::string_view rest = peek();
        double value = 0;
        return takeNumber(rest, value) && rest.empty();
    }

private:
    std::vector<std::string> words_;
    std::size_t next_ = 0;
};

double numberOf(std::string_view word) {
    std::string_view rest = word;
    double value = 0;
    if (!takeNumber(rest, value) || !rest.empty()) throw BakeError(fmt::format("\"{}\" is no number", word));
    return value;
}

// "900>300" glides from 900 to 300; a single number is a glide that stands still.
Glide glideOf(std::string_view word) {
    const auto arrow = word.find('>');
    if (arrow == word.npos) return {numberOf(word), numberOf(word)};
    return {numberOf(word.substr(0, arrow)), numberOf(word.substr(arrow + 1))};
}

void setPitch(Layer& layer, std::string word, bool isInstrument) {
    layer.isRatio = word.starts_with('x');
    if (layer.isRatio && !isInstrument) throw BakeError("only an instrument's pitch can be a multiple (x)");
    // Every x goes, so "x2>x1" and "x2>1" both become a glide from 2 to 1. The prefix of the whole
    // word alone decides whether it is a ratio.
    std::erase(word, 'x');
    layer.pitch = glideOf(word);
}

void setFilter(Layer& layer, Filter filter, Words& words) {
    layer.filter = filter;
    layer.cutoff = glideOf(words.take());
}

using Setter = std::function<void(Layer&, Words&)>;

const std::map<std::string_view, Setter>& setters() {
    static const std::map<std::string_view, Setter> table = {
        {"bend", [](Layer& l, Words& w) { l.bend = w.number(); }},
        {"at", [](Layer& l, Words& w) { l.start = w.number(); }},
        {"env",
         [](Layer& l, Words& w) {
             // Braces evaluate from left to right, so the values are taken in the order of the
             // text. With two numbers the middle stage is 0: "env 0.002 0.05" becomes 0.002, 0,
             // 0.05.
             std::vector<double> times{w.number(), w.number()};
             if (w.nextIsNumber()) times.push_back(w.number());
             l.envelope = times.size() == 2 ? Envelope{times[0], 0, times[1]} : Envelope{times[0], times[1], times[2]};
         }},
        {"gain", [](Layer& l, Words& w) { l.gain = w.number(); }},
        {"lowpass", [](Layer& l, Words& w) { setFilter(l, Filter::Lowpass, w); }},
        {"highpass", [](Layer& l, Words& w) { setFilter(l, Filter::Highpass, w); }},
        {"band", [](Layer& l, Words& w) { setFilter(l, Filter::Band, w); }},
        {"q", [](Layer& l, Words& w) { l.resonance = w.number(); }},
        {"vib",
         [](Layer& l, Words& w) {
             l.vibratoRate = w.number();
             l.vibratoSemitones = w.number();
         }},
        {"trem",
         [](Layer& l, Words& w) {
             l.tremoloRate = w.number();
             l.tremoloDepth = std::clamp(w.number(), 0.0, 1.0);
         }},
        {"fm",
         [](Layer& l, Words& w) {
             l.fmRatio = w.number();
             l.fmIndex = glideOf(w.take());
         }},
        {"partials",
         [](Layer& l, Words& w) {
             // The list is replaced, not extended, and takes numbers up to the next key: "partials
             // 1 2.5 gain 0.5" gives two ratios.
             l.partials.clear();
             while (w.nextIsNumber()) l.partials.push_back(w.number());
             if (l.partials.empty()) throw BakeError("partials needs at least one ratio");
         }},
        {"vowel",
         [](Layer& l, Words& w) {
             l.vowels = w.take();
             if (l.vowels.find_first_not_of("aeiou") != std::string::npos)
                 throw BakeError(fmt::format("\"{}\" is not made of the vowels a, e, i, o, u", l.vowels));
         }},
        {"throat", [](Layer& l, Words& w) { l.throat = w.number(); }},
        {"drive", [](Layer& l, Words& w) { l.drive = w.number(); }},
        {"width", [](Layer& l, Words& w) { l.pulseWidth = std::clamp(w.number(), 0.05, 0.95); }},
        {"repeat",
         [](Layer& l, Words& w) {
             // At least one, so the layer sounds and the length in renderEffect never counts a
             // negative number of gaps.
             l.repeats = std::max(1, static_cast<int>(w.number()));
             l.every = w.number();
         }},
        {"jitter", [](Layer& l, Words& w) { l.jitter = std::clamp(w.number(), 0.0, 1.0); }},
        {"pan", [](Layer& l, Words& w) { l.pan = w.number(); }},
        {"sustain", [](Layer& l, Words&) { l.sustains = true; }},
    };
    return table;
}

}  // namespace

std::string_view withoutComment(std::string_view line) {
    // In "f#4 # high" the first '#' follows a letter and is passed over; the second follows a
    // blank, which leaves "f#4".
    for (std::size_t at = line.find('#'); at != line.npos; at = line.find('#', at + 1)) {
        if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') return trimmed(line.substr(0, at));
    }
    return trimmed(line);
}

Layer parseLayer(std::string_view line, bool isInstrument) {
    Words words(line);
    const std::string waveName = words.take();
    const auto wave = kWaves.find(waveName);
    if (wave == kWaves.end()) throw BakeError(fmt::format("\"{}\" is no wave", waveName));
    Layer layer{.wave = wave->second};
    // Instrument layers follow the note's pitch unless told otherwise. A plain "pitch 200" clears
    // the ratio, and the layer then sounds at 200 for every note.
    if (isInstrument) {
        layer.isRatio = true;
        layer.pitch = {1, 1};
    }
    while (!words.empty()) {
        const std::string key = words.take();
        if (key == "pitch") {
            setPitch(layer, words.take(), isInstrument);
            continue;
        }
        const auto setter = setters().find(key);
        if (setter == setters().end()) throw BakeError(fmt::format("\"{}\" is no setting of a layer", key));
        // The setter must take exactly its own values, because the next word is read as a key. A
        // setting given twice keeps the later value.
        setter->second(layer, words);
    }
    return layer;
}

bool parseSoundSetting(std::string_view line, double& loudnessDb, Room& room) {
    Words words(line);
    if (words.empty()) return false;
    // Peeks first, so a line of another kind returns false with both outputs untouched.
    const std::string key = words.peek();
    if (key != "loud" && key != "reverb") return false;
    words.take();
    if (key == "loud") {
        loudnessDb = words.number();
    } else {
        room = {.mix = std::clamp(words.number(), 0.0, 1.0), .size = std::clamp(words.number(), 0.0, 1.0)};
    }
    if (!words.empty()) throw BakeError(fmt::format("\"{}\" is one word too many", words.peek()));
    return true;
}

std::vector<float> renderEffect(const Effect& effect, std::uint64_t seed) {
    double length = 0;
    for (const Layer& layer : effect.layers) {
        // The end of the last repeat, with spare room for jitter to push it later. The longest
        // layer decides.
        length = std::max(length, layer.start + layer.every * (layer.repeats - 1) + layer.envelope.length() +
                                      layer.every * layer.jitter);
    }
    // The reverb needs time to die away: size 0.5 adds 1.1 seconds, size 1 adds 2.
    if (effect.room.mix > 0) length += kShortestTail + kTailPerSize * effect.room.size;
    // The extra sample keeps the buffer from being empty, which the trimming below relies on when
    // it looks at the last one.
    std::vector<float> samples(static_cast<std::size_t>(std::ceil(length * kSampleRate)) + 1);

    // The 53 bits that remain fit a double exactly.
    const auto seedValue = static_cast<double>(seed >> 11);
    for (std::size_t index = 0; index < effect.layers.size(); ++index) {
        const Layer& layer = effect.layers[index];
        for (int repeat = 0; repeat < layer.repeats; ++repeat) {
            // A number for each repeat of each layer: layer 2, repeat 3 gives 2003. It feeds both
            // the jitter and the voice's seed, so repeats differ while the same seed gives the
            // same effect.
            const double which = static_cast<double>(index * 1000 + static_cast<std::size_t>(repeat));
            const auto stray = [&](int channel) { return chance(seedValue, which, channel) - 0.5; };
            const double start = layer.start + layer.every * (repeat + layer.jitter * stray(0));
            // With jitter 1 and a stray of 0.5, this raises the pitch by one semitone. With jitter
            // 0, start, pitch and gain are exactly as written.
            const double pitch = std::exp2(layer.jitter * kJitterSemitones * stray(1) / 12);
            const double gain = 1 - layer.jitter * kJitterQuietest * (stray(2) + 0.5);
            const std::vector<float> voice = renderVoice(layer, pitch, 0, digest(fmt::format("{}", which), seed));
            // Jitter may pull the first repeat ahead of the buffer, so the start is held at 0.
            mixInto(samples, 1, voice, std::lround(std::max(0.0, start) * kSampleRate), gain, 0, false);
        }
    }
    reverberate(samples, 1, effect.room.mix, effect.room.size, false);

    // The peak is found before trimming, as the threshold depends on it. In a silent effect the
    // threshold is 0 and nothing is cut.
    float peak = 0;
    for (const float value : samples) peak = std::max(peak, std::abs(value));
    while (samples.size() > 1 && std::abs(samples.back()) < kSilence * peak) samples.pop_back();
    const std::size_t fade = std::min(samples.size(), static_cast<std::size_t>(kFadeOutSeconds * kSampleRate));
    // Counts back from the end: the last sample is multiplied by 0, so the effect ends at zero and
    // does not click where the tail was cut.
    for (std::size_t i = 0; i < fade; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / fade;
    level(samples, 1, effect.loudnessDb, kPeakDb);
    return samples;
}

}  // namespace drunvald::bake
