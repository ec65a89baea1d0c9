// The battle scene's show and hide phases: the element overlay and the navigation column, the start of play with the
// guardian on its spawn point, the town's introductions, and the tear-down that leaves the next entry clean.

#include "battle/battle_scene.h"
#include "battle/flow/level_flow.h"
#include "battle/input/battle_input.h"
#include "battle/scene/first_level_tutorial.h"
#include "battle/scene/guardian_bridge.h"
#include "board/progress/countdown_ring.h"
#include "board/stage/board.h"
#include "combat/world/monster.h"
#include "editor/level_editor.h"
#include "frame/ui/description_popup.h"
#include "guardian/guardian.h"
#include "hud/statusbar.h"
#include "hud/upgrade_overlay.h"
#include "online/account_services.h"
#include "online/ui/navigation_overlay.h"
#include "story/town_npcs.h"

namespace drunvald {
namespace {

constexpr double kTownHintDelay = 1000;
constexpr double kMarketHintDelay = 500;
constexpr Vec2 kNoSpawnPoint{100, 100};

}  // namespace

void BattleScene::willShow() {
    if (!isPlayable_) return;
    double navigationWidth = 0;
    if (isTown()) {
        NavigationOverlay& column = newNavigationOverlay(frame, {.g = *this,
                                                                 .adventureID = entry_.adventureID,
                                                                 .statusbar = statusbar_,
                                                                 .parentScene = std::string(kName),
                                                                 .bag = services_.parts.bag});
        navigation_ = column;
        navigationWidth = column.columnWidth();
    }
    makeUpgradeOverlay(navigationWidth);
    adjustZoom();
}

void BattleScene::didShow() {
    if (!isPlayable_) return;
    field_->display = UnitDisplay::fromSettings(frame.state.databox);
    flow_->start();
    startTimers();
    placeGuardian();
    if (guardian_) centreCameraOn(guardian_->position());
    if (!isTown()) showWave(currentWave().index);
    startTownIntroduction();
    if (FirstLevelTutorial::appliesTo(entry_.levelId, entry_.difficulty)) {
        tutorial_ = {};
        firstLevelTutorial_ = std::make_unique<FirstLevelTutorial>(*this);
        firstLevelTutorial_->start();
    }
    creationTime = frame.engine.system.wallClock.seconds();
    frame.eachframe.add(playTime_, [this] { eachFrame(); });
}

/// Each handler that fails ends its own run and leaves its timer running.
void BattleScene::startTimers() {
    Timers& timers = frame.engine.timers;
    systemMessageTimer_ = timers.every(playTime_, kSystemMessageInterval, [this] {
        guarded("the system message", [this] {
            std::string& message = frame.state.globalData.lastSystemMessage;
            if (message.empty()) return;
            writeLog(message);
            message.clear();
        });
    });
    monsterSpawnTimer_ =
        timers.every(playTime_, spawnTick_, [this] { guarded("monsterSpawn", [this] { monsterSpawn(); }); });
    monsterDespawnTimer_ =
        timers.every(playTime_, kDespawnInterval, [this] { guarded("monsterDespawn", [this] { monsterDespawn(); }); });
}

/// On the first guardian spawn point, else on the first exit, else at a fixed point near the corner.
void BattleScene::placeGuardian() {
    const Pathing& pathing = grid_->pathing();
    Vec2 at = kNoSpawnPoint;
    if (!pathing.guardianSpawnPoints.empty()) {
        at = pathing.guardianSpawnPoints.front().centre;
    } else if (!pathing.exitPoints.empty()) {
        at = pathing.exitPoints.front().centre;
    }
    Guardian& guardian =
        field_->layers.units.add<Guardian>(frame, GuardianParams{.position = at,
                                                                 .board = board_.get(),
                                                                 .field = field_.get(),
                                                                 .blocksize = blockSize_,
                                                                 .host = this,
                                                                 .view = this,
                                                                 .link = &guardianLink_,
                                                                 .adventureID = entry_.adventureID,
                                                                 .actionInterval = actionInterval_,
                                                                 .castingScene = guardianBridge_.get()});
    guardian_ = guardian;
    guardianBridge_->makeWheel(guardian);
    field_->allies.insert(field_->allies.begin(), Ref<BattleUnit>(guardian));
    startLvl_ = guardian.level;
    startLvlProgress_ = guardian.nextLvlExp > 0 ? guardian.experience / guardian.nextLvlExp : 0;
}

/// The elder greets a new guardian; later the disenchanter, once the adventure has earned his introduction.
void BattleScene::startTownIntroduction() {
    if (!isTown()) return;
    const std::string_view key =
        introductionToHold(library_.story(), frame.state.npcTable, frame.state.advbox.slot(entry_.adventureID));
    if (key.empty()) return;
    const bool elder = key == kElderIntroduction;
    const auto sendNpcStates = [this] { services_.account.levelResults.checkNpcTableUpdate(); };
    flow_->startTownConversation(
        key,
        [this, elder, sendNpcStates] {
            sendNpcStates();
            if (elder) introduceTown();
        },
        elder);
}

/// After the elder: the town's hint, then the market's. They come late, so each asks first whether the town still
/// shows.
void BattleScene::introduceTown() {
    after(kTownHintDelay, [this] {
        if (!isAlive_) return;
        add<DescriptionPopup>(
            frame,
            DescriptionPopup::Params{.imagefile = "images/buttons/town.png",
                                     .noFinger = true,
                                     .alertText = frame.translate("Tutorial_town"),
                                     .onClose = [this] { after(kMarketHintDelay, [this] { introduceMarket(); }); }})
            .show();
    });
}

/// The market goes up on one of the town's plots, so the lesson shows that plot above it.
void BattleScene::introduceMarket() {
    if (!isAlive_) return;
    showMarketTutorial_ = true;
    add<DescriptionPopup>(frame, DescriptionPopup::Params{.imagefile = "images/blocks/town/building_spot.png",
                                                          .imagefile2 = "images/blocks/town/market.png",
                                                          .noFinger = true,
                                                          .alertText = frame.translate("Tutorial_market")})
        .show();
}

// The teardown -----------------------------------------------------------------------------------------------------

void BattleScene::willHide() {
    tearDown();
}

void BattleScene::didHide() {
    frame.engine.system.audio.resumeAll();
}

/// Everything that the battle started stops, and everything that it made goes, so that the next entry starts clean.
void BattleScene::tearDown() {
    isAlive_ = false;
    playTime_.cancelAll();
    if (chat_) chat_->destroy();
    if (!isPlayable_) return;
    for (const Ref<BattleUnit>& unit : std::exchange(field_->monsters, {})) {
        if (auto* monster = dynamic_cast<Monster*>(unit.get()); monster && monster->isAlive) monster->destroy(true);
    }
    if (guardianBridge_) guardianBridge_->dropWheel();
    if (guardian_) guardian_->destroy();
    for (const Ref<BattleUnit>& unit : std::exchange(field_->allies, {})) {
        if (auto* ally = dynamic_cast<Monster*>(unit.get()); ally && ally->isAlive) ally->destroy(true);
    }
    firstLevelTutorial_.reset();
    tutorial_ = {};
    flow_.reset();
    input_.reset();
    levelEditor_.reset();
    if (board_) board_->cleanup();
    board_.reset();
    field_->cleanup();
    if (progressRing_) progressRing_->remove();
    // Last, so that nothing of the battle moves on until the next scene removes it; the scene change itself is no
    // transition, and the next scene is made only after this.
    frame.engine.transitions.cancelAll();
}

}  // namespace drunvald
