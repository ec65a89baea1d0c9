#pragma once

#include <span>
#include <string>

#include "talents/guardian_path.h"

namespace drunvald {

/// A level that another talent of the same sub-path must have reached.
struct TalentRequirement {
    std::string_view name{};
    int lvl = 0;
};

/// One place in a sub-path's grid: a talent, or a gap. The name is also the talent's key in the adventure box.
struct TalentCell {
    int row;  ///< From 1.
    std::string_view name;
    int maxLvl;
    std::array<TalentRequirement, 2> reqs{};

    bool isEmpty() const { return maxLvl == 0; }
    bool hasRequirements() const { return reqs[0].lvl > 0; }
    /// The translation key of what the talent does.
    std::string description() const;
};

/// A branch of a path's tree, its cells row by row.
struct TalentSubPath {
    std::string_view name;
    std::span<const TalentCell> cells;
};

std::span<const TalentSubPath> talentTree(GuardianPath path);

}  // namespace drunvald
