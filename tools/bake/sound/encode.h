#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drunvald::bake {

enum class Container { Wav, Mp3, Ogg };

/// By the name's ending; none for a name that is no sound file.
std::optional<Container> containerOf(std::string_view path);

/// The bytes of a sound file at the bake's sample rate: 16-bit WAV, MP3, or Ogg Vorbis. The same samples give the
/// same bytes on every run.
std::string encode(const std::vector<float>& samples, int channels, Container container);

}  // namespace drunvald::bake
