/*
 * Names a key by trying rules from the most specific to the most general, some on the key's symbol
 * and some on its place; the first that fits wins, so their order matters.
 */
#include "engine/desktop/key_names.h"

#include <string_view>
#include <utility>

#include <SDL_keycode.h>

namespace drunvald {
namespace {

constexpr std::pair<int, std::string_view> kNamedKeys[] = {
    {SDLK_SPACE, "space"},
    {SDLK_RETURN, "enter"},
    {SDLK_KP_ENTER, "enter"},
    {SDLK_ESCAPE, "escape"},
    {SDLK_TAB, "tab"},
    {SDLK_AC_BACK, "back"},
    {SDLK_LEFT, "left"},
    {SDLK_RIGHT, "right"},
    {SDLK_UP, "up"},
    {SDLK_DOWN, "down"},
    {SDLK_HOME, "home"},
    {SDLK_END, "end"},
    {SDLK_PAGEUP, "pageUp"},
    {SDLK_PAGEDOWN, "pageDown"},
    {SDLK_INSERT, "insert"},
    {SDLK_BACKSPACE, "deleteBack"},
    {SDLK_DELETE, "deleteForward"},
    {SDLK_CAPSLOCK, "capsLock"},
    {SDLK_LSHIFT, "leftShift"},
    {SDLK_RSHIFT, "rightShift"},
    {SDLK_LCTRL, "leftControl"},
    {SDLK_RCTRL, "rightControl"},
    {SDLK_LALT, "leftAlt"},
    {SDLK_RALT, "rightAlt"},
    {SDLK_KP_PLUS, "+"},
    {SDLK_KP_MINUS, "-"},
};

/// What the keys from SDL_SCANCODE_MINUS on bear on a US keyboard.
constexpr std::string_view kPunctuation = "-=[]\\#;'`,./";
// 0 comes last because SDL's scancodes run from 1 to 9 and then 0, in the figure row and on the
// number pad alike.
constexpr std::string_view kFigures = "1234567890";
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";

// Gives the character as far along `row` as the scancode is past the first one, or an empty text
// outside the row: nine past `SDL_SCANCODE_1` gives "0".
std::string inRow(std::string_view row, int firstScancode, int scancode) {
    const int place = scancode - firstScancode;
    return place >= 0 && place < std::ssize(row) ? std::string(1, row[place]) : "";
}

}  // namespace

std::string keyNameOf(int keycode, int scancode) {
    for (const auto& [code, name] : kNamedKeys) {
        if (code == keycode) return std::string(name);
    }
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return "f" + std::to_string(keycode - SDLK_F1 + 1);
    // Must come before the test for printable symbols, or a French keyboard's first figure key
    // would be named "&" rather than "1".
    if (auto figure = inRow(kFigures, SDL_SCANCODE_1, scancode); !figure.empty()) return figure;
    if (auto figure = inRow(kFigures, SDL_SCANCODE_KP_1, scancode); !figure.empty()) return "numPad" + figure;
    if (keycode > ' ' && keycode <= '~') return std::string(1, static_cast<char>(keycode));
    // The two ranges of scancodes do not overlap, so at most one part is not empty. The key that
    // types a Cyrillic "ф" sits where a US keyboard has A, and gives "a".
    return inRow(kLetters, SDL_SCANCODE_A, scancode) + inRow(kPunctuation, SDL_SCANCODE_MINUS, scancode);
}

}  // namespace drunvald
