/*
 * Translates a finger on the pad into the guardian's walking direction and draws the stick to
 * match. A touch marks the pad as held, its movement sets the direction, and its end undoes both
 * and sends the pad home. The hold flag and the camera lock are shared with the keyboard's
 * steering, so a touch has to reach its ended or cancelled phase for them to be reset.
 */
#include "battle/input/movement_pad.h"

#include <algorithm>
#include <cmath>

namespace drunvald {
namespace {

constexpr const char* kBaseImage = "images/buttons/movementpad.png";
constexpr const char* kStickImage = "images/buttons/movementpad_stick.png";
constexpr double kDefaultSize = 50;
constexpr double kDefaultOpacity = 100;
constexpr double kLeastOpacity = 0.1;
constexpr double kOpacityPerPoint = 0.009;

}  // namespace

MovementPad::MovementPad(Group& view, Services services)
    : Group(view), services_(services), base_(add<Image>(kBaseImage)), stick_(add<Image>(kStickImage)) {
    // A higher setting makes the pad more opaque, whatever the key's name suggests: 0 gives 0.1,
    // 50 gives 0.55 and 100 gives 1.
    const double opacity = kLeastOpacity + kOpacityPerPoint * setting("joystickTransparency", kDefaultOpacity);
    base_.alpha = stick_.alpha = opacity;
    layOut();
    services_.frame.screen.relayout.add(*this, [this] { layOut(); });
    base_.onTouch([this](const TouchEvent& touch) { return handle(touch); });
}

double MovementPad::setting(std::string_view key, double fallback) const {
    return services_.frame.state.databox[key].numberOr(fallback);
}

/// The pad's size and home follow the screen and the settings, which are 0 to 100.
void MovementPad::layOut() {
    const Size screen = services_.frame.screen.size();
    // On a 1000 by 600 screen with the default settings, this is 180 * 1.1 = 198. The range below
    // is then 240 and the home (99, 501), in the lower left corner.
    size_ = std::min(0.30 * screen.height, 0.25 * screen.width) * (0.6 + setting("joystickSize", kDefaultSize) / 100);
    const double range = std::min(0.40 * screen.height, 0.35 * screen.width);
    home_ = {size_ / 2 + range * setting("joystickXpos", 0) / 100,
             screen.height - size_ / 2 - range * setting("joystickYpos", 0) / 100};
    base_.setSize(square(size_));
    stick_.setSize(square(kStickShare * size_));
    placeAt(home_);
}

void MovementPad::placeAt(Vec2 centre) {
    centre_ = centre;
    base_.setPosition(centre);
    stick_.setPosition(centre);
}

bool MovementPad::handle(const TouchEvent& touch) {
    switch (touch.phase) {
        case TouchPhase::Began: began(touch); break;
        case TouchPhase::Moved: moved(touch); break;
        case TouchPhase::Ended:
        // A cancelled touch must clean up like an ended one, or the guardian would keep walking
        // with no finger down.
        case TouchPhase::Cancelled: ended(touch); break;
    }
    return true;
}

void MovementPad::began(const TouchEvent& touch) {
    services_.held.movementPadFocus = true;
    if (!services_.frame.state.databox["lockJoystickPosition"].boolOr(false)) {
        const double height = services_.frame.screen.height();
        // Keeps the pad clear of the left and bottom edges: at size 198 and height 600, a touch at
        // (20, 590) centres it on (99, 501).
        placeAt({std::max(touch.position.x, size_ / 2), std::min(touch.position.y, height - size_ / 2)});
    }
    engine().input.setFocus(base_, touch.id);
}

void MovementPad::moved(const TouchEvent& touch) {
    const Vec2 offset = touch.position - centre_;
    const double distance = std::hypot(offset.x, offset.y);
    // Right on the centre there is no direction to take: the stick rests and the guardian keeps its last one.
    if (distance == 0) {
        stick_.setPosition(centre_);
        return;
    }
    stick_.setPosition(centre_ + offset * std::min(1.0, reach() / distance));
    if (InputGuardian* guardian = services_.controls.guardian()) {
        // Dividing by the distance leaves only the direction. An offset of (30, 40) has length 50
        // and, with blocks of 82, gives the step (14.76, 19.68).
        guardian->setJoystickDirection(offset / distance * (kGuardianStep * services_.blockSize));
    }
    if (services_.frame.state.databox["lockCameraJoystick"].boolOr(false)) services_.held.lockCamToGuardian = true;
}

void MovementPad::ended(const TouchEvent& touch) {
    services_.held.movementPadFocus = false;
    placeAt(home_);
    if (InputGuardian* guardian = services_.controls.guardian()) guardian->setJoystickDirection(std::nullopt);
    services_.held.lockCamToGuardian = false;
    engine().input.releaseFocus(touch.id);
}

}  // namespace drunvald
