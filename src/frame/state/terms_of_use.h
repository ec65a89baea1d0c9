#pragma once

#include <string>
#include <vector>

#include "frame/state/texts.h"

namespace drunvald {

/// The terms of use in the language of the settings: the heading, then one paragraph an entry.
std::vector<std::string> termsOfUse(const Texts& texts);

}  // namespace drunvald
