/*
 * Holds the fixed table of 18 abilities and the lookups and names derived from it. abilityTable
 * builds the vector on first use: makeTable counts row numbers from 1, and tableRow hands each
 * number to the builder, fighter, bolt or spell function. findAbility and runeSocketEntry both
 * walk that one table, so the row order also decides which entry of the rune list a socket gets.
 * Callers may keep pointers and spans into it, since the vector stays unchanged until the program
 * ends.
 */
#include "guardian/rules/ability_table.h"

#include <algorithm>
#include <array>

namespace drunvald {
namespace {

using enum AbilityType;

// Board elements that rows refer to through minionID and groundEffectID, apart from the id of the
// row itself.
constexpr ElementId kTurretMinion = 10001;
constexpr ElementId kFrostBoltField = 3502;
constexpr ElementId kRingOfFireField = 3503;

// Rows 1 to 6. A column that an initializer leaves out stays empty, which differs from 0, and C++
// wants the columns in the order in which AbilityRow declares them. Ids do not follow the row
// order: row 2 has 50003 and row 3 has 50001, so neither can be computed from the other.
AbilityRow builderRow(int row) {
    switch (row) {
        case 1:
            return {.name = "Attack Command",
                    .id = 50000,
                    .types = {Command},
                    .range = 0,
                    .area = 5,
                    .cd = 10,
                    .baseCD = 10};
        case 2:
            // The requirement is the path itself, not a talent with the ability's name as in the
            // rows below. area is a diameter, so 0.6 reaches 0.3 cells from the centre.
            return {.name = "Bombshower",
                    .id = 50003,
                    .types = {Attack, Bomb, Aoe},
                    .reqs = {"Builder"},
                    .energy = 10,
                    .range = 3,
                    .area = 0.6,
                    .cd = 10,
                    .autocast = true,
                    .damageType = DamageType::Physical,
                    .speed = 4,
                    .projectiles = 3,
                    .file_name = "bomb",
                    .explosionSound = "impact_bomb"};
        case 3:
            return {.name = "Stasis",
                    .id = 50001,
                    .types = {Buff},
                    .reqs = {"Stasis"},
                    .energy = 10,
                    .range = 0,
                    .area = 0,
                    .cd = 20,
                    .baseCD = 20,
                    .cdRed = 1,
                    .duration = 3};
        case 4:
            return {.name = "Clockwork",
                    .id = 50002,
                    .types = {Buff},
                    .reqs = {"Clockwork"},
                    .energy = 50,
                    .range = 0,
                    .area = 0,
                    .cd = 30,
                    .baseCD = 30,
                    .duration = 5,
                    .debuffDuration = 11};
        case 5:
            // Limited by ammo instead of energy, which stays absent here.
            return {.name = "Stun Bomb",
                    .id = 50004,
                    .types = {Debuff, Attack, Bomb, Aoe},
                    .reqs = {"Stun Bomb"},
                    .ammo = 1,
                    .maxAmmo = 1,
                    .range = 3,
                    .area = 1,
                    .cd = 5,
                    .duration = 5,
                    .autocast = true,
                    .damageType = DamageType::Physical,
                    .stun = true,
                    .speed = 4,
                    .file_name = "bomb",
                    .explosionSprite = SpriteKind::Explosion2,
                    .explosionSound = "impact_bomb"};
        // Stands for row 6. Any other number would land here too, so a new builder row needs its
        // own case as well as a new bound in tableRow.
        default:
            return {.name = "Auto Turret",
                    .id = 50005,
                    .types = {Summon},
                    .reqs = {"Auto Turret"},
                    .energy = 50,
                    .range = 1,
                    .area = 0,
                    .cd = 20,
                    .duration = 5,
                    .durationPerTalent = 5,
                    .minionID = kTurretMinion};
    }
}

// Rows 7 to 12. None of them sets mana, so none takes rune sockets. All but Charge have range 0
// and are centred on the guardian.
AbilityRow fighterRow(int row) {
    switch (row) {
        case 7:
            return {.name = "Whirlwind",
                    .id = 50101,
                    .types = {Attack, Aoe},
                    .reqs = {"Fighter"},
                    .range = 0,
                    .area = 1.1,
                    .cd = 10};
        case 8:
            return {.name = "Charge",
                    .id = 50102,
                    .types = {Movement, Debuff, Attack, Aoe},
                    .reqs = {"Charge"},
                    .range = 2,
                    .area = 1,
                    .cd = 20};
        case 9:
            return {.name = "Taunting Shout",
                    .id = 50103,
                    .types = {Debuff, Shout, Aoe},
                    .reqs = {"Taunting Shout"},
                    .range = 0,
                    .area = 2.7,
                    .cd = 20,
                    .baseCD = 20,
                    .cdRed = 1,
                    .duration = 5,
                    .taunt = true};
        case 10:
            return {.name = "Battle Shout",
                    .id = 50104,
                    .types = {Buff, Shout, Aoe},
                    .reqs = {"Battle Shout"},
                    .range = 0,
                    .area = 5,
                    .cd = 25,
                    .baseCD = 20,
                    .cdRed = 1,
                    .duration = 15};
        case 11:
            // There is no duration column; whether the aura is running is kept in Ability::active.
            return {.name = "Aura of Aggression",
                    .id = 50105,
                    .types = {Debuff, Aura, Aoe},
                    .reqs = {"Aura of Aggression"},
                    .range = 0,
                    .area = 4,
                    .cd = 5,
                    .baseCD = 5};
        default:
            return {.name = "Shout of Carnage",
                    .id = 50106,
                    .types = {Buff, Shout, Aoe},
                    .reqs = {"Shout of Carnage"},
                    .range = 0,
                    .area = 5,
                    .cd = 20,
                    .baseCD = 25,
                    .cdRed = 1,
                    .duration = 15};
    }
}

// Rows 13 to 15. Starts from the columns that the three bolts share, then fills in the rest for
// each element. What a case assigns replaces the shared value: Fireball ends with baseDamage 22
// instead of 16, while mana 20, range 3.5 and speed 4 stay.
AbilityRow boltRow(int row) {
    AbilityRow bolt{.mana = 20,
                    .range = 3.5,
                    .cd = 10,
                    .autocast = true,
                    .damageType = DamageType::Spell,
                    .baseDamage = 16,
                    .level = 1,
                    .speed = 4,
                    .linear = true,
                    .earlyCollision = true};
    switch (row) {
        case 13:
            bolt.name = "Arcane Bolt", bolt.id = 50201;
            bolt.types = {Spell, BasicSpell, Aoe, Debuff, Arcane};
            bolt.reqs = {"Magician", "Arcane Specialization"};
            bolt.area = 0.4, bolt.duration = 1, bolt.stun = true;
            bolt.damageElement = DamageElement::Arcane;
            bolt.sprite = SpriteKind::Arcanebolt, bolt.explosionSprite = SpriteKind::ArcaneExplosion1;
            bolt.explosionSound = "spell_arcane_bolt_impact";
            break;
        case 14:
            bolt.name = "Frost Bolt", bolt.id = 50202;
            bolt.types = {Spell, BasicSpell, Aoe, Debuff, Frost};
            bolt.reqs = {"Magician", "Frost Specialization"};
            bolt.area = 0.6, bolt.duration = 5, bolt.Slow = 0.7;
            bolt.damageElement = DamageElement::Frost;
            bolt.impactEffect = "groundEffect", bolt.groundEffectID = kFrostBoltField;
            bolt.sprite = SpriteKind::Frostbolt, bolt.explosionSprite = SpriteKind::FrostExplosion1;
            bolt.explosionSound = "spell_frostbolt_impact";
            break;
        default:
            bolt.name = "Fireball", bolt.id = 50203;
            // Unlike the other two bolts this one is no Debuff, and so it sets no duration, stun
            // or Slow.
            bolt.types = {Spell, BasicSpell, Aoe, Fire};
            bolt.reqs = {"Magician", "Fire Specialization"};
            // A value of armageddon above 0 gives the bolt even to a guardian who does not meet
            // the two reqs.
            bolt.req_overwrite = {"armageddon"};
            bolt.area = 1, bolt.baseDamage = 22;
            bolt.damageElement = DamageElement::Fire;
            bolt.sprite = SpriteKind::Fireball;
            bolt.explosionSound = "spell_fireball_impact";
            break;
    }
    return bolt;
}

// Rows 16 to 18. Each is written out in full and takes nothing from the shared columns of boltRow,
// so a change there does not reach them.
AbilityRow spellRow(int row) {
    switch (row) {
        case 16:
            // Both conditional columns scale with the level of Improved Teleport: level 3 gives 3
            // * 0.5 = 1.5 for the stun and 3 * 0.05 = 0.15 for the damage.
            return {.name = "Teleport",
                    .id = 50204,
                    .types = {Spell, Aoe, Debuff, Arcane},
                    .reqs = {"Teleport"},
                    .req_overwrite = {"teleport_carry", "Teleport_inf_range"},
                    .mana = 54,
                    .range = 3.5,
                    .area = 3,
                    .cd = 20,
                    .baseCD = 30,
                    .damageType = DamageType::Spell,
                    .damageElement = DamageElement::Arcane,
                    .baseDamage = 25,
                    .level = 1,
                    .explosionSprite = SpriteKind::ArcaneExplosion1,
                    .rangeIncPercent = 0.05,
                    .dmgIncPercent = 0.05,
                    .conditionalStun = TalentScaling{"Improved Teleport", 0.5},
                    .conditionalDmgInc = TalentScaling{"Improved Teleport", 0.05},
                    .transport = "teleport_carry"};
        case 17:
            // area is absent here, not 0, so code that reads it has to test the optional first.
            return {.name = "Ring of Fire",
                    .id = 50205,
                    .types = {Spell, Aoe, Debuff, Fire},
                    .reqs = {"Ring of Fire"},
                    .mana = 72,
                    .range = 2.5,
                    .cd = 30,
                    .duration = 5,
                    .durationPerTalent = 1,
                    .damageElement = DamageElement::Fire,
                    .baseDamage = 21,
                    .level = 1,
                    .groundEffectID = kRingOfFireField};
        default:
            return {.name = "Icenova",
                    .id = 50206,
                    .types = {Spell, Aoe, Debuff, Frost},
                    .reqs = {"Icenova"},
                    .mana = 40,
                    .range = 0,
                    .area = 3,
                    .cd = 30,
                    .baseCD = 30,
                    .cdRed = 0.5,
                    .duration = 4,
                    .damageElement = DamageElement::Frost,
                    .baseDamage = 27,
                    .root = true,
                    .impactSound = "spell_frostnova_impact",
                    .conditionalDmgInc = TalentScaling{"Icenova", 0.1}};
    }
}

// The bounds must match the case numbers of the four functions, and the tests must stay in
// ascending order because each checks only the upper end. Row 15 fails the first two, passes the
// third and comes out of boltRow's default as Fireball.
AbilityRow tableRow(int row) {
    if (row <= 6) return builderRow(row);
    if (row <= 12) return fighterRow(row);
    if (row <= 15) return boltRow(row);
    return spellRow(row);
}

// Must equal the last row number. With 19, tableRow would reach spellRow's default again and list
// Icenova twice; with 17, Icenova would drop out.
constexpr int kRowCount = 18;

std::vector<AbilityRow> makeTable() {
    std::vector<AbilityRow> rows;
    for (int row = 1; row <= kRowCount; ++row) rows.push_back(tableRow(row));
    return rows;
}

}  // namespace

std::string_view abilityTypeWord(AbilityType type) {
    // Indexed by the enumerator's value, so the words must stand in the order of AbilityType:
    // BasicSpell is 11 and picks "basic_spell". A new enumerator needs its word at the same place,
    // since the index is not checked.
    constexpr std::array kWords{"command", "attack", "bomb",  "aoe",         "buff",   "debuff", "summon", "movement",
                                "shout",   "aura",   "spell", "basic_spell", "arcane", "frost",  "fire"};
    return kWords[static_cast<std::size_t>(type)];
}

bool AbilityRow::hasType(AbilityType type) const {
    return std::ranges::find(types, type) != types.end();
}

std::span<const AbilityRow> abilityTable() {
    // Built by the first call only, and C++ guards that step when several threads arrive at once.
    // The span returned below views this vector, so it has to be static.
    static const std::vector<AbilityRow> kTable = makeTable();
    return kTable;
}

// The name must match exactly, capitals and spaces included. The pointer leads into the static
// table and is not the caller's to free.
const AbilityRow* findAbility(std::string_view name) {
    for (const AbilityRow& row : abilityTable()) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

std::string abilityDescriptionKey(const AbilityRow& row) {
    // Charge has a key without its name in it. For the other rows spaces become underscores: "Ring
    // of Fire" gives "Ring_of_Fire_description".
    if (row.name == "Charge") return "description";
    std::string key(row.name);
    std::ranges::replace(key, ' ', '_');
    return key + "_description";
}

// Spaces stay in the path, unlike in the description key, so renaming a row also changes the image
// file it needs.
std::string abilityImagePath(const AbilityRow& row) {
    return "images/abilities/" + std::string(row.name) + ".png";
}

// Counts the mana rows before this one and gives each of them six entries. Teleport follows the
// three bolts, so its socket 2 is 3 * 6 + 2 = 20, and Icenova's socket 6 is the last entry, 36.
// Moving a mana row, or giving mana to another row, renumbers the spells behind it.
std::optional<int> runeSocketEntry(const AbilityRow& row, int socket) {
    if (!row.mana || socket < 1 || socket > kRuneSocketsPerSpell) return std::nullopt;
    int spellsBefore = 0;
    for (const AbilityRow& other : abilityTable()) {
        // A guardian's own Ability copy lies outside the table, so only its name can find its
        // place. The test comes before the count so that a spell does not count itself.
        if (&other == &row || other.name == row.name) return spellsBefore * kRuneSocketsPerSpell + socket;
        if (other.mana) ++spellsBefore;
    }
    return std::nullopt;
}

}  // namespace drunvald
