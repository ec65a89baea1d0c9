#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bake/sound/recipe.h"

namespace drunvald::bake {

struct Instrument {
    std::string name;
    std::vector<Layer> layers;
    /// Where chords and drum hits sit.
    int octave = 4;
    double gain = 1;
    double pan = 0;
};

struct NoteEvent {
    std::size_t instrument = 0;
    double beat = 0;
    double beats = 1;
    double hz = 0;
    double velocity = 1;
};

/// A piece of music as written: instruments, sections of parts, and the form that strings the sections together.
struct Score {
    std::string output;
    double tempo = 100;
    int beatsPerBar = 4;
    double loudnessDb = -16;
    Room room{.mix = 0.25, .size = 0.6};
    std::vector<Instrument> instruments;
    std::vector<NoteEvent> events;
    double totalBeats = 0;

    double seconds() const { return totalBeats * 60 / tempo; }
};

/// Reads a score, after the files whose instruments it may use. Errors name the file and the line.
struct ScoreText {
    std::string name;
    std::string_view text;
};
Score parseScore(const std::vector<ScoreText>& texts);

/// Interleaved stereo that loops: whatever rings on past the end sounds at the start.
std::vector<float> renderMusic(const Score& score, std::uint64_t seed);

/// The note's frequency from a name such as "c4", "f#3" or "bb2".
double noteHz(std::string_view name);

}  // namespace drunvald::bake
