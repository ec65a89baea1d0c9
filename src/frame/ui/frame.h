#pragma once

#include "frame/state/game_state.h"
#include "frame/ui/controller.h"
#include "frame/ui/popup.h"

namespace drunvald {

/// All that a screen needs: the engine, the game's state and what the screens of one game share among them.
class Frame final : public Mortal {
public:
    /// Applies the stored overscan, and from now on remembers the window's mode in the settings.
    Frame(Engine& gameEngine, GameState& gameState);

    Engine& engine;
    GameState& state;
    Screen screen{engine};
    PopupStack popups;
    /// Called once for every display frame.
    Listeners<void()>& eachframe = engine.enterFrame;
    /// Moves a selection between the buttons that a screen hands it, for controllers, remotes and the keyboard.
    Controller controller{*this};

    std::string translate(std::string_view key, const TextSubs& subs = {}) const {
        return state.texts.translate(key, subs);
    }

    /// Shows a short hint beside a point of the screen, in place of the previous one. It fades by itself.
    void showToolTip(std::string text, Vec2 anchor);

private:
    void rememberWindowMode();

    Ref<Group> tooltip_;
};

}  // namespace drunvald
