/*
 * Supplies the guardian's casting and the info bar with figures read from the scene at each call,
 * and owns the wheel. The wheel is built on this object's key capture and bag, which are declared
 * before it and so are destroyed after it. Between dropWheel() and the next makeWheel() there is
 * no wheel, and setChangeMode() then does nothing.
 */
#include "battle/scene/guardian_bridge.h"

#include "battle/battle_scene.h"
#include "battle/input/battle_hud.h"
#include "content/ui/tiled_map.h"
#include "engine/core/numbers.h"
#include "guardian/guardian.h"
#include "guardian/guardian_wheel.h"
#include "guardian/ui/consumable_bar.h"
#include "online/account_services.h"

namespace drunvald {

GuardianBridge::GuardianBridge(BattleScene& scene)
    : scene_(scene),
      keys_(scene.gameFrame().state.globalData),
      bag_({.frame = scene.gameFrame(), .requests = scene.services().items, .upload = scene.services().account.upload},
           scene) {}

GuardianBridge::~GuardianBridge() = default;

void GuardianBridge::makeWheel(Guardian& guardian) {
    wheel_ = std::make_unique<GuardianWheel>(
        guardian, GuardianWheel::Services{.frame = scene_.gameFrame(), .view = scene_, .keys = keys_, .picker = bag_});
    // Comes after the assignment because it reads the bar through wheel_ without a null check.
    placeBarSettings();
}

/// The bar's settings button would stand in the top right corner over the pause button.
void GuardianBridge::placeBarSettings() {
    ConsumableBar* bar = wheel_->bar();
    const BattleHud* hud = scene_.hud();
    // With no bar, no HUD or no place offered by the HUD, the button stays where it was.
    if (!bar || !hud) return;
    Button& button = bar->settingsButton();
    if (const std::optional<Vec2> place = hud->placeUnderCornerButtons(button.size())) button.setPosition(*place);
}

void GuardianBridge::dropWheel() {
    // The capture is dropped while the wheel it was shared with still exists.
    keys_.dropCapture();
    wheel_.reset();
}

void GuardianBridge::setChangeMode(bool on) {
    if (!wheel_) return;
    if (AbilityWheel* wheel = wheel_->wheel()) wheel->setChangeMode(on);
    if (ConsumableBar* bar = wheel_->bar()) bar->setChangeMode(on);
    if (!on) keys_.dropCapture();
}

bool GuardianBridge::isPaused() const {
    return scene_.isPaused();
}

std::optional<Vec2> GuardianBridge::mouseOnMap() const {
    const std::optional<Vec2> pointer = scene_.gameFrame().engine.input.mousePosition();
    if (!pointer) return std::nullopt;
    return scene_.map().physicsGroup.contentToLocal(*pointer);
}

QuickCast GuardianBridge::quickCast() const {
    return quickCastSetting(scene_.gameFrame().state.databox["autoCast"].stringOr(""));
}

double GuardianBridge::screenWidth() const {
    const double zoom = scene_.zoomFactor();
    const double width = scene_.gameFrame().screen.width();
    // Turns screen pixels into map lengths: 1200 pixels at zoom 2 show 600. A zoom of 0 or less
    // leaves the width undivided.
    return zoom > 0 ? width / zoom : width;
}

bool GuardianBridge::isFocused() const {
    const Guardian* guardian = scene_.guardian();
    return guardian && guardian->isFocused;
}

/// The guardian's blow is shown in whole numbers.
InfobarFigures GuardianBridge::infobarFigures() const {
    const Guardian* guardian = scene_.guardian();
    // Without a guardian the info bar gets default figures instead of an error.
    if (!guardian) return {};
    // The attack interval is passed on unrounded, so its fraction survives.
    return {.minDamage = roundHalfUp(guardian->stats.minDamage),
            .maxDamage = roundHalfUp(guardian->stats.maxDamage),
            .attackInterval = guardian->stats.Attackspeed};
}

}  // namespace drunvald
