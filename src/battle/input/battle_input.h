#pragma once

#include <memory>

#include "battle/input/block_touch.h"
#include "battle/input/keyboard_layer.h"
#include "battle/input/movement_pad.h"
#include "battle/input/touch_layer.h"

namespace drunvald {

/// All of a battle's input, made by the scene after its map: the touch layer under the map, the movement pad when the
/// player wants one, the mouse wheel's zoom, the touches of the board's elements and, two seconds later, the touch
/// watcher and the keyboard. What it leaves for the frame loop is in `held`.
class BattleInput final : public Mortal {
public:
    /// The touch layer takes touches after this many ms, the watcher and the keys after `kLateDelay`.
    static constexpr double kTouchDelay = 1000;
    static constexpr double kLateDelay = 2000;

    struct Services {
        Frame& frame;
        BattleControls& controls;
        BattleZoom& zoom;
        TiledMap& map;
        ClickIndicator* clickIndicator = nullptr;
        /// Null where no level editor is loaded.
        LevelEditorHooks* editor = nullptr;
    };
    struct Params {
        /// The scene's view, which holds the game group and the controls over it.
        Group& view;
        /// The scaled group that holds the map.
        Group& gameGroup;
        double blockSize = 82;
    };

    BattleInput(Services services, Params params);

    HeldInput held;

    TouchLayer& touchLayer() const { return *touchLayer_; }
    /// Null unless the settings' `showJoystick` is on.
    MovementPad* movementPad() const { return movementPad_.get(); }
    /// Null until it is made.
    TouchWatcher* touchWatcher() const { return touchWatcher_.get(); }
    KeyboardLayer& keyboard() { return keyboard_; }

    /// For the board: the element takes touches from now on.
    void makeTouchable(BoardElement& element) { blockTouch_.attach(element); }
    /// For the frame loop: see `KeyboardLayer::reactOnKeyState`.
    void reactOnKeyState() { keyboard_.reactOnKeyState(); }

    void enableTouch();
    void enableKeyboard() { keyboard_.enableKeyboard(); }
    /// When the battle is hidden: no key reaches it any more, and what was still to come does not.
    void disable() {
        lateTimer_.cancel();
        keyboard_.disableKeyboard();
    }

private:
    bool wheel(const MouseEvent& mouse);

    Services services_;
    Params params_;
    Ref<TouchLayer> touchLayer_;
    Ref<MovementPad> movementPad_;
    Ref<TouchWatcher> touchWatcher_;
    BlockTouch blockTouch_;
    KeyboardLayer keyboard_;
    Timer lateTimer_;
};

}  // namespace drunvald
