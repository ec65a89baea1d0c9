/*
 * Drives the guardian's combat from one call per tick, performAction(), which runs regeneration,
 * buff clocks, the fight and the intake of new enemies in a fixed order. The intake steps put
 * monsters on the enemy list, and the fight step of a later tick picks a current enemy from it and
 * glides, walks or strikes. A strike lands after a delay through a timer, so its target is held by
 * a Ref and checked again where the blow falls. Kills come back through a handler that feeds rage
 * and cooldowns. The list, its count and the current enemy are shared by these steps and have to
 * change together.
 */
#include "guardian/guardian_fighting.h"

#include <algorithm>
#include <cmath>

#include "board/rules/tower_state.h"
#include "board/stage/board.h"
#include "combat/rules/damage.h"
#include "combat/world/battlefield.h"
#include "combat/world/monster.h"
#include "engine/core/numbers.h"
#include "engine/stage/image.h"
#include "engine/stage/text.h"
#include "frame/ui/frame.h"
#include "guardian/guardian.h"
#include "guardian/guardian_casting.h"
#include "items/item.h"
#include "items/item_string.h"
#include "items/pictures/item_picture.h"

namespace drunvald {
namespace {

constexpr std::string_view kMoveTag = "moveGuardian";
constexpr double kAttackDuration = 700;
constexpr double kWalkDuration = 500;
constexpr double kIdleDuration = 2000;
constexpr double kOutOfFightHeal = 0.1;  ///< Of the maximum life.
constexpr double kGlideShare = 0.7;
constexpr double kWandMuzzleAhead = 0.3;  ///< Of the guardian's size, in its facing.
constexpr double kWandMuzzleUp = 0.22;
constexpr double kBoltSize = 0.1;
constexpr int kBloodrageDraws = 5;
constexpr double kBloodragePercent = 10;
constexpr double kDropIconShare = 0.3;
constexpr double kDropScatter = 0.7;
constexpr double kDropShowTime = 1200;
/// The buff that a lucky blow gives the arrow towers nearby.
constexpr TowerBuffCast kDoubleDamage{.name = "Double Damage", .area = 4.5, .duration = 2};

// Monsters carry their own size; other units are measured by their diameter.
double unitSize(const BattleUnit& unit) {
    if (const auto* monster = dynamic_cast<const Monster*>(&unit)) return monster->size;
    return unit.diameter;
}

bool isStanding(const Ref<BattleUnit>& unit) {
    return unit && unit->isStanding();
}

}  // namespace

bool GuardianFighting::wieldsWand() const {
    return guardian_.itemStats.equippedWeapon == "Wand";
}

// A wand reaches equally far to any unit. In melee the reach is half of both sizes together, the
// distance at which the two touch: sizes of 40 and 20 give 30.
double GuardianFighting::reachTo(const BattleUnit& unit) const {
    if (wieldsWand()) return guardian_.stats.rangedAttackDist * guardian_.blocksize;
    return (guardian_.size + unitSize(unit)) / 2;
}

// The tick

void GuardianFighting::performAction(const UnitList& monsters) {
    Guardian& g = guardian_;
    if (!g.isStanding()) return;
    if (GuardianCasting* spells = g.spells()) spells->autocastStep();
    g.movement.followGuardian();
    regenerate();
    countDownSpells();
    updateFlaggedStats();
    // Stasis stops everything below, including the healing and the intake of enemies, but the
    // steps above have already run. Buffs therefore go on running out while it lasts.
    if (!countDownStasis()) return;
    g.movement.padStep();
    fight();
    outOfFightHeal();
    regenerateMana();
    idleIntake(monsters);
    contactIntake(monsters);
}

void GuardianFighting::regenerate() {
    Guardian& g = guardian_;
    const GuardianStats& stats = g.stats;
    // With nothing to regenerate the clock stands still and keeps its remaining ticks.
    if (stats.inFightRegen <= 0 && stats.inFightManaRegen <= 0 && stats.energyRegen <= 0) return;
    if (--g.remainingRegenCooldown > 0) return;
    g.remainingRegenCooldown = g.ticks(1);
    if (g.hp < g.maxHp && stats.inFightRegen > 0) {
        // Life grows by a share of the maximum, while mana and energy below grow by flat amounts:
        // 0.02 of 500 life gives 10. Each is capped at its maximum.
        g.hp = std::min(g.maxHp, g.hp + g.maxHp * stats.inFightRegen);
        g.updateLifebar();
    }
    if (g.mana < stats.maxMana && stats.inFightManaRegen > 0) {
        g.mana = std::min(stats.maxMana, g.mana + stats.inFightManaRegen);
        g.updateResourcebar();
    }
    if (g.energy < stats.maxEnergy && stats.energyRegen > 0) {
        g.energy = std::min(stats.maxEnergy, g.energy + stats.energyRegen);
        g.updateResourcebar();
    }
}

void GuardianFighting::countDownSpells() {
    Guardian& g = guardian_;
    GuardianCasting* spells = g.spells();
    if (!spells) {
        // Without casts nothing runs out: no shout, aura or buff was ever given.
        g.towerProjectilesShot = 0;
        return;
    }
    // Shouts and auras are counted in separate statements because both clocks have to advance
    // every tick; joined by ||, a shout running out would skip the auras. updateFlaggedStats()
    // acts on the flag in this same tick.
    if (spells->countDownShouts()) g.updateAuraStatsFlag = true;
    if (spells->countDownAuras()) g.updateAuraStatsFlag = true;
    spells->countDownConsumables();
}

void GuardianFighting::updateFlaggedStats() {
    Guardian& g = guardian_;
    if (!g.updateAuraStatsFlag && !g.updateAllStatsFlag) return;
    const bool all = g.updateAllStatsFlag;
    // Cleared before the update, so an aura flag raised during it survives to the next tick. The
    // flag for all stats is cleared afterwards, so one raised during the update is dropped.
    g.updateAuraStatsFlag = false;
    g.updateStats(false, false, kGearSlotCount, !all);
    g.updateAllStatsFlag = false;
}

bool GuardianFighting::countDownStasis() {
    GuardianCasting* spells = guardian_.spells();
    return !spells || spells->countDownStasis() != StasisTick::Running;
}

// Fighting

void GuardianFighting::fight() {
    Guardian& g = guardian_;
    // Counts on during a move or a whirlwind too, so the guardian may strike on the first tick
    // after one if the wait is already over.
    --g.remainingActionCooldown;
    if (g.remainingActionCooldown > 0 || g.currentAction == GuardianAction::Move ||
        g.currentAction == GuardianAction::Whirlwind) {
        return;
    }
    updateEnemyList();
    if (enemyCount > 0) {
        // The current enemy is kept until it dies or the list runs empty, even when another one
        // stands closer.
        if (!currentEnemy || !currentEnemy->isAlive) {
            currentEnemy = getNewEnemy();
            if (currentEnemy && currentEnemy->y != g.y && !wieldsWand()) glideTo(*currentEnemy);
        }
        if (currentEnemy) {
            g.currentAction = GuardianAction::Fight;
            attackEnemy(*currentEnemy);
            // Set whether the guardian struck or only walked closer, so an approach costs a full
            // action as well.
            g.remainingActionCooldown = g.stats.actioncooldown;
        }
    } else if (g.currentAction != GuardianAction::Idle && !currentEnemy) {
        g.currentAction = GuardianAction::Idle;
        // outOfFightHeal() runs later in this tick and counts this down below zero, so the idle
        // animation starts at once, together with a first heal.
        g.remainingAnimationCooldown = 0;
    }
}

void GuardianFighting::glideTo(BattleUnit& enemy) {
    Guardian& g = guardian_;
    const double side = unitSize(enemy) / 2 + g.size / 2;
    // The point beside the enemy, on the guardian's side, where the two would touch.
    const double nearSide = enemy.x < g.x ? enemy.x + side : enemy.x - side;
    // Covers 70% of the way to that point and half the height difference, leaving the rest to the
    // enemy. From x = 0 with size 40 towards an enemy at x = 100 with size 20, the near side is 70
    // and the glide ends at 49.
    const Vec2 target{g.x + (nearSide - g.x) * kGlideShare, (g.y + enemy.y) / 2};
    // Speed is a time per block here: a larger value makes the glide slower.
    g.frame.engine.transitions.to(g, {.time = g.stats.speed * distance(g.position(), enemy.position()) / g.blocksize,
                                      .x = target.x,
                                      .y = target.y,
                                      .tag = kMoveTag});
    g.playSequence("_WALK", true, kWalkDuration);
    g.startWalking(enemy.x < g.x ? -1 : 1);
}

void GuardianFighting::attackEnemy(BattleUnit& enemy) {
    Guardian& g = guardian_;
    if (enemy.hp <= 0 || !g.isStanding()) return;
    g.host.onGuardianAttacks();
    const double reach = reachTo(enemy);
    const double apart = distance(g.position(), enemy.position());
    // The 10% of slack lets the guardian strike from slightly beyond its reach instead of taking
    // tiny steps.
    if (apart > kEngageReach * reach) {
        approach(enemy, apart, reach);
        return;
    }
    const double direction = enemy.x < g.x ? -1 : 1;
    g.startWalking(direction);
    // shootBolt() reads this facing to place the muzzle when the timer fires, so it has to be set
    // before the timer starts.
    g.lastDirection = direction;
    g.playSequence("_ATTACK", false, kAttackDuration);
    const std::string_view weapon = g.itemStats.equippedWeapon;
    g.playSound(weapon == "Wand"     ? "guardian_wand_attack"
                : weapon == "Hammer" ? "guardian_hammer_swing"
                                     : "guardian_axe_swing");
    // The delay lets the swing play before the blow lands, and it shrinks with the game speed: 500
    // becomes 250 at speed 2. The lower bound of 0.5 keeps it at 1000 or less and prevents a
    // division by zero.
    g.timers.start("Attack", kAttackDelay / std::max(0.5, g.gameSpeed()), [this, target = Ref<BattleUnit>(enemy)] {
        if (!guardian_.CombatUnit::isAlive) return;
        if (wieldsWand()) {
            shootBolt(target);
        } else {
            landBlow(target);
        }
    });
}

void GuardianFighting::approach(BattleUnit& enemy, double apart, double reach) {
    Guardian& g = guardian_;
    const Vec2 offset = enemy.position() - g.position();
    const double sum = std::abs(offset.x) + std::abs(offset.y);
    // A sum of 0 means both stand on the same spot; there is no direction to walk in, and the step
    // below divides by the sum.
    if (sum <= 0) return;
    try {
        g.moveTo(g.position() + offset * ((apart - reach) / sum), {.ignoreCursor = true, .quiet = true});
    } catch (const std::exception& failure) {
        g.frame.engine.system.log.error("guardian approach crashed: {}", failure.what());
        g.host.showError("G004", g.adventureID);
    }
}

KillHandler GuardianFighting::killHandler() {
    // The cast gives null for a victim that is no BattleUnit. enemyKilled() accepts that and
    // treats it as a kill without metal scraps.
    return [guardian = Ref<Guardian>(guardian_)](CombatUnit& victim) {
        if (guardian) guardian->enemyKilled(dynamic_cast<BattleUnit*>(&victim));
    };
}

void GuardianFighting::landBlow(const Ref<BattleUnit>& target) {
    Guardian& g = guardian_;
    BattleUnit* enemy = target.get();
    // The enemy may have died or vanished between the swing and this moment.
    if (!enemy || !enemy->isAlive || !g.field) return;
    const DamageHit hit{.damage = static_cast<double>(g.random().whole(g.stats.minDamage, g.stats.maxDamage)),
                        .attacker = &g,
                        .damageType = DamageType::Physical,
                        .damageElement = DamageElement::Physical,
                        .displayDamage = g.field->display.isHeroDamageOn,
                        .onKill = killHandler()};
    // A blow that deals no damage earns neither the tower buff nor rage.
    if (!dealDamage(g.field->damageContext(), *enemy, hit)) return;
    if (g.stats.double_TD_on_Hit > 0 && g.random().real() <= g.stats.double_TD_on_Hit && g.board) {
        TowerBuffCast buff = kDoubleDamage;
        // The buff is centred on the guardian, not on the enemy it hit.
        buff.position = g.position();
        g.board->getBuff(buff);
    }
    if (g.stats.rage_on_Hit > 0) addRage(g.stats.rage_on_Hit);
}

void GuardianFighting::shootBolt(const Ref<BattleUnit>& target) {
    Guardian& g = guardian_;
    if (!g.field) return;
    // The damage is drawn at launch, so stats that change while the bolt flies don't affect it.
    const ProjectileShot bolt{.from = {g.x + kWandMuzzleAhead * g.size * g.lastDirection, g.y - kWandMuzzleUp * g.size},
                              .size = kBoltSize * g.size,
                              .projectileID = g.stats.rangedAttackID,
                              .target = target,
                              .attacker = attackerRef(g),
                              .enemies = &g.field->monsters,
                              .damage = static_cast<double>(g.random().whole(g.stats.minDamage, g.stats.maxDamage)),
                              .displayDamage = g.field->display.isHeroDamageOn,
                              .onKill = killHandler()};
    g.field->launcher->launch(bolt);
}

// Enemies

bool GuardianFighting::addEnemy(BattleUnit& monster) {
    Guardian& g = guardian_;
    // A moving guardian takes on nobody; false tells the caller that the monster was not listed.
    if (g.currentAction == GuardianAction::Move) return false;
    enemyList.emplace_back(monster);
    enemyCount = static_cast<int>(enemyList.size());
    // Leaving Idle stops idleIntake() and keeps outOfFightHeal() from restarting the idle
    // animation. fight() sets the Fight action once an enemy is in reach.
    if (g.currentAction == GuardianAction::Idle) {
        if (g.spriter) g.spriter->pause();
        g.currentAction = GuardianAction::None;
    }
    return true;
}

void GuardianFighting::updateEnemyList() {
    std::erase_if(enemyList, [](const Ref<BattleUnit>& enemy) { return !enemy || !enemy->isAlive; });
    enemyCount = static_cast<int>(enemyList.size());
    // While others remain, a dead current enemy stays set, and fight() replaces it by its own
    // alive check.
    if (enemyCount == 0) currentEnemy = nullptr;
}

void GuardianFighting::freeEnemyList() {
    enemyList.clear();
    enemyCount = 0;
    currentEnemy = nullptr;
}

bool GuardianFighting::isListed(const BattleUnit& unit) const {
    return std::ranges::any_of(enemyList, [&unit](const Ref<BattleUnit>& enemy) { return enemy.get() == &unit; });
}

BattleUnit* GuardianFighting::getNewEnemy() const {
    // Takes the first one in reach in list order, which need not be the nearest. Null means that
    // everyone listed is too far away, and they stay on the list.
    for (const Ref<BattleUnit>& enemy : enemyList) {
        if (!enemy || !enemy->isAlive) continue;
        if (distance(guardian_.position(), enemy->position()) < kEngageReach * reachTo(*enemy)) return enemy.get();
    }
    return nullptr;
}

void GuardianFighting::outOfFightHeal() {
    Guardian& g = guardian_;
    if (--g.remainingAnimationCooldown > 0) return;
    g.remainingAnimationCooldown = g.stats.animationCooldown;
    // Heals in any action other than Fight, a tenth of the maximum each time the animation clock
    // runs out: 50 of 500.
    if (g.currentAction != GuardianAction::Fight && g.hp < g.maxHp) {
        g.hp = std::min(g.maxHp, g.hp + kOutOfFightHeal * g.maxHp);
        g.updateLifebar();
    }
    if (g.currentAction == GuardianAction::Idle) g.playSequence("_IDLE", false, kIdleDuration);
}

void GuardianFighting::regenerateMana() {
    Guardian& g = guardian_;
    if (--g.remainingManaRegenCooldown > 0) return;
    g.startedManaRegen = true;
    g.remainingManaRegenCooldown = g.ticks(1);
    if (g.mana < g.stats.maxMana) {
        // regenerate() already pays the in-fight part on its own clock, so it is taken off here.
        // With manaRegen 5 and inFightManaRegen 2, this step adds 3 and the other one 2.
        g.mana = std::min(g.stats.maxMana, g.mana + g.stats.manaRegen - g.stats.inFightManaRegen);
        g.updateResourcebar();
    }
}

void GuardianFighting::idleIntake(const UnitList& monsters) {
    Guardian& g = guardian_;
    if (g.currentAction != GuardianAction::Idle || enemyCount != 0) return;
    for (const Ref<BattleUnit>& monster : monsters) {
        if (!isStanding(monster)) continue;
        // The melee factor of 1.08 stays below the 1.1 of kEngageReach, so a monster taken in here
        // is close enough for getNewEnemy() to pick it unless it moves away.
        const double reach = wieldsWand() ? reachTo(*monster) : kIdleIntakeReach * reachTo(*monster);
        if (distance(g.position(), monster->position()) >= reach) continue;
        enemyList.push_back(monster);
        // A wand guardian shoots at what comes near without calling it over.
        if (!wieldsWand()) monster->addEnemy(g);
        enemyCount = static_cast<int>(enemyList.size());
        // One monster is enough; with the count no longer 0, this step rests until the list is
        // empty again.
        return;
    }
}

void GuardianFighting::contactIntake(const UnitList& monsters) {
    Guardian& g = guardian_;
    if (enemyCount >= kMostEnemies || g.currentAction == GuardianAction::Move) return;
    for (const Ref<BattleUnit>& unit : monsters) {
        auto* monster = dynamic_cast<Monster*>(unit.get());
        // Monsters that already have an opponent are left alone, and isListed() keeps one from
        // being listed twice.
        if (!monster || !monster->isStanding() || monster->enemy() || isListed(*monster)) continue;
        const double melee = (g.size + monster->size) / 2;
        if (distance(g.position(), monster->position()) >= kContactReach * melee) continue;
        // Bolder monsters join a larger crowd: with a level of 1 and an increase of 1, a monster
        // still joins when two are listed but not when three are. The count grows inside the loop,
        // so each newcomer makes it harder for the next.
        if (monster->item.aggressionLevel + g.aggressionIncrease < enemyCount) continue;
        enemyList.emplace_back(*monster);
        monster->addEnemy(g);
        enemyCount = static_cast<int>(enemyList.size());
    }
}

// Kills and rewards

void GuardianFighting::enemyKilled(BattleUnit* victim) {
    Guardian& g = guardian_;
    const double bloodrage = talentLevel(g.adventure().returnData(), "Bloodrage");
    // The draw happens only with the talent, so other guardians don't use up a random number here.
    if (bloodrage > 0 && bloodrageTriggers(bloodrage, g.random().whole(0, kBloodrageDraws)) && g.abilityOverlay) {
        g.abilityOverlay->reduceRunningCooldowns(kBloodragePercent);
    }
    const auto* monster = dynamic_cast<const Monster*>(victim);
    addRage(rageFromKill(monster && monster->metalScraps > 0 ? std::optional(monster->metalScraps) : std::nullopt));
}

void GuardianFighting::addRage(double amount) {
    Guardian& g = guardian_;
    // The rule works on a copy and only the rage is taken back. That has to happen before the
    // redraw and the stats update, which would otherwise see the old value.
    GuardianResources resources{.hp = g.hp, .mana = g.mana, .rage = g.rage, .energy = g.energy};
    const RageGain gain = drunvald::addRage(resources, g.stats, amount);
    g.rage = resources.rage;
    if (gain.redraw) g.updateResourcebar();
    if (gain.refreshStats) g.updateStats();
}

double GuardianFighting::calcMetalscraps(const BattleUnit& unit) const {
    const auto* monster = dynamic_cast<const Monster*>(&unit);
    if (!monster || monster->metalScraps <= 0) return 0;
    const ExtraCoins& coins = guardian_.stats.extraCoins;
    const std::pair<MonsterFamily, std::optional<double>> multipliers[] = {{MonsterFamily::Fire, coins.fire},
                                                                           {MonsterFamily::Frost, coins.frost},
                                                                           {MonsterFamily::Arachnoid, coins.arachnoid},
                                                                           {MonsterFamily::Orc, coins.orc}};
    double scraps = monster->metalScraps;
    const std::vector<MonsterFamily>& families = monster->item.base->types;
    for (const auto& [family, multiplier] : multipliers) {
        // Multipliers stack for a monster of several families: 10 scraps with 1.2 for fire and 1.5
        // for orcs become 18. Rounding waits until the end, so fractions in between are not lost.
        if (multiplier && std::ranges::find(families, family) != families.end()) scraps *= *multiplier;
    }
    return roundHalfUp(scraps);
}

void GuardianFighting::receiveExperience(BattleUnit& victim) {
    const auto* monster = dynamic_cast<const Monster*>(&victim);
    if (!monster) return;
    for (const std::string& itemString : monster->drop_ids) {
        std::optional<Item> item = stringToItem(itemString);
        // A string that yields no item is skipped and the remaining drops still count.
        if (!item) continue;
        guardian_.drops.push_back(*item);
        showDrop(*item, itemString, victim.position());
    }
}

void GuardianFighting::showDrop(const Item& item, const std::string& itemString, Vec2 at) {
    Guardian& g = guardian_;
    if (!g.field) return;
    const double scatter = kDropScatter * g.blocksize;
    const double iconSize = kDropIconShare * g.blocksize;
    Group& group = g.field->layers.projectiles.add<Group>();
    // Each icon is shifted by up to 0.7 of a block on both axes, so that several drops from one
    // monster don't cover each other.
    group.setPosition(at + Vec2{static_cast<double>(g.random().whole(-scatter, scatter)),
                                static_cast<double>(g.random().whole(-scatter, scatter))});
    Image* background = nullptr;
    if (const std::string_view file = item.rarity().itemBG; !file.empty()) {
        background = &group.add<Image>(file, square(iconSize));
    }
    addItemPicture(group, item, iconSize);
    if (const std::string_view sound = itemDropSound(item); !sound.empty()) g.frame.state.sounds.play(sound);
    // The picture is held through Refs because the field may remove it before the time is up; the
    // background stays null for a rarity without one.
    g.timers.start(itemString, kDropShowTime, [&g, shown = Ref<Group>(group), background = Ref<Image>(background)] {
        if (!g.CombatUnit::isAlive || !shown || !shown->isVisible) return;
        if (background) background->remove();
        shown->isVisible = false;
    });
}

}  // namespace drunvald
