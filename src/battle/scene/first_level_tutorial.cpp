#include "battle/scene/first_level_tutorial.h"

#include "battle/battle_scene.h"
#include "battle/flow/level_flow.h"
#include "board/stage/board.h"
#include "frame/ui/description_popup.h"
#include "guardian/guardian_wheel.h"

namespace drunvald {
namespace {

constexpr std::string_view kFirstLevel = "spidercaves1";
constexpr std::string_view kDefaultAbilityImage = "images/abilities/Bombshower.png";

}  // namespace

bool FirstLevelTutorial::appliesTo(std::string_view levelId, int difficulty) {
    return levelId == kFirstLevel && difficulty == 0;
}

bool FirstLevelTutorial::isLive() const {
    return scene_.isAlive();
}

void FirstLevelTutorial::start() {
    scene_.gameFrame().engine.timers.after(*this, kStartDelay, [this] {
        if (!isLive()) return;
        scene_.tutorialChangeState(true);
        popup("Tutorial_towerbtn", "images/blocks/paths/rectangle1_id1.png", true, [this] { teachTowers(); });
        // The caves lie out of sight: whenever the player first calls a wave, the camera shows where it comes from,
        // even before the lesson on the wave button.
        scene_.tutorialHooks().onSpawnButtonPressed = [this] { spawnButtonPressed(); };
    });
}

void FirstLevelTutorial::popup(std::string_view text, std::string image, bool finger, std::function<void()> onClose,
                               std::string image2) {
    Frame& frame = scene_.gameFrame();
    scene_
        .add<DescriptionPopup>(frame, DescriptionPopup::Params{.imagefile = std::move(image),
                                                               .imagefile2 = std::move(image2),
                                                               .noFinger = !finger,
                                                               .alertText = frame.translate(text),
                                                               .onClose = std::move(onClose)})
        .show();
}

void FirstLevelTutorial::teachTowers() {
    if (!isLive()) return;
    orderedtowers_ = 0;
    scene_.tutorialHooks().onTowerBought = [this] { towerBought(); };
}

void FirstLevelTutorial::towerBought() {
    ++orderedtowers_;
    if (orderedtowers_ == 1) popup("Tutorial_coins", "images/icons/coin.png", false);
    if ((orderedtowers_ >= kTowersBeforeMoving || scene_.metalScraps() < kLowMoney) && !shown_.onTowerBought) {
        shown_.onTowerBought = true;
        scene_.tutorialHooks().onTowerBought = nullptr;
        popup(movementLesson(), "images/blocks/paths/walkablePath_straight_left_right.png", true);
        teachTheRest();
    }
}

/// The lesson names the input that walks here: with walking on the right button a tap no longer walks.
std::string_view FirstLevelTutorial::movementLesson() const {
    const bool rightClickWalks = scene_.gameFrame().state.databox["moveOnrightClick"].boolOr(false);
    return rightClickWalks ? "Tutorial_movement_rightclick" : "Tutorial_movement";
}

/// The hint at the first blow shows the guardian's own main ability, the last that its wheel holds.
std::string FirstLevelTutorial::mainAbilityImage() const {
    const GuardianWheel* wheel = scene_.guardianWheel();
    const std::string& file = wheel && wheel->wheel() ? wheel->wheel()->mainAbilityFile() : std::string();
    return file.empty() ? std::string(kDefaultAbilityImage) : file;
}

void FirstLevelTutorial::teachTheRest() {
    TutorialHooks& hooks = scene_.tutorialHooks();
    hooks.onGuardianMoved = [this] { guardianMoved(); };
    hooks.onGuardianAttacks = [this] {
        scene_.tutorialHooks().onGuardianAttacks = nullptr;
        if (std::exchange(shown_.onGuardianAttacks, true)) return;
        pausingPopup("Tutorial_guardian", mainAbilityImage(), true);
    };
    // A monster often strikes first; the lesson on being hit waits for the one on fighting, which it follows on.
    hooks.onGuardianAttacked = [this] {
        if (!shown_.onGuardianAttacks) return;
        scene_.tutorialHooks().onGuardianAttacked = nullptr;
        if (std::exchange(shown_.onGuardianAttacked, true)) return;
        pausingPopup("Tutorial_attack_cmd", "images/abilities/Attack Command.png", true);
    };
    hooks.onNextWave = [this] {
        if (scene_.currentWave().index != kBroodmotherWave) return;
        scene_.tutorialHooks().onNextWave = nullptr;
        if (std::exchange(shown_.onNextWave, true)) return;
        scene_.gameFrame().engine.timers.after(*this, kEggsDelay, [this] {
            if (!isLive()) return;
            pausingPopup("Tutorial_spider_eggs", "images/icons/spider_broodmother.png", false,
                         "images/icons/spider_egg.png");
        });
    };
}

void FirstLevelTutorial::guardianMoved() {
    scene_.tutorialHooks().onGuardianMoved = nullptr;
    scene_.gameFrame().engine.timers.after(*this, kSpawnButtonDelay, [this] {
        if (!isLive() || std::exchange(shown_.onGuardianMoved, true)) return;
        // A player who has called a wave already knows the button.
        if (shown_.onSpawnButtonPressed) return;
        popup("Tutorial_spawnbtn", "images/buttons/spawnbutton.png", true, [this] {
            if (isLive()) scene_.tutorialChangeState(false);
        });
    });
}

/// The camera shows where the monsters come from, and the battle goes on meanwhile.
void FirstLevelTutorial::spawnButtonPressed() {
    scene_.tutorialHooks().onSpawnButtonPressed = nullptr;
    if (std::exchange(shown_.onSpawnButtonPressed, true)) return;
    std::vector<Vec2> points;
    for (const SpawnPoint& point : scene_.board()->grid.pathing().spawnPoints) points.push_back(point.centre);
    if (!points.empty() && scene_.flow()) scene_.flow()->tour.moveToNewSpawnpoints(points, true);
}

/// The battle stays paused until the last of the open lessons has closed, not only the first.
void FirstLevelTutorial::pausingPopup(std::string_view text, std::string image, bool finger, std::string image2) {
    if (openPausingLessons_++ == 0) scene_.setIsPaused(true, {.keepAudio = true, .reason = PauseReason::Tutorial});
    popup(
        text, std::move(image), finger,
        [this] {
            if (--openPausingLessons_ == 0 && isLive()) {
                scene_.setIsPaused(false, {.keepAudio = true, .reason = PauseReason::Tutorial});
            }
        },
        std::move(image2));
}

}  // namespace drunvald
