#pragma once

#include "battle/input/held_input.h"
#include "battle/input/input_services.h"
#include "battle/input/key_bindings.h"
#include "content/ui/tiled_map.h"
#include "frame/state/game_state.h"
#include "frame/ui/screen.h"

namespace drunvald {

/// The battle's keys: camera scrolling and guardian walking while held, the ability and consumable shortcuts, the
/// battle's commands and the capture of a new binding. It hears every key but never consumes one, so the
/// application's own handler sees them too. Keys typed into a text field do not reach it.
class KeyboardLayer final : public Mortal {
public:
    static constexpr double kCameraStep = 10;
    /// Of a block: how far a held guardian key asks the guardian to step.
    static constexpr double kGuardianStep = 0.35;
    /// How close to the screen's edge the pointer scrolls the camera.
    static constexpr double kEdgeScroll = 3;
    static constexpr const char* kDelayedAutocast = "Delayed Autocast";

    struct Params {
        Engine& engine;
        GameState& state;
        BattleControls& controls;
        HeldInput& held;
        TiledMap& map;
        Screen& screen;
        double blockSize = 82;
        /// Null where no editor is loaded; editor and test mode then hear nothing.
        LevelEditorHooks* editor = nullptr;
    };

    explicit KeyboardLayer(Params params);

    /// Starts listening, with no key held.
    void enableKeyboard();
    /// When the battle is hidden: its keys do nothing from then on.
    void disableKeyboard();
    bool isEnabled() const { return enabled_; }

    /// For the frame loop, while the battle runs: the held keys scroll the camera and walk the guardian.
    void reactOnKeyState();

private:
    bool onKey(const KeyEvent& key);
    void keyDown(const KeyEvent& key);
    void keyUp(const KeyEvent& key);
    void setCameraFlag(std::string_view key, bool held);
    bool setGuardianFlag(std::string_view key, bool held);
    bool battleKey(std::string_view key);
    bool shortcutKey(std::string_view key);
    bool commandKey(std::string_view key);
    void capture(std::string_view key);
    void editorKey(const KeyEvent& key);
    bool is(Binding binding, std::string_view key) const { return isBound(params_.state.databox, binding, key); }
    InputGuardian* readyGuardian();
    Vec2 cameraScroll() const;
    void steerGuardian(InputGuardian& guardian);

    Params params_;
    bool enabled_ = false;
};

}  // namespace drunvald
