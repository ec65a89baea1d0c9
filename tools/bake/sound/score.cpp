/*
 * Reads a music score from text and renders it as stereo samples. ScoreReader collects
 * instruments, then sections made of parts, and keeps event times relative to their section. Only
 * `finish` turns these into times within the piece, by laying the sections end to end in the order
 * of the form. renderMusic then turns beats into seconds and plays each event through every layer
 * of its instrument. Lines depend on those before them: an instrument must be defined before a
 * part uses it, and the octave it has then is the one that counts.
 */
#include "bake/sound/score.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "bake/text.h"

namespace drunvald::bake {
namespace {

// Both the length of a drum hit and the time that one character of a pattern takes, so four
// characters fill a beat.
constexpr double kHitBeats = 0.25;
// Each arp note lasts half as long again as its step and so overlaps the next.
constexpr double kArpRing = 1.5;
constexpr double kPlainVelocity = 0.8;
constexpr double kAccent = 1;
constexpr double kGhost = 0.55;
// Beats are sums of fractions, so comparisons allow for rounding. Without it an arp could gain a
// stray note at the end of a chord.
constexpr double kTolerance = 1e-6;
constexpr int kMiddleA = 69;

// The octave comes from the caller; only the letter and a sharp or flat are read from the name.
// "a" in octave 4 gives 9 + 12 * 5 = 69, and "bb" in octave 3 gives 11 - 1 + 48 = 58.
int midiOf(std::string_view name, int octave) {
    static const std::map<char, int> kSteps = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5}, {'g', 7}, {'a', 9}, {'b', 11}};
    const auto step = kSteps.find(static_cast<char>(std::tolower(name.at(0))));
    if (step == kSteps.end()) throw BakeError(fmt::format("\"{}\" is no note", name));
    int midi = step->second;
    if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) midi += name[1] == '#' ? 1 : -1;
    return midi + 12 * (octave + 1);
}

// Twelve steps double the frequency: 69 is 440 Hz and 81 is 880 Hz.
double hzOfMidi(int midi) {
    return 440 * std::exp2((midi - kMiddleA) / 12.0);
}

/// "m7" and the like: the steps above the root.
std::vector<int> chordSteps(std::string_view quality) {
    // An empty quality is the major chord. Steps may pass the octave, as the 14 of a ninth does.
    static const std::map<std::string_view, std::vector<int>> kChords = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},     {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}},      {"sus2", {0, 2, 7}},      {"sus4", {0, 5, 7}},
        {"5", {0, 7}},           {"add9", {0, 4, 7, 14}}, {"madd9", {0, 3, 7, 14}},
    };
    const auto chord = kChords.find(quality);
    if (chord == kChords.end()) throw BakeError(fmt::format("\"{}\" is no kind of chord", quality));
    return chord->second;
}

// What one instrument plays in a section. `beats` is also the writing position: new events start
// there, and each token moves it on.
struct Part {
    std::size_t instrument = 0;
    std::vector<NoteEvent> events;
    double beats = 0;
};

struct Section {
    std::vector<Part> parts;
    double beats = 0;
};

/// A token's length after the colon, or the one before it when it has none; and its accent.
struct Timing {
    double beats = 1;
    double velocity = kPlainVelocity;
};

// Cuts the accent off the end first, then the length, and returns what is left: "c4:0.5!" gives
// "c4", half a beat and velocity 1. Without a colon, `beats` keeps the value of the token before,
// while the velocity starts afresh each time.
std::string_view takeTiming(std::string_view token, Timing& timing) {
    timing.velocity = kPlainVelocity;
    if (token.ends_with('!') || token.ends_with('?')) {
        timing.velocity = token.back() == '!' ? kAccent : kGhost;
        token.remove_suffix(1);
    }
    const auto colon = token.find(':');
    if (colon == token.npos) return token;
    std::string_view rest = token.substr(colon + 1);
    if (!takeNumber(rest, timing.beats) || !rest.empty() || timing.beats <= 0)
        throw BakeError(fmt::format("\"{}\" has no length in beats", token));
    return token.substr(0, colon);
}

// Goes through the lines with a current instrument or section, to which the lines below its
// heading belong. `read` may be called for several texts in turn, and definitions carry over
// between them; `finish` comes once, after the last.
class ScoreReader {
public:
    explicit ScoreReader(Score& score) : score_(score) {}

    void read(std::string_view text) {
        for (const std::string& raw : linesOf(text)) {
            ++lineNumber_;
            const std::string_view line = withoutComment(raw);
            if (!line.empty()) readLine(line);
        }
    }

    void finish() {
        if (form_.empty()) throw BakeError("a score needs a form, such as \"form A B A\"");
        // A form may name a section several times; each mention adds its events again at a later
        // time.
        for (const std::string& name : form_) {
            const auto section = sections_.find(name);
            if (section == sections_.end()) throw BakeError(fmt::format("the form names no section \"{}\"", name));
            addSection(section->second);
        }
        if (score_.totalBeats <= 0) throw BakeError("the form plays nothing");
    }

    int lineNumber() const { return lineNumber_; }
    // Resets only the line count for error messages; instruments, sections and the current length
    // stay.
    void startFile() { lineNumber_ = 0; }

private:
    static std::vector<std::string> linesOf(std::string_view text) {
        std::vector<std::string> lines;
        while (!text.empty()) {
            const auto end = std::min(text.find('\n'), text.size());
            lines.emplace_back(text.substr(0, end));
            text.remove_prefix(std::min(end + 1, text.size()));
        }
        return lines;
    }

    void readLine(std::string_view line) {
        const std::vector<std::string> words = split(line, ' ');
        const std::string& head = words.front();
        // Called only by headings that take one number, so other lines may have any count of
        // words.
        const auto single = [&] {
            if (words.size() != 2) throw BakeError(fmt::format("\"{}\" takes one value", head));
            std::string_view rest = words[1];
            double value = 0;
            if (!takeNumber(rest, value) || !rest.empty())
                throw BakeError(fmt::format("\"{}\" is no number", words[1]));
            return value;
        };
        if (head == "music") {
            score_.output = words.size() == 2 ? words[1] : throw BakeError("music takes the name of its file");
        } else if (head == "tempo") {
            score_.tempo = std::max(1.0, single());
        } else if (head == "beats") {
            score_.beatsPerBar = std::max(1, static_cast<int>(single()));
        } else if (head == "form") {
            form_.assign(words.begin() + 1, words.end());
        } else if (head == "instrument") {
            startInstrument(words);
        } else if (head == "section") {
            if (words.size() != 2) throw BakeError("a section takes one name");
            // Naming a section again goes on with it. Entries of a map do not move, so the pointer
            // stays good as more sections are added.
            section_ = &sections_[words[1]];
            // The instrument is tested before the section further down; left set, it would take
            // the section's parts for layers.
            instrument_ = nullptr;
        } else if (parseSoundSetting(line, score_.loudnessDb, score_.room)) {
        } else if (instrument_) {
            // Sound settings are tried before this, so "loud" and "reverb" apply to the whole
            // score even when they stand below an instrument.
            instrument_->layers.push_back(parseLayer(line, true));
        } else if (section_) {
            readPart(words);
        } else {
            throw BakeError(fmt::format("\"{}\" stands outside any instrument or section", head));
        }
    }

    void startInstrument(const std::vector<std::string>& words) {
        // Heading, name and pairs of setting and value always make an even count of words.
        if (words.size() < 2 || words.size() % 2 != 0)
            throw BakeError("an instrument takes a name, then settings such as \"octave 3\"");
        Instrument instrument{.name = words[1]};
        for (std::size_t i = 2; i + 1 < words.size(); i += 2) {
            const double value = std::stod(words[i + 1]);
            if (words[i] == "octave") {
                instrument.octave = static_cast<int>(value);
            } else if (words[i] == "gain") {
                instrument.gain = value;
            } else if (words[i] == "pan") {
                instrument.pan = value;
            } else {
                throw BakeError(fmt::format("\"{}\" is no setting of an instrument", words[i]));
            }
        }
        // A later instrument replaces an earlier one of the same name, together with its layers.
        std::erase_if(score_.instruments, [&](const Instrument& old) { return old.name == instrument.name; });
        score_.instruments.push_back(std::move(instrument));
        // Adding to the vector may move its elements, so the pointer is taken anew after each
        // addition.
        instrument_ = &score_.instruments.back();
        section_ = nullptr;
    }

    std::size_t instrumentNamed(const std::string& name) const {
        for (std::size_t i = 0; i < score_.instruments.size(); ++i) {
            if (score_.instruments[i].name == name) return i;
        }
        throw BakeError(fmt::format("there is no instrument \"{}\"", name));
    }

    // Several lines for one instrument in a section share a part, so the second line goes on where
    // the first ended. The reference holds until the section gains another part.
    Part& partFor(std::size_t instrument) {
        for (Part& part : section_->parts) {
            if (part.instrument == instrument) return part;
        }
        return section_->parts.emplace_back(Part{.instrument = instrument});
    }

    void readPart(const std::vector<std::string>& words) {
        const std::size_t instrument = instrumentNamed(words.front());
        Part& part = partFor(instrument);
        const int octave = score_.instruments[instrument].octave;
        const std::string style = words.size() > 1 ? words[1] : "";
        // Index of the first token to play. "arp" and "roots" have a step in between, "chords" and
        // "hits" do not, and with no style the second word is already a note.
        std::size_t first = style == "chords" || style == "hits" ? 2 : style == "arp" || style == "roots" ? 3 : 1;
        if (first > words.size()) throw BakeError(fmt::format("\"{}\" needs more", style));
        const double step = first == 3 ? std::stod(words[2]) : 0;
        // A step of 0 would keep the loops in addChord from ever reaching the end of the chord.
        if (first == 3 && step <= 0) throw BakeError("the step of an arp or roots must be above 0");
        for (std::size_t i = first; i < words.size(); ++i) {
            if (style == "hits") {
                addHits(part, words[i], octave);
            } else if (first == 1) {
                addNotes(part, words[i]);
            } else {
                addChord(part, words[i], octave, style, step);
            }
        }
    }

    // Notes joined by '+' start together and share length and velocity: "c4+e4+g4:2" adds three
    // events, then moves on by 2 beats. A rest, "r", only moves on.
    void addNotes(Part& part, std::string_view token) {
        const std::string_view pitches = takeTiming(token, timing_);
        if (pitches != "r") {
            for (const std::string& pitch : split(pitches, '+')) {
                const auto digit = pitch.find_first_of("0123456789");
                if (digit == std::string::npos) throw BakeError(fmt::format("\"{}\" has no octave", pitch));
                const double hz = hzOfMidi(midiOf(pitch, std::stoi(pitch.substr(digit))));
                part.events.push_back({part.instrument, part.beats, timing_.beats, hz, timing_.velocity});
            }
        }
        part.beats += timing_.beats;
    }

    // "x..o" is a loud hit, two silent steps and a soft hit, one beat in all. Bars are for the eye
    // and take no time. Each hit plays the C of the instrument's octave.
    void addHits(Part& part, std::string_view pattern, int octave) {
        for (const char hit : pattern) {
            if (hit == '|') continue;
            if (hit != '.' && hit != 'x' && hit != 'o') throw BakeError(fmt::format("'{}' is no drum hit", hit));
            if (hit != '.') {
                const double velocity = hit == 'x' ? kAccent : kGhost;
                part.events.push_back(
                    {part.instrument, part.beats, kHitBeats, hzOfMidi(midiOf("c", octave)), velocity});
            }
            part.beats += kHitBeats;
        }
    }

    void addChord(Part& part, std::string_view token, int octave, const std::string& style, double step) {
        const std::string_view name = takeTiming(token, timing_);
        // A sharp or flat belongs to the root, the rest is the quality: "f#m7" splits into "f#"
        // and "m7", "bm" into "b" and "m".
        const std::size_t rootLength = name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1;
        const int root = midiOf(name.substr(0, rootLength), octave);
        const std::vector<int> steps = chordSteps(name.substr(rootLength));
        // Places a note relative to the chord's start, so `part.beats` must not move until all its
        // notes are in.
        const auto add = [&](double at, double beats, int midi) {
            part.events.push_back({part.instrument, part.beats + at, beats, hzOfMidi(midi), timing_.velocity});
        };
        if (style == "chords") {
            for (const int chordStep : steps) add(0, timing_.beats, root + chordStep);
        } else if (style == "roots") {
            // Root and fifth in turn, the bass line of a dance.
            for (int n = 0; n * step < timing_.beats - kTolerance; ++n)
                add(n * step, step, root + (n % 2 == 1 ? 7 : 0));
        } else {
            // Up to the octave and down again, without playing the turning notes twice.
            std::vector<int> order = steps;
            // A minor triad becomes 0, 3, 7, 12, 7, 3. The way down stops before the root, because
            // the next round starts with it.
            order.push_back(12);
            for (std::size_t i = steps.size() - 1; i > 0; --i) order.push_back(steps[i]);
            for (int n = 0; n * step < timing_.beats - kTolerance; ++n)
                add(n * step, step * kArpRing, root + order[static_cast<std::size_t>(n) % order.size()]);
        }
        part.beats += timing_.beats;
    }

    // The longest part sets the section's length, and shorter ones repeat to fill it: 4 beats in a
    // section of 16 play four times. The length must divide evenly, so 3 beats against 4 is an
    // error.
    void addSection(const Section& section) {
        double beats = 0;
        for (const Part& part : section.parts) beats = std::max(beats, part.beats);
        for (const Part& part : section.parts) {
            const double rounds = beats / part.beats;
            if (std::abs(rounds - std::round(rounds)) > kTolerance) {
                throw BakeError(
                    fmt::format("a part of {} beats does not fit a section of {} beats", part.beats, beats));
            }
            for (int round = 0; round < static_cast<int>(std::lround(rounds)); ++round) {
                // Each event is copied, since the section's own must stay relative for its next
                // use in the form.
                for (NoteEvent event : part.events) {
                    event.beat += score_.totalBeats + round * part.beats;
                    score_.events.push_back(event);
                }
            }
        }
        // Moves on only after all parts are placed, so they start together.
        score_.totalBeats += beats;
    }

    Score& score_;
    std::map<std::string, Section> sections_;
    std::vector<std::string> form_;
    Instrument* instrument_ = nullptr;
    Section* section_ = nullptr;
    // Kept across tokens, lines and parts: a token without a length takes the last one given,
    // wherever that was.
    Timing timing_;
    int lineNumber_ = 0;
};

}  // namespace

// The name carries its own octave: "a4" gives 440.
double noteHz(std::string_view name) {
    const auto digit = name.find_first_of("0123456789");
    if (digit == name.npos) throw BakeError(fmt::format("\"{}\" has no octave", name));
    return hzOfMidi(midiOf(name, std::stoi(std::string(name.substr(digit)))));
}

Score parseScore(const std::vector<ScoreText>& texts) {
    Score score;
    ScoreReader reader(score);
    // One reader serves all texts in the order given, so a later one can use or replace the
    // instruments of an earlier one.
    for (const ScoreText& text : texts) {
        try {
            reader.startFile();
            reader.read(text.text);
        } catch (const std::exception& error) {
            throw BakeError(fmt::format("{}, line {}: {}", text.name, reader.lineNumber(), error.what()));
        }
    }
    // Outside the try block, because a fault in the form belongs to no single line.
    reader.finish();
    return score;
}

std::vector<float> renderMusic(const Score& score, std::uint64_t seed) {
    const double secondsPerBeat = 60 / score.tempo;
    const auto frames = static_cast<std::size_t>(std::lround(score.seconds() * kSampleRate));
    // Two floats for each frame, left and right by turns. The length follows from the score alone,
    // not from how long its last notes ring.
    std::vector<float> samples(frames * 2);
    for (std::size_t index = 0; index < score.events.size(); ++index) {
        const NoteEvent& event = score.events[index];
        const Instrument& instrument = score.instruments[event.instrument];
        for (std::size_t l = 0; l < instrument.layers.size(); ++l) {
            const Layer& layer = instrument.layers[l];
            const double seconds = event.beats * secondsPerBeat;
            // A sustaining layer holds for the note's length less its attack: 2 beats at tempo 120
            // are 1 second, so an attack of 0.1 leaves 0.9. Other layers get no hold, whatever the
            // note's length.
            const double hold = layer.sustains ? std::max(0.0, seconds - layer.envelope.attack) : 0;
            const std::vector<float> voice =
                renderVoice(layer, layer.isRatio ? event.hz : 1, hold, digest(fmt::format("{} {}", index, l), seed));
            const long at = std::lround((event.beat * secondsPerBeat + layer.start) * kSampleRate);
            mixInto(samples, 2, voice, at, event.velocity * instrument.gain, instrument.pan + layer.pan, true);
        }
    }
    reverberate(samples, 2, score.room.mix, score.room.size, true);
    // Levelled after the reverb, so the loudness is that of the finished mix.
    level(samples, 2, score.loudnessDb, kPeakDb);
    return samples;
}

}  // namespace drunvald::bake
