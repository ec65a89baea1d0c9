// The battle scene's frame loop: the frame rate, the board, the monsters and the allies acting, each guarded, the
// depth order, and the spawn and despawn runs.

#include "battle/battle_scene.h"
#include "battle/flow/level_flow.h"
#include "battle/input/battle_input.h"
#include "battle/input/battle_zoom.h"
#include "battle/scene/despawn.h"
#include "board/stage/board.h"
#include "combat/world/monster.h"
#include "guardian/guardian.h"
#include "hud/upgrade_overlay.h"

namespace drunvald {

// Runs the battle once a frame and holds the spawn and despawn runs that the scene's timers call.
// While play is not paused and the guardian lives, input is read first, then the board, the
// monsters and the allies act, and last the depth order is rebuilt from where they ended up. The
// stages share the field's unit lists and check isPaused_ again, since an earlier step of the same
// frame may have paused the battle. Zoom and camera lock come after the stages and work during a
// pause too, the zoom first because centring depends on it.
void BattleScene::eachFrame() {
    if (!isPaused_ && isGuardianAlive()) {
        input_->reactOnKeyState();
        if (!isTown()) sampleFrameTime();
        guarded("blocksPerformAction", [this] { blocksPerformAction(); });
        guarded("monstersPerformAction", [this] { monstersPerformAction(); });
        guarded("alliesPerformAction", [this] { alliesPerformAction(); });
        guarded("entitiesReInsert", [this] { entitiesReInsert(); });
    }
    zoom_->applyRequest();
    if ((lock_cam_to_guardian_ || input_->held.lockCamToGuardian) && isGuardianAlive()) {
        centreCameraOn(guardian_->position());
    }
}

/// A stage that fails ends where it failed, for this tick only.
void BattleScene::guarded(std::string_view name, const std::function<void()>& stage) {
    // Only exceptions derived from std::exception are caught. The stages are guarded one by one,
    // so those after a failed one still run.
    try {
        stage();
    } catch (const std::exception& error) {
        frame.engine.system.log.error("{} crashed: {}", name, error.what());
    }
}

void BattleScene::sampleFrameTime() {
    const double now = services_.parts.frameClock ? services_.parts.frameClock() : frame.engine.clock.now();
    // The first frame has no predecessor and counts as 0; after that, 1000 followed by 1016 gives
    // 16.
    const double frameTime = lastFrame_ ? now - *lastFrame_ : 0;
    lastFrame_ = now;
    // No samples are taken during a pause, so the first one afterwards spans all of it.
    // setIsPaused sets this count to keep such frames out of the rate.
    if (skipFpsChecks_ > 0) {
        --skipFpsChecks_;
        return;
    }
    calcFPS(frameTime);
}

void BattleScene::calcFPS(double frameTime) {
    frameRate_->calcFPS(frameTime, frame.engine.system.wallClock.seconds() - creationTime.value_or(0), zoomFactor());
    field_->display.fps_mode = frameRate_->fpsMode();
}

void BattleScene::blocksPerformAction() {
    if (isPaused_) return;
    board_->performAction(guardian_ && guardian_->updateTowersFlag);
    if (isTown() && frame.state.databox["refreshTradingInputs"].boolOr(true)) {
        frame.state.databox.set("refreshTradingInputs", false);
    }
    field_->performEffects();
    // Cleared only after the board has seen it, so a request lasts for one completed run. The
    // guardian is checked again because he may have fallen while the board or the effects acted.
    if (isGuardianAlive()) guardian_->updateTowersFlag = false;
    if (upgradeOverlay_) upgradeOverlay_->toFront();
}

/// By index: a monster that spawns others appends them while it acts, and they act from the next tick on.
void BattleScene::monstersPerformAction() {
    if (isPaused_) return;
    // Read and cleared in one step, so one speed change refreshes the stats once.
    const bool updateStats = std::exchange(updateMonstersFlag_, false);
    UnitList& monsters = field_->monsters;
    const std::size_t standing = monsters.size();
    // With 5 monsters at the start and one appended, the loop still ends at index 4. The second
    // bound covers a list that shrinks meanwhile.
    for (std::size_t index = 0; index < standing && index < monsters.size(); ++index) {
        auto* monster = dynamic_cast<Monster*>(monsters[index].get());
        if (!monster || !monster->isStanding()) continue;
        if (updateStats) monster->updateStats();
        monster->performAction();
    }
}

void BattleScene::alliesPerformAction() {
    if (isPaused_) return;
    UnitList& allies = field_->allies;
    const std::size_t standing = allies.size();
    for (std::size_t index = 0; index < standing && index < allies.size(); ++index) {
        BattleUnit* ally = allies[index].get();
        if (!ally || !ally->isStanding()) continue;
        // The guardian stands in the allies' list too, but needs the monsters passed to him.
        if (ally == guardian_.get()) {
            guardian_->performAction(field_->monsters);
        } else if (auto* summoned = dynamic_cast<Monster*>(ally)) {
            summoned->performAction();
        }
    }
}

void BattleScene::entitiesReInsert() {
    if (isPaused_) return;
    for (const UnitList* list : {&field_->monsters, &field_->allies}) {
        for (const Ref<BattleUnit>& unit : *list) {
            // Sorted by the feet, not by y alone: y 100 with an offset of 20 ranks at 120. Board
            // elements use the same measure, so units and blocks fall into one order.
            if (unit) depthOrder_.add(*unit, unit->y + unit->feet_offset);
        }
    }
    for (const Ref<BoardElement>& element : board_->unitBlocks()) {
        if (element) depthOrder_.add(*element, element->y + element->feet_offset);
    }
    depthOrder_.reinsert();
}

void BattleScene::monsterSpawn() {
    // A tutorial holds back new monsters only; monsterDespawn goes on during it.
    if (isPaused_ || tutorialOngoing_) return;
    flow_->monsterSpawn();
}

void BattleScene::monsterDespawn() {
    if (isPaused_) return;
    // The namespace is needed, as the member of the same name would hide the free function.
    // Without a guardian each reward is 0.
    const DespawnTally tally = drunvald::monsterDespawn(
        field_->monsters, field_->allies, grid_->pathing().exitPoints,
        {.guardian = guardian_.get(),
         .reward = [this](const BattleUnit& monster) { return guardian_ ? guardian_->calcMetalscraps(monster) : 0.0; },
         .remainingLives = scores_.remainingLives,
         .editorMode = settings_.editor_mode});
    if (tally.reward > 0) {
        scores_.metalScraps += tally.reward;
        scores_.tmse += tally.reward;
        showMoney();
    }
    // Plays once for each life, so losing 3 in one run starts the sound three times.
    for (int life = 0; life < tally.livesLost; ++life) frame.state.sounds.play("life_lost");
    if (tally.livesLost > 0) {
        scores_.remainingLives = tally.remainingLives;
        updateCounter(CounterId::Health, scores_.remainingLives);
    }
}

}  // namespace drunvald
