/*
 * Connects the wave spawner with the scene: the scene asks here for waves, and the spawner calls
 * back to place monsters and to report main waves and countdowns. The spawner keeps the wave
 * cursor, from which the countdown state is read. Camera tours of new spawn points run beside this
 * on timers tied to tour_, one tour at a time.
 */
#include "battle/scene/scene_waves.h"

#include <algorithm>

#include "battle/battle_scene.h"
#include "board/stage/board.h"
#include "combat/rows/monster_items.h"
#include "combat/world/monster.h"
#include "content/ui/tiled_map.h"

namespace drunvald {

// The spawner is built last because it takes settings_, which must already be filled in; the
// member order in the class ensures this.
SceneWaves::SceneWaves(BattleScene& scene)
    : scene_(scene),
      settings_{.baseDifficulty = scene.entry().difficulty * scene.frame.state.globalData.levelIncPerDifficulty,
                .speedMode = scene.frame.state.globalData.speedMode,
                .monsterSpeed = scene.monsterSpeed()},
      spawner_(scene.level(), settings_, *this, scene.frame.state.random, scene.frame.engine.system.log) {}

int SceneWaves::waveCount() const {
    const BattleLevel& level = scene_.level();
    // Infinity mode goes before both tables, and the wave table before the generator. A level with
    // neither counts as one wave.
    if (level.infinityMode) return kInfinityWaves;
    if (!level.waves.empty()) return static_cast<int>(level.waves.size());
    if (!level.wavegenerator.empty()) return static_cast<int>(level.wavegenerator.size());
    return 1;
}

void SceneWaves::startWaves() {
    if (const std::optional<int> start = scene_.level().startTimeLineIndex) scene_.board().updateForTimeline(*start);
}

bool SceneWaves::countdownRunning() const {
    const WaveCursor& cursor = spawner_.currentWave();
    // Only the delay at sub-index 1 counts as a countdown; delays at other sub-indices don't.
    return !scene_.isTown() && !cursor.finished && cursor.subIndex == 1 && cursor.delayRemaining > 0;
}

const std::vector<SpawnPoint>& SceneWaves::spawnPoints() const {
    return scene_.board().grid.pathing().spawnPoints;
}

bool SceneWaves::hasMonsters() const {
    // Empty references may stand in the list and are skipped, as are units no longer standing.
    return std::ranges::any_of(scene_.field().monsters,
                               [](const Ref<BattleUnit>& unit) { return unit && unit->isStanding(); });
}

void SceneWaves::spawn(const SpawnOrder& order) {
    const MonsterItem* row = findMonsterByID(order.monsterId);
    // An unknown monster id spawns nothing, and the scores stay as they were.
    if (!row) return;
    Battlefield& field = scene_.field();
    // The speed may have changed since construction, so it is read again at each spawn.
    settings_.monsterSpeed = scene_.monsterSpeed();
    Monster* monster = Monster::make(
        field.layers.units, field,
        {.position = order.position,
         .item = row,
         .path = order.path,
         .spawn = {.difficulty = static_cast<int>(order.difficulty), .robusteness = static_cast<int>(order.robustness)},
         .drop_ids = order.dropUids});
    if (!monster) return;
    field.monsters.emplace_back(*monster);
    // Levels count from one above the difficulty: difficulty 4 gives level 5. Each spawn
    // overwrites the last value.
    scene_.scores().cur_monster_lvl = monster->difficulty() + 1;
}

void SceneWaves::mainWaveReached(int index) {
    // Keeps the counter within the total: index 21 of 20 waves shows 20.
    scene_.showWave(std::min(index, waveCount()));
}

void SceneWaves::countdownStarted(const MainWave& /*wave*/, double ticks) {
    scene_.showWaveCountdown(ticks);
}

void SceneWaves::countdownOver() {
    scene_.hideWaveCountdown();
}

/// The camera visits each point in turn and comes back to the guardian.
void SceneWaves::moveToNewSpawnpoints(const std::vector<SpawnPoint>& points, bool keepRunning) {
    if (points.empty()) return;
    if (!keepRunning) scene_.setIsPaused(true, {.keepAudio = true, .reason = PauseReason::Tour});
    std::vector<Vec2> stops;
    for (const SpawnPoint& point : points) stops.push_back(point.centre);
    // Stops a tour still under way, whose next timer would otherwise pull the camera away from the
    // new one.
    tour_.cancelAll();
    tourStop(std::move(stops), 0, keepRunning);
}

void SceneWaves::tourStop(std::vector<Vec2> points, std::size_t next, bool keepRunning) {
    // Once the scene is no longer alive the tour ends here, without touching the camera or the
    // pause.
    if (!scene_.isAlive()) return;
    if (next >= points.size()) {
        scene_.returnCameraToGuardian();
        if (!keepRunning) scene_.setIsPaused(false, {.reason = PauseReason::Tour});
        return;
    }
    scene_.lookAt(points[next]);
    // Each stop books the next. Three points are shown at 0, 1500 and 3000 ms, and at 4500 ms the
    // camera returns and the tour's own pause is lifted.
    scene_.frame.engine.timers.after(tour_, kTourStop, [this, points = std::move(points), next, keepRunning] {
        tourStop(points, next + 1, keepRunning);
    });
}

}  // namespace drunvald
