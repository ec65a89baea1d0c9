#pragma once

#include <optional>
#include <string>

#include "app/launch_switches.h"
#include "frame/ui/game_scene.h"

namespace drunvald {

/// The program's entry into a game that has its state and frame: the start-up sequence, and the handlers that stay
/// installed for the whole run (the window-mode, deselect, quit, chat and Enter keys, the mouse position, the back key,
/// the system's events and Steam's). It owns these handlers, so it must outlive the game's loop.
class Application final : public Mortal {
public:
    static constexpr const char* kFirstScene = "login_screen";

    Application(Engine& engine, Frame& frame) : engine_(engine), frame_(frame), state_(frame.state) {}

    /// Runs once, after the scenes are defined. `serverAddress` is the setting, possibly empty.
    void startUp(const std::string& serverAddress, LaunchSwitches switches = {});

private:
    void applyDeviceSettings();
    void assignEscapeOnce();
    void applyWindowMode();
    void connectSteam();
    void seedRandom();
    void setSceneVariables(LaunchSwitches switches);
    void followWindowShape();

    bool onKey(const KeyEvent& key);
    void cycleWindowMode();
    bool deselect();
    void quitStep(const KeyEvent& key);
    void askToQuit();
    bool onBackKey(const KeyEvent& key);
    void onSystemEvent(ApplicationEvent event);

    bool isWindowModeKey(const KeyEvent& key) const;
    bool isBoundTo(const KeyEvent& key, std::string_view setting) const;
    GameScene* scene() const;
    Platform platform() const { return engine_.system.platform; }

    Engine& engine_;
    Frame& frame_;
    GameState& state_;
    /// When the last of a run of window sizes has settled, while a scene may have to be built again for it.
    std::optional<double> reshapeSettlesAt_;
};

}  // namespace drunvald
