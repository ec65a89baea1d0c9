#pragma once

#include <vector>

#include <SDL.h>

#include "engine/stage/input_events.h"

namespace drunvald {

class Engine;

/// Hands the desktop's events to the engine: positions in content units, keys and controller buttons by name.
class DesktopInput {
public:
    DesktopInput(Engine& engine, SDL_Window& window) : engine_(engine), window_(window) {}

    void handle(const SDL_Event& event);

private:
    void movePointer(int x, int y);
    void sendMouse(MouseAction action, double scrollY = 0);
    void pressButton(const SDL_MouseButtonEvent& button);
    void sendFinger(TouchPhase phase, const SDL_TouchFingerEvent& finger);
    void sendKey(const SDL_KeyboardEvent& key);
    void sendControllerButton(const SDL_ControllerButtonEvent& button);
    void connectController(int index);
    void disconnectController(SDL_JoystickID id);

    Engine& engine_;
    SDL_Window& window_;
    MouseEvent mouse_;
    std::vector<SDL_FingerID> fingers_;  ///< Every finger of the gesture under way, in the order they came down.
};

}  // namespace drunvald
