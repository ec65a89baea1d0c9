/*
 * Works out, for one guardian, which abilities of the table are available, where they sit on the
 * wheel and what their final numbers are. updateAbilities copies each row, marks availability,
 * hands out slots and then modifies the available copies, so each call starts from the table's
 * values and no bonus piles up between calls. Talents come from the adventure value and bonuses
 * from the item totals; Keys reads both by name and copes with either being null. The modifiers
 * run in a fixed order, because some steps assign a number that later ones multiply or add to.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/value.h"
#include "engine/time/clock.h"
#include "guardian/rules/ability_table.h"
#include "guardian/rules/guardian_stats.h"
#include "items/equipment_totals.h"
#include "items/item_string.h"

namespace drunvald {
namespace {

constexpr int kLevelsPerRuneSocket = 15;
constexpr int kMostLevelSockets = 3;
constexpr double kConditionalStunMargin = 0.1;  // seconds
constexpr double kPercent = 0.01;

/// What the adventure box and the item totals say about one name.
class Keys {
public:
    // Keeps a reference, so the inputs must outlive this object.
    explicit Keys(const AbilityInputs& inputs) : in_(inputs) {}

    // Without an adventure each key reads as null, so the callers need no check of their own.
    const Value& stored(std::string_view key) const { return in_.adventure ? (*in_.adventure)[key] : Value::null(); }
    double adventureLevel(std::string_view key) const { return stored(key).numberOr(0); }
    double item(std::string_view key) const { return in_.items ? (*in_.items)[key] : 0; }
    bool itemHolds(std::string_view key) const { return in_.items && in_.items->itemStats.contains(key); }
    /// Stored in either source with any value, 0 included.
    bool holds(std::string_view key) const { return !stored(key).isNull() || itemHolds(key); }
    /// The level of a talent counted with the items that raise it.
    double level(std::string_view key) const { return adventureLevel(key) + item(key); }

private:
    const AbilityInputs& in_;
};

/// A stored value counts unless it is absent, 0 or false.
bool isTruthy(const Value& value) {
    if (value.isNull()) return false;
    if (const auto flag = value.asBool()) return *flag;
    if (const auto number = value.asNumber()) return *number != 0;
    // Other kinds of value, such as text, count by being there.
    return true;
}

// Knows just these two fields. For other names the empty result lets isAbilityAvailable fall back
// on the items.
std::optional<double> guardianField(const GuardianStats* stats, std::string_view name) {
    if (!stats) return std::nullopt;
    if (name == "armageddon") return stats->armageddon;
    if (name == "teleport_carry") return stats->teleport_carry;
    return std::nullopt;
}

// A requirement can be met in three ways: as the name of the guardian's path, as a stored value
// that counts, or as an item stat other than 0.
bool requirementMet(std::string_view req, const Keys& keys) {
    if (keys.stored("guardianPath").stringOr("") == req) return true;
    return isTruthy(keys.stored(req)) || keys.item(req) != 0;
}

// The key is the ability's name with "Slot" joined on, as in "Stun BombSlot". An unusable number
// is treated like a missing one, and assignSlots then finds a free place.
std::optional<int> savedSlot(const AbilityRow& row, const Keys& keys) {
    const auto slot = keys.stored(std::string(row.name) + "Slot").asInt();
    if (!slot || *slot < 1 || *slot > kWheelSlotCount) return std::nullopt;  // the wheel has no such place
    return slot;
}

// An empty column stays empty, so a bonus cannot give an ability a range or cost that its row
// lacks.
void multiply(std::optional<double>& column, double factor) {
    if (column) *column *= factor;
}

// Reads keys such as "Stun Bomb_rune1", with sockets counted from 1. The text must look like an
// item slot, parse, and give an item of the Rune class; otherwise the socket counts as empty.
std::optional<Item> socketedRune(const AbilityRow& row, int socket, const Keys& keys) {
    const auto text = keys.stored(std::string(row.name) + "_rune" + std::to_string(socket)).asString();
    if (!text || !isItemSlotText(*text)) return std::nullopt;
    auto rune = stringToItem(*text);
    if (!rune || rune->type().itemClass != ItemClass::Rune) return std::nullopt;
    return rune;
}

/// Adds one rune's stats to the spell's totals.
void addRuneStats(Ability& ability, const Item& rune, double specialization) {
    const double u = rune.upgradeLvl.value_or(0);
    const auto& stats = allItemStats();
    for (std::size_t i = 0; i < stats.size(); ++i) {
        if (!rune.stats[i]) continue;
        const double value = *rune.stats[i];
        // The lookup creates the entry at 0, so runestats.contains is true for a stat that a rune
        // carries even if its total comes to 0.
        double& total = ability.runestats[std::string(stats[i].name)];
        if (stats[i].name == "Mana_Multiplier") {
            // Here 100 means no change: a value of 90 with a specialization of 1 adds -0.1, and
            // applyRunes then multiplies mana by 0.9.
            total += (value - 100) * kPercent * specialization;
        } else if (stats[i].calculationMode == CalculationMode::Multiplicative) {
            // Each rune takes its share of what the earlier ones left, so the total does not
            // simply add up. Two runes of 20 without upgrades give 0.2 and then 0.2 + 0.8 * 0.2 =
            // 0.36.
            total += (1 - total) * (value * kPercent + u * 0.001);
        } else {
            // An upgrade level adds at least 1, or a tenth of the value if that is more. At level
            // 3 a value of 5 becomes 5 + 3 = 8 and a value of 20 becomes 20 + 6 = 26.
            total += value + std::max(u, u * 0.1 * value);
        }
    }
}

double runeStat(const Ability& ability, std::string_view name) {
    const auto found = ability.runestats.find(name);
    return found == ability.runestats.end() ? 0 : found->second;
}

void applyRunes(Ability& ability, const AbilityInputs& inputs, const Keys& keys) {
    // addRuneStats adds to these totals, so they must start out empty.
    ability.runestats.clear();
    const int sockets = getRuneCountForAbility(ability, inputs.adventure);
    for (int socket = 1; socket <= sockets; ++socket) {
        const auto rune = socketedRune(ability, socket, keys);
        if (!rune) continue;
        const ItemSubTypeRow* kind = rune->subType();
        // A rune without a subtype gets the neutral factor 1. inputs.stats is dereferenced
        // unchecked here; updateAbilities has already replaced a null by default stats.
        const double specialization = kind ? inputs.stats->runeSpecializationMulti(kind->name) : 1;
        addRuneStats(ability, *rune, specialization);
    }
    multiply(ability.mana, 1 + runeStat(ability, "Mana_Multiplier"));
    // Flat damage goes in before the percentage gains of applyType and applyDamageAndDurations, so
    // those raise it as well.
    if (ability.baseDamage) *ability.baseDamage += runeStat(ability, "Damage");
    // This total is used as a share, so 0.2 leaves 80% of cd. Range and Area below are in percent
    // points: 15 gives a factor of 1.15.
    multiply(ability.cd, 1 - runeStat(ability, "CD_Reduction"));
    if (ability.runestats.contains("Range") && ability.range) {
        const double reach = 1 + runeStat(ability, "Range") * kPercent;
        multiply(ability.range, reach);
        // Speed grows by the same factor as range, so the ratio of the two is kept.
        multiply(ability.speed, reach);
    }
    if (ability.runestats.contains("Area")) multiply(ability.area, 1 + runeStat(ability, "Area") * kPercent);
}

/// What one word of the row's types does to it.
void applyType(Ability& ability, AbilityType type, const AbilityInputs& inputs, const Keys& keys) {
    const GuardianStats& s = *inputs.stats;
    switch (type) {
        case AbilityType::Bomb:
            multiply(ability.range, s.explosivesSpeed);
            multiply(ability.speed, s.explosivesSpeed);
            multiply(ability.area, s.explosivesQuality);
            if (s.additionalBombs > 0) ability.additionalProjectiles = s.additionalBombs;
            if (s.explosivesCDreduction > 0) multiply(ability.cd, 1 - s.explosivesCDreduction);
            break;
        case AbilityType::Aura:
            ability.active = false;
            multiply(ability.area, s.shoutAndAuraArea);
            break;
        case AbilityType::Shout: multiply(ability.area, s.shoutAndAuraArea); break;
        case AbilityType::BasicSpell: multiply(ability.cd, 1 - s.basic_spell_CD); break;
        case AbilityType::Spell:
            multiply(ability.cd, 1 - s.spellCDreduction);
            multiply(ability.area, s.spellAreaMulti);
            multiply(ability.range, s.spellRangeMulti);
            multiply(ability.speed, s.spellRangeMulti);
            // Must run before the two lines below, which read the rune totals it fills.
            applyRunes(ability, inputs, keys);
            // Replaces the guardian's crit that applyTalents had set; the item bonuses after the
            // switch are added on top.
            ability.crit = s.spellcrit + runeStat(ability, "Crit");
            ability.critMultiplier = s.critMultiplier + runeStat(ability, "Crit_Multiplier");
            break;
        // Types without a case still get the item bonuses below, which are looked up by the type's
        // word.
        default: break;
    }
    const std::string word(abilityTypeWord(type));
    if (const double crit = keys.item(word + "_Crit"); crit > 0) ability.crit += crit;
    if (const double field = keys.item(word + "_groundEffect"); field > 0) {
        ability.impactEffect = "groundEffect";
        ability.groundEffectID = static_cast<ElementId>(field);
    }
    // Runs once for each type, so gains multiply: 10 for one type and 20 for another give 1.1 *
    // 1.2 = 1.32.
    if (const double gain = keys.item(word + "_Damage"); gain > 0) multiply(ability.baseDamage, 1 + gain * kPercent);
}

/// Steps 1 and 3 to 9: charges, talents, the guardian's reductions and Teleport's extras.
void applyTalents(Ability& a, const AbilityInputs& inputs, const Keys& keys) {
    const std::string name(a.name);
    if (a.ammo && a.maxAmmo) {
        // A talent that is not stored counts as one charge, and items add to that. The ability
        // starts with all its charges.
        a.maxAmmo = static_cast<int>(keys.stored(name).numberOr(1) + keys.item(name));
        a.ammo = a.maxAmmo;
    }
    // Starts over from baseCD, so it must come before cd is multiplied. With a baseCD of 30, a
    // cdRed of 2 and level 3, cd is 24; a cooldownReduction of 0.25 then makes it 18. When neither
    // source holds the name, the row's own cd is kept.
    if (a.cdRed && a.baseCD && keys.holds(name)) a.cd = *a.baseCD - *a.cdRed * keys.level(name);
    multiply(a.cd, 1 - inputs.stats->cooldownReduction);
    a.crit = inputs.stats->crit;
    if (a.rangeIncPercent && keys.holds(name)) multiply(a.range, 1 + *a.rangeIncPercent * keys.level(name));
    // Being present is enough here, even with a value of 0.
    a.inf_range = keys.holds(name + "_inf_range");
    if (a.conditionalStun) {
        // Reads the adventure alone, so items that raise this talent do not count.
        const double level = keys.adventureLevel(a.conditionalStun->talent);
        if (level > 0) {
            a.stun = true;
            // The margin is added once, not per level: 0.5 per level at level 2 adds 1.1 seconds.
            // A row without a duration starts from 0.
            a.duration = a.duration.value_or(0) + a.conditionalStun->perLevel * level + kConditionalStunMargin;
        }
    }
    if (a.transport && keys.holds(*a.transport)) {
        a.transportCount = static_cast<int>(keys.adventureLevel(*a.transport) + keys.item(*a.transport));
    }
}

/// Steps 11 to 15: item crit, damage growth, debuff length and the game speed.
void applyDamageAndDurations(Ability& a, const AbilityInputs& inputs, const Keys& keys) {
    const std::string name(a.name);
    if (const double crit = keys.item(name + "_Crit"); crit > 0) a.crit += crit;
    // The column is used as a share per level, so 0.1 at level 3 gives a factor of 1.3.
    if (a.dmgIncPercent && keys.holds(name)) multiply(a.baseDamage, 1 + *a.dmgIncPercent * keys.level(name));
    if (a.conditionalDmgInc) {
        const double level = keys.adventureLevel(a.conditionalDmgInc->talent);
        if (level > 0) multiply(a.baseDamage, 1 + a.conditionalDmgInc->perLevel * level);
    }
    // Comes after applyTalents because a talent may have set stun and duration there.
    if ((a.stun || a.Slow || a.root) && a.duration) {
        multiply(a.duration, inputs.stats->debuffDurationMulti);
        multiply(a.Slow, inputs.stats->debuffDurationMulti);
    }
    // Divides cd by the speed factor: a factor of 2 turns 10 into 5.
    multiply(a.cd, 1 / effectiveGameSpeed(inputs.gameSpeed));
}

void applyModifiers(Ability& ability, const AbilityInputs& inputs, const Keys& keys) {
    // Goes first because it assigns cd and crit, which would wipe out changes made by the types.
    applyTalents(ability, inputs, keys);
    for (const AbilityType type : ability.types) applyType(ability, type, inputs, keys);
    applyDamageAndDurations(ability, inputs, keys);
}

// Saved places are dealt out before free ones, so that an ability without a saved slot cannot take
// one that a later ability has saved. If A has none and B has saved 1, B gets 1 and A gets 2. When
// two have saved the same slot, the first in table order keeps it and the other is placed by the
// second loop.
void assignSlots(std::vector<Ability>& abilities, const Keys& keys) {
    std::set<int> taken;
    for (Ability& ability : abilities) {
        if (!ability.available) continue;
        if (const auto slot = savedSlot(ability, keys); slot && !taken.contains(*slot)) {
            ability.slot = *slot;
            taken.insert(*slot);
        }
    }
    for (Ability& ability : abilities) {
        if (!ability.available || ability.slot != 0) continue;
        for (int slot = 1; slot <= kWheelSlotCount; ++slot) {
            // The insert both tests and claims the slot. If all are taken, the loop runs out and
            // the ability keeps slot 0.
            if (taken.insert(slot).second) {
                ability.slot = slot;
                break;
            }
        }
    }
}

}  // namespace

bool isAbilityAvailable(const AbilityRow& row, const AbilityInputs& inputs) {
    const Keys keys(inputs);
    // An empty list of requirements counts as met, so such a row is available to everyone.
    const bool required =
        std::ranges::all_of(row.reqs, [&](std::string_view req) { return requirementMet(req, keys); });
    if (required) return true;
    // One positive bonus from this list is enough to replace all the requirements.
    return std::ranges::any_of(row.req_overwrite, [&](std::string_view name) {
        return guardianField(inputs.stats, name).value_or(0) > 0 || keys.item(name) > 0;
    });
}

int getRuneCountForAbility(const AbilityRow& row, const Value* adventure) {
    if (!adventure) return 0;
    const int level = (*adventure)["guardianLevel"].intOr(0);
    // Integer division gives one more socket per 15 levels, up to three: level 14 has 1, level 32
    // has 3, and level 45 and above have 4. Extra runes and a mastery come on top, and the last
    // line caps the sum.
    int count = 1 + std::min(level / kLevelsPerRuneSocket, kMostLevelSockets);
    count += (*adventure)[std::string(row.name) + "_extraRunes"].intOr(0);
    if (row.damageElement) {
        std::string element(row.damageElement == DamageElement::Arcane  ? "Arcane"
                            : row.damageElement == DamageElement::Frost ? "Frost"
                                                                        : "Fire");
        if ((*adventure)[element + " Rune Mastery"].numberOr(0) == 1) ++count;
    }
    return std::min(count, kRuneSocketsPerSpell);
}

std::vector<Ability> updateAbilities(const AbilityInputs& inputs) {
    const GuardianStats defaults;
    // A copy, so that default stats can stand in for a null pointer without touching the caller's
    // inputs.
    AbilityInputs in = inputs;
    if (!in.stats) in.stats = &defaults;
    const Keys keys(in);
    std::vector<Ability> abilities;
    for (const AbilityRow& row : abilityTable()) {
        Ability ability{row};
        ability.available = isAbilityAvailable(row, in);
        abilities.push_back(std::move(ability));
    }
    // Needs the available flag of each ability, so it waits until the loop above is done.
    assignSlots(abilities, keys);
    for (Ability& ability : abilities) {
        // Unavailable abilities stay in the result with the plain numbers of their row and slot
        // untouched.
        if (ability.available) applyModifiers(ability, in, keys);
    }
    return abilities;
}

bool hasAmmunitionSkills(std::span<const Ability> abilities) {
    return std::ranges::any_of(abilities, [](const Ability& a) { return a.available && a.name == "Stun Bomb"; });
}

}  // namespace drunvald
