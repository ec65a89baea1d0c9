/*
 * Defines the auras that towers give out, the colours that go with them and the text keys of the
 * effects. The support auras form a fixed table found by id, and that same table decides which
 * effect names count as support effects. Frenzy and rage are kept out of it and made by functions
 * of their own, which is why `AuraEntries::wipe` lets them run on.
 */
#include "board/grid/auras.h"

#include <algorithm>
#include <array>

#include "board/grid/row_lookup.h"

namespace drunvald {
namespace {

constexpr ElementId kFrenzyAuraId = 4198;
constexpr ElementId kRageAuraId = 4199;
constexpr double kFrenzyValue = 0.15;

// The position is the meaning: `supportColor(1)` is the first entry. Tower arcs and aura dots both
// refer to these numbers, so inserting a colour in the middle would recolour both.
constexpr std::array kSupportColors = {
    Color{1, 0.45, 0.3}, Color{1, 0.9, 0.25}, Color{0.35, 1, 0.4}, Color{0.35, 0.7, 1}, Color{1, 0.55, 0.1},
    Color{1, 1, 1},      Color{0.2, 1, 0.85}, Color{0.8, 0.4, 1},  Color{0.8, 1, 0.3},  Color{1, 0.6, 0.85},
};

/// A buff for towers, which wear a dot in the given place and colour while it runs.
AuraItem towerBuff(ElementId id, AuraEffectName name, double value, std::string_view description, AuraDot dot) {
    return {.id = id, .effects = {{.name = name, .value = value, .description = description, .dot = dot}}};
}

// The tag stays at its default, `Buff`; `noTowerEffect` is what sets these apart from the tower
// buffs.
AuraItem allyBuff(ElementId id, AuraEffectName name, double value, std::string_view description) {
    return {.id = id, .effects = {{.name = name, .value = value, .description = description}}, .noTowerEffect = true};
}

AuraItem debuff(ElementId id, AuraEffectName name, double value, std::string_view description) {
    return {.id = id, .tag = AuraTag::Debuff, .effects = {{.name = name, .value = value, .description = description}}};
}

}  // namespace

std::span<const AuraItem> auraItems() {
    using enum AuraEffectName;
    // The four tower buffs use the dot columns 1 to 4 in the same row, so that their marks do not
    // cover each other when all run at once. The ids have gaps, so a row's position says nothing
    // about its id.
    static const std::vector<AuraItem> rows = {
        towerBuff(4101, Damage, 0.15, "aura_damage", {supportColor(1), 1, 1}),
        towerBuff(4102, Attackspeed, 0.2, "aura_attackspeed", {supportColor(2), 2, 1}),
        allyBuff(4103, LifeRegen, 0.02, "aura_regeneration"),
        debuff(4104, Slow, 0.3, "aura_slow"),
        towerBuff(4106, Armourpenetration, 0.3, "aura_penetration", {supportColor(5), 3, 1}),
        towerBuff(4107, Towerquality, 0.2, "aura_quality", {supportColor(6), 4, 1}),
        allyBuff(4109, ArmourMultiplier, 0.4, "aura_armour"),
        allyBuff(4110, ProjectileProtection, 0.35, "aura_projectiles"),
        allyBuff(4111, DotResistance, 0.4, "aura_afflictions"),
        debuff(4112, Disruption, 1, "aura_disruption"),
    };
    return rows;
}

const AuraItem* findAuraByID(ElementId id) {
    return findRow(auraItems(), id);
}

// Searches the effects of the whole table, so a new row there also widens what `AuraEntries::wipe`
// ends. Frenzy, Rage and Heal give false, as no row names them.
bool isSupportEffect(AuraEffectName name) {
    return std::ranges::any_of(auraItems(), [name](const AuraItem& aura) {
        return std::ranges::find(aura.effects, name, &AuraEffect::name) != aura.effects.end();
    });
}

const AuraItem& frenzyAura() {
    static const AuraItem aura = {.id = kFrenzyAuraId,
                                  .file_name = "supportAuraFrenzy",
                                  .effects = {{.name = AuraEffectName::Frenzy,
                                               .value = kFrenzyValue,
                                               .description = "Frenzy",
                                               .sprite = SpriteKind::FrenzyIcon}}};
    return aura;
}

// Returned by value because the strength differs from call to call, unlike the fixed frenzy aura,
// which is one shared object.
AuraItem rageAura(double rage) {
    return {.id = kRageAuraId,
            .file_name = "supportAuraRage",
            .effects = {{.name = AuraEffectName::Rage, .value = rage, .description = "Rage"}}};
}

Color supportColor(int number) {
    // `at` checks the range: 10 reads index 9, while 0 or 11 throws `std::out_of_range`.
    return kSupportColors.at(number - 1);
}

std::string_view auraEffectKey(AuraEffectName name) {
    // Must follow the order of `AuraEffectName`, since the enum value is the index. The spelling
    // is not always that of the enumerator: `DotResistance` gives "DoT_res".
    static constexpr std::array<std::string_view, kAuraEffectNameCount> kKeys{"Towerquality",
                                                                              "Attackspeed",
                                                                              "damage",
                                                                              "rage",
                                                                              "frenzy",
                                                                              "Armourpenetration",
                                                                              "ArmourMultiplier",
                                                                              "ProjectileProtection",
                                                                              "DoT_res",
                                                                              "Life_Regen.",
                                                                              "Slow",
                                                                              "Disruption",
                                                                              "Bloodlust",
                                                                              "Stealth",
                                                                              "Frostarmour",
                                                                              "heal"};
    return kKeys[static_cast<std::size_t>(name)];
}

}  // namespace drunvald
