#pragma once

#include <map>
#include <optional>
#include <vector>

namespace drunvald {

/// The balance figures that the server sends with the item placement. Each may be missing.
struct BalanceParameters {
    std::optional<double> dM1, dM2, dM3;
    std::optional<double> aM1, aM2;
    std::optional<double> DRM, sDRM;
    std::optional<double> mDE, mLE;
};

/// The tables that scale monsters and the guardian with their level. They are missing until the first fetch.
struct ServerMultipliers {
    static constexpr int kLastLevel = 500;

    /// The stat factor of so many difficulty steps above a monster's base; entry 0 is 1.
    std::vector<double> difMultis;
    /// By attacker level, the armour that halves a hit.
    std::vector<double> armMultis;
    /// By monster level, from the server's start level on.
    std::map<int, double> dRMultis;
    double monsterLifeExp = 1.1;
    double monsterDamageExp = 0.65;

    /// Rebuilds the tables. Levels of `dRMultis` below the new start level keep what an earlier fetch gave them.
    void update(const BalanceParameters& parameters);

    /// Lookups outside a table take its nearest entry, so that a level beyond the last stays as strong as the last.
    double difMulti(int index) const;
    double armMulti(int index) const;
    /// Only levels whose factor really lowers damage have one.
    std::optional<double> damageRedMulti(int level) const;
};

}  // namespace drunvald
