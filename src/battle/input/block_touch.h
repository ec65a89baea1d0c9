#pragma once

#include "battle/input/touch_layer.h"
#include "board/stage/board_element.h"

namespace drunvald {

/// The touches of the board's elements that the player may tap (towers, town buildings, building spots): a tap
/// selects the element, a drag pans the camera and goes on as a touch of the touch layer. A touch near the element's
/// edge, or one while an ability waits on the cursor, falls through to the layer below. All elements share one record
/// of the last touch, as two fingers on two elements do.
class BlockTouch final : public Mortal {
public:
    /// In screen units, on either axis: a touch that strays farther is a drag.
    static constexpr double kDragThreshold = 20;
    /// Of the element's size, from its centre on either axis: the part that takes a touch.
    static constexpr double kInnerShare = 0.4;

    struct Services {
        BattleControls& controls;
        TouchLayer& touchLayer;
        TiledMap& map;
        BattleZoom& zoom;
        GlobalData& shared;
        ClickIndicator* clickIndicator = nullptr;
        LevelEditorHooks* editor = nullptr;
    };

    explicit BlockTouch(Services services) : services_(services) {}

    /// From now on the element hears its touches. The board asks for this once an element becomes tappable.
    void attach(BoardElement& element);

private:
    bool handle(BoardElement& element, const TouchEvent& touch);
    bool drag(const TouchEvent& touch);
    bool passesThrough(const BoardElement& element, const TouchEvent& touch);

    Services services_;
    Vec2 cameraStart_;
    bool dragged_ = false;
};

}  // namespace drunvald
