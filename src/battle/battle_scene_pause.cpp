// The battle scene's pause: the reasons that hold it, the pause menu's change mode, and the freezing of everything that
// moves while it holds.

#include <algorithm>

#include "battle/battle_scene.h"
#include "battle/input/battle_hud.h"
#include "battle/scene/guardian_bridge.h"
#include "board/progress/countdown_ring.h"
#include "board/stage/board.h"
#include "combat/world/monster.h"
#include "editor/palette.h"
#include "guardian/guardian.h"
#include "hud/upgrade_overlay.h"

namespace drunvald {

/// Each reason holds the pause until it lets go itself: a tour that ends, or a tutorial popup that closes, while the
/// pause menu is open leaves the battle standing still behind the menu.
void BattleScene::setIsPaused(bool paused, PauseCall call) {
    skipFpsChecks_ = kPauseFpsSkip;
    if (paused) {
        if (std::ranges::find(pauseHolds_, call.reason) == pauseHolds_.end()) pauseHolds_.push_back(call.reason);
    } else {
        std::erase(pauseHolds_, call.reason);
        if (call.reason == PauseReason::Menu && guardianBridge_) guardianBridge_->setChangeMode(false);
        if (!pauseHolds_.empty()) return;
    }
    isPaused_ = paused;
    if (paused) {
        if (upgradeOverlay_) upgradeOverlay_->hide();
        if (palette_) palette_->hide();
        if (!isFrozen_) freeze(true);
        if (call.byUser) enterChangeMode();
        if (!call.keepAudio) frame.engine.system.audio.pauseAll();
        return;
    }
    frame.engine.system.audio.resumeAll();
    if (upgradeOverlay_) upgradeOverlay_->show();
    if (palette_) palette_->show();
    if (isFrozen_) freeze(false);
    if (guardianBridge_) guardianBridge_->setChangeMode(false);
}

/// The player's pause: the key labels show, and the wheel and the bar can be changed.
void BattleScene::enterChangeMode() {
    const Platform platform = frame.engine.system.platform;
    StorageBox& settings = frame.state.databox;
    if (isDesktop(platform) && settings["show_shortcut_settings"].isNull()) {
        settings.set("show_shortcut_settings", true);
    }
    if (guardianBridge_) guardianBridge_->setChangeMode(true);
}

/// Once for each change: a second pause must not halt again what is halted, or the guardian's pending casts would be
/// lost.
void BattleScene::freeze(bool paused) {
    isFrozen_ = paused;
    Transitions& transitions = frame.engine.transitions;
    for (std::string_view tag : kMovingTags) {
        if (paused) {
            transitions.pause(tag);
        } else {
            transitions.resume(tag);
        }
    }
    for (const UnitList* list : {&field_->monsters, &field_->allies}) {
        for (const Ref<BattleUnit>& unit : *list) {
            auto* monster = dynamic_cast<Monster*>(unit.get());
            if (!monster) continue;
            if (paused) {
                monster->onPause(true);
            } else {
                monster->onResume();
            }
        }
    }
    if (paused) {
        field_->pauseEffects();
    } else {
        field_->resumeEffects();
    }
    if (board_) {
        board_->pause(paused);
        board_->pauseUpgrades(paused);
    }
    if (progressRing_) {
        if (paused) {
            progressRing_->pause();
        } else if (!tutorialOngoing_) {
            progressRing_->resume();
        }
    }
    if (guardian_) {
        if (paused) {
            guardian_->pauseTimers();
        } else {
            guardian_->resumeTimers();
        }
    }
}

void BattleScene::onApplicationEvent(ApplicationEvent event) {
    if (event == ApplicationEvent::Suspend && hud_) {
        hud_->pauseWithMenu();
    } else if (event == ApplicationEvent::Resume) {
        adjustZoom();
    }
}

}  // namespace drunvald
