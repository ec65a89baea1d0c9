/*
 * Decides whether a touch on a board element selects it, pans the camera or falls through. The
 * start of a touch stores the camera's position and clears the drag mark, and the later phases
 * build on both.
 */
#include "battle/input/block_touch.h"

#include <cmath>

#include "board/stage/board.h"

namespace drunvald {
namespace {

/// Towers and town buildings.
constexpr ElementId kFirstBuiltId = 1000;

}  // namespace

void BlockTouch::attach(BoardElement& element) {
    element.touchListeners().add(*this, [this, &element](const TouchEvent& touch) { return handle(element, touch); });
}

bool BlockTouch::handle(BoardElement& element, const TouchEvent& touch) {
    // In editor mode the editor alone decides; with none loaded the touch counts as not handled.
    if (services_.shared.editorMode) return services_.editor && services_.editor->blockTouch(element, touch);
    if (touch.phase == TouchPhase::Began) {
        cameraStart_ = services_.map.camera.position;
        dragged_ = false;
        if (ClickIndicator* marker = services_.clickIndicator) {
            marker->click(services_.map.physicsGroup, services_.zoom.mapPoint(touch.position),
                          services_.zoom.zoomFactor());
        }
    }
    // Tested before passesThrough, so a finger that has slid off the element's inner part still
    // pans.
    if (touch.phase == TouchPhase::Moved && drag(touch)) return false;
    if (passesThrough(element, touch)) return false;
    if (touch.phase == TouchPhase::Ended && !dragged_ && !element.upgradeInProgress) {
        if (Board* board = services_.controls.board()) board->selectElement(element, touch.position);
    }
    return true;
}

/// A drag pans the camera by the finger's way on screen, and the touch layer takes the touch from here on.
bool BlockTouch::drag(const TouchEvent& touch) {
    const Vec2 moved = touch.position - touch.start;
    // Exactly 20 on both axes is still a tap, while 21 on one axis is enough for a drag.
    if (std::abs(moved.x) <= kDragThreshold && std::abs(moved.y) <= kDragThreshold) return false;
    dragged_ = true;
    services_.map.snapCameraTo();
    services_.map.moveCamera(cameraStart_ - moved);
    TouchEvent handedOver = touch;
    handedOver.phase = TouchPhase::Began;
    services_.touchLayer.handleTouch(handedOver);
    return true;
}

bool BlockTouch::passesThrough(const BoardElement& element, const TouchEvent& touch) {
    // Built elements skip the item's touch flag; those with lower ids need it set.
    if (element.id < kFirstBuiltId && !element.item->touch) return true;
    const InputGuardian* guardian = services_.controls.guardian();
    if (guardian && guardian->isAlive() && guardian->hasItemOnCursor()) return true;
    const Group* layer = element.parent();
    if (!layer) return true;
    const Vec2 offset = layer->contentToLocal(touch.position) - element.position();
    // For an element of size 82 the reach is 32.8 to each side of its centre, leaving a rim that
    // does not react.
    const double reach = kInnerShare * element.size;
    return std::abs(offset.x) > reach || std::abs(offset.y) > reach;
}

}  // namespace drunvald
