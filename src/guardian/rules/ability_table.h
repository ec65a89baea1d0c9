#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/grid/element_ids.h"
#include "board/grid/sprite_kind.h"
#include "combat/rows/damage_kinds.h"

namespace drunvald {

class Value;
struct EquipmentTotals;
struct GuardianStats;

/// The words that pick an ability's modifiers and its kind of targeting.
enum class AbilityType {
    Command,
    Attack,
    Bomb,
    Aoe,
    Buff,
    Debuff,
    Summon,
    Movement,
    Shout,
    Aura,
    Spell,
    BasicSpell,
    Arcane,
    Frost,
    Fire,
};

/// The word as items and keys spell it: "basic_spell", "bomb" and so on.
std::string_view abilityTypeWord(AbilityType type);

/// A talent whose level adds to an ability: so much per level.
struct TalentScaling {
    std::string_view talent;
    double perLevel = 0;
};

/// One row of the ability table. A column that a row does not have is absent, not zero. Distances are in cells,
/// times in seconds of game time.
struct AbilityRow {
    std::string_view name;
    ElementId id = 0;
    std::vector<AbilityType> types;
    std::vector<std::string_view> reqs;           ///< All must be met.
    std::vector<std::string_view> req_overwrite;  ///< Any one above 0 makes the row available anyway.
    std::optional<double> mana;                   ///< Rows with a mana cost are the spells that take runes.
    std::optional<double> energy;
    std::optional<int> ammo, maxAmmo;
    std::optional<double> range;  ///< 0 centres the ability on the guardian.
    std::optional<double> area;   ///< Diameter.
    std::optional<double> cd;
    std::optional<double> baseCD, cdRed;
    std::optional<double> duration;
    std::optional<double> debuffDuration;
    std::optional<double> durationPerTalent;
    bool autocast = false;
    std::optional<DamageType> damageType;
    std::optional<DamageElement> damageElement;
    std::optional<double> baseDamage;
    std::optional<int> level;
    bool stun = false;
    bool root = false;
    bool taunt = false;
    std::optional<double> Slow;
    std::optional<double> speed;  ///< Cells per second.
    std::optional<int> projectiles;
    std::optional<std::string_view> file_name;
    std::optional<SpriteKind> sprite, explosionSprite;
    bool linear = false;
    bool earlyCollision = false;
    std::optional<std::string_view> explosionSound, impactSound;
    std::optional<std::string_view> impactEffect;
    std::optional<ElementId> groundEffectID;
    std::optional<ElementId> minionID;
    std::optional<double> rangeIncPercent, dmgIncPercent;
    std::optional<TalentScaling> conditionalStun, conditionalDmgInc;
    std::optional<std::string_view> transport;

    bool hasType(AbilityType type) const;
};

/// The 18 abilities in their fixed order, which is also the order of the rune sockets on the wire.
std::span<const AbilityRow> abilityTable();
/// Null for a name that no row has.
const AbilityRow* findAbility(std::string_view name);

inline constexpr int kWheelSlotCount = 8;
inline constexpr int kRuneSocketsPerSpell = 6;

/// The translation key of the row's description.
std::string abilityDescriptionKey(const AbilityRow& row);
/// "images/abilities/" + name + ".png".
std::string abilityImagePath(const AbilityRow& row);
/// The entry of the rune-slot list on the wire, from 1, of a spell's socket (1 to 6); nothing for a row without mana.
std::optional<int> runeSocketEntry(const AbilityRow& row, int socket);

/// A guardian's own copy of a row, with what its talents, gear and runes make of it.
struct Ability : AbilityRow {
    bool available = false;
    int slot = 0;  ///< Place on the wheel from 1; 0 for none.
    double crit = 0;
    std::optional<double> critMultiplier;  ///< Percent; spells.
    bool inf_range = false;
    std::optional<int> transportCount;
    std::map<std::string, double, std::less<>> runestats;
    std::optional<double> additionalProjectiles;  ///< A fraction is the chance of one more.
    bool active = false;                          ///< An aura switched on.
    bool autocastActivated = false;               ///< Set by the wheel.
};

/// What `updateAbilities` reads of the guardian. The stats must be current.
struct AbilityInputs {
    const Value* adventure = nullptr;  ///< Path, talents, specializations, slots and runes.
    const EquipmentTotals* items = nullptr;
    const GuardianStats* stats = nullptr;
    double gameSpeed = 1;  ///< `speedMode`.
};

/// Whether a guardian has the ability: every requirement met by its path, a value in the adventure or an item stat,
/// or one of `req_overwrite` above 0.
bool isAbilityAvailable(const AbilityRow& row, const AbilityInputs& inputs);

/// How many rune sockets of a spell are used: more with the level, the extra sockets and the element's mastery.
int getRuneCountForAbility(const AbilityRow& row, const Value* adventure);

/// A fresh ability list: every row, those available in their wheel slots and with their effective values.
std::vector<Ability> updateAbilities(const AbilityInputs& inputs);

/// True once Stun Bomb is in the list as available.
bool hasAmmunitionSkills(std::span<const Ability> abilities);

}  // namespace drunvald
