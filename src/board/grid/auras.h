#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "board/grid/element_ids.h"
#include "board/grid/sprite_kind.h"
#include "engine/core/color.h"

namespace drunvald {

/// What an aura changes. A receiver keeps one running entry for each name and ignores the names it does not know.
enum class AuraEffectName : std::uint8_t {
    Towerquality,
    Attackspeed,
    Damage,
    Rage,
    Frenzy,
    Armourpenetration,
    ArmourMultiplier,
    ProjectileProtection,
    DotResistance,
    LifeRegen,
    Slow,
    Disruption,
    Bloodlust,
    Stealth,
    Frostarmour,
    Heal,
};
inline constexpr std::size_t kAuraEffectNameCount = static_cast<std::size_t>(AuraEffectName::Heal) + 1;

/// The effect's name as the game writes it, such as "Life_Regen.": the id of the overlay that shows it on a unit.
std::string_view auraEffectKey(AuraEffectName name);

/// The small mark that a tower wears while an effect runs, in steps up and left from its lower right corner.
struct AuraDot {
    Color color;
    double dotX = 1;
    double dotY = 1;
};

/// One change made by a support tower's aura, a monster's buff or a ground effect.
struct AuraEffect {
    AuraEffectName name = AuraEffectName::Damage;
    double value = 0;              ///< Mostly a fraction: 0.15 is 15 %.
    std::string_view description;  ///< Translation key of the line in a tower's description.
    std::string_view unit = "%";
    std::optional<SpriteKind> sprite;  ///< Shown on the receiver while the effect runs.
    std::optional<Color> fillColor;
    double sizeMultiplier = 1;
    std::optional<AuraDot> dot;
    bool instantEffect = false;
    bool heal = false;
    double debuffvalue = 0;  ///< The price of the gain, such as the armour that Bloodlust costs.

    // Whom a monster casts it on.
    bool reapply = false;             ///< Also those on whom it still runs.
    std::optional<double> maximumHP;  ///< Only those at or below this share of their hit points.
    bool damaged = false;             ///< Only the hurt.
    std::optional<bool> infight;      ///< Only those with a foe, or only those without.
};

enum class AuraTag : std::uint8_t { Buff, Debuff };

/// What is pulsed: a buff goes to towers and allies, a debuff to monsters.
struct AuraItem {
    ElementId id = 0;
    std::string_view file_name;
    AuraTag tag = AuraTag::Buff;
    std::vector<AuraEffect> effects;
    bool noTowerEffect = false;
};

/// The support towers' auras.
std::span<const AuraItem> auraItems();
const AuraItem* findAuraByID(ElementId id);
/// Whether one of `auraItems` has an effect of this name.
bool isSupportEffect(AuraEffectName name);

/// Spread by the hits of a frenzy tower.
const AuraItem& frenzyAura();
/// Pulsed by a support tower that holds `rage`.
AuraItem rageAura(double rage);

/// The colour of a support tower's arc; `number` runs from 1 to 10.
Color supportColor(int number);

}  // namespace drunvald
