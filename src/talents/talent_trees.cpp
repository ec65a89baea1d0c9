/*
 * Defines the talents of the three paths as constant tables and hands them out as spans, which
 * stay valid for the whole run. Each cell gives its row, name, highest level and any requirements.
 * `TalentBuild` uses the names as storage keys and the positions as places in the server's
 * summary, so renaming or moving a cell changes what existing data means. Names of real talents
 * must be unique within a path, because levels are kept by name alone.
 */
#include "talents/talent_trees.h"

#include <algorithm>

namespace drunvald {
namespace {

// All requirements of a cell must be met. "Clockwork" takes at least 11 points first: 5 in "Speedy
// Builder" to open "Efficiency", 1 in that, and 5 in "Quality Work".
constexpr auto kUtility = std::to_array<TalentCell>({
    {1, "Speedy Builder", 10},
    {1, "Quality Work", 10},
    {1, "Recycling", 5},
    {2, "Efficiency", 10, {{{"Speedy Builder", 5}}}},
    {2, "Empty", 0},
    {2, "Stasis", 10},
    {3, "Clockwork", 10, {{{"Efficiency", 1}, {"Quality Work", 5}}}},
    {3, "Extra Materials", 5},
});

// The two empty cells in row 3 keep "Turret Mastery" at index 2 of its row; without them it would
// be read from index 0.
constexpr auto kResearch = std::to_array<TalentCell>({
    {1, "Enhanced Explosives", 10},
    {1, "Aerodynamic", 5},
    {1, "Auto Turret", 10},
    {2, "Stun Bomb", 10},
    {2, "Turret Plating", 10, {{{"Auto Turret", 5}}}},
    {2, "Turret Damage", 10, {{{"Auto Turret", 5}}}},
    {3, "Empty", 0},
    {3, "Empty", 0},
    {3, "Turret Mastery", 10, {{{"Turret Plating", 5}, {"Turret Damage", 5}}}},
});

constexpr auto kProtection = std::to_array<TalentCell>({
    {1, "Constitution", 10},
    {1, "Block Mastery", 10},
    {1, "Heavy Plating", 10},
    {2, "Trollblood", 10, {{{"Constitution", 5}}}},
    {2, "Blocking Frenzy", 5, {{{"Block Mastery", 5}}}},
    {2, "Taunting Shout", 10},
    {3, "Empty", 0},
    {3, "Shout & Aura Mastery", 10},
    {3, "Aura of Aggression", 10, {{{"Taunting Shout", 5}}}},
});

// "Bloodrage" has 5 levels at most, so "Blooddrinker" opens only once it is full.
constexpr auto kRage = std::to_array<TalentCell>({
    {1, "Heavy Strikes", 10},
    {1, "Swiftness", 10},
    {1, "Weapon Mastery", 5},
    {2, "Bloodrage", 5},
    {2, "Tornado", 10, {{{"Swiftness", 5}}}},
    {2, "Battle Shout", 10},
    {3, "Blooddrinker", 5, {{{"Bloodrage", 5}}}},
    {3, "Shout of Carnage", 10},
    {3, "Executioner", 10},
});

// "Arcane Rune Specialization" has no requirement, so it opens at 10 points in Arcane; 5 levels of
// it then open the single level of "Arcane Rune Mastery".
constexpr auto kArcane = std::to_array<TalentCell>({
    {1, "Manaflow", 10},
    {1, "Arcane Studies", 10},
    {2, "Teleport", 10},
    {2, "Arcane Mind", 5, {{{"Arcane Studies", 5}}}},
    {2, "Arcane Overload", 5},
    {3, "Improved Teleport", 10, {{{"Teleport", 5}}}},
    {3, "Arcane Rune Specialization", 10},
    {4, "Empty", 0},
    {4, "Arcane Rune Mastery", 1, {{{"Arcane Rune Specialization", 5}}}},
});

constexpr auto kFire = std::to_array<TalentCell>({
    {1, "Combustion", 10},
    {1, "Empty", 0},
    {1, "Velocity", 10},
    {2, "Ring of Fire", 10},
    {2, "Empty", 0},
    {2, "Violent Impact", 10, {{{"Velocity", 5}}}},
    {3, "Incinerate", 10},
    {3, "Fire Rune Specialization", 10},
    {3, "Armageddon", 5, {{{"Violent Impact", 5}}}},
    {4, "Empty", 0},
    {4, "Fire Rune Mastery", 1, {{{"Fire Rune Specialization", 5}}}},
});

constexpr auto kFrost = std::to_array<TalentCell>({
    {1, "Frozen Bones", 10},
    {1, "Embrittling Mind", 5},
    {2, "Icenova", 10},
    {2, "Shattering", 5, {{{"Embrittling Mind", 5}}}},
    {3, "Cascade", 5, {{{"Icenova", 5}}}},
    {3, "Frost Rune Specialization", 10},
    {4, "Empty", 0},
    {4, "Frost Rune Mastery", 1, {{{"Frost Rune Specialization", 5}}}},
});

// The order numbers the sub-paths in the summary, here "s1" for Utility and "s2" for Research, and
// settles ties for the specialization.
constexpr auto kBuilderTree = std::to_array<TalentSubPath>({{"Utility", kUtility}, {"Research", kResearch}});
constexpr auto kFighterTree = std::to_array<TalentSubPath>({{"Protection", kProtection}, {"Rage", kRage}});
constexpr auto kMagicianTree = std::to_array<TalentSubPath>({{"Arcane", kArcane}, {"Fire", kFire}, {"Frost", kFrost}});

}  // namespace

std::string TalentCell::description() const {
    std::string key(name);
    std::ranges::replace(key, ' ', '_');
    // Only the first "&" is replaced, which is enough for these names: "Shout & Aura Mastery"
    // becomes "Shout_and_Aura_Mastery_description".
    if (const size_t at = key.find('&'); at != std::string::npos) key.replace(at, 1, "and");
    return key + "_description";
}

std::span<const TalentSubPath> talentTree(GuardianPath path) {
    if (path == GuardianPath::Builder) return kBuilderTree;
    if (path == GuardianPath::Fighter) return kFighterTree;
    // A path added to the enum would get this tree until it has a branch of its own.
    return kMagicianTree;
}

}  // namespace drunvald
