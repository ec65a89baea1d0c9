#pragma once

namespace drunvald {

/// The keys that are held down, as the frame loop reads them.
struct PressedKeys {
    // The camera's keys.
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    // The guardian's keys.
    bool gUp = false;
    bool gDown = false;
    bool gLeft = false;
    bool gRight = false;

    bool anyGuardianKey() const { return gUp || gDown || gLeft || gRight; }
};

/// What the battle's input leaves for the frame loop between frames.
struct HeldInput {
    PressedKeys pressedKeys;
    /// A finger holds the movement pad.
    bool movementPadFocus = false;
    /// The camera keeps the guardian in the middle of the screen each frame.
    bool lockCamToGuardian = false;
};

}  // namespace drunvald
