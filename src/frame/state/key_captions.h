#pragma once

#include <string>
#include <string_view>

#include "frame/state/texts.h"

namespace drunvald {

/// How a key that the input names ("left", "space", "a", "f10", "numPad4") reads on the screen, in the player's
/// language: "Left", "Space", "A", "F10", "Num 4". A name with no caption of its own is shown as it is; an empty name
/// (an unbound key) stays empty.
std::string keyCaption(const Texts& texts, std::string_view keyName);

}  // namespace drunvald
