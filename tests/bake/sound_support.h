#pragma once

#include <string>
#include <vector>

namespace drunvald::bake {

/// A sound file read back as the game's mixer reads it.
struct Decoded {
    int format = 0;  ///< libsndfile's major format
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples;  ///< interleaved

    long frames() const { return channels == 0 ? 0 : static_cast<long>(samples.size()) / channels; }
    double seconds() const { return sampleRate == 0 ? 0 : static_cast<double>(frames()) / sampleRate; }
    double peakDb() const;
    /// How far the last frame lies from the first, against the usual step between frames near the seam.
    double seamJump() const;
    double usualStepNearSeam() const;
};

Decoded decode(const std::string& bytes);

}  // namespace drunvald::bake
