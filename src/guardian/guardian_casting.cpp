/*
 * Runs ability use as a two-step process. useAbility acts at once on a self-centred ability but
 * first parks a targeted one on cursor_, and a further call with a point casts it. Quick cast,
 * walking orders and autocast all lead back into useAbility, so its tests for pause, standing and
 * an enabled button hold for each of them. Delayed effects go through later() onto timers_, which
 * pause, resume and cancelAll control.
 */
#include "guardian/guardian_casting.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/system/system.h"
#include "engine/time/clock.h"

namespace drunvald {

namespace {

// Real milliseconds of battle time; autocastStep divides them by the action interval to count in
// ticks.
constexpr double kAutocastPauseMs = 5000;
constexpr double kThrowMs = 400;
constexpr double kBoltPoseMs = 400;
constexpr double kTeleportPoseMs = 300;
constexpr double kEffectDelay = 300;

}  // namespace

// Abilities that share a casting routine share a kind, such as the three bolts or the two bomb
// abilities. None stands for a name that kindOf does not list.
enum class GuardianCasting::Kind {
    None,
    AttackCommand,
    Bombs,
    Stasis,
    Clockwork,
    Turret,
    Whirlwind,
    TauntingShout,
    BattleShout,
    AggressionAura,
    CarnageShout,
    Bolt,
    Teleport,
    RingOfFire,
    Icenova,
};

QuickCast quickCastSetting(std::string_view autoCast) {
    if (autoCast == "Autocast") return QuickCast::AtMouse;
    if (autoCast == "Delayed Autocast") return QuickCast::OnKeyUp;
    // Any other text, an unknown one included, means that a targeted ability waits for its point.
    return QuickCast::Off;
}

// keep_ is declared first among the members and so destroyed last, which keeps what it holds alive
// while the timers and other members are torn down.
GuardianCasting::GuardianCasting(Services services, std::shared_ptr<void> keep)
    : keep_(std::move(keep)),
      caster_(services.caster),
      f_(services.caster.fields()),
      field_(services.field),
      scene_(services.scene),
      board_(services.board),
      buttons_(services.buttons) {}

GuardianCasting::Kind GuardianCasting::kindOf(const Ability& ability) {
    // Built once, on the first call. The string_view keys are sound because they point at
    // literals, which last for the whole run.
    static const std::map<std::string_view, Kind> kinds = {
        {"Attack Command", Kind::AttackCommand},
        {"Bombshower", Kind::Bombs},
        {"Stasis", Kind::Stasis},
        {"Clockwork", Kind::Clockwork},
        {"Stun Bomb", Kind::Bombs},
        {"Auto Turret", Kind::Turret},
        {"Whirlwind", Kind::Whirlwind},
        {"Taunting Shout", Kind::TauntingShout},
        {"Battle Shout", Kind::BattleShout},
        {"Aura of Aggression", Kind::AggressionAura},
        {"Shout of Carnage", Kind::CarnageShout},
        {"Arcane Bolt", Kind::Bolt},
        {"Frost Bolt", Kind::Bolt},
        {"Fireball", Kind::Bolt},
        {"Teleport", Kind::Teleport},
        {"Ring of Fire", Kind::RingOfFire},
        {"Icenova", Kind::Icenova},
    };
    const auto found = kinds.find(ability.name);
    return found == kinds.end() ? Kind::None : found->second;
}

namespace {

// The fold is true when kind equals at least one of the listed kinds.
bool isTargeted(auto kind, auto... targeted) {
    return ((kind == targeted) || ...);
}

}  // namespace

bool GuardianCasting::useAbility(Ability& ability, std::optional<Vec2> point, bool autocast) {
    if (scene_.isPaused()) return false;
    if (!caster_.body().isStanding() || !buttons_ || !buttons_->isEnabled(ability)) return false;

    const Kind kind = kindOf(ability);
    if (isTargeted(kind, Kind::Bombs, Kind::Turret, Kind::Bolt, Kind::RingOfFire, Kind::Teleport)) {
        // Anything but this very ability on the cursor makes this a first press, so pressing a
        // second ability replaces the waiting one if its costs can be met.
        if (cursor_ != &ability) return checkAbilityResourceReqs(ability, point, autocast);
        // The second step. Without a point the button was pressed again, which only takes the ability back.
        const bool cast = !point || castTargeted(ability, *point);
        // The ability leaves the cursor even when the payment was refused. An autocast keeps the
        // selection marks, which may belong to the player's own waiting ability.
        deselectAbility(autocast);
        return cast;
    }

    bool cast = true;
    switch (kind) {
        case Kind::Stasis: cast = castStasis(ability); break;
        case Kind::AttackCommand: castAttackCommand(ability); break;
        case Kind::Clockwork:
        case Kind::BattleShout:
        case Kind::CarnageShout: cast = castTowerShout(ability); break;
        case Kind::TauntingShout: castTauntingShout(ability); break;
        case Kind::AggressionAura: switchAggressionAura(ability); break;
        case Kind::Whirlwind: castWhirlwind(ability); break;
        case Kind::Icenova: cast = castIcenova(ability); break;
        // Charge keeps its row but has no effect: it costs nothing and starts no cooldown.
        default: return true;
    }
    // A refused cast starts no cooldown, so the button stays ready for another try.
    if (cast) startCooldown(ability);
    return cast;
}

bool GuardianCasting::checkAbilityResourceReqs(Ability& ability, std::optional<Vec2> point, bool autocast) {
    // The costs as the row states them; the multipliers count only when the cast is paid.
    bool shortage = false;
    // Mana and energy are tested separately, so an ability short of both announces both before it
    // is refused.
    if (ability.mana && caster_.mana() < *ability.mana) {
        caster_.playVoice(CastVoice::NoMana);
        caster_.displayEventText("Not enough Mana!", kEventTextSize, true);
        shortage = true;
    }
    if (ability.energy && caster_.energy() < *ability.energy) {
        caster_.playVoice(CastVoice::NoEnergy);
        caster_.displayEventText("Not enough Energy!", kEventTextSize, true);
        shortage = true;
    }
    if (shortage) return false;

    Ability* previous = std::exchange(cursor_, &ability);
    if (!autocast) {
        // Range is counted in blocks: range 4 with a block size of 50 draws a radius of 200.
        // Unlimited range passes no radius, which hides the circle.
        caster_.showRangeCircle(ability.inf_range ? std::nullopt
                                                  : std::optional(ability.range.value_or(0) * blocksize()));
        buttons_->showSelection(&ability);
    }
    // With nothing waiting before, an autocast takes the branch below. Unless quick cast is
    // AtMouse, the ability then stays on the cursor and the next useAbility call with a point
    // casts it.
    if (autocast && previous) {
        // The player's waiting ability stays where it was.
        releaseSpellOnMouse(point, true);
        // The release has cleared cursor_ through deselectAbility, so the earlier ability must be
        // put back afterwards.
        cursor_ = previous;
    } else if (scene_.quickCast() == QuickCast::AtMouse) {
        releaseSpellOnMouse(point, false);
    }
    // True reports that the ability reached the cursor, whatever became of a release above.
    return true;
}

void GuardianCasting::releaseSpellOnMouse(std::optional<Vec2> point, bool autocast) {
    if (!cursor_) return;
    // A given point wins over the mouse. With neither, the ability goes on waiting.
    const std::optional<Vec2> target = point ? point : scene_.mouseOnMap();
    if (target) castAtCursor(*target, autocast);
}

bool GuardianCasting::castAtCursor(Vec2 point, bool autocast) {
    if (!cursor_ || !caster_.takesOrders()) return false;
    Ability& ability = *cursor_;
    const Vec2 from = position();
    const double reach = ability.range.value_or(0) * blocksize();
    const double far = distance(from, point);
    // Pulls a distant point back along the line from the guardian: with a reach of 200 and a
    // distance of 500 the offset is scaled by 0.4. For a reach of 0 or more, this division runs
    // only when the distance is above 0.
    if (!ability.inf_range && far > reach) point = from + (point - from) * (reach / far);
    return useAbility(ability, point, autocast);
}

void GuardianCasting::deselectAbility(bool keepMarks) {
    cursor_ = nullptr;
    if (keepMarks) return;
    if (buttons_) buttons_->showSelection(nullptr);
    caster_.showRangeCircle(std::nullopt);
}

bool GuardianCasting::spendResources(const Ability& ability) {
    // Charges are only tested here; castTargeted takes one after the effect has been launched. An
    // ability without an ammo value is not limited by charges.
    if (ability.ammo && *ability.ammo <= 0) return false;
    const GuardianStats& stats = caster_.stats();
    // The multiplier was left out of the first step, so a cost of 40 with a multiplier of 1.5 asks
    // for 60 here and can still be refused.
    if (ability.mana) return caster_.spendMana(*ability.mana * stats.manaMultiplier);
    if (ability.energy) return caster_.spendEnergy(*ability.energy * stats.energyMultiplier);
    return true;
}

void GuardianCasting::startCooldown(Ability& ability) {
    // The row gives seconds and the button takes milliseconds, so 8 becomes 8000. buttons_ is not
    // tested, since useAbility refuses to cast without it.
    buttons_->startCooldown(ability, ability.cd.value_or(0) * 1000);
}

bool GuardianCasting::castTargeted(Ability& ability, Vec2 point) {
    // Payment comes before everything else, so a refusal leaves pose, cooldown and charges
    // untouched.
    if (!spendResources(ability)) return false;
    castPose(ability, point);
    switch (kindOf(ability)) {
        case Kind::Bombs: throwBombs(ability, point); break;
        case Kind::Turret: summonTurrets(ability, point); break;
        case Kind::Bolt: castBolts(ability, point); break;
        case Kind::RingOfFire: castRingOfFire(ability, point); break;
        case Kind::Teleport: castTeleport(ability, point); break;
        default: break;
    }
    startCooldown(ability);
    if (ability.ammo) {
        *ability.ammo -= 1;
        buttons_->showAmmo(ability);
    }
    return true;
}

void GuardianCasting::castPose(const Ability& ability, Vec2 point) {
    f_.currentAction = GuardianAction::Move;
    caster_.cancelMoves();
    // Held where it is, so that no walk or idle pose plays on into the cast.
    caster_.pauseFigure(true);
    // A point straight above or below counts as right, since only a smaller x faces left.
    caster_.face(point.x < position().x ? -1 : 1);
    switch (kindOf(ability)) {
        case Kind::Bombs:
        case Kind::Turret: caster_.playFigure("_THROW", kThrowMs, false); break;
        case Kind::Teleport: caster_.playFigure("_ATTACK", kTeleportPoseMs, false); break;
        default: caster_.playFigure("_ATTACK", kBoltPoseMs, false); break;
    }
}

void GuardianCasting::afterThrow() {
    f_.currentAction = GuardianAction::Idle;
    later(
        "idlePose", kEffectDelay,
        [this] {
            // Tested again when the timer fires, because another action may have begun during the
            // delay, and its pose must not be replaced by the idle one.
            if (caster_.body().isStanding() && f_.currentAction == GuardianAction::Idle) {
                caster_.animationComplete(GuardianAction::Idle);
            }
        },
        false);
}

void GuardianCasting::autocastStep() {
    if (!f_.hasAutocast) return;
    // The pause is counted in calls. With an interval of 50 ms it starts at 100 and ends when it
    // drops below 0, and the call that ends it still scans nothing.
    if (autocastPause_ >= 0 && autocastPausing_) {
        autocastPause_ -= 1;
        if (autocastPause_ < 0) autocastPausing_ = false;
        return;
    }
    for (Ability& ability : f_.abilityList) {
        if (!ability.available || !ability.autocast || !ability.autocastActivated) continue;
        const double reach = ability.range.value_or(0) * blocksize();
        // An ability without a range has a reach of 0 and is never offered a target here.
        if (reach <= 0 || !buttons_ || !buttons_->isEnabled(ability)) continue;

        const BattleUnit* nearest = nullptr;
        double nearestDistance = reach;
        for (const Ref<BattleUnit>& unit : field_.monsters) {
            if (!unit || !unit->isStanding()) continue;
            const double far = distance(unit->position(), position());
            // The strict comparison leaves out a monster exactly at the reach and keeps the
            // earlier of two equally near ones.
            if (far < nearestDistance) nearest = unit.get(), nearestDistance = far;
        }
        // A refusal sets the pause for later calls, while the remaining abilities in the list are
        // still tried in this one.
        if (nearest && !useAbility(ability, nearest->position(), true)) {
            autocastPause_ = kAutocastPauseMs / field_.actionInterval;
            autocastPausing_ = true;
        }
    }
}

void GuardianCasting::later(const std::string& name, double ms, std::function<void()> effect, bool scale) {
    // The callback owns copies of the name and the effect, since the caller's arguments are gone
    // by the time it runs.
    timers_.start(name, scale ? scaled(ms) : ms, [this, name, effect = std::move(effect)] {
        // The guardian may have died during the delay; the effect is then dropped.
        if (!caster_.body().isAlive) return;
        try {
            effect();
        } catch (const std::exception& failure) {
            field_.services.engine.system.log.error("{} crashed: {}", name, failure.what());
        }
    });
}

void GuardianCasting::pause() {
    timers_.pause();
}

void GuardianCasting::resume() {
    timers_.resume();
}

void GuardianCasting::cancelAll() {
    lifetime_.cancelAll();
    timers_.cancelAll();
    cursor_ = nullptr;
}

int GuardianCasting::pendingEffects() const {
    return static_cast<int>(timers_.size());
}

double GuardianCasting::scaled(double ms) const {
    // A 300 ms delay at an effective game speed of 2 lasts 150 ms, so effects keep pace with the
    // battle.
    return ms / effectiveGameSpeed(field_.pace.speedMode);
}

double GuardianCasting::toTicks(double seconds) const {
    // Two seconds at an action interval of 50 ms make 40 ticks.
    return seconds * 1000 / field_.actionInterval;
}

Vec2 GuardianCasting::position() {
    return caster_.body().position();
}

bool GuardianCasting::inside(const BattleUnit& unit, Vec2 centre, double diameterCells) const {
    // Part of the unit's body counts towards the hit: 4 cells of 50 give a radius of 100, and a
    // unit of diameter 30 adds 12, so its centre must be nearer than 112.
    return distance(unit.position(), centre) < diameterCells * blocksize() * 0.5 + 0.4 * unit.diameter;
}

// The result is a separate list of references, so callers can walk it even if the field's own list
// changes meanwhile.
std::vector<Ref<BattleUnit>> GuardianCasting::monstersInside(Vec2 centre, double diameterCells) const {
    std::vector<Ref<BattleUnit>> found;
    for (const Ref<BattleUnit>& unit : field_.monsters) {
        if (unit && unit->isStanding() && inside(*unit, centre, diameterCells)) found.push_back(unit);
    }
    return found;
}

KillHandler GuardianCasting::killReport() {
    // A shot can report its kill long after the cast, so the handler tests its reference to
    // lifetime_ before it touches this.
    return [this, life = Ref<const Mortal>(lifetime_)](CombatUnit& victim) {
        if (life) caster_.enemyKilled(victim);
    };
}

int GuardianCasting::randomDamage() {
    const GuardianStats& stats = caster_.stats();
    return field_.services.random.whole(stats.minDamage, stats.maxDamage);
}

}  // namespace drunvald
