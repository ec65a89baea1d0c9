/*
 * Connects a battle's input sources to the objects that act on them. The members are built in the
 * order of their declaration, which matters here: the touch layer must exist before blockTouch_
 * takes a reference to it, and held before the keyboard and the movement pad share it. Wheel and
 * resize end as calls on the zoom.
 */
#include "battle/input/battle_input.h"

#include "engine/stage/engine.h"

namespace drunvald {

BattleInput::BattleInput(Services services, Params params)
    : services_(services),
      params_(params),
      touchLayer_(&params.gameGroup.add<TouchLayer>(
          TouchLayer::Services{services.frame, services.controls, services.zoom, services.map, services.clickIndicator},
          kTouchDelay)),
      blockTouch_({.controls = services.controls,
                   .touchLayer = *touchLayer_,
                   .map = services.map,
                   .zoom = services.zoom,
                   .shared = services.frame.state.globalData,
                   .clickIndicator = services.clickIndicator,
                   .editor = services.editor}),
      keyboard_({.engine = services.frame.engine,
                 .state = services.frame.state,
                 .controls = services.controls,
                 .held = held,
                 .map = services.map,
                 .screen = services.frame.screen,
                 .blockSize = params.blockSize,
                 .editor = services.editor}) {
    Frame& frame = services_.frame;
    if (frame.state.databox["showJoystick"].boolOr(false)) {
        movementPad_ =
            &params_.view.add<MovementPad>(MovementPad::Services{frame, services_.controls, held, params_.blockSize});
    }
    const Platform platform = frame.engine.system.platform;
    // On other platforms no wheel listener is added, and the zoom is left to the remaining
    // controls.
    if (platform == Platform::Win || platform == Platform::Android) {
        params_.view.mouseListeners().add(*this, [this](const MouseEvent& mouse) { return wheel(mouse); });
    }
    frame.screen.relayout.add(*this, [this] { services_.zoom.resizeNudge(); });
    // Kept in lateTimer_ so that disable() can still cancel it; a battle hidden within the delay
    // then never turns its keys on.
    lateTimer_ = frame.engine.timers.after(*this, kLateDelay, [this] {
        enableTouch();
        enableKeyboard();
    });
}

void BattleInput::enableTouch() {
    // Repeated calls keep the first watcher, as both the timer and an outside caller may get here.
    if (touchWatcher_) return;
    touchWatcher_ = &params_.view.add<TouchWatcher>(
        TouchWatcher::Services{services_.controls, services_.zoom, services_.frame.screen, services_.editor});
}

bool BattleInput::wheel(const MouseEvent& mouse) {
    if (mouse.action != MouseAction::Scroll || mouse.scrollY == 0) return false;
    services_.zoom.wheel(mouse.scrollY, mouse.position);
    return true;
}

}  // namespace drunvald
