/*
 * Passes the level course's questions and orders on to the battle scene and keeps no battle state
 * of its own. Guardian calls go through one Walker, made together with the bridge, which looks the
 * guardian up in the scene at each call, so the guardian may come and go while the Walker stays.
 * The course asks guardian() first and gets null while there is no guardian. Bridge and Walker
 * both hold a plain reference to the scene, which must outlive them.
 */
#include "battle/scene/flow_bridge.h"

#include "battle/battle_scene.h"
#include "battle/flow/wave_announcements.h"
#include "content/ui/tiled_map.h"
#include "guardian/guardian.h"

namespace drunvald {

/// The guardian as cut-scenes walk it and the level's end books it.
class FlowBridge::Walker final : public FlowGuardian {
public:
    explicit Walker(BattleScene& scene) : scene_(scene) {}

    // Dereferences without a check: apart from isAlive(), the overrides below need a guardian in
    // the scene when they are called.
    Guardian& guardian() const { return *scene_.guardian(); }

    bool isAlive() const override { return scene_.guardian() && guardian().isAlive; }
    bool walkTo(Vec2 point, std::function<void()> onArrival) override {
        return guardian().moveTo(point, {.onComplete = std::move(onArrival), .ignoreCursor = true, .quiet = true});
    }
    void placeAt(Vec2 point) override { guardian().setPosition(point); }
    void face(int direction) override {
        guardian().startWalking(direction);
        // Set after startWalking(), so the requested direction stands whatever that call leaves in
        // the field.
        guardian().lastDirection = direction;
    }
    void deselectAbility() override { guardian().deselectAbility(); }
    GuardianRecord record() const override {
        const Guardian& hero = guardian();
        return {.startLvl = scene_.startLvl(),
                .startLvlProgress = scene_.startLvlProgress(),
                .level = hero.level,
                .experience = hero.experience,
                .nextLvlExp = hero.nextLvlExp,
                .expReceivedThisLvl = hero.expReceivedThisLvl,
                .drops = hero.drops};
    }
    std::optional<double> demonDetection() const override {
        // A stat of 2 comes back as 2, while 0 or less becomes an empty optional, so a caller need
        // not treat zero as a special case.
        const double waves = guardian().itemStats["demon_detection"];
        return waves > 0 ? std::optional(waves) : std::nullopt;
    }

private:
    BattleScene& scene_;
};

FlowBridge::FlowBridge(BattleScene& scene) : scene_(scene), walker_(std::make_unique<Walker>(scene)) {}
// Defined here because unique_ptr needs the complete Walker to delete it, and the header only
// declares that class.
FlowBridge::~FlowBridge() = default;

bool FlowBridge::isAlive() const {
    return scene_.isAlive();
}

bool FlowBridge::isPaused() const {
    return scene_.isPaused();
}

void FlowBridge::setIsPaused(bool paused, bool keepAudio, PauseHolder holder) {
    // Tour stands for each holder that the two tests below don't match. The reason goes along when
    // the pause is released too, so a holder must release with the same value it paused with.
    PauseReason reason = PauseReason::Tour;
    if (holder == PauseHolder::CutScene) reason = PauseReason::CutScene;
    if (holder == PauseHolder::LevelEnd) reason = PauseReason::LevelEnd;
    scene_.setIsPaused(paused, {.keepAudio = keepAudio, .reason = reason});
}

bool FlowBridge::isEditorMode() const {
    return scene_.editorMode();
}

void FlowBridge::hideInfobar() {
    scene_.showInfobar(false);
}

bool FlowBridge::isTutorialOngoing() const {
    return scene_.tutorialOngoing();
}

void FlowBridge::goToWorldMap(int adventureID) {
    scene_.goToWorldMap(adventureID);
}

void FlowBridge::writeLog(std::string_view line) {
    scene_.writeLog(line);
}

int FlowBridge::remainingLives() const {
    return scene_.scores().remainingLives;
}

double FlowBridge::moneyEarned() const {
    return scene_.scores().tmse;
}

void FlowBridge::setMonsterLevel(int level) {
    scene_.scores().cur_monster_lvl = level;
}

FlowGuardian* FlowBridge::guardian() {
    // Tested afresh at each call; a pointer kept from earlier is no proof that the guardian is
    // still there.
    return scene_.guardian() ? walker_.get() : nullptr;
}

Vec2 FlowBridge::position() const {
    return scene_.map().camera.position;
}

void FlowBridge::moveTo(Vec2 position) {
    scene_.map().moveCamera(position, true);
}

void FlowBridge::moveSmoothly(Vec2 position, double time, double delay) {
    scene_.map().moveCameraSmoothly(position, time, delay);
}

double FlowBridge::zoomFactor() const {
    return scene_.zoomFactor();
}

void FlowBridge::lockToGuardian(bool locked) {
    scene_.setLockCamToGuardian(locked);
}

void FlowBridge::runRing(double time) {
    scene_.runRing(time);
}

void FlowBridge::hideRing() {
    scene_.hideRing();
}

void FlowBridge::pauseRing() {
    scene_.pauseRing();
}

void FlowBridge::updateWaveCounter(int index) {
    scene_.showWave(index);
}

void FlowBridge::announceHorde(const std::vector<int>& monsterIds) {
    // Without an announcements object the horde passes unannounced, and the caller is not told.
    if (WaveAnnouncements* announcements = scene_.announcements()) announcements->announceHorde(monsterIds);
}

void FlowBridge::warnOfDemon() {
    if (WaveAnnouncements* announcements = scene_.announcements()) announcements->warnOfDemon();
}

void FlowBridge::show(BattleOutcome outcome) {
    EndLevelPopup* popup = scene_.endLevelPopup();
    // A missing popup is an error here, unlike missing announcements, since the outcome would
    // otherwise vanish without a trace.
    if (!popup) throw std::runtime_error("the battle has no end-of-level popup");
    popup->isVisible = true;
    popup->show(std::move(outcome));
}

}  // namespace drunvald
