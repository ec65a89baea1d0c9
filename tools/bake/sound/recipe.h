#pragma once

#include <string_view>
#include <vector>

#include "bake/sound/synth.h"

namespace drunvald::bake {

/// No sound is made louder than this, so that players and codecs keep some room.
constexpr double kPeakDb = -4.5;

struct Room {
    double mix = 0;
    double size = 0.5;
};

/// A short effect: layers mixed, put in a room, and brought to the loudness of its kind.
struct Effect {
    std::vector<Layer> layers;
    double loudnessDb = -18;
    Room room;
};

/// A line without its comment, trimmed. A comment starts at a '#' that begins the line or follows a blank, so that
/// sharps such as "f#4" stay.
std::string_view withoutComment(std::string_view line);

/// One line of a recipe: a wave's name, then settings such as "pitch 900>300 env 0.002 0.05 lowpass 3000".
/// In an instrument, "pitch x2" is a multiple of the note's pitch.
Layer parseLayer(std::string_view line, bool isInstrument);

/// Reads a line that sets something of a whole sound ("loud -18", "reverb 0.3 0.6"); false if it is none of these.
bool parseSoundSetting(std::string_view line, double& loudnessDb, Room& room);

/// Mono samples. The seed varies noise and repeats, and nothing else does.
std::vector<float> renderEffect(const Effect& effect, std::uint64_t seed);

}  // namespace drunvald::bake
