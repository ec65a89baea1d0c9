/*
 * Plays a battle through simulated input and reads the battle's state to decide what to press.
 * play() picks the ground to defend once, then repeats a step: close popups, check for the end,
 * build or upgrade one tower, move the guardian, cast, let time pass. The build spots are sorted
 * by their distance to that ground and filled in that order, so a tower has the same index in both
 * lists. Success is read back from the game, by scraps that went down or a cooldown that shows,
 * not taken from the click.
 */
#include "tests/battle/journey/player/first_level_player.h"

#include <algorithm>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "battle/flow/level_flow.h"
#include "board/stage/board.h"
#include "board/stage/tower.h"
#include "combat/world/monster.h"
#include "content/ui/tiled_map.h"
#include "guardian/guardian.h"
#include "guardian/guardian_wheel.h"
#include "hud/statusbar.h"
#include "hud/upgrade_overlay.h"

namespace drunvald {
namespace {

/// Game time a level may take at most before the journey calls it stuck.
constexpr double kLongestLevel = 15 * 60 * 1000;
// The player looks and acts once in this much game time, so the limit above allows 900000 / 500 =
// 1800 steps.
constexpr double kStep = 500;
/// Archers built before the first upgrade, and at most.
constexpr std::size_t kFirstArchers = 2;
constexpr std::size_t kMostArchers = 8;

}  // namespace

// Looked up afresh on each call, so a change of scene leaves no stale battle behind; throws when
// the current scene is no battle.
BattleScene& FirstLevelPlayer::scene() const {
    auto* battle = dynamic_cast<BattleScene*>(driver_.engine.scenes.current());
    if (!battle) throw std::runtime_error("no battle is under way");
    return *battle;
}

Vec2 FirstLevelPlayer::onScreen(Vec2 mapPoint) const {
    return scene().map().physicsGroup.localToContent(mapPoint);
}

void FirstLevelPlayer::rightClick(Vec2 position) {
    driver_.engine.input.sendMouse({.action = MouseAction::Down, .position = position, .isSecondaryButtonDown = true});
    driver_.engine.input.sendMouse({.action = MouseAction::Up, .position = position});
    driver_.tick();
}

void FirstLevelPlayer::closeLessons() {
    // The count keeps a popup that will not close, or a row of new ones, from holding the loop
    // forever: ten clicks at most.
    for (int guard = 0; guard < 10 && scene().frame.popups.top() && driver_.findText("OK"); ++guard) {
        driver_.click("OK");
    }
}

std::vector<Monster*> FirstLevelPlayer::monsters() const {
    std::vector<Monster*> found;
    for (const Ref<BattleUnit>& unit : scene().field().monsters) {
        if (auto* monster = dynamic_cast<Monster*>(unit.get()); monster && monster->isStanding()) {
            found.push_back(monster);
        }
    }
    return found;
}

const PixelPath& FirstLevelPlayer::way() const {
    return *scene().board()->grid.pathing().spawnPoints.front().paths.front();
}

std::vector<const BoardElement*> FirstLevelPlayer::buildSpots() const {
    std::vector<const BoardElement*> spots;
    for (const Ref<BoardElement>& element : scene().board()->blocks()) {
        if (element && element->id == kBuildingSpotId) spots.push_back(element.get());
    }
    return spots;
}

double FirstLevelPlayer::archerReach() const {
    // The half cell leads from the tower's middle to its edge: a range of 2 gives 2.5 cells, times
    // the block size.
    return (findItemByID(kArcher)->tower->range + 0.5) * scene().blockSize();
}

Vec2 FirstLevelPlayer::killingGround() const {
    const std::vector<const BoardElement*> spots = buildSpots();
    const double reach = archerReach();
    Vec2 best = way().front();
    std::size_t most = 0;
    for (const Vec2 point : way()) {
        const auto covering = static_cast<std::size_t>(std::ranges::count_if(
            spots, [&](const BoardElement* spot) { return (spot->position() - point).length() < reach; }));
        // Strictly greater keeps the earliest of equal points: with 1, 3, 3 and 2 spots in reach,
        // the second point wins. With no spot in reach anywhere, the start of the way stays the
        // answer.
        if (covering > most) {
            most = covering;
            best = point;
        }
    }
    return best;
}

std::vector<GridPos> FirstLevelPlayer::spotsAround(Vec2 ground) const {
    std::vector<const BoardElement*> spots = buildSpots();
    std::ranges::sort(spots, {}, [&](const BoardElement* spot) { return (spot->position() - ground).length(); });
    std::vector<GridPos> cells;
    cells.reserve(spots.size());
    for (const BoardElement* spot : spots) cells.push_back(spot->cell);
    return cells;
}

bool FirstLevelPlayer::order(GridPos cell, ElementId choice) {
    Board& board = *scene().board();
    BoardElement* element = board.getElementByCoordinates(cell);
    const ElementRow* row = findItemByID(choice);
    const CostRow* cost = row ? findCostByID(row->costID) : nullptr;
    if (!element || !cost || scene().metalScraps() < cost->metalScraps.value_or(0)) return false;
    const double before = scene().metalScraps();
    driver_.click(onScreen(element->position()));
    driver_.tick();
    const ChoiceControl* control = scene().upgradeOverlay()->choiceFor(choice);
    const bool locked = control && control->lock && control->lock->isVisible;
    // Kept for the rest of this play, so that buildOrUpgrade stops asking for the rank and builds
    // instead.
    if (locked && choice == kArcherII) upgradesLocked_ = true;
    if (!control || !control->group->isVisible || !control->button->isVisible || locked) {
        rightClick(onScreen(scene().guardian()->position()));  // closes the ring
        return false;
    }
    driver_.click(*control->button);
    driver_.click(*control->toggle);
    closeLessons();
    return scene().metalScraps() < before;
}

int FirstLevelPlayer::castReadyAbilities() {
    Guardian* guardian = scene().guardian();
    GuardianWheel* wheel = scene().guardianWheel();
    if (!guardian || !guardian->isAlive || !wheel || monsters().empty()) return 0;
    int casts = 0;
    for (int slot = 1; slot <= AbilityWheel::kSlotCount; ++slot) {
        const Ability* ability = wheel->wheel()->abilityInSlot(slot);
        if (!ability || wheel->wheel()->isCooldownVisible(slot) || !wheel->isButtonEnabled(*ability)) continue;
        driver_.pressKey(scene().frame.state.databox["key_ability" + std::to_string(slot)].stringOr(""));
        // The last monster may have fallen between the look and the key.
        if (std::vector<Monster*> near = monsters(); guardian->itemOnCursor() && !near.empty()) {
            std::ranges::sort(near, {}, [&](const Monster* monster) {
                return (monster->position() - guardian->position()).length();
            });
            driver_.click(onScreen(near.front()->position()));
        }
        // The key press alone proves nothing: a cast counts once its slot shows a cooldown, so a
        // press that came to nothing is left out.
        if (wheel->wheel()->isCooldownVisible(slot)) ++casts;
    }
    return casts;
}

FirstLevelPlayer::Play FirstLevelPlayer::play(bool act, const std::function<bool()>& stopWhen) {
    Play result;
    upgradesLocked_ = false;
    const Vec2 ground = killingGround();
    std::vector<GridPos> spots = spotsAround(ground);
    std::vector<GridPos> towers;
    for (int step = 0; step * kStep < kLongestLevel; ++step) {
        closeLessons();
        if (scene().flow()->levelEnd.hasEnded()) {
            result.ended = true;
            result.won =
                scene().field().monsters.empty() && scene().scores().remainingLives > 0 && scene().isGuardianAlive();
            return result;
        }
        if (!act && scene().tutorialOngoing()) {
            driver_.click(*scene().statusbar().findItemByID(CounterId::Wave)->image);
        }
        if (stopWhen && stopWhen()) return result;
        // While the battle is paused nothing is ordered, but the step still waits below and counts
        // toward the limit.
        if (act && !scene().isPaused()) {
            buildOrUpgrade(spots, towers, result);
            holdTheGround(ground, towers.size());
            result.casts += castReadyAbilities();
        }
        wait_(kStep);
    }
    // The time ran out: `ended` stays false, which tells a stuck level from a lost one.
    return result;
}

void FirstLevelPlayer::buildOrUpgrade(const std::vector<GridPos>& spots, std::vector<GridPos>& towers, Play& result) {
    const auto upgraded = static_cast<std::size_t>(result.upgraded);
    const bool mayBuild = towers.size() < spots.size() && towers.size() < kMostArchers;
    // A new player finds the second rank under its padlock until the level's first win, and builds on instead.
    const bool doneUpgrading = upgraded == towers.size() || upgradesLocked_;
    // With 2 built and 0 upgraded, the steps ask for towers[0], then towers[1]; at 2 of 2 they
    // build on spots[2] and upgrade that one next. A failed order changes neither count, so the
    // next step tries the same again, unless the ring has just shown the padlock.
    if (mayBuild && (towers.size() < kFirstArchers || doneUpgrading)) {
        if (order(spots[towers.size()], kArcher)) {
            towers.push_back(spots[towers.size()]);
            ++result.built;
        }
    } else if (!doneUpgrading && order(towers[upgraded], kArcherII)) {
        ++result.upgraded;
    }
}

void FirstLevelPlayer::holdTheGround(Vec2 ground, std::size_t towers) {
    const Guardian* guardian = scene().guardian();
    if (!guardian || !guardian->isAlive || towers < 2) return;
    const double away = (onScreen(guardian->position()) - onScreen(ground)).length();
    // During the tutorial the click is repeated even when the guardian already stands there; later
    // it comes only when the guardian is more than a block away.
    if (scene().tutorialOngoing() || away > scene().blockSize()) rightClick(onScreen(ground));
}

// Reads the live scene besides the result, so it must be called while the battle is still the
// current scene, or scene() throws.
std::string FirstLevelPlayer::describe(const Play& result) const {
    return fmt::format(
        "built {}, upgraded {}, casts {}, wave {}, monsters {}, lives {}, paused {} ({} holds), "
        "tutorial {}, texts {}",
        result.built, result.upgraded, result.casts, scene().currentWave().index, monsters().size(),
        scene().scores().remainingLives, scene().isPaused(), scene().pauseHolds().size(), scene().tutorialOngoing(),
        testing::PrintToString(driver_.shownTexts()));
}

}  // namespace drunvald
