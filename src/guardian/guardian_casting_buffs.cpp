// What the guardian receives: the support towers' auras, the consumables with their buff bar, and the refill of bomb
// charges at a support tower.

#include "board/stage/board.h"
#include "board/stage/tower.h"
#include "engine/core/numbers.h"
#include "engine/graphics/fonts.h"
#include "engine/stage/text.h"
#include "guardian/guardian_casting.h"
#include "items/pictures/item_picture.h"

namespace drunvald {

namespace {

/// Ticks beyond the grant itself, so that an effect renewed by every pulse never lapses between two.
constexpr double kAuraGraceTicks = 2;
// The margin added to an aura's range, as a share of the guardian's size: a guardian of size 40 is
// still reached at 112 from an aura of range 100.
constexpr double kAuraReachShare = 0.3;
constexpr double kSupportReachCells = 2;
constexpr double kSupportReachSlack = 0.25;
constexpr double kClangTimes[] = {0, 80, 180};
constexpr double kUsesFontShare = 0.25;
constexpr double kUsesBelowShare = 0.5;
constexpr std::string_view kBuffBackground = "images/abilities/default.png";

// allItemStats and item.stats run in parallel, so the index of the name is also the index of the
// value. An unknown name gives nullopt.
std::optional<double> statOf(const Item& item, std::string_view name) {
    const auto& stats = allItemStats();
    for (std::size_t index = 0; index < stats.size(); ++index) {
        if (stats[index].name == name) return item.stats[index];
    }
    return std::nullopt;
}

}  // namespace

// Takes over each effect of one aura pulse unless a stronger one of the same name is running. A
// fallen guardian or one out of reach takes nothing, and a range of zero or less skips the
// distance check.
void GuardianCasting::getAuraEffects(const AuraItem& aura, Vec2 origin, double range, double seconds,
                                     ElementId source) {
    if (!caster_.body().isStanding()) return;
    if (range > 0 && distance(origin, position()) > range + kAuraReachShare * caster_.size()) return;
    // With an actionInterval of 50, a grant of 1 second becomes 1000 / 50 + 2 = 22 ticks.
    const double ticks = seconds * 1000 / field_.actionInterval + kAuraGraceTicks;
    for (const AuraEffect& effect : aura.effects) {
        const AuraEffect* running = f_.auraEffects.running(effect.name);
        // An equal value still goes on to take with fresh ticks, but leaves the stats unmarked
        // because the value does not change.
        if (running && running->value > effect.value) continue;
        if (!running || effect.value > running->value) caster_.markStats(false);
        f_.auraEffects.take(effect, ticks, source);
    }
}

bool GuardianCasting::countDownAuras() {
    return f_.auraEffects.countDown();
}

// Tries the tower effects, life and mana in turn and charges one use if at least one of them took
// hold. One item can therefore heal and restore mana for a single use, and an item that changes
// nothing is kept.
bool GuardianCasting::useConsumable(Item& item) {
    BattleUnit& body = caster_.body();
    if ((item.count && *item.count == 0) || !body.isStanding()) return false;
    Sounds& sounds = field_.services.sounds;
    const ItemSubTypeRow* subType = item.subType();
    bool tookEffect = false;
    if (subType && subType->towerEffectUses > 0) {
        tookEffect = checkConsumableBuff(item, ConsumableKey::ProjTowerBaseDamage, "Damage") ||
                     checkConsumableBuff(item, ConsumableKey::TowerRootChance, "Root_Chance");
    }
    if (const std::optional<double> life = statOf(item, "Life")) {
        // A resurrection item used while another is held falls through to plain healing by its
        // Life value.
        if (subType && subType->resurrection && !holdsResurrection()) {
            sounds.play("potion_3");
            tookEffect |= checkConsumableBuff(item, ConsumableKey::Resurrection, "Life");
        } else if (body.hp < body.maxHp) {
            sounds.play("potion_1");
            body.hp = std::min(body.hp + *life, body.maxHp);
            body.updateLifebar();
            tookEffect = true;
        }
    }
    if (const std::optional<double> mana = statOf(item, "Mana"); mana && caster_.mana() < caster_.stats().maxMana) {
        sounds.play("potion_2");
        caster_.addMana(*mana);
        tookEffect = true;
    }
    if (!tookEffect) return false;
    // An item without a count is taken as a single one and ends at 0, which the check at the top
    // then refuses.
    item.count = item.count && *item.count > 0 ? *item.count - 1 : 0;
    return true;
}

// Starts or replaces the buff under key and returns whether it did. Only a strictly higher value
// displaces a running buff: against a running 20, another 20 is refused and 25 takes over.
bool GuardianCasting::checkConsumableBuff(const Item& item, ConsumableKey key, std::string_view stat) {
    const std::optional<double> value = statOf(item, stat);
    if (!value) return false;
    const auto found = f_.consumables.find(key);
    // A spent resurrection waits only for the next tick to leave; it no longer counts as running.
    const bool running = found != f_.consumables.end() && !found->second.freeConsumable;
    if (running && *value <= found->second.value) return false;

    ConsumableBuff& buff = f_.consumables[key];
    // The old pictures must leave the bar first, because the assignment below resets every field
    // it does not name, the picture references included.
    removeIcon(buff);
    buff = {.value = *value, .item = item};
    if (const ItemSubTypeRow* subType = item.subType(); subType && subType->towerEffectUses > 0) {
        const double extra = subType->name == "Enhanced Arrows" ? caster_.stats().extraEnhancedArrows : 0;
        // For example, 100 uses with 20 extra and a factor of 1.5 make 180.
        buff.remainingUses = (subType->towerEffectUses + extra) * caster_.stats().more_enh_materials;
    }
    updateBuffbar(&buff);
    caster_.markStats(false);
    return true;
}

// Returns the buff's value, duration and remaining uses in an object of their own. nullopt covers
// both a buff that is absent and one that is no longer held.
std::optional<HeldTowerBuff> GuardianCasting::towerBuff(ConsumableKey key) const {
    const auto found = f_.consumables.find(key);
    if (found == f_.consumables.end() || !found->second.held()) return std::nullopt;
    const ConsumableBuff& buff = found->second;
    const HeldTowerBuff held{.value = buff.value, .duration = buff.duration, .remainingUses = buff.remainingUses};
    if (!held.held()) return std::nullopt;
    return held;
}

bool GuardianCasting::holdsResurrection() const {
    const auto found = f_.consumables.find(ConsumableKey::Resurrection);
    return found != f_.consumables.end() && !found->second.freeConsumable;
}

// Flags the buff instead of erasing it; countDownConsumables then removes it together with its
// icon and marks the stats. The returned value is the Life of the item, and a second call before
// that removal returns nullopt.
std::optional<double> GuardianCasting::spendResurrection() {
    if (!holdsResurrection()) return std::nullopt;
    ConsumableBuff& buff = f_.consumables.at(ConsumableKey::Resurrection);
    buff.freeConsumable = true;
    field_.services.sounds.play("guardian_resurrection");
    updateBuffbar();
    return buff.value;
}

// Needs exactly one call per tick, since every call takes one from the durations. Buffs with
// limited uses pay for all tower projectiles counted since the last call. Returns true if at least
// one buff ended.
bool GuardianCasting::countDownConsumables() {
    bool ended = false;
    for (auto entry = f_.consumables.begin(); entry != f_.consumables.end();) {
        ConsumableBuff& buff = entry->second;
        ConsumableBuff& hold = buff;
        if (hold.duration) *hold.duration -= 1;
        if (hold.remainingUses && f_.towerProjectilesShot > 0) {
            *hold.remainingUses -= f_.towerProjectilesShot;
            // One tick can bring more shots than there are uses: 3 left and 5 shot gives -2, which
            // is shown as 0.
            const std::string uses = numberText(std::max(0.0, *hold.remainingUses));
            if (buff.infoText) buff.infoText->setText(uses);
            if (buff.infoTextShadow) buff.infoTextShadow->setText(uses);
        }
        const bool over = hold.freeConsumable || (hold.duration && *hold.duration <= 0) ||
                          (hold.remainingUses && *hold.remainingUses <= 0);
        if (!over) {
            ++entry;
            continue;
        }
        removeIcon(buff);
        entry = f_.consumables.erase(entry);
        ended = true;
    }
    // Cleared only after the loop, so that every buff with limited uses pays for the same shots.
    f_.towerProjectilesShot = 0;
    if (ended) {
        layoutBuffbar();
        caster_.markStats(false);
        caster_.markTowers();
    }
    return ended;
}

// With a buff, builds its icon anew and then lays out the whole bar; without one, only the layout
// runs. If the anchor has no group, the buff still works but gets no icon.
void GuardianCasting::updateBuffbar(ConsumableBuff* buff) {
    const BuffBarAnchor anchor = caster_.buffBarAnchor();
    if (buff && buff->item && anchor.group) {
        ConsumableBuff& self = *buff;
        removeIcon(self);
        self.bg = anchor.group->add<Image>(kBuffBackground, square(anchor.h));
        // Drawn for a side of 1, so that the layout can give it the panel's side of the moment.
        Group& icon = addItemPicture(*anchor.group, *self.item, 1);
        if (self.remainingUses) {
            const std::string uses = numberText(*self.remainingUses);
            const double fontSize = kUsesFontShare * anchor.h;
            const Vec2 below{0, kUsesBelowShare * anchor.h};
            self.infoTextShadow = anchor.group->add<Text>(Text::Params{.text = uses,
                                                                       .position = below + Vec2{1, 1},
                                                                       .font = kSystemFontBold,
                                                                       .fontSize = fontSize,
                                                                       .color = {0, 0, 0},
                                                                       .align = TextAlign::Center});
            self.infoText = anchor.group->add<Text>(Text::Params{.text = uses,
                                                                 .position = below,
                                                                 .font = kSystemFontBold,
                                                                 .fontSize = fontSize,
                                                                 .align = TextAlign::Center});
        }
        self.image = icon;
    }
    layoutBuffbar();
}

// Sets the icons side by side. Entries without an image take no slot, so the row has no gaps. With
// a left of 10 and an h of 40 the centres lie at 30, 70 and 110.
void GuardianCasting::layoutBuffbar() {
    const BuffBarAnchor anchor = caster_.buffBarAnchor();
    int n = 0;
    for (auto& [key, buff] : f_.consumables) {
        if (!buff.image) continue;
        ++n;
        const Vec2 centre{anchor.left + anchor.h * (n - 0.5), anchor.top + anchor.h / 2};
        buff.image->setPosition(centre);
        buff.image->setScale(anchor.h);
        if (buff.bg) {
            buff.bg->setPosition(centre);
            buff.bg->setSize(square(anchor.h));
        }
        const Vec2 below = centre + Vec2{0, kUsesBelowShare * anchor.h};
        for (Text* uses : {buff.infoText.get(), buff.infoTextShadow.get()}) {
            if (uses) uses->setFontSize(kUsesFontShare * anchor.h);
        }
        if (buff.infoText) buff.infoText->setPosition(below);
        if (buff.infoTextShadow) buff.infoTextShadow->setPosition(below + Vec2{1, 1});
    }
}

// Takes the parts off the display but leaves the buff's own fields as they are, so callers go on
// to overwrite them or erase the entry.
void GuardianCasting::removeIcon(ConsumableBuff& buff) {
    for (DisplayObject* part : {buff.image.get(), buff.bg.get(), static_cast<DisplayObject*>(buff.infoText.get()),
                                static_cast<DisplayObject*>(buff.infoTextShadow.get())}) {
        if (part) part->remove();
    }
}

double GuardianCasting::getAmmoRefreshingCost() const {
    return kAmmoRefillCost * caster_.stats().energyMultiplier;
}

// Refills the charges near a living support tower. Returns false for too little energy or no tower
// in reach; otherwise true, even if nothing needed filling, in which case no energy is spent.
bool GuardianCasting::refreshAmmunition() {
    const double cost = getAmmoRefreshingCost();
    if (!caster_.hasEnergy() || caster_.energy() < cost) return false;

    const Vec2 at = position();
    bool inReach = false;
    if (board_) {
        for (const Ref<Tower>& tower : board_->supportTowers()) {
            if (!tower || !tower->isAlive) continue;
            const double reach = tower->range_p() > 0 ? tower->range_p() : kSupportReachCells * blocksize();
            // With a blocksize of 40 and a tower range of 0 the limit is 2 * 40 + 0.25 * 40 = 90,
            // and a distance of exactly 90 is out of reach.
            if (distance(tower->position(), at) < reach + kSupportReachSlack * blocksize()) inReach = true;
        }
    }
    if (!inReach) {
        caster_.displayEventText("No support tower in range!", kEventTextSize, true);
        return false;
    }

    bool filled = false;
    for (Ability& ability : f_.abilityList) {
        if (!ability.available || !ability.ammo || !ability.maxAmmo || *ability.ammo == *ability.maxAmmo) continue;
        ability.ammo = ability.maxAmmo;
        if (buttons_) {
            buttons_->showAmmo(ability);
            buttons_->enable(ability);
        }
        filled = true;
    }
    if (filled) {
        for (const double delay : kClangTimes) {
            field_.timers().after(lifetime_, delay, [this] { caster_.playSound("metallic_clang_1"); });
        }
        caster_.spendEnergy(cost);
    }
    return true;
}

}  // namespace drunvald
