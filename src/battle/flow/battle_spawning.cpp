/*
 * Stands between the spawner, which decides when and what to spawn, and the board, battlefield and
 * display that carry it out. The scene's timer drives `monsterSpawn`, which ticks the spawner; the
 * spawner answers through the `SpawnField` overrides, and these add monsters, switch the timeline
 * and run the ring and the spawn buttons. A pause, the tutorial and the editor mode stop that path
 * at its entry.
 */
#include "battle/flow/battle_spawning.h"

#include <algorithm>
#include <exception>

#include "combat/rows/monster_items.h"
#include "combat/world/monster.h"
#include "items/item_string.h"

namespace drunvald {
namespace {

/// A spawn point that moved by no more than this many cells is the same one after a timeline change.
constexpr int kSameSpawnPointReach = 1;

// Compares `i` and `j` separately, so diagonal neighbours count: with a reach of 1, (5, 5) is near
// (6, 4) but not near (7, 5).
bool isNear(GridPos cell, const std::vector<GridPos>& cells) {
    return std::ranges::any_of(cells, [cell](GridPos other) {
        return std::abs(other.i - cell.i) <= kSameSpawnPointReach && std::abs(other.j - cell.j) <= kSameSpawnPointReach;
    });
}

}  // namespace

// The result follows the order of `uids`, and a UID listed twice yields its item twice. It holds
// the item texts as they stand, not the parsed items.
std::vector<std::string> itemsOfUids(const std::vector<std::string>& items, const std::vector<std::string>& uids) {
    std::vector<std::string> found;
    for (const std::string& uid : uids) {
        const auto match = std::ranges::find_if(items, [&uid](const std::string& text) {
            // A text that does not parse is passed over and the search goes on.
            const std::optional<Item> item = stringToItem(text);
            return item && item->uid == uid;
        });
        if (match != items.end()) found.push_back(*match);
    }
    return found;
}

// The base difficulty is a product: 10 levels per difficulty at difficulty 3 give 30. The
// spawner's initializer reads the members before it, so `spawner_` must stay declared after them.
BattleSpawning::BattleSpawning(Services services, Params params)
    : services_(services),
      level_(params.level),
      settings_{.baseDifficulty = params.levelIncPerDifficulty * params.difficulty,
                .speedMode = params.speedMode,
                .monsterSpeed = params.monsterSpeed.value_or(1)},
      spawner_(level_, settings_, *this, services_.random, services_.log) {}

bool BattleSpawning::countdownRunning() const {
    const WaveCursor& cursor = currentWave();
    return !level_.town && !cursor.finished && cursor.subIndex == 1 && cursor.delayRemaining > 0;
}

void BattleSpawning::moveToNewSpawnpoints(const std::vector<SpawnPoint>& points, bool keepRunning) {
    std::vector<Vec2> centres;
    centres.reserve(points.size());
    for (const SpawnPoint& point : points) centres.push_back(point.centre);
    services_.tour.moveToNewSpawnpoints(centres, keepRunning);
}

void BattleSpawning::start() {
    if (const std::optional<int> last = level_.startTimeLineIndex) {
        if (*last > 0) {
            // Timelines are applied one by one up to the starting one: an index of 3 runs 1, 2 and
            // 3. An index of 0 or below is applied alone.
            for (int index = 1; index <= *last; ++index) services_.board.updateForTimeline(index);
        } else {
            services_.board.updateForTimeline(*last);
        }
    }
    // The cursor counts in ticks and the ring in time: 40 ticks at 250 make 10000.
    if (!level_.town) services_.display.runRing(currentWave().delayRemaining * kSpawnTick);
}

void BattleSpawning::monsterSpawn() {
    if (services_.scene.isPaused() || services_.scene.isTutorialOngoing() || services_.scene.isEditorMode()) return;
    try {
        spawner_.monsterSpawn();
    } catch (const std::exception& error) {
        services_.log.error("A spawn tick failed: {}", error.what());
    }
}

const std::vector<SpawnPoint>& BattleSpawning::spawnPoints() const {
    return services_.board.grid.pathing().spawnPoints;
}

bool BattleSpawning::hasMonsters() const {
    return !services_.field.monsters.empty();
}

void BattleSpawning::spawn(const SpawnOrder& order) {
    Battlefield& field = services_.field;
    const MonsterParams params{
        .position = order.position,
        .item = findMonsterByID(order.monsterId),
        .path = order.path,
        .spawn = {.difficulty = static_cast<int>(order.difficulty), .robusteness = static_cast<int>(order.robustness)},
        .drop_ids = itemsOfUids(level_.items, order.dropUids)};
    // When `make` returns null nothing joins the field, but the scene's monster level is still set
    // below.
    if (Monster* monster = Monster::make(field.layers.units, field, params)) field.monsters.emplace_back(*monster);
    // The fraction is cut off before the 1 is added: an order of 12.7 makes a monster of
    // difficulty 12 and reports level 13.
    services_.scene.setMonsterLevel(static_cast<int>(order.difficulty) + 1);
}

void BattleSpawning::mainWaveReached(int index) {
    warnOfDemon(index);
    changeTimeline(index);
    services_.display.updateWaveCounter(index);
}

/// Only a level that keeps treasure monsters for its end has a demon to warn of.
void BattleSpawning::warnOfDemon(int index) {
    if (!level_.TMs || level_.TMs->empty()) return;
    FlowGuardian* guardian = services_.scene.guardian();
    const std::optional<double> reach = guardian ? guardian->demonDetection() : std::nullopt;
    // With 20 waves and a reach of 5 the warning comes at index 15, since 20 - 15 is no longer
    // above 5. Without a guardian or a reach the flag stays unset, so a later wave can still warn.
    if (!reach || demonWarningShown_ || std::ssize(level_.waves) - index > *reach) return;
    demonWarningShown_ = true;
    services_.display.warnOfDemon();
}

void BattleSpawning::changeTimeline(int index) {
    // At wave index 3 with an offset of 2, timeline 5 is looked up among the changes.
    const int timeline = index + level_.useTimelineOffset;
    if (std::ranges::count(level_.useTimelineChanges, timeline) == 0) return;
    // The cells are copied before the board updates, because `spawnPoints()` refers to the board's
    // own list.
    std::vector<GridPos> before;
    for (const SpawnPoint& point : spawnPoints()) before.push_back(point.cell);
    services_.board.updateForTimeline(timeline);

    std::vector<Vec2> opened;
    for (const SpawnPoint& point : spawnPoints()) {
        if (!isNear(point.cell, before)) opened.push_back(point.centre);
    }
    if (!opened.empty()) services_.tour.moveToNewSpawnpoints(opened);
}

void BattleSpawning::countdownStarted(const MainWave& wave, double ticks) {
    // `ft` counts from 1, so 1 names the first entry of `types`; a value outside the list
    // announces nothing.
    if (wave.ft && *wave.ft >= 1 && *wave.ft <= std::ssize(level_.types)) {
        services_.display.announceHorde(level_.types[*wave.ft - 1]);
    }
    const double time = ticks * kSpawnTick;
    for (std::size_t point = 0; point < spawnPoints().size(); ++point) services_.board.restartSpawnButton(point, time);
    services_.display.runRing(time);
    services_.display.updateWaveCounter(currentWave().index);
    // The ring has just been started afresh, so a pause that is already in force has to be applied
    // to it again.
    if (services_.scene.isPaused()) services_.display.pauseRing();
}

void BattleSpawning::countdownOver() {
    for (std::size_t point = 0; point < spawnPoints().size(); ++point) services_.board.hideSpawnButton(point);
    services_.display.hideRing();
}

}  // namespace drunvald
