#pragma once

#include <cstdint>

namespace drunvald {

/// How a hit is delivered. It decides which crit chance and which armour break of the attacker count.
enum class DamageType : std::uint8_t {
    Plain = 0,     ///< Neither crits nor breaks armour.
    Physical = 1,  ///< The only kind that can be parried, dodged or blocked, and that thorns answer.
    Spell = 3,
    LesserSpell = 4,  ///< A spell with half the armour break.
};

enum class DamageElement : std::uint8_t { Physical, Fire, Frost, Lightning, Poison, Arcane };

/// The share of each element's damage that a unit shrugs off. A value above 1 is a percentage.
struct Resistances {
    double fire_res = 0;
    double frost_res = 0;
    double lightning_res = 0;
    double poison_res = 0;
    double arcane_res = 0;

    constexpr double against(DamageElement element) const {
        switch (element) {
            case DamageElement::Fire: return fire_res;
            case DamageElement::Frost: return frost_res;
            case DamageElement::Lightning: return lightning_res;
            case DamageElement::Poison: return poison_res;
            case DamageElement::Arcane: return arcane_res;
            case DamageElement::Physical: break;
        }
        return 0;
    }
};

}  // namespace drunvald
