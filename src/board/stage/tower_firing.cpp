/*
 * Carries out a tower's turn on each tick of the board. The state decides when an action is due; a
 * support tower then pulses its auras, while a projectile tower picks targets in reach, starts its
 * swing and lets the volley go a moment later. Because time passes between choice, launch and hit,
 * units and towers are held by references that are tested again before use. `finishAction` closes
 * a turn, and a projectile tower that finds no target leaves it open.
 */
#include "board/rules/targeting.h"
#include "board/stage/board.h"
#include "board/stage/tower.h"
#include "combat/sprites/sprite_catalogue.h"
#include "combat/world/monster.h"

namespace drunvald {
namespace {

constexpr double kRootSeconds = 2;
constexpr double kRootOverlayOffset = 0.1;
constexpr double kShotDrop = 0.1;  // Of a cell, for each shot after the first.

// A vanished unit yields a sighting marked as not alive. Units that are not monsters keep the
// default difficulty, path and stealth.
TargetSighting sightingOf(const BattleUnit* unit) {
    if (!unit) return {.isAlive = false};
    TargetSighting sighting{.position = unit->centre(), .hp = unit->hp, .isAlive = unit->isAlive};
    if (const auto* monster = dynamic_cast<const Monster*>(unit)) {
        sighting.difficulty = monster->difficulty();
        sighting.remainingPath = monster->remainingPath();
        sighting.stealth = monster->isStealthed();
    }
    return sighting;
}

StatusImpairment rootStatus() {
    return {.root = true, .duration = kRootSeconds, .sprite = SpriteKind::Net, .y_offset = kRootOverlayOffset};
}

}  // namespace

void Tower::performAction(const UnitList& monsters) {
    if (isAlive) {
        // The tick comes before `syncStats`, so icons, range and attack values already show this
        // tick's state when the tower acts.
        const bool due = state_.tick(board.guardianFlag());
        syncStats();
        if (due) {
            // The figure stays in its attack sequence until the next action is due. Its speed is
            // reset as well, since the attack had changed it.
            if (figure_ && figure_->sequence() != "_IDLE") {
                figure_->setSequence("_IDLE");
                figure_->timeScale = 1;
                figure_->play();
            }
            if (isSupport()) {
                pulse();
                state_.finishAction();
            } else {
                projectileAction(monsters);
            }
        }
    }
    // Runs for a dead tower too; only the tower's own part is skipped.
    BoardElement::performAction(monsters);
}

void Tower::projectileAction(const UnitList& monsters) {
    // Only those in reach are looked at closely; their order is the list's, which the choice depends on.
    std::vector<TargetSighting> sightings;
    std::vector<std::size_t> places;
    const double reachSquared = range_p() * range_p();
    for (std::size_t place = 0; place < monsters.size(); ++place) {
        const BattleUnit* unit = monsters[place].get();
        if (!unit) continue;
        const Vec2 gap = unit->centre() - position();
        // Comparing squares saves the root, and the edge itself is out of reach: with a range of
        // 100, a gap of (60, 80) gives 10000 and is passed over.
        if (gap.x * gap.x + gap.y * gap.y >= reachSquared) continue;
        sightings.push_back(sightingOf(unit));
        places.push_back(place);
    }
    Random& random = board.field.services.random;
    const TowerAim aim{
        .position = position(), .range_p = range_p(), .mode = targetingMode, .shots = 1 + columns.extraProjectiles};
    std::vector<std::size_t> chosen = chooseTargets(aim, sightings, random);
    if (chosen.empty()) return;  // Tries again soon; an ordered extra attack stays ordered.
    // Must be read before the next line, while the indices still point into `sightings`.
    const Vec2 first = sightings[chosen.front()].position;
    // Turns places among the sightings into places in `monsters`. If the units in reach stand at 2
    // and 5 of the list, a chosen 1 becomes 5.
    for (std::size_t& index : chosen) index = places[index];

    std::vector<Ref<BattleUnit>> targets;
    targets.reserve(chosen.size());
    for (const std::size_t index : chosen) targets.push_back(monsters[index]);
    double offset = columns.projOffsetX * size;
    if (figure_) {
        // A target exactly above or below counts as left, where the muzzle offset is mirrored.
        if (x < first.x) {
            figure_->setSequence("_ATTACK_RIGHT");
        } else {
            figure_->setSequence("_ATTACK_LEFT");
            offset = -offset;
        }
        // Swing and delay stretch together: at an `animationTimeScale` of 2 the figure plays at
        // half speed and the volley leaves after 160 instead of 80.
        figure_->timeScale = 1 / columns.animationTimeScale;
        figure_->play();

        const ProjectileItem* projectile = projectileItem_;
        // `stunchance` is a share, unlike `rootChance`, which is in percent: 0.25 here means one
        // volley in four. One draw decides for the whole volley.
        if (item->tower->stunchance > 0 && stunProjectileItem_ && random.real() <= columns.stunchance) {
            projectile = stunProjectileItem_;
        }
        after(kVolleyDelay * columns.animationTimeScale, [this, projectile, targets = std::move(targets), offset] {
            // Tower or guardian may have fallen during the swing, and then the volley is dropped.
            if (!isAlive || !projectile || !board.guardian.isAlive()) return;
            fireVolley(*projectile, targets, offset);
        });
    } else if (projectileItem_ && board.guardian.isAlive()) {
        // A tower without a figure has no swing to wait for. It shoots at once, and only at the
        // first target, however many were chosen.
        fireVolley(*projectileItem_, {targets.front()}, 0);
    }
    // Called when the swing starts, not when the volley leaves, so the delay does not add to the
    // wait for the next attack.
    state_.finishAction();
}

// `targets` must not be empty, as its front is read; the entries themselves may have become null
// during the delay. Frenzy and root are each rolled once and hold for every shot, while damage is
// drawn shot by shot.
void Tower::fireVolley(const ProjectileItem& projectile, const std::vector<Ref<BattleUnit>>& targets, double offset) {
    Random& random = board.field.services.random;
    std::function<void()> onHit;
    if (figure_ && columns.frenzy > 0 && random.real() < columns.frenzy) {
        // The shot may land after the tower has been removed, so the callback holds a reference it
        // can test.
        onHit = [tower = Ref<Tower>(this)] {
            if (tower) tower->createFrenzy();
        };
    }
    std::optional<StatusImpairment> status;
    if (stats().rootChance > 0 && random.real() < stats().rootChance * 0.01) status = rootStatus();
    const int shots = static_cast<int>(targets.size());
    if (!columns.ignoreProjBuffs) {
        board.guardian.countTowerProjectiles(shots);
        playSound("tower_arrow");
        if (figure_ && targets.front()) board.guardian.castArmageddon(position(), targets.front()->centre());
    }
    ProjectileLauncher* launcher = board.field.launcher;
    if (!launcher) return;
    for (int n = 1; n <= shots; ++n) {
        // Odd shots leave from the muzzle offset and even ones from the middle, each a tenth of a
        // cell lower. With a size of 40, an offset of 10 and no `projOffsetY`, the first three
        // start at (x+10, y), (x, y+4) and (x+10, y+8).
        const Vec2 from{x + offset * (n % 2), y + (columns.projOffsetY + kShotDrop * (n - 1)) * size};
        launcher->launch({.from = from,
                          .size = size,
                          .projectileID = projectile.id,
                          .target = targets[static_cast<std::size_t>(n - 1)],
                          .attacker = attackerRef(*this),
                          .enemies = &board.field.monsters,
                          .damage = static_cast<double>(random.whole(stats().minDamage, stats().maxDamage)),
                          .displayDamage = isTowerDamageOn_,
                          .ignoreArmourChance = columns.ignoreArmourChance,
                          .poisoning = columns.poisoning,
                          .statusImpairingItem = status,
                          .onHit = onHit});
    }
}

// One reading of the state serves every aura of this turn, so they all share position, reach,
// duration and source.
void Tower::pulse() {
    const AuraPulse reach = state_.pulse();
    Battlefield& field = board.field;
    const auto toTowers = [this](const AuraItem& aura, const AuraPulse& at) {
        for (const Ref<BoardElement>& element : board.blocks()) {
            if (Tower* tower = element ? element->asTower() : nullptr) tower->getAuraEffects(aura, at);
        }
    };
    for (const AuraItem* aura : auraItems_) {
        if (aura->tag == AuraTag::Buff) {
            toTowers(*aura, reach);
            // Walks a copy, so that the loop holds even if an effect changes the field's list; the
            // monsters below are treated alike.
            for (const Ref<BattleUnit>& ally : UnitList(field.allies)) {
                if (ally) ally->getAuraEffects(*aura, reach.position, reach.reach, reach.seconds, reach.source);
            }
        } else {
            for (const Ref<BattleUnit>& monster : UnitList(field.monsters)) {
                if (monster && monster->isAlive) {
                    monster->getAuraEffects(*aura, reach.position, reach.reach, reach.seconds);
                }
            }
        }
    }
    if (columns.allowRageDump && rage > 0) {
        // The aura is made afresh from the rage stored at this moment. It goes to towers and to
        // the first ally only, while ordinary buff auras go to all allies.
        const AuraItem aura = rageAura(rage);
        toTowers(aura, reach);
        if (!field.allies.empty() && field.allies.front()) {
            field.allies.front()->getAuraEffects(aura, reach.position, reach.reach, reach.seconds, reach.source);
        }
    }
}

void Tower::createFrenzy() {
    // A hit can come after the tower has died, and then nothing spreads.
    if (!isAlive) return;
    // Towers receive the frenzy for 5 seconds under the fixed source -1, whichever tower set it
    // off. The first ally gets it for `Attackspeed` instead, under this tower's own source.
    const AuraPulse towers{.position = position(), .reach = range_p(), .seconds = kFrenzySeconds, .source = -1};
    for (const Ref<BoardElement>& element : board.blocks()) {
        if (Tower* tower = element ? element->asTower() : nullptr) tower->getAuraEffects(frenzyAura(), towers);
    }
    Battlefield& field = board.field;
    if (!field.allies.empty() && field.allies.front()) {
        field.allies.front()->getAuraEffects(frenzyAura(), position(), range_p(), stats().Attackspeed,
                                             state_.pulse().source);
    }
}

}  // namespace drunvald
