/*
 * Turns a patch of ground into repeated hits and slows on the units in its circle or ring. The
 * constructor converts seconds to battle ticks, performAction counts the lifetime and the action
 * clock down once a tick, and act goes through the enemies when the action clock runs out. Size,
 * lifetime and slow are settled at construction, while the enemy list and the attacker are looked
 * up at each action. The end has two steps: destroy hides the effect, and a delayed call takes it
 * out of the battle.
 */
#include "combat/world/ground_effect.h"

#include "combat/world/battlefield.h"

namespace drunvald {
namespace {

constexpr double kMillisecondsPerSecond = 1000;
/// Seconds of life when neither the creator nor the parent nor the row sets any.
constexpr double kDefaultDuration = 30;
/// A slow lasts over two actions, so that it never lapses on a unit that stays.
constexpr double kSlowActions = 2;
/// Shares of a unit's size by which the outer edge reaches further and the inner edge comes nearer.
constexpr double kOuterUnitReach = 0.4;
constexpr double kInnerUnitReach = 0.45;

double diameterOf(const GroundEffectParams& params, double blockSize) {
    const ProjectileItem* parent = params.parentItem;
    if (parent && parent->area && !params.item->ignoreParentSize) return blockSize * *parent->area;
    return blockSize * params.item->size.value_or(1);
}

// An overwrite or a parent's duration counts even at 0, which makes the first tick end the effect;
// only the row's own 0 means unset.
double lifetimeOf(const GroundEffectParams& params) {
    if (params.durationOverwrite) return *params.durationOverwrite;
    if (params.parentItem && params.parentItem->duration) return *params.parentItem->duration;
    return params.item->duration > 0 ? params.item->duration : kDefaultDuration;
}

// The row decides whether there is a slow at all; the parent's slow can only replace its strength.
std::optional<AuraItem> slowOf(const GroundEffectParams& params) {
    const GroundEffectItem& item = *params.item;
    if (!item.Slow) return std::nullopt;
    const double value = params.parentItem && params.parentItem->Slow ? *params.parentItem->Slow : *item.Slow;
    return AuraItem{.id = static_cast<ElementId>(item.id),
                    .tag = AuraTag::Debuff,
                    .effects = {AuraEffect{.name = AuraEffectName::Slow, .value = value}}};
}

}  // namespace

GroundEffect::GroundEffect(Group& parent, Battlefield& field, const GroundEffectParams& params)
    : Group(parent),
      item(*params.item),
      parentItem(params.parentItem),
      area(diameterOf(params, field.blockSize)),
      damage(params.damage),
      name(item.name),
      id(item.id),
      tickdelay(item.tickdelay),
      effectDuration(kSlowActions * item.tickdelay),
      actioncooldown(item.tickdelay * kMillisecondsPerSecond / field.actionInterval),
      remainingActionCooldown(actioncooldown),
      remainingDuration(lifetimeOf(params) * kMillisecondsPerSecond / field.actionInterval),
      field_(field),
      params_(params),
      slow_(slowOf(params)) {
    setPosition(params.position);
    if (item.sprite) sprite_ = field.services.sprites.make(*item.sprite, *this, {.size = area});
}

void GroundEffect::performAction() {
    if (!isAlive) return;
    // The lifetime goes first, so an action due on the last tick is lost. At 50 ms a tick, 30
    // seconds are 600 ticks and a tickdelay of 2 is 40: it acts on ticks 40 to 560, 14 times, and
    // ends on tick 600.
    if (--remainingDuration <= 0) return destroy();
    if (--remainingActionCooldown > 0) return;
    if (item.size) act();
    remainingActionCooldown = actioncooldown;
}

void GroundEffect::act() {
    if (!params_.enemyList) return;
    // A copy, because a hit or its kill handler may change the list during the walk.
    const UnitList units = *params_.enemyList;
    for (const Ref<BattleUnit>& entry : units) {
        BattleUnit* unit = entry.get();
        if (!unit || !unit->isStanding() || !covers(*unit)) continue;
        // A hit of a shooter who is gone does nothing, but its slow still works.
        Attacker* attacker = params_.attacker.get();
        if (damage > 0 && attacker) {
            dealDamage(field_.damageContext(), *unit,
                       {.damage = damage * item.damageMult,
                        .attacker = attacker,
                        .crit = parentItem ? parentItem->crit : 0,
                        .critMultiplier = parentItem ? parentItem->critMultiplier : 0,
                        .damageType = item.damageType,
                        .damageElement = item.damageElement,
                        .DoT = true,
                        .displayDamage = params_.displayDamage,
                        .onKill = params_.onKill});
        }
        // Asked again, since the hit above may have killed the unit.
        if (slow_ && unit->isStanding()) unit->getAuraEffects(*slow_, position(), area / 2, effectDuration);
    }
}

bool GroundEffect::covers(const BattleUnit& unit) const {
    const double d = distance(unit.centre(), position());
    // With an area of 100, an innerCircle of 0.5 and a unit 20 wide, the unit is covered between
    // 16 (25 - 9) and 58 (50 + 8) pixels. An innerCircle of 0 makes the inner bound negative, so
    // the ring becomes a full disc.
    const double inner = area * item.innerCircle;
    return d < area / 2 + kOuterUnitReach * unit.diameter && d > inner / 2 - kInnerUnitReach * unit.diameter;
}

void GroundEffect::destroy() {
    if (!isAlive) return;
    isAlive = false;
    isVisible = false;
    // The list entry goes first, since field_ is reached through the effect, which is not touched
    // after remove().
    after(kRemovalDelay, [&self = *this] {
        std::erase_if(self.field_.groundEffects, [&self](const Ref<GroundEffect>& entry) { return entry == &self; });
        self.remove();
    });
}

void GroundEffect::pause() {
    if (sprite_) sprite_->pause();
}

void GroundEffect::resume() {
    if (sprite_) sprite_->play();
}

GroundEffect& newGroundEffect(Battlefield& field, const GroundEffectParams& params) {
    Group& layer = params.g ? *params.g : field.layers.groundEffects;
    GroundEffect& effect = layer.add<GroundEffect>(field, params);
    layer.insertAtBottom(effect);
    return effect;
}

}  // namespace drunvald
