/*
 * Turns the orders of taps, clicks, pad and keys into calls on the scene, the HUD, the chat and
 * the guardian. The guardian is steered through one Steering object that lives as long as the
 * bridge and looks the guardian up at each call. Input code must fetch it through guardian(),
 * which gives null while there is no guardian. Controls that may be absent, such as the HUD or the
 * chat, are checked, and an order to them is then ignored.
 */
#include "battle/scene/input_bridge.h"

#include "battle/battle_scene.h"
#include "battle/input/battle_hud.h"
#include "guardian/guardian.h"
#include "guardian/guardian_casting.h"
#include "guardian/guardian_wheel.h"

namespace drunvald {

/// The guardian as taps, clicks, the pad and the keys steer it.
class InputBridge::Steering final : public InputGuardian {
public:
    explicit Steering(BattleScene& scene) : scene_(scene) {}

    // Needs a guardian in the scene; isAlive() is the override that tests for one before coming
    // here.
    Guardian& guardian() const { return *scene_.guardian(); }
    // Null both when the guardian has no casting and when its casting is of another type, so
    // callers must check the result.
    GuardianCasting* casting() const { return dynamic_cast<GuardianCasting*>(guardian().casting.get()); }

    bool isAlive() const override { return scene_.guardian() && guardian().isAlive; }
    bool hasItemOnCursor() const override { return guardian().itemOnCursor() != nullptr; }
    bool moveTo(Vec2 mapPoint, MoveOrder order) override {
        // Only these two options of the order are passed on; the others of the guardian's move
        // keep their defaults.
        return guardian().moveTo(mapPoint, {.ignoreCursor = order.ignoreCursor, .noMove = order.noMove});
    }
    std::optional<Vec2> joystickDirection() const override { return guardian().joystickDir; }
    void setJoystickDirection(std::optional<Vec2> step) override { guardian().joystickDir = step; }
    void select(bool centre) override { guardian().select(centre); }
    bool hasAbilityWheel() const override { return guardian().abilityOverlay != nullptr; }
    bool hasItemBar() const override { return guardian().itemAbilityOverlay != nullptr; }
    /// The slots are the wheel's and the bar's; without them a key has nothing to use.
    void useAbilityShortcut(int slot) override {
        // The guardian's wheel object and the ability wheel within it can each be absent, so both
        // steps are checked.
        if (AbilityWheel* wheel = scene_.guardianWheel() ? scene_.guardianWheel()->wheel() : nullptr)
            wheel->useAbilityShortcut(slot);
    }
    void useItemShortcut(int slot) override {
        if (ConsumableBar* bar = scene_.guardianWheel() ? scene_.guardianWheel()->bar() : nullptr)
            bar->useAbilityShortcut(slot);
    }
    void refreshAmmunition() override {
        if (GuardianCasting* cast = casting()) cast->refreshAmmunition();
    }
    bool releaseSpellOnMouse() override {
        GuardianCasting* cast = casting();
        // False tells the caller that nothing hung on the cursor and no release was tried.
        if (!cast || !cast->itemOnCursor()) return false;
        cast->releaseSpellOnMouse();
        // Says that a release was ordered, not how it turned out.
        return true;
    }

private:
    BattleScene& scene_;
};

InputBridge::InputBridge(BattleScene& scene) : scene_(scene), steering_(std::make_unique<Steering>(scene)) {}
// Steering is complete only in this source, and unique_ptr needs that to delete it.
InputBridge::~InputBridge() = default;

bool InputBridge::isAlive() const {
    return scene_.isAlive();
}

bool InputBridge::isPaused() const {
    return scene_.isPaused();
}

void InputBridge::setIsPaused(bool paused, bool keepAudio, bool byUser) {
    // The reason follows from byUser alone and goes along on release too, so a pause must be
    // released with the same byUser it was set with.
    scene_.setIsPaused(
        paused,
        {.keepAudio = keepAudio, .byUser = byUser, .reason = byUser ? PauseReason::Menu : PauseReason::Tutorial});
}

InputGuardian* InputBridge::guardian() {
    return scene_.guardian() ? steering_.get() : nullptr;
}

Board* InputBridge::board() {
    return scene_.board();
}

void InputBridge::nextWave() {
    scene_.nextWave();
}

void InputBridge::showPauseMenu() {
    scene_.showPauseMenu();
}

void InputBridge::toggleIngameChat() {
    ChatPanel* chat = scene_.chat();
    // Without a chat panel there is nothing to toggle.
    if (!chat) return;
    if (chat->isMinimized()) {
        chat->maximize();
    } else {
        chat->minimize();
    }
}

void InputBridge::showInfobar(bool visible) {
    scene_.showInfobar(visible);
}

void InputBridge::changeMonsterSpeed() {
    if (BattleHud* hud = scene_.hud()) hud->changeMonsterSpeed();
}

void InputBridge::monsterSpeedChanged(double factor) {
    scene_.monsterSpeedChanged(factor);
}

void InputBridge::openSettings() {
    // The settings hook is optional; when it is empty, the order does nothing.
    if (scene_.services().parts.openSettings) scene_.services().parts.openSettings(scene_);
}

void InputBridge::onGuardianMoved() {
    scene_.onGuardianMoved();
}

void InputBridge::leaveToWorldMap() {
    // Returns to the adventure that this battle was entered with.
    scene_.goToWorldMap(scene_.entry().adventureID);
}

}  // namespace drunvald
