#pragma once

#include "battle/input/battle_zoom.h"
#include "battle/input/input_services.h"
#include "engine/stage/shape.h"
#include "frame/ui/click_indicator.h"

namespace drunvald {

/// The lowest layer of the battle's map, which gets every touch that nothing above it took: a drag pans the camera,
/// and a short tap walks the guardian or casts the ability on the cursor. With the settings for the right button, a
/// right click does those instead. Its area is three screens in each direction, so that it fills the screen at any
/// zoom.
class TouchLayer final : public Rect {
public:
    /// A tap ends within this distance of its start, both axes added, in screen units, and within this time in ms.
    static constexpr double kTapDistance = 50;
    static constexpr double kTapTime = 500;

    struct Services {
        Frame& frame;
        BattleControls& controls;
        BattleZoom& zoom;
        TiledMap& map;
        /// Null where the scene has none.
        ClickIndicator* clickIndicator = nullptr;
    };

    /// Lies under everything else in the game group. It takes touches only after `delay` ms.
    TouchLayer(Group& gameGroup, Services services, double delay = 1);

    /// Every phase of a touch; a board element hands over a touch that turned into a drag as a new one.
    bool handleTouch(const TouchEvent& touch);
    bool handleMouse(const MouseEvent& mouse);

    bool isFollowing() const { return isFocused_; }

private:
    void begin(const TouchEvent& touch);
    void pan(const TouchEvent& touch);
    void end(const TouchEvent& touch);
    bool isTap(const TouchEvent& touch) const;
    void tap(Vec2 screenPoint);
    void rightClick(Vec2 screenPoint);
    /// The guardian when it may be ordered: there is one and no board element is selected.
    InputGuardian* orderableGuardian();
    void dropKeyboardFocus();
    bool setting(std::string_view key) const;

    Services services_;
    bool isFocused_ = false;
    /// The camera where the touch began, in map units.
    Vec2 cameraStart_;
    double startTime_ = 0;
};

/// Sees the start of every touch before anything else in the battle's view does, and never keeps one: it closes the
/// selected board element unless the touch lies on the element overlay's buttons, so that a tap on the map first only
/// closes, and tells the level editor where the touch fell.
class TouchWatcher final : public Rect {
public:
    struct Services {
        BattleControls& controls;
        BattleZoom& zoom;
        Screen& screen;
        LevelEditorHooks* editor = nullptr;
    };

    TouchWatcher(Group& view, Services services);

private:
    bool began(const TouchEvent& touch);

    Services services_;
};

}  // namespace drunvald
