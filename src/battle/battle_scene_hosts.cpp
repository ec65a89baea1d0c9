// What the battle scene answers its parts: the board's, the battlefield's, the end popup's and the guardian's host,
// the wave ring's display and the small calls of the input and the pause menu.

#include <algorithm>

#include "battle/battle_scene.h"
#include "battle/flow/level_flow.h"
#include "battle/input/battle_hud.h"
#include "battle/input/battle_input.h"
#include "battle/input/battle_zoom.h"
#include "battle/scene/battle_setup.h"
#include "battle/scene/guardian_bridge.h"
#include "battle/scene/town_work.h"
#include "board/progress/countdown_ring.h"
#include "board/stage/board.h"
#include "campaign/ui/level_requests.h"
#include "campaign/ui/world_map_scene.h"
#include "content/ui/tiled_map.h"
#include "engine/stage/native_alert.h"
#include "frame/ui/error_message.h"
#include "frame/ui/quit_question.h"
#include "guardian/guardian.h"
#include "hud/infobar.h"
#include "hud/statusbar.h"
#include "online/account_services.h"
#include "town/rules/town_box.h"

namespace drunvald {
namespace {

/// Cells above this id hold a town building, which the town box records.
constexpr ElementId kLowestBuildingRecordId = 1000;

}  // namespace

// Ending the tutorial comes first, because it sets the ring going again before the countdown is
// read. The bonus needs a visible ring, and the ring is hidden at once, so a second press before
// runRing shows it again pays nothing. The tutorial hooks run either way.
void BattleScene::nextWave() {
    if (tutorialOngoing_) tutorialChangeState(false);
    if (flow_ && progressRing_ && progressRing_->getIsVisible()) {
        progressRing_->setVisible(false);
        // A countdown that has run out already, or just so, brings nothing and takes nothing.
        const double bonus = std::max(0.0, flow_->spawning.skipCountdown());
        // If skipCountdown() gives 7.5, both totals rise by 7.5. If it gives -0.2, the maximum is
        // 0 and neither the scores nor the counter is touched.
        if (bonus > 0) {
            scores_.metalScraps += bonus;
            scores_.tmse += bonus;
            showMoney(bonus, CounterId::Wave);
        }
        if (StatusbarCounter* wave = statusbar_->findItemByID(CounterId::Wave)) wave->pulse.stop();
    }
    // The hook is copied before the call, so one that replaces or clears tutorial_ while it runs
    // does not destroy the function being executed. The other hooks here do the same.
    if (const std::function<void()> hook = tutorial_.onSpawnButtonPressed) hook();
    if (const std::function<void()> hook = tutorial_.onNextWave) hook();
}

// Reads the stored amount afresh, so a change to the bag that did not pass through setDiamonds
// still reaches the counter. After tearDown isAlive_ is false and nothing is drawn.
void BattleScene::update() {
    if (isAlive_ && statusbar_) updateCounter(CounterId::Diamonds, diamonds());
}

/// The town's buildings become exactly the board's: every record 1 to 1000 goes first, so that one left over after a
/// gap in the numbers cannot bring back a building that has gone.
void BattleScene::saveTown() {
    if (!board_) return;
    // Must come before the loop, which builds the records from the grid as this call leaves it.
    board_->assignBlocksToBoard();
    std::vector<BuildingRecord> records;
    for (const GridPos cell : grid_->positions()) {
        const GridCell* found = grid_->find(cell);
        // The limit itself is left out: a cell with id 1000 is skipped, one with 1001 is recorded.
        if (!found || found->id <= kLowestBuildingRecordId) continue;
        BuildingRecord record{.id = found->id, .cell = cell};
        // A cell for which the board has no element is still recorded, with the record's default
        // rank and level.
        if (const BoardElement* element = board_->getElementByCoordinates(cell)) {
            record.rank = element->rank;
            record.level = element->lvl;
        }
        records.push_back(record);
    }
    // Written even when no building was found, since an empty list is what clears the old records.
    TownBox(frame.state.townbox).writeRecords(records, false);
}

// The flag is kept even without a ring: runRing reads it to halt a ring that starts later, freeze
// to leave the ring halted after a pause, and monsterSpawn to hold the waves back.
void BattleScene::tutorialChangeState(bool ongoing) {
    tutorialOngoing_ = ongoing;
    if (!progressRing_) return;
    if (ongoing) {
        progressRing_->pause();
    } else {
        progressRing_->resume();
    }
}

// True means that the scene is playable, whether or not there is a hud to take the call.
bool BattleScene::externalPause() {
    if (!isPlayable_) return false;
    if (hud_) hud_->externalPause(true);
    return true;
}

// An empty result means that there is no board, which differs from the board answering false.
std::optional<bool> BattleScene::deselectElement() {
    if (!board_) return std::nullopt;
    return board_->deselectElement();
}

// Returns as soon as the question is up; the scene changes only later, from the answer.
bool BattleScene::gotoPreviousScene() {
    askToLeave();
    return true;
}

/// The level goes on behind the question; leaving books no result.
void BattleScene::askToLeave() {
    const AdventureId adventure = entry_.adventureID;
    frame.engine.overlay.add<NativeAlert>(NativeAlert::Params{
        .title = kGameTitle,
        .message = frame.translate("pop_exitLvl"),
        .buttons = {frame.translate("Yes"), frame.translate("Cancel")},
        .onChoice =
            [self = self(*this), adventure](int button) {
                // The answer can come after the scene has gone, so the handle is tested before
                // use. A choice other than 1 changes nothing.
                if (button == 1 && self) self->goToWorldMap(adventure);
            },
    });
}

void BattleScene::adjustZoom() {
    if (zoom_) zoom_->adjustZoom();
}

// Monsters already on the field take the new factor through the flag, which monstersPerformAction
// uses up on its next run. During a pause the flag stays set until play goes on.
void BattleScene::monsterSpeedChanged(double factor) {
    field_->pace.monsterSpeed = factor;
    if (flow_) flow_->spawning.setMonsterSpeed(factor);
    updateMonstersFlag_ = true;
}

// The board's, the battlefield's and the end popup's host ----------------------------------------------------------

void BattleScene::setMetalScraps(double metal) {
    // Sets the amount outright and leaves tmse alone, unlike the wave bonus and the despawn
    // reward, which raise both.
    scores_.metalScraps = metal;
    showMoney();
}

// The amount lives in the stored bag, not in the scene; a missing entry counts as 0.
double BattleScene::diamonds() const {
    return frame.state.localStorage.bagTab(1)["diamonds"].numberOr(0);
}

void BattleScene::setDiamonds(double value) {
    frame.state.localStorage.bagTab(1).set("diamonds", value);
    updateCounter(CounterId::Diamonds, value);
}

double BattleScene::gameSpeed() const {
    return frame.state.globalData.speedMode;
}

void BattleScene::onTowerBought() {
    if (const std::function<void()> hook = tutorial_.onTowerBought) hook();
}

// Without townWork_ there is no offer, and the two calls below do nothing.
bool BattleScene::marketOnOffer() const {
    return townWork_ && townWork_->isMarketGift();
}

void BattleScene::takeMarketGift() {
    if (townWork_) townWork_->takeMarketGift();
}

void BattleScene::marketGiftBuilt() {
    if (townWork_) townWork_->marketGiftBuilt();
}

void BattleScene::makeTouchable(BoardElement& element) {
    if (input_) input_->makeTouchable(element);
}

void BattleScene::buildingPerformAction(BoardElement& building) {
    if (townWork_) townWork_->buildingPerformAction(building);
}

void BattleScene::updateBuilding(const Value& record) {
    TownBox(frame.state.townbox).updateBuilding(record, true);
}

// The handle is empty until placeGuardian has run, so this is false before then as well as after a
// death.
bool BattleScene::isGuardianAlive() const {
    return guardian_ && guardian_->isAlive;
}

bool BattleScene::isOnScreen(Vec2 point) const {
    if (!map_) return false;
    // The point is in the coordinates of the map's physics group and has to be converted before it
    // can be compared with the screen size.
    return isInsideScreen(map_->physicsGroup.localToContent(point), frame.screen.size());
}

void BattleScene::reportAchievement(std::string_view id) {
    auto& kills = frame.state.globalData.monsterAchievements;
    // The list is made at the first report. Each report appends, so an id reported twice stands in
    // it twice.
    if (!kills) kills.emplace();
    kills->emplace_back(id);
}

void BattleScene::goToWorldMap(int adventureID) {
    frame.engine.scenes.gotoScene(WorldMapScene::kName, {.params = Value(adventureID)});
}

void BattleScene::restartLevel(const EndLevelParams& level) {
    // Held in a member so that the requests outlive this call; another restart replaces them.
    restartRequests_ = std::make_unique<LevelRequests>(
        LevelRequests::Services{
            .state = frame.state, .requests = requests, .scenes = frame.engine.scenes, .library = library_},
        level.adventureID);
    // checkpointID must start with a number: "3" becomes 3, while text without one makes std::stoi
    // throw.
    restartRequests_->sendLevelStartRequest(level.levelId, std::stoi(level.checkpointID), level.difficulty);
}

std::optional<Value> BattleScene::reentryParams() const {
    // Without a level id there is nothing to enter again.
    if (entry_.levelId.empty()) return std::nullopt;
    return entry_.params(isTown());
}

// onClose is handed on or, where no bag can be opened, run at once, so a caller that waits for it
// goes on in both cases.
void BattleScene::openBag(int adventureID, std::function<void()> onClose) {
    if (services_.parts.openBag) {
        services_.parts.openBag(adventureID, std::move(onClose));
    } else if (onClose) {
        onClose();
    }
}

void BattleScene::sendMonsterAchievements() {
    services_.account.achievements.sendMonsterAchs();
}

// Null for a row without a sprite; otherwise the sheet still belongs to sprites_.
const ImageSheet* BattleScene::towerSheet(const ElementRow& row) {
    return row.sprite ? &sprites_.sheet(*row.sprite) : nullptr;
}

// The guardian's host -----------------------------------------------------------------------------------------------

bool BattleScene::movementShadeUp() const {
    // False once tearDown has dropped flow_, as is immunity below.
    return flow_ && flow_->movementShade.isUp();
}

bool BattleScene::immunity() const {
    return flow_ && flow_->levelEnd.immunity();
}

void BattleScene::loseAllLives() {
    scores_.remainingLives = 0;
    updateCounter(CounterId::Health, 0);
}

void BattleScene::centreCameraOn(Vec2 point) {
    const Vec2 centre = frame.screen.centre();
    // Half the screen covers less of the map when zoomed in, hence the division. With the centre
    // at x 400, a zoom of 2 and a point at x 1000, the camera goes to 1000 - 200 = 800.
    map_->moveCamera({point.x - centre.x / zoomFactor(), point.y - centre.y / zoomFactor()}, true);
}

void BattleScene::updateInfobar(const Guardian& guardian) {
    if (infobar_ && guardianBridge_) infobar_->update(*guardianBridge_, guardian);
}

void BattleScene::onGuardianAttacked() {
    if (const std::function<void()> hook = tutorial_.onGuardianAttacked) hook();
}

void BattleScene::onGuardianAttacks() {
    if (const std::function<void()> hook = tutorial_.onGuardianAttacks) hook();
}

void BattleScene::onGearTotalled(const Guardian& guardian) {
    services_.account.achievements.checkWornGear(guardian.itemStats, guardian.adventureID);
}

void BattleScene::onGuardianMoved() {
    if (const std::function<void()> hook = tutorial_.onGuardianMoved) hook();
}

void BattleScene::showError(std::string_view code, AdventureId adventure) {
    showErrorMsg(frame, code, [this, adventure] { goToWorldMap(adventure); });
}

void BattleScene::writeLog(std::string_view line) {
    // The line is passed as an argument, not as the format, so braces in it are printed as they
    // stand.
    frame.engine.system.log.info("{}", line);
    if (logOutput) logOutput->write(line);
}

void BattleScene::runRing(double time) {
    if (!progressRing_) return;
    progressRing_->setVisible(true);
    // A negative time counts as 0.
    progressRing_->goTo(1, std::max(0.0, time));
    // The ring is started and then halted, so that it has a run to resume when the tutorial or the
    // pause ends.
    if (tutorialOngoing_ || isPaused_) progressRing_->pause();
    if (StatusbarCounter* wave = statusbar_ ? statusbar_->findItemByID(CounterId::Wave) : nullptr)
        wave->pulse.start(*wave->image, {});
}

void BattleScene::hideRing() {
    if (progressRing_) progressRing_->setVisible(false);
    if (StatusbarCounter* wave = statusbar_ ? statusbar_->findItemByID(CounterId::Wave) : nullptr) wave->pulse.stop();
}

void BattleScene::pauseRing() {
    if (progressRing_) progressRing_->pause();
}

/// Past the last wave the counter stays on the last one.
void BattleScene::showWave(int index) {
    // With 12 waves, index 13 still shows 12.
    updateCounter(CounterId::Wave, std::min(index, waveCount(level_)), true);
}

/// Play starts: the waves and the end check, the despawn run, the guardian at its spawn point, and the tick.

}  // namespace drunvald
