#include <algorithm>
#include <cmath>

#include "combat/world/monster.h"
#include "engine/core/numbers.h"

namespace drunvald {
namespace {

/// How far a spawner looks for a site to help, and how far builders come to its own, in its sizes.
constexpr double kHelpReach = 3;
constexpr double kGatherReach = 4;
constexpr int kMostHelpers = 3;
constexpr double kBuilderTaunt = 5000;
constexpr double kHelperTaunt = 7000;

}  // namespace

// A site goes up where the spawner stands: first it helps a site near by, and only a spawner that fights nobody
// builds at all. An engaged spawner keeps its use for later instead of spending it on a tick when it cannot build.
Monster::Outcome Monster::spawnAttack(const SpawnAttack& attack) {
    if (attack.spawnID.empty()) return Outcome::StayReady;
    const int chosen = field_.services.random.pick(attack.spawnID);
    const MonsterItem* record = findMonsterByID(chosen);
    if (!record) return Outcome::StayReady;
    const bool isSite = record->needsConstruction > 0;
    if (isSite && enemy_) return Outcome::StayReady;

    int count = 1;
    if (attack.maxSpawns) {
        ++spawns;
        if (spawns == *attack.maxSpawns) count = attack.finalSpawn;
    }
    if (isSite) {
        if (Monster* site = findSiteToHelp()) {
            constructionID = chosen;
            addEnemy(*site);
            taunted_ = kBuilderTaunt / field_.actionInterval;
            return Outcome::EndPass;
        }
    }
    if (attack.maxSpawns && spawns > *attack.maxSpawns) return Outcome::EndPass;

    const MonsterSpawn spawn{
        .difficulty = params_.spawn.difficulty - static_cast<int>(roundHalfUp(2 * attack.difficultyMulti)),
        .robusteness = params_.spawn.robusteness,
        .rewardMulti = attack.rewardMulti};
    Monster* last = nullptr;
    for (int made = 0; made < count; ++made) {
        Monster* unit = Monster::make(
            field_.layers.units, field_,
            {.position = position(), .item = record, .path = params_.path, .spawn = spawn, .enemies = params_.enemies});
        if (!unit) continue;
        field_.monsters.emplace_back(*unit);
        last = unit;
    }
    payForSpawn(attack);
    if (last && last->item.needsConstruction > 0 && isAlive) gatherBuilders(*last);
    return Outcome::Used;
}

void Monster::payForSpawn(const SpawnAttack& attack) {
    if (!attack.maxSpawns || !attack.dmgOnSpawn || *attack.maxSpawns <= 0) return;
    const double cost = std::ceil(maxHp / *attack.maxSpawns);
    hp -= takeDamage({.damage = cost});
    updateLifebar();
    if (attack.hideOnSpawn) isVisible = false;
}

Monster* Monster::findSiteToHelp() const {
    for (const Ref<BattleUnit>& unit : field_.monsters) {
        auto* site = dynamic_cast<Monster*>(unit.get());
        if (!site || site == this || !site->isStanding() || site->item.needsConstruction <= 0) continue;
        if (site->constructionCount >= site->item.needsConstruction - 1) continue;
        if (distance(site->position(), position()) < kHelpReach * size) return site;
    }
    return nullptr;
}

// The spawner and up to three idle fellows of its own row take the new site on.
void Monster::gatherBuilders(Monster& site) {
    constructionID = site.id;
    addEnemy(site);
    int helpers = 0;
    for (const Ref<BattleUnit>& unit : field_.monsters) {
        if (helpers >= kMostHelpers) break;
        auto* fellow = dynamic_cast<Monster*>(unit.get());
        if (!fellow || fellow == this || fellow->id != id || !fellow->isStanding() || fellow->enemy_) continue;
        if (distance(fellow->position(), site.position()) >= kGatherReach * size) continue;
        fellow->constructionID = site.id;
        ++fellow->spawns;
        fellow->addEnemy(site);
        fellow->taunted_ = kHelperTaunt / field_.actionInterval;
        ++helpers;
    }
}

// A finished site gains its attacks once, ready on its next tick; later blows change nothing.
void Monster::addConstructionBlow(Monster& site) {
    if (site.constructionCount >= site.item.needsConstruction) return;
    if (++site.constructionCount < site.item.needsConstruction) return;
    for (const int attack : site.item.onConstruction) site.addSpecialAttack(attack, 0);
}

}  // namespace drunvald
