/*
 * Clears dead and escaped units out of the two unit lists and tallies the reward and the lives
 * lost. Monsters are handled first, then allies, and the caller gets the result in the tally, as
 * the rules are only read.
 */
#include "battle/scene/despawn.h"

#include <algorithm>

#include "combat/world/monster.h"

namespace drunvald {
namespace {

void removeFrom(UnitList& list, const BattleUnit& unit) {
    std::erase_if(list, [&unit](const Ref<BattleUnit>& entry) { return entry.get() == &unit; });
}

bool reachedExit(const Monster& monster, const std::vector<ExitPoint>& exits) {
    return std::ranges::any_of(exits, [&monster](const ExitPoint& exit) { return exit.swallows(monster.position()); });
}

}  // namespace

DespawnTally monsterDespawn(UnitList& monsters, UnitList& allies, const std::vector<ExitPoint>& exits,
                            const DespawnRules& rules) {
    DespawnTally tally{.remainingLives = rules.remainingLives};
    // The walk runs over a copy, because removeFrom erases from the real list and would upset its
    // iterators.
    const UnitList standing = monsters;
    for (const Ref<BattleUnit>& entry : standing) {
        auto* monster = dynamic_cast<Monster*>(entry.get());
        if (!monster || !monster->notRecycled) continue;
        // Death is tested before the exit, so a dead monster lying on an exit pays its reward and
        // costs no life.
        if (monster->hp <= 0) {
            monster->killed(rules.guardian);
            removeFrom(monsters, *monster);
            tally.reward += rules.reward ? rules.reward(*monster) : 0;
            continue;
        }
        if (!monster->isStanding() || !reachedExit(*monster, exits)) continue;
        monster->destroy(false);
        removeFrom(monsters, *monster);
        // With one life left and three monsters at exits, all three leave but only one life is
        // lost; in the editor the count goes on to -2.
        if (rules.editorMode || tally.remainingLives > 0) {
            --tally.remainingLives;
            ++tally.livesLost;
        }
    }
    const UnitList friends = allies;
    for (const Ref<BattleUnit>& entry : friends) {
        auto* ally = dynamic_cast<Monster*>(entry.get());
        // The guardian is passed over even at zero hit points, so this run never removes it.
        if (!ally || ally == rules.guardian || !ally->notRecycled || ally->hp > 0) continue;
        ally->killed(nullptr);
        removeFrom(allies, *ally);
    }
    return tally;
}

}  // namespace drunvald
