#pragma once

#include <string>

namespace drunvald {

/// The game's name for a key, from SDL's codes for its symbol and its place; empty for a key that the game has no use
/// for. A key goes by its symbol, except that the figure row always gives figures, and a letter of another alphabet
/// gives the Latin one that shares its key.
std::string keyNameOf(int keycode, int scancode);

}  // namespace drunvald
