#pragma once

#include <deque>
#include <map>

#include "frame/state/game_state.h"
#include "frame/ui/controller.h"
#include "frame/ui/popup.h"

namespace drunvald {

class LogOverlay;

/// How much of a button's width its label may fill, for the pictures that know it.
class WritableSpaces {
public:
    static constexpr double kDefaultShare = 0.9;

    void registerWritableSpace(std::string file, double share) { shares_[std::move(file)] = share; }
    double of(std::string_view file) const {
        const auto found = shares_.find(file);
        return found == shares_.end() ? kDefaultShare : found->second;
    }

private:
    std::map<std::string, double, std::less<>> shares_;
};

/// All that a screen needs: the engine, the game's state and what the screens of one game share among them.
class Frame final : public Mortal {
public:
    /// Applies the stored overscan, from now on remembers the window's mode in the settings, and prepares the
    /// widgets.
    Frame(Engine& gameEngine, GameState& gameState);

    Engine& engine;
    GameState& state;
    Screen screen{engine};
    PopupStack popups{engine.input};
    /// Called once for every display frame.
    Listeners<void()>& eachframe = engine.enterFrame;
    /// Moves a selection between the buttons that a screen hands it, for controllers, remotes and the keyboard.
    Controller controller{*this};
    WritableSpaces writableSpaces;
    /// The widgets' copy of the log switch, taken at start-up: whether they write what they do to the scene's log.
    bool logfile = false;
    /// The lines that the on-screen logs show. They share one list, which the newest of them starts afresh.
    std::deque<std::string> logLines;
    /// The log that the login scene shares with what comes after it.
    Ref<LogOverlay> logOutput;

    std::string translate(std::string_view key, const TextSubs& subs = {}) const {
        return state.texts.translate(key, subs);
    }

    /// While the widgets log (`logfile`), writes the line to the current scene's on-screen log, or else to the shared
    /// one that the login scene made.
    void writeLog(std::string_view line) const;

    /// Shows a short hint beside a point of the screen, in place of the previous one. It fades by itself.
    void showToolTip(std::string text, Vec2 anchor);

    /// Takes the log switch and registers the label shares of the standard button pictures. Runs once, before the
    /// first button is made.
    void initialize();

private:
    void rememberWindowMode();

    Ref<Group> tooltip_;
};

}  // namespace drunvald
