#pragma once

#include <array>

#include "combat/world/battlefield.h"

namespace drunvald {

class Text;

/// The numbers that rise over a unit when it is hit. A unit keeps at most three of them and one for poison, made on
/// its first hit and used again; the more it is hit, the faster they rise. The battle's pause holds them.
class DamageNumbers {
public:
    static constexpr int kMostGroups = 3;

    explicit DamageNumbers(BattleUnit& unit) : unit_(unit) {}

    /// Shows nothing while the battle saves frames or when the unit is off screen.
    void show(Battlefield& field, const DamageNumber& number, double unitSize);

private:
    struct Floater {
        Ref<Group> group;
        Text* text = nullptr;
        Text* shadow = nullptr;
        Transition rise;
    };

    Floater& makeFloater(Color color);
    void place(Battlefield& field, Floater& floater, std::string_view text, double scale, double unitSize);
    Floater* nextFloater();

    BattleUnit& unit_;
    std::array<Floater, kMostGroups> floaters_;
    int made_ = 0;
    int index_ = 0;
    int count_ = 0;
    Floater poison_;
};

}  // namespace drunvald
