/*
 * Moves a cursor through waves and entries, one step of work per tick. monsterSpawn runs down the
 * current delay, then makes one spawn pass, and calls advance once the entry has made its number
 * of passes or can't be spawned. advance moves the cursor, reports a new wave to the field and
 * sets the next delay, which skipCountdown can cut to zero during a wave's first entry. Level,
 * settings and field are held by reference, so they must outlive the spawner.
 */
#include "battle/rules/wave_spawner.h"

#include <algorithm>

#include "combat/rows/monster_items.h"
#include "engine/core/numbers.h"
#include "engine/time/clock.h"

namespace drunvald {
namespace {

constexpr double kFirstDelay = 10;
constexpr double kSkipBonus = 30;
constexpr double kSkipBonusGrowth = 0.2;
constexpr double kHighestSkipFactor = 2.5;

}  // namespace

WaveSpawner::WaveSpawner(const BattleLevel& level, const SpawnSettings& settings, SpawnField& field, Random& random,
                         Log& log)
    : level_(level), settings_(settings), field_(field), random_(random), log_(log) {
    // Null when the table has no waves and the level isn't endless; the default delay then
    // applies.
    const MainWave* first = mainWave();
    const double delay =
        first && !first->entries.empty() ? first->entries.front().delay.value_or(kFirstDelay) : kFirstDelay;
    cursor_.totalDelay = cursor_.delayRemaining = scaled(delay);
}

void WaveSpawner::monsterSpawn() {
    // The town has a wave table too, but must neither spawn from it nor be won by reaching its end.
    if (level_.town || field_.spawnPoints().empty()) return;
    if (cursor_.delayRemaining > 0) {
        --cursor_.delayRemaining;
        // Before a wave's first entry the whole countdown is waited out: a delay of 10 takes ten
        // ticks and the monster comes on the eleventh. Later entries wait only while monsters are
        // on the field; once it is empty, the rest of the delay is dropped and the pass runs in
        // this same tick.
        if (cursor_.subIndex == 1 || field_.hasMonsters()) return;
        cursor_.delayRemaining = 0;
    }

    const MainWave* wave = mainWave();
    if (!wave) {
        cursor_.finished = true;
        return;
    }
    if (cursor_.subIndex == 1) field_.countdownOver();
    if (wave->entries.empty()) {
        // An empty wave goes on to advance, which steps past it because the raised subIndex
        // exceeds its zero entries.
        log_.error("Wave {} is empty", cursor_.index);
    } else if (const WaveEntry& entry = wave->entries[cursor_.subIndex - 1];
               cursor_.numberSpawned < entry.number && spawnPass(*wave, entry)) {
        // The number is tested before the pass, so an entry of three spawns on three ticks and
        // moves the cursor on the fourth. A failed pass moves it at once, whatever number is left.
        ++cursor_.numberSpawned;
        return;
    }
    advance(*wave);
}

double WaveSpawner::skipCountdown() {
    if (cursor_.subIndex > 1 || cursor_.delayRemaining <= 0) return 0;
    // A first entry's totalDelay was set together with delayRemaining, so it is above zero here
    // and the share is at most 1. Half the countdown left on wave 4 gives 30 * 0.5 * 1.6 = 24;
    // from wave 9 on the factor is held at 2.5.
    const double share = cursor_.delayRemaining / cursor_.totalDelay;
    cursor_.delayRemaining = 0;
    return roundHalfUp(kSkipBonus * share * std::min(kHighestSkipFactor, 1 + (cursor_.index - 1) * kSkipBonusGrowth));
}

int WaveSpawner::repetition() const {
    // Zero while the index is inside the table; with five waves, index 7 gives 2.
    return std::max(0, cursor_.index - static_cast<int>(level_.waves.size()));
}

const MainWave* WaveSpawner::mainWave() const {
    if (repetition() == 0) return &level_.waves[cursor_.index - 1];
    if (!level_.infinityMode) return nullptr;
    // A start point on the last wave makes the difference 0; the floor of 1 keeps the modulo
    // defined and that wave then repeats.
    const int cycle = std::max(1, static_cast<int>(level_.waves.size()) - level_.repeatingStartPoint);
    return &level_.waves.at(level_.repeatingStartPoint - 1 + repetition() % cycle);
}

double WaveSpawner::scaled(double delay) const {
    return delay / effectiveGameSpeed(settings_.speedMode) / settings_.monsterSpeed;
}

bool WaveSpawner::spawnPass(const MainWave& wave, const WaveEntry& entry) {
    // The id is an index from 0 into typeConv, which holds the real monster ids. The bounds come
    // first so that the lookup stays inside the list.
    if (entry.id < 0 || entry.id >= std::ssize(level_.typeConv) || !findMonsterByID(level_.typeConv[entry.id])) {
        log_.error("Entry {} of wave {} names no monster", cursor_.subIndex, cursor_.index);
        return false;
    }
    const int monsterId = level_.typeConv[entry.id];
    // Each step past the table's end makes the monsters one level harder and one step more robust.
    const double raise = repetition();
    const auto order = [&](const SpawnPoint& point, const PixelPath& path) {
        field_.spawn({.monsterId = monsterId,
                      .difficulty = settings_.baseDifficulty + raise + wave.waveDifficulty.value_or(0),
                      .robustness = raise + wave.waveRobustness.value_or(0) + entry.robustness,
                      .position = point.centre,
                      .path = path,
                      .dropUids = entry.solo ? entry.it : std::vector<std::string>()});
    };

    if (entry.solo) {
        const SpawnPoint& point = drawSpawnPoint(monsterId);
        if (!point.paths.empty() && point.paths.front()) {
            order(point, *point.paths.front());
        } else {
            log_.error("The spawn point at {}, {} has no way to the first exit", point.cell.i, point.cell.j);
        }
        // A pass without a way still counts, so the entry runs through its number instead of
        // ending early.
        return true;
    }
    for (const SpawnPoint& point : field_.spawnPoints()) {
        // A point without a type, or with a type that has no list in the level, lets every monster
        // through. drawSpawnPoint is stricter: there a missing type counts as 1 and a missing list
        // as no match.
        if (point.type && !groupHolds(std::max(*point.type, 1), monsterId).value_or(true)) continue;
        for (const std::optional<PixelPath>& path : point.paths) {
            if (path) order(point, *path);
        }
    }
    return true;
}

const SpawnPoint& WaveSpawner::drawSpawnPoint(int monsterId) {
    std::vector<const SpawnPoint*> fitting;
    for (const SpawnPoint& point : field_.spawnPoints()) {
        if (groupHolds(std::max(point.type.value_or(1), 1), monsterId).value_or(false)) fitting.push_back(&point);
    }
    // If no point fits, any point may be drawn; monsterSpawn has already made sure that there is
    // one.
    return fitting.empty() ? random_.pick(field_.spawnPoints()) : *random_.pick(fitting);
}

std::optional<bool> WaveSpawner::groupHolds(int type, int monsterId) const {
    // No value means that the level has no list for this type, and each caller decides what that
    // implies. The type must be at least 1, as it is used less one as an index.
    if (type > std::ssize(level_.types)) return std::nullopt;
    return std::ranges::count(level_.types[type - 1], monsterId) > 0;
}

void WaveSpawner::advance(const MainWave& wave) {
    cursor_.numberSpawned = 0;
    if (++cursor_.subIndex > std::ssize(wave.entries)) {
        cursor_.subIndex = 1;
        field_.mainWaveReached(++cursor_.index);
        // An endless level's repeat of a wave is made only when the cursor first stands on it, on the next tick: the
        // cursor finds nothing to count down to, so the repeat has no countdown, no ring and no skip bonus, and comes
        // at once.
        if (repetition() > 0) return;
    }
    const MainWave* next = mainWave();
    // The old delay is used up by now, so the next tick either finishes the run or steps past the
    // empty wave.
    if (!next || next->entries.empty()) return;
    cursor_.delayRemaining = scaled(next->entries[cursor_.subIndex - 1].delay.value_or(0));
    if (cursor_.subIndex > 1) return;
    cursor_.totalDelay = cursor_.delayRemaining;
    field_.countdownStarted(*next, cursor_.totalDelay);
}

}  // namespace drunvald
