#include "tests/battle/journey/player/level_player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "battle/flow/level_flow.h"
#include "board/stage/board.h"
#include "board/stage/tower.h"
#include "combat/world/monster.h"
#include "content/ui/tiled_map.h"
#include "guardian/guardian.h"
#include "guardian/guardian_wheel.h"
#include "guardian/ui/consumable_bar.h"
#include "hud/pause_sidebar.h"
#include "hud/statusbar.h"
#include "hud/upgrade_overlay.h"

namespace drunvald {
namespace {

/// Game time a level may take at most before the journey calls it stuck. The bosses walk slowly: on the long ways of
/// the later checkpoints the last of them reaches the killing ground some fourteen minutes in.
constexpr double kLongestLevel = 25 * 60 * 1000;
constexpr double kStep = 500;
/// A point this share of the screen's height away from its edges is in view, clear of the status bar and the wheel.
constexpr double kViewMargin = 0.12;
constexpr double kWheelShare = 0.2;
constexpr double kButtonsShare = 0.12;
/// The pause menu slides away in this time.
constexpr double kSidebarSlide = 1000;
/// A guardian that fell back goes to the front again with this share of its life.
constexpr double kHealedEnough = 0.9;
/// What a build spot is worth in money: on the first levels the spots run out long before the money, so that a kind
/// that rises higher on one spot is worth more than its price alone says.
constexpr double kSpotWorth = 100;
/// How many far-apart points of the ways a hurt guardian looks at for one that a tap reaches.
constexpr int kMostLooksForQuiet = 12;
/// Game time that a player saves for a tower's next rank before it builds another tower instead: where the monsters
/// leave little money, towers of the first rank shoot sooner than a rank that is long in coming.
constexpr double kLongestSaving = 20000;
/// A hurt guardian heals where it went until a monster comes this many cells near: fire golems throw their fireballs
/// four cells far.
constexpr double kRetreatClear = 5;
/// A hurt guardian walks to heal only where no monster stands within this many cells of its way, past the first cells
/// that it leaves: the ways are the only ground it walks on, and a walk against the stream of a wave kills it.
constexpr double kWalkClear = 1.5;
constexpr double kWalkFreeStart = 1.5;
/// How far apart, in cells, the points lie at which the guardian may stand to reach a straggler under the controls.
constexpr double kStragglerStep = 0.5;
/// A monster that has not stirred by more than this share of a cell for this long, in game time, waits where it
/// stands: an artillery golem stops as soon as the guardian is within the reach of its fireballs, beyond the towers',
/// and walks on only once the guardian has left it.
constexpr double kStirShare = 0.25;
constexpr double kStandingFor = 10000;
constexpr std::string_view kHealthPotion = "Health potion";
/// How many of the guardian's last looks a try keeps, and how near a monster counts as near it, in cells.
constexpr std::size_t kMomentsKept = 8;
constexpr double kNearInCells = 6;
}  // namespace

LevelPlan campaignPlan() {
    return {.builds = {LevelPlayer::kSniper, LevelPlayer::kArcher},
            .firstTowers = 4,
            .mostTowers = 14,
            .groundInTheSecondHalf = true,
            .fallBackBelow = 0.8,
            .spotsSeeingMostOfTheWays = true,
            .strongestOpenKind = true,
            .castWithin = 4,
            .buildWhileSaving = true,
            .buildsWhenAllTopped = true,
            .drinkBelow = 0.4};
}

BattleScene& LevelPlayer::scene() const {
    auto* battle = dynamic_cast<BattleScene*>(driver_.engine.scenes.current());
    if (!battle) throw std::runtime_error("no battle is under way");
    return *battle;
}

Board& LevelPlayer::board() const {
    BattleScene& battle = scene();
    if (!battle.isPlayable() || !battle.board()) {
        throw std::runtime_error("the battle refused its start: " + testing::PrintToString(driver_.shownTexts()));
    }
    return *battle.board();
}

Vec2 LevelPlayer::onScreen(Vec2 mapPoint) const {
    return scene().map().physicsGroup.localToContent(mapPoint);
}

std::optional<Vec2> LevelPlayer::inView(Vec2 mapPoint) {
    const Size screen = driver_.engine.window.contentSize();
    const double margin = kViewMargin * std::min(screen.width, screen.height);
    // The wheel takes the right-hand fifth of the screen's lower half, the pause and speed buttons the top of its
    // right edge.
    const auto isClear = [&](Vec2 at) {
        const bool inside =
            at.x > margin && at.x < screen.width - margin && at.y > margin && at.y < screen.height - margin;
        const bool onWheel = at.x > screen.width * (1 - kWheelShare) && at.y > screen.height / 2;
        const bool onButtons = at.x > screen.width * (1 - kButtonsShare) && at.y < screen.height * kButtonsShare * 3;
        return inside && !onWheel && !onButtons;
    };
    if (!isClear(onScreen(mapPoint))) {
        scene().centreCameraOn(mapPoint);
        driver_.tick();
    }
    // At the map's edge the camera stops, and the point may stay under the controls.
    if (const Vec2 at = onScreen(mapPoint); isClear(at)) return at;
    return std::nullopt;
}

void LevelPlayer::rightClick(Vec2 position) {
    driver_.engine.input.sendMouse({.action = MouseAction::Down, .position = position, .isSecondaryButtonDown = true});
    driver_.engine.input.sendMouse({.action = MouseAction::Up, .position = position});
    driver_.tick();
}

void LevelPlayer::closeLessons() {
    for (int guard = 0; guard < 10 && scene().frame.popups.top() && driver_.findText("OK"); ++guard) {
        driver_.click("OK");
    }
}

std::vector<Monster*> LevelPlayer::monsters() const {
    std::vector<Monster*> found;
    for (const Ref<BattleUnit>& unit : scene().field().monsters) {
        if (auto* monster = dynamic_cast<Monster*>(unit.get()); monster && monster->isStanding()) {
            found.push_back(monster);
        }
    }
    return found;
}

std::vector<const PixelPath*> LevelPlayer::ways() const {
    std::vector<const PixelPath*> found;
    for (const SpawnPoint& spawn : board().grid.pathing().spawnPoints) {
        for (const std::optional<PixelPath>& path : spawn.paths) {
            if (path && !path->empty()) found.push_back(&*path);
        }
    }
    return found;
}

std::vector<const BoardElement*> LevelPlayer::buildSpots() const {
    std::vector<const BoardElement*> spots;
    for (const Ref<BoardElement>& element : board().blocks()) {
        if (element && element->id == kBuildingSpotId) spots.push_back(element.get());
    }
    return spots;
}

double LevelPlayer::reach(ElementId kind) const {
    return (findItemByID(kind)->tower->range + 0.5) * scene().blockSize();
}

std::vector<ElementId> LevelPlayer::upgradesByHarm(const ElementRow& row) {
    // The golems of the later levels wear thick armour, and a shot that goes through it does its whole damage: of two
    // ranks that shoot alike, a player takes the one that pierces.
    const auto harm = [](ElementId id) {
        const ElementRow* next = findItemByID(id);
        if (!next || !next->tower) return 0.0;
        const TowerColumns& tower = *next->tower;
        return tower.damage / tower.speed * (tower.range + 0.5) * (1 + tower.ignoreArmourChance);
    };
    std::vector<ElementId> upgrades = row.upgrades;
    std::ranges::stable_sort(upgrades, std::greater{}, harm);
    return upgrades;
}

std::vector<ElementId> LevelPlayer::openRanks(ElementId kind) const {
    const Progression& progression = board().progression;
    const auto isOpen = [&](ElementId id) { return progression.unlocked(id) && !progression.specialLock(id); };
    std::vector<ElementId> ranks{kind};
    for (const ElementRow* row = findItemByID(kind); row;) {
        const std::vector<ElementId> upgrades = upgradesByHarm(*row);
        const auto next = std::ranges::find_if(upgrades, isOpen);
        if (next == upgrades.end()) break;
        ranks.push_back(*next);
        row = findItemByID(*next);
    }
    return ranks;
}

ElementId LevelPlayer::kindToBuild(std::size_t built) const {
    if (!plan_.strongestOpenKind) return plan_.builds[built % plan_.builds.size()];
    // What the kind's highest open rank does to a monster that walks past, its damage each second for as long as the
    // monster is in reach, for the price of all its ranks and of the spot that it takes.
    const auto harmForThePrice = [&](ElementId kind) {
        const std::vector<ElementId> ranks = openRanks(kind);
        double price = kSpotWorth;
        for (const ElementId rank : ranks) {
            const CostRow* cost = findCostByID(findItemByID(rank)->costID);
            price += cost ? cost->metalScraps.value_or(0) : 0;
        }
        const TowerColumns& top = *findItemByID(ranks.back())->tower;
        return top.damage / top.speed * (top.range + 0.5) / price;
    };
    return *std::ranges::max_element(plan_.builds, std::less{}, harmForThePrice);
}

Vec2 LevelPlayer::killingGround() const {
    const std::vector<const BoardElement*> spots = buildSpots();
    const double towerReach = reach(kindToBuild(0));
    const std::vector<const PixelPath*> all = ways();
    const double sameStep = scene().blockSize() / 2;
    // Where several ways meet, every monster passes: a point counts once for each way that takes it.
    const auto waysThrough = [&](Vec2 point) {
        return static_cast<std::size_t>(std::ranges::count_if(all, [&](const PixelPath* way) {
            return std::ranges::any_of(*way, [&](Vec2 step) { return (step - point).length() < sameStep; });
        }));
    };
    std::optional<Vec2> best;
    std::size_t most = 0;
    for (const PixelPath* way : all) {
        const std::size_t from = plan_.groundNearTheExit       ? way->size() * 3 / 4
                                 : plan_.groundInTheSecondHalf ? way->size() / 2
                                                               : 0;
        for (const Vec2 point : std::span(*way).subspan(from)) {
            auto covering = static_cast<std::size_t>(std::ranges::count_if(
                spots, [&](const BoardElement* spot) { return (spot->position() - point).length() < towerReach; }));
            if (plan_.spotsSeeingMostOfTheWays) covering *= waysThrough(point);
            if (!best || covering > most) {
                most = covering;
                best = point;
            }
        }
    }
    if (!best) throw std::runtime_error("the monsters have no way");
    return *best;
}

std::size_t LevelPlayer::waySeen(Vec2 spot, ElementId kind) const {
    const double towerReach = reach(kind);
    std::size_t seen = 0;
    for (const PixelPath* way : ways()) {
        seen += static_cast<std::size_t>(
            std::ranges::count_if(*way, [&](Vec2 point) { return (point - spot).length() < towerReach; }));
    }
    return seen;
}

std::vector<GridPos> LevelPlayer::spotsAround(Vec2 ground, std::optional<ElementId> kind) const {
    std::vector<const BoardElement*> spots = buildSpots();
    std::ranges::sort(spots, {}, [&](const BoardElement* spot) { return (spot->position() - ground).length(); });
    // Of two spots, the one that sees more of the ways comes first: a tower where ways meet or round a bend shoots
    // for longer at every monster; the nearer to the ground wins between equals.
    if (kind) {
        std::map<const BoardElement*, std::size_t> seen;
        for (const BoardElement* spot : spots) seen[spot] = waySeen(spot->position(), *kind);
        std::ranges::stable_sort(spots, std::greater{}, [&](const BoardElement* spot) { return seen[spot]; });
    }
    std::vector<GridPos> cells;
    for (const BoardElement* spot : spots) {
        if (std::ranges::find(beyondReach_, spot->cell) == beyondReach_.end()) cells.push_back(spot->cell);
    }
    return cells;
}

LevelPlayer::Order LevelPlayer::order(GridPos cell, ElementId choice) {
    BoardElement* element = board().getElementByCoordinates(cell);
    const ElementRow* row = findItemByID(choice);
    const CostRow* cost = row && row->costID ? findCostByID(*row->costID) : nullptr;
    if (!element || !cost) return Order::Refused;
    const double before = scene().metalScraps();
    const std::optional<Vec2> at = inView(element->position());
    if (!at) return Order::OutOfReach;
    driver_.click(*at);
    driver_.tick();
    // The ring tells what is locked; the money only what is too dear for now.
    const ChoiceControl* control = scene().upgradeOverlay()->choiceFor(choice);
    const bool locked = control && control->lock && control->lock->isVisible;
    const bool offered = control && control->group->isVisible && control->button->isVisible && !locked;
    if (!offered || before < cost->metalScraps.value_or(0)) {
        // A right click closes the ring; on the guardian it walks nowhere.
        const Guardian* guardian = scene().guardian();
        rightClick(onScreen(guardian && guardian->isAlive ? guardian->position() : element->position()));
        return offered ? Order::TooDear : Order::Refused;
    }
    driver_.click(*control->button);
    driver_.click(*control->toggle);
    closeLessons();
    // The guardian's bonuses may make the price another than the row's.
    return scene().metalScraps() < before ? Order::Paid : Order::TooDear;
}

bool LevelPlayer::isUnderConstruction(GridPos cell) const {
    return std::ranges::any_of(board().constructionBars(), [&](const ConstructionBar& bar) {
        return bar.inUse && bar.baseElement && bar.baseElement->cell == cell;
    });
}

LevelPlayer::Order LevelPlayer::upgrade(GridPos tower) {
    // The ring of a tower going up offers no ranks yet.
    if (isUnderConstruction(tower)) return Order::TooDear;
    const BoardElement* element = board().getElementByCoordinates(tower);
    const ElementRow* row = element ? findItemByID(element->id) : nullptr;
    if (!row) return Order::Refused;
    for (const ElementId next : upgradesByHarm(*row)) {
        if (const Order done = order(tower, next); done == Order::Paid || done == Order::TooDear) return done;
    }
    return Order::Refused;
}

int LevelPlayer::castReadyAbilities() {
    Guardian* guardian = scene().guardian();
    GuardianWheel* wheel = scene().guardianWheel();
    if (!guardian || !guardian->isAlive || !wheel || monsters().empty()) return 0;
    const double within = plan_.castWithin * scene().blockSize();
    if (within > 0 && std::ranges::none_of(monsters(), [&](const Monster* monster) {
            return (monster->position() - guardian->position()).length() < within;
        })) {
        return 0;
    }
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
        if (wheel->wheel()->isCooldownVisible(slot)) ++casts;
    }
    return casts;
}

bool LevelPlayer::drinkWhenLow() {
    const Guardian* guardian = scene().guardian();
    const GuardianWheel* wheel = scene().guardianWheel();
    const ConsumableBar* bar = wheel ? wheel->bar() : nullptr;
    if (plan_.drinkBelow <= 0 || !bar || !guardian || !guardian->isAlive || guardian->maxHp <= 0) return false;
    if (guardian->hp / guardian->maxHp >= plan_.drinkBelow) return false;
    for (int slot = 1; slot <= ConsumableBar::kSlotCount; ++slot) {
        const Item* item = bar->itemIn(slot);
        if (!item || !item->subType() || item->subType()->name != kHealthPotion || !bar->isReady(slot)) continue;
        const int before = item->count.value_or(0);
        driver_.pressKey(scene().frame.state.databox["key_item" + std::to_string(slot)].stringOr(""));
        const Item* after = bar->itemIn(slot);
        return !after || after->count.value_or(0) < before;
    }
    return false;
}

LevelPlayer::Play LevelPlayer::play(bool act, const std::function<bool()>& stopWhen) {
    Play result;
    topped_.clear();
    beyondReach_.clear();
    fallingBack_ = false;
    retreat_.reset();
    savingSince_.reset();
    sinceLookedBack_ = plan_.looksBackEvery;
    sightings_.clear();
    std::size_t wayCount = ways().size();
    Vec2 ground = killingGround();
    std::vector<GridPos> towers;
    int lives = scene().scores().remainingLives;
    for (; result.milliseconds < kLongestLevel; result.milliseconds += kStep) {
        closeLessons();
        if (const int now = scene().scores().remainingLives; now < lives) {
            result.livesLost[scene().currentWave().index] += lives - now;
            lives = now;
        }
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
        // A change of the level's timeline may open new ways, and with them another killing ground.
        if (const std::size_t now = ways().size(); now != wayCount) {
            wayCount = now;
            ground = killingGround();
        }
        // A tap meant for the map may have met the pause button, whose menu then holds the battle.
        if (const PauseSidebar* menu = scene().sidebar(); act && menu && menu->isShown() && menu->resumeButton()) {
            driver_.click(*menu->resumeButton());
            driver_.wait(kSidebarSlide);
        }
        if (act && !scene().isPaused()) {
            hideTheChat();
            buildOrUpgrade(ground, towers, result);
            noteWhereMonstersStand(result.milliseconds);
            holdTheGround(standingStraggler(result.milliseconds).value_or(ground), towers.size());
            if (plan_.casts) result.casts += castReadyAbilities();
            if (drinkWhenLow()) ++result.potions;
        }
        if (scene().isGuardianAlive()) {
            result.lastMoments.push_back(moment(result.milliseconds));
            if (result.lastMoments.size() > kMomentsKept) result.lastMoments.pop_front();
        }
        wait_(kStep);
    }
    return result;
}

void LevelPlayer::buildOrUpgrade(Vec2 ground, std::vector<GridPos>& towers, Play& result) {
    const auto rising = std::ranges::find_if(towers, [&](GridPos cell) { return !topped_[{cell.i, cell.j}]; });
    const ElementId kind = kindToBuild(towers.size());
    const std::vector<GridPos> spots = plan_.spotsSeeingMostOfTheWays ? spotsAround(ground, kind) : spotsAround(ground);
    const bool allTopped = rising == towers.end();
    const bool mayBuild =
        !spots.empty() && (towers.size() < plan_.mostTowers || (plan_.buildsWhenAllTopped && allTopped));
    const auto build = [&] {
        switch (order(spots.front(), kind)) {
            case Order::Paid:
                towers.push_back(spots.front());
                ++result.built;
                break;
            case Order::OutOfReach: beyondReach_.push_back(spots.front()); break;
            case Order::Refused:
            case Order::TooDear: break;
        }
    };
    // A new player finds the higher ranks under their padlocks until it has won the levels that open them, and builds
    // on instead.
    if (mayBuild && (towers.size() < plan_.firstTowers || allTopped)) {
        build();
    } else if (rising != towers.end()) {
        switch (upgrade(*rising)) {
            case Order::Paid:
                ++result.upgraded;
                savingSince_.reset();
                break;
            case Order::Refused:
            case Order::OutOfReach: topped_[{rising->i, rising->j}] = true; break;
            case Order::TooDear:
                if (!savingSince_) savingSince_ = result.milliseconds;
                if (mayBuild && plan_.buildWhileSaving && result.milliseconds - *savingSince_ > kLongestSaving) {
                    build();
                    savingSince_.reset();
                }
                break;
        }
    }
}

std::optional<Vec2> LevelPlayer::quietestPointInReach() {
    const std::vector<Monster*> near = monsters();
    const auto distanceToMonsters = [&](Vec2 point) {
        double least = std::numeric_limits<double>::max();
        for (const Monster* monster : near) least = std::min(least, (monster->position() - point).length());
        return least;
    };
    std::vector<std::pair<double, Vec2>> quiet;
    for (const PixelPath* way : ways()) {
        for (const Vec2 point : *way) quiet.emplace_back(distanceToMonsters(point), point);
    }
    std::ranges::sort(quiet, std::greater{}, &std::pair<double, Vec2>::first);
    // The quietest points lie side by side: a few looks, each a cell away from the last, find one in reach.
    std::optional<Vec2> tried;
    int looks = 0;
    for (const auto& [distance, point] : quiet) {
        if (looks == kMostLooksForQuiet) break;
        if (tried && (point - *tried).length() < scene().blockSize()) continue;
        tried = point;
        if (!isClearWalk(point, near)) continue;
        ++looks;
        if (inView(point)) return point;
    }
    return std::nullopt;
}

bool LevelPlayer::isClearWalk(Vec2 point, const std::vector<Monster*>& near) const {
    const Guardian* guardian = scene().guardian();
    if (!guardian) return false;
    const Grid& grid = board().grid;
    const std::optional<PixelPath> walk =
        grid.findPath(grid.pixelToGridCoords(guardian->position()), grid.pixelToGridCoords(point), Walker::Guardian);
    if (!walk) return false;
    // The monsters that fight it stand beside it when it turns to go: only those further along the walk bar it.
    const double start = kWalkFreeStart * scene().blockSize();
    const double clear = kWalkClear * scene().blockSize();
    return std::ranges::none_of(*walk, [&](Vec2 step) {
        return (step - guardian->position()).length() > start && std::ranges::any_of(near, [&](const Monster* monster) {
                   return (monster->position() - step).length() < clear;
               });
    });
}

std::optional<Vec2> LevelPlayer::retreat() {
    // Walking to and fro between two quiet ends of the ways would lead it through the monsters each time.
    const double clear = kRetreatClear * scene().blockSize();
    const bool threatened = retreat_ && std::ranges::any_of(monsters(), [&](const Monster* monster) {
                                return (monster->position() - *retreat_).length() < clear;
                            });
    if (!retreat_ || threatened) {
        retreat_ = quietestPointInReach();
    }
    return retreat_;
}

void LevelPlayer::hideTheChat() {
    const ChatPanel* chat = scene().chat();
    const Guardian* guardian = scene().guardian();
    if (!chat || !chat->isVisible || !guardian || !guardian->isAlive) return;
    driver_.pressKey(scene().frame.state.databox["key_hide_chat"].stringOr(""));
}

void LevelPlayer::noteWhereMonstersStand(double milliseconds) {
    const std::vector<Monster*> now = monsters();
    std::erase_if(sightings_,
                  [&](const auto& sighting) { return std::ranges::find(now, sighting.first) == now.end(); });
    const double stir = kStirShare * scene().blockSize();
    for (const Monster* monster : now) {
        const auto seen = sightings_.find(monster);
        // A monster of the pool that comes again is new where it comes.
        if (seen == sightings_.end() || (seen->second.at - monster->position()).length() > stir) {
            sightings_[monster] = {.at = monster->position(), .since = milliseconds};
        }
    }
}

std::optional<Vec2> LevelPlayer::standingStraggler(double milliseconds) {
    const Guardian* guardian = scene().guardian();
    const std::vector<Monster*> left = monsters();
    if (!guardian || !scene().currentWave().finished || left.empty()) return std::nullopt;
    const auto standsStill = [&](const Monster* monster) {
        if (monster->item.speed.value_or(monster->item.base ? monster->item.base->speed : 0) <= 0) return true;
        const auto seen = sightings_.find(monster);
        return seen != sightings_.end() && milliseconds - seen->second.since >= kStandingFor;
    };
    if (!std::ranges::all_of(left, standsStill)) return std::nullopt;
    const Vec2 nearest = (*std::ranges::min_element(left, {}, [&](const Monster* monster) {
                             return (monster->position() - guardian->position()).length();
                         }))->position();
    // What stands by the edge may lie under the controls: the guardian then goes as near as a tap can send it.
    const Vec2 back = guardian->position() - nearest;
    const double steps = back.length() / (kStragglerStep * scene().blockSize());
    const int stepCount = static_cast<int>(std::ceil(steps));
    for (int step = 0; step < stepCount; ++step) {
        const Vec2 point = nearest + back * (step / steps);
        if (inView(point)) return point;
    }
    return std::nullopt;
}

void LevelPlayer::holdTheGround(Vec2 ground, std::size_t towers) {
    const Guardian* guardian = scene().guardian();
    if (!guardian || !guardian->isAlive || towers < 2) return;
    sinceLookedBack_ += kStep;
    if (sinceLookedBack_ < plan_.looksBackEvery && !scene().tutorialOngoing()) return;
    sinceLookedBack_ = 0;
    const double life = guardian->maxHp > 0 ? guardian->hp / guardian->maxHp : 1;
    if (plan_.fallBackBelow > 0 && life < plan_.fallBackBelow) fallingBack_ = true;
    if (fallingBack_ && life >= kHealedEnough) {
        fallingBack_ = false;
        retreat_.reset();
    }
    const std::optional<Vec2> goal = fallingBack_ ? retreat() : std::optional(ground);
    if (!goal) return;
    const double away = (onScreen(guardian->position()) - onScreen(*goal)).length();
    if (scene().tutorialOngoing() || away > scene().blockSize()) {
        if (const std::optional<Vec2> at = inView(*goal)) rightClick(*at);
    }
}

std::string LevelPlayer::moment(double milliseconds) const {
    const Guardian* guardian = scene().guardian();
    if (!guardian || guardian->maxHp <= 0) return {};
    // The nearest monsters first, with how far they stand in cells and a star on those fighting the guardian.
    std::vector<std::pair<double, const Monster*>> near;
    for (const Monster* monster : monsters()) {
        const double cells = (monster->position() - guardian->position()).length() / scene().blockSize();
        if (cells < kNearInCells) near.emplace_back(cells, monster);
    }
    std::ranges::sort(near, {}, &std::pair<double, const Monster*>::first);
    std::string around;
    for (const auto& [cells, monster] : near) {
        around += fmt::format(" {}{}@{:.1f}", monster->item.name, monster->enemy() == guardian ? "*" : "", cells);
    }
    std::string goal;
    if (fallingBack_ && retreat_) {
        goal = fmt::format(" falling back {:.1f} cells away",
                           (*retreat_ - guardian->position()).length() / scene().blockSize());
    }
    return fmt::format("{:.0f}s life {:.0f}%{}:{}", milliseconds / 1000, 100 * guardian->hp / guardian->maxHp, goal,
                       around.empty() ? " none near" : around);
}

std::string LevelPlayer::describe(const Play& result) const {
    // The towers that stand at the end, by kind, and the waves that cost lives tell where the defence failed.
    std::map<ElementId, int> standing;
    for (const Ref<BoardElement>& element : board().blocks()) {
        if (element && isTowerId(element->id)) ++standing[element->id];
    }
    std::string towers;
    for (const auto& [id, count] : standing) towers += fmt::format(" {}x{}", count, id);
    std::string lost;
    for (const auto& [wave, count] : result.livesLost) lost += fmt::format(" {}:{}", wave, count);
    // What is left in the quick bar tells whether the guardian had potions to drink.
    int left = 0;
    const GuardianWheel* wheel = scene().guardianWheel();
    for (int slot = 1; wheel && wheel->bar() && slot <= ConsumableBar::kSlotCount; ++slot) {
        if (const Item* item = wheel->bar()->itemIn(slot)) left += item->count.value_or(0);
    }
    // The monsters that still stand, by kind, tell what the towers could not hold.
    std::map<std::string_view, int> kinds;
    for (const Monster* monster : monsters()) ++kinds[monster->item.name];
    std::string monstersLeft;
    for (const auto& [name, count] : kinds) monstersLeft += fmt::format(" {}x{}", count, name);
    std::string lastMoments;
    if (!scene().isGuardianAlive() || !result.ended) {
        for (const std::string& look : result.lastMoments) lastMoments += fmt::format("\n    {}", look);
    }
    return fmt::format(
        "built {}, upgraded {}, casts {}, potions {} ({} left in the quick bar), {:.0f} s, "
        "wave {}, monsters {}{}, lives {}, lives lost by wave{}, money {:.0f}, "
        "towers{}, "
        "guardian alive {}, paused {} ({} holds), tutorial {}, texts {}{}",
        result.built, result.upgraded, result.casts, result.potions, left, result.milliseconds / 1000,
        scene().currentWave().index, monsters().size(), monstersLeft.empty() ? "" : " (" + monstersLeft.substr(1) + ")",
        scene().scores().remainingLives, lost.empty() ? " none" : lost, scene().metalScraps(),
        towers.empty() ? " none" : towers, scene().isGuardianAlive(), scene().isPaused(), scene().pauseHolds().size(),
        scene().tutorialOngoing(), testing::PrintToString(driver_.shownTexts()), lastMoments);
}

}  // namespace drunvald
