/*
 * Builds a tower and keeps its looks in step with its `TowerState`. The constructor reads the row,
 * looks up auras and projectiles, and hooks a callback into the state, through which every aura
 * that starts or ends puts on or takes off a sprite or dot. `syncStats` carries the current
 * numbers over to the attack values, icons and range circle, and has to run again after the state
 * changes. Aura sprites are on loan from a pool on the board and go back to it when the effect
 * ends or the tower is destroyed.
 */
#include "board/stage/tower.h"

#include <cmath>

#include "board/stage/board.h"
#include "combat/sprites/sprite_catalogue.h"
#include "engine/stage/shape.h"

namespace drunvald {
namespace {

constexpr double kIconShare = 0.25;
constexpr double kCommandIconShare = 0.3;
constexpr double kIconAlpha = 0.9;
constexpr double kDebuffIconGap = 3;
constexpr double kCommandIconHold = 100;
constexpr double kCommandIconFade = 500;
constexpr Color kRangeFill{1, 1, 1, 0.06};
constexpr Color kRangeStroke{1, 0.95, 0.7, 0.6};
constexpr double kRangeStrokeWidth = 2;

}  // namespace

// `params.item` must have tower columns and outlive the tower, because `columns` is a reference
// into it.
Tower::Tower(Group& layer, Board& owner, const ElementParams& params)
    : BoardElement(layer, owner, params),
      columns(*params.item->tower),
      state_(*params.item, params.position, owner.surroundings) {
    if (columns.targetingMode) {
        // A setting that cannot be read as a mode falls back to `Random`.
        targetingMode = parseTargetingMode(owner.settings.defaultTargetingMode).value_or(TargetingMode::Random);
    }
    addIcons();
    if (isSupport()) {
        for (const ElementId auraId : columns.auraIDs) {
            // An aura ID without a row is dropped, so `auraItems_` holds no null and `pulse` need
            // not test for one.
            if (const AuraItem* aura = findAuraByID(auraId)) auraItems_.push_back(aura);
        }
    }
    // The fallback covers only a missing guardian. One whose path has no rage reports zero, and
    // zero it stays.
    if (columns.allowRageDump) maxRage = owner.guardian.maxRage().value_or(kRageWithoutGuardian);
    if (columns.projectileID) projectileItem_ = findProjectileByID(*columns.projectileID);
    if (columns.stunProjectileID) stunProjectileItem_ = findProjectileByID(*columns.stunProjectileID);
    owner.enlistTower(*this);
    // Capturing `this` is sound because the callback lives in `state_`, a member of this tower.
    state_.onAuraChanged = [this](const AuraEffect& effect, bool started) {
        if (started) {
            showAuraLook(effect);
        } else {
            hideAuraLook(effect);
        }
    };
    syncStats();
    addRangeCircle();
}

void Tower::addIcons() {
    const Size iconSize = square(size * kIconShare);
    // At a size of 40 the icons are 10 wide and centred 10 left of and above the middle; the
    // debuff icon sits 3 further right, so both can be seen at once.
    const Vec2 corner = Vec2{-1, -1} * (size * kIconShare);
    buffIcon_ = add<Image>("images/icons/arrow_up.png", iconSize, corner);
    buffIcon_->fillColor = {0, 1, 0};
    debuffIcon_ = add<Image>("images/icons/arrow_up.png", iconSize, corner + Vec2{kDebuffIconGap, 0});
    // The same arrow turned upside down points downwards.
    debuffIcon_->yScale = -1;
    debuffIcon_->fillColor = {1, 0, 0};
    extraAttackIcon_ = add<Image>("images/abilities/Attack Command.png", square(size * kCommandIconShare));
    extraDamageIcon_ =
        add<Image>("images/icons/sword.png", square(size * kCommandIconShare), Vec2{0, size * kIconShare});
    for (Image* icon : {buffIcon_.get(), debuffIcon_.get(), extraAttackIcon_.get(), extraDamageIcon_.get()}) {
        icon->alpha = kIconAlpha;
        icon->isVisible = false;
    }
    // Overrides the loop above: this icon starts opaque, as `getBuff` fades it from 1.
    extraAttackIcon_->alpha = 1;
}

void Tower::addRangeCircle() {
    // The circle lies in a layer of the field and not in the tower's own group, so `destroy` has
    // to remove it separately.
    Circle& circle = board.field.layers.topAnimation.add<Circle>(position(), range_p(), kRangeFill);
    circle.setStroke(kRangeStrokeWidth, kRangeStroke);
    circle.isVisible = false;
    rangeCircle_ = circle;
}

DisplayObject* Tower::rangeCircle() {
    return rangeCircle_.get();
}

// The attack values in `offence` are copies and go stale until this runs. The radius follows too,
// so a range buff shows on a circle that is already visible.
void Tower::syncStats() {
    const TowerStats& now = stats();
    level = now.level;
    offence.accuracy = now.accuracy;
    offence.crit = now.crit;
    offence.critMultiplier = now.critMultiplier;
    offence.armourbreak = now.armourbreak;
    offence.Armourpenetration = now.Armourpenetration;
    if (buffIcon_) buffIcon_->isVisible = showsBuffIcon();
    if (debuffIcon_) debuffIcon_->isVisible = showsDebuffIcon();
    if (extraDamageIcon_) extraDamageIcon_->isVisible = showsExtraDamageIcon();
    if (rangeCircle_) rangeCircle_->radius = now.range_p;
}

bool Tower::showsBuffIcon() const {
    const TowerBuffs& buffs = state_.buffs();
    return buffs.overdrive > 0 || buffs.battleshout > 0 || buffs.carnageshout > 0;
}

bool Tower::showsDebuffIcon() const {
    const TowerBuffs& buffs = state_.buffs();
    // Overheating counts as a debuff only once overdrive has run out; until then the buff icon
    // alone stands for both.
    return buffs.overdrive <= 0 && buffs.overheated > 0;
}

bool Tower::showsExtraDamageIcon() const {
    return state_.buffs().doubleDamage > 0;
}

std::vector<AuraEffectName> Tower::shownEffects() const {
    std::vector<AuraEffectName> shown;
    for (const auto& [name, sprite] : auraSprites_) shown.push_back(name);
    for (const auto& [name, dot] : auraDots_) {
        // Hidden dots stay in the map for reuse, so an entry alone does not mean that the effect
        // is running.
        if (dot && dot->isVisible) shown.push_back(name);
    }
    return shown;
}

void Tower::changeTargetingMode() {
    if (targetingMode) targetingMode = nextTargetingMode(*targetingMode);
}

void Tower::getBuff(const TowerBuffCast& ability) {
    if (!state_.getBuff(ability)) return;
    if (ability.name != "Attack Command" || isSupport()) return;
    Image& icon = *extraAttackIcon_;
    // A fade still running from an earlier command would dim the icon and hide it in the middle of
    // the new display. The icon now holds for 100, fades for 500 and is hidden at 600.
    icon.cancelTransitions();
    icon.alpha = 1;
    icon.isVisible = true;
    icon.transitionTo({.time = kCommandIconFade, .delay = kCommandIconHold, .alpha = 0, .onComplete = [&icon] {
                           icon.isVisible = false;
                       }});
}

void Tower::getAuraEffects(const AuraItem& aura, const AuraPulse& pulse) {
    if (isAlive) state_.getAuraEffects(aura, pulse);
}

void Tower::wipeAuras() {
    state_.wipeAuras();
}

// An effect with a sprite never gets a dot, even if its row has both; one with neither leaves no
// mark.
void Tower::showAuraLook(const AuraEffect& effect) {
    const std::string key(auraEffectKey(effect.name));
    if (effect.sprite) {
        SpriteCatalogue& sprites = board.field.services.sprites;
        // The pool may have none under this key, and only then is a new sprite made.
        CatalogueSprite* sprite = board.auraSprites.take(key, *this);
        if (!sprite)
            sprite = &sprites.make(*effect.sprite, *this, {.size = size, .fillColor = effect.fillColor, .id = key});
        sprite->setPosition({});
        // A pooled sprite may come from a tower of another size, so place and scale are reset
        // before it is fitted: a size of 40 over a height of 80 gives 0.5.
        sprite->setScale(1);
        sprite->setScale(size / sprite->height());
        sprite->isVisible = true;
        sprite->setSequence("_ACTIVE");
        if (isTowerDamageOn_) {
            sprite->play();
        } else {
            sprite->pause();
            // A still sprite rests on its middle frame: with 7 frames, 3.5 rounds up to frame 4.
            sprite->setFrame(static_cast<int>(std::ceil(sprite->numFrames() * 0.5)));
        }
        auraSprites_.emplace_back(effect.name, *sprite);
        return;
    }
    if (!effect.dot) return;
    if (const auto found = auraDots_.find(effect.name); found != auraDots_.end() && found->second) {
        found->second->isVisible = true;
        return;
    }
    constexpr double kDotShare = 0.02;
    constexpr double kDotStep = 2.5;
    const double r = size * kDotShare;
    // Dots line up inwards from the lower right corner. At a size of 100, `r` is 2 and a step is
    // 5, so `dotX` 2 and `dotY` 1 land at (40, 45).
    const Vec2 at = Vec2{size * 0.5 - effect.dot->dotX * r * kDotStep, size * 0.5 - effect.dot->dotY * r * kDotStep};
    Circle& dot = add<Circle>(at, r, effect.dot->color);
    dot.setStroke(1, {0, 0, 0});
    auraDots_[effect.name] = dot;
}

void Tower::hideAuraLook(const AuraEffect& effect) {
    if (effect.sprite) {
        const auto found = std::ranges::find(auraSprites_, effect.name, &decltype(auraSprites_)::value_type::first);
        if (found == auraSprites_.end()) return;
        if (found->second) board.auraSprites.give(std::string(auraEffectKey(effect.name)), *found->second);
        auraSprites_.erase(found);
        return;
    }
    if (const auto found = auraDots_.find(effect.name); effect.dot && found != auraDots_.end() && found->second) {
        // Only hidden, so that `showAuraLook` can show the same dot again.
        found->second->isVisible = false;
    }
}

void Tower::destroy(bool silent) {
    // These sprites hang on this tower, so they return to the pool before the base class takes the
    // tower down. Clearing the list keeps them from being handed back twice.
    for (auto& [name, sprite] : auraSprites_) {
        if (sprite) board.auraSprites.give(std::string(auraEffectKey(name)), *sprite);
    }
    auraSprites_.clear();
    for (const Ref<Image>& icon : {buffIcon_, debuffIcon_}) {
        if (icon) icon->remove();
    }
    if (rangeCircle_) rangeCircle_->remove();
    BoardElement::destroy(silent);
}

}  // namespace drunvald
