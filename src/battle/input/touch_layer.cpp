/*
 * Handles pointer input on the battle's map in two stages. A watcher sees where a touch starts and
 * may close the selected board element; a layer at the bottom then follows the touch and, at its
 * end, decides whether it was a tap. The two share the board's `elementJustDeselected` flag, which
 * the watcher sets and the tap clears, so the watcher has to run first. Screen points are
 * converted through the zoom and rounded before they are used as orders.
 */
#include "battle/input/touch_layer.h"

#include <cmath>
#include <stdexcept>

#include "board/stage/board.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/stage/engine.h"
#include "frame/ui/error_message.h"

namespace drunvald {
namespace {

constexpr double kScreensAcross = 3;
constexpr const char* kTapFailure = "G007";

Vec2 rounded(Vec2 point) {
    return {roundHalfUp(point.x), roundHalfUp(point.y)};
}

}  // namespace

TouchLayer::TouchLayer(Group& gameGroup, Services services, double delay)
    : Rect(gameGroup, services.frame.screen.centre(), services.frame.screen.size() * kScreensAcross, kTransparent),
      services_(services) {
    toBack();
    // Never drawn; it takes touches only once it is made hit-testable.
    isVisible = false;
    services_.frame.screen.keepInPlace(*this);
    after(delay, [this] { isHitTestable = true; });
    onTouch([this](const TouchEvent& touch) { return handleTouch(touch); });
    onMouse([this](const MouseEvent& mouse) { return handleMouse(mouse); });
}

bool TouchLayer::setting(std::string_view key) const {
    return services_.frame.state.databox[key].boolOr(false);
}

void TouchLayer::dropKeyboardFocus() {
    engine().input.setKeyboardFocus(nullptr);
}

bool TouchLayer::handleTouch(const TouchEvent& touch) {
    dropKeyboardFocus();
    switch (touch.phase) {
        case TouchPhase::Began: begin(touch); break;
        case TouchPhase::Moved:
            // A move or an end counts only after a start seen here; otherwise the camera start and
            // the start time would be left over from an earlier touch.
            if (isFocused_) pan(touch);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            if (isFocused_) end(touch);
            break;
    }
    return true;
}

void TouchLayer::begin(const TouchEvent& touch) {
    engine().input.setFocus(*this, touch.id);
    isFocused_ = true;
    cameraStart_ = services_.map.camera.position;
    startTime_ = touch.time;
    if (ClickIndicator* marker = services_.clickIndicator) {
        marker->click(services_.map.physicsGroup, services_.zoom.mapPoint(touch.position), services_.zoom.zoomFactor());
    }
}

void TouchLayer::pan(const TouchEvent& touch) {
    services_.map.snapCameraTo();
    // Computed from the whole drag and the camera's starting place, so rounding does not add up
    // from move to move. At zoom 2, a drag of 100 to the left moves the camera 50 map units to the
    // right.
    services_.map.moveCamera(cameraStart_ + (touch.start - touch.position) / services_.zoom.zoomFactor());
    if (ClickIndicator* marker = services_.clickIndicator) marker->extendClickDuration();
}

void TouchLayer::end(const TouchEvent& touch) {
    // Focus is given up before the tap is carried out, so a tap that throws does not leave the
    // layer holding the touch.
    engine().input.releaseFocus(touch.id);
    isFocused_ = false;
    if (!isTap(touch)) return;
    try {
        tap(touch.position);
    } catch (const std::exception& error) {
        engine().system.log.error("The tap on the map failed: {}", error.what());
        BattleControls& controls = services_.controls;
        // The callback holds the controls and not this layer, so it does not depend on the layer
        // still being there when the player answers.
        showErrorMsg(services_.frame, kTapFailure, [&controls] { controls.leaveToWorldMap(); });
    }
}

bool TouchLayer::isTap(const TouchEvent& touch) const {
    // With both settings on, the right button does the walking and the casting, and no touch
    // counts as a tap.
    if (setting("moveOnrightClick") && setting("spellOnrightClick")) return false;
    const Vec2 moved = touch.position - touch.start;
    // Both limits are exclusive: a shift of (30, 15) adds up to 45 and can be a tap, while (30,
    // 20) reaches 50 and cannot.
    return std::abs(moved.x) + std::abs(moved.y) < kTapDistance && touch.time - startTime_ < kTapTime;
}

InputGuardian* TouchLayer::orderableGuardian() {
    const Board* board = services_.controls.board();
    if (!board || board->currentElement()) return nullptr;
    return services_.controls.guardian();
}

void TouchLayer::tap(Vec2 screenPoint) {
    const Vec2 point = rounded(services_.zoom.mapPoint(screenPoint));
    InputGuardian* guardian = orderableGuardian();
    if (!guardian) return;
    // The dereference relies on `orderableGuardian`, which returns null when there is no board.
    Board& board = *services_.controls.board();
    const bool castOnly = setting("spellOnrightClick");
    if (!board.elementJustDeselected) {
        // What the right button has taken over is withheld from the tap: with "moveOnrightClick"
        // it does not walk, and with "spellOnrightClick" it leaves the ability on the cursor
        // alone.
        if (guardian->moveTo(point, {.noMove = setting("moveOnrightClick"), .ignoreCursor = castOnly})) {
            services_.controls.onGuardianMoved();
        }
        return;
    }
    // The tap has just closed an element's overlay: it may cast, but it must not walk the guardian away.
    guardian->moveTo(point, {.noMove = true, .ignoreCursor = castOnly});
    board.elementJustDeselected = false;
}

bool TouchLayer::handleMouse(const MouseEvent& mouse) {
    if (mouse.action != MouseAction::Down || !mouse.isSecondaryButtonDown) return false;
    const bool walks = setting("moveOnrightClick");
    const bool casts = setting("spellOnrightClick");
    if ((!walks && !casts) || !services_.controls.isAlive()) return false;
    try {
        dropKeyboardFocus();
        const Vec2 point = rounded(services_.zoom.mapPoint(mouse.position));
        // Must come before `orderableGuardian`, which refuses while an element is selected.
        // `elementJustDeselected` is not set here, so the same click may close an element and also
        // start a walk.
        if (Board* board = services_.controls.board()) board->deselectElement(std::nullopt, {}, true);
        InputGuardian* guardian = orderableGuardian();
        // The reverse of the tap's flags: with only "moveOnrightClick" on, the click walks and
        // ignores the cursor; with only the other on, it casts and does not walk.
        if (guardian && guardian->moveTo(point, {.noMove = !walks, .ignoreCursor = !casts})) {
            services_.controls.onGuardianMoved();
        }
    } catch (const std::exception& error) {
        engine().system.log.error("A right click on the map failed: {}", error.what());
    }
    return true;
}

TouchWatcher::TouchWatcher(Group& view, Services services) : Rect(view, {}, {}, kTransparent), services_(services) {
    const double sidebar = services_.editor ? services_.editor->sidebarWidth() : 0;
    const Size screen = services_.screen.size();
    setSize({screen.width - sidebar, screen.height});
    // Shifted left by half the sidebar, so that the free strip lies at the right edge: with a
    // width of 1000 and a sidebar of 200, the area is 800 wide, centred on 400.
    setPosition({screen.width / 2 - sidebar / 2, screen.height / 2});
    isVisible = false;
    isHitTestable = true;
    onTouch([this](const TouchEvent& touch) { return touch.phase == TouchPhase::Began && began(touch); });
}

bool TouchWatcher::began(const TouchEvent& touch) {
    const Vec2 point = rounded(services_.zoom.mapPoint(touch.position));
    bool closed = false;
    if (Board* board = services_.controls.board()) {
        closed = board->deselectElement(point, touch.position);
        // Set only when something was closed and never cleared here; it stays until a tap on the
        // layer uses it up.
        if (closed) board->elementJustDeselected = true;
    }
    if (services_.editor) services_.editor->touchBegan(point, closed);
    // Returning false lets the touch go on to whatever lies below, including the layer that may
    // turn it into a tap.
    return false;
}

}  // namespace drunvald
