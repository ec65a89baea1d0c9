#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/grid/element_row.h"
#include "combat/rows/monster_items.h"
#include "engine/core/geometry.h"

namespace drunvald {

class Monster;
class Texts;

/// The towers that start an upgrade tree: towers, not town buildings, that no other row upgrades to; in table order.
std::vector<const ElementRow*> baseTowers(std::span<const ElementRow> rows);

/// One element of a tower's upgrade tree. Tier 1 is the base tower; `parent` indexes the node it upgrades from.
struct TreeNode {
    const ElementRow* row;
    int tier;
    Vec2 centre;
    std::optional<size_t> parent;
};

/// The tree of a base tower with its nodes `nodeSize` square, the base centred in an area `areaWidth` wide. Each
/// element's upgrades spread round it, the first listed rightmost, spaced so that the widest possible subtree below
/// each one has room. The tree may be wider than the area; then it is moved right until nothing sticks out left.
std::vector<TreeNode> layTowerTree(const ElementRow& base, double nodeSize, double areaWidth);

/// For each tier, from the base tower's, the most upgrades that one element of that tier has; at least six entries.
std::vector<int> maxUpgradesPerTier(const ElementRow& base);

/// What the alert of a pressed tree element says; nothing for a row without a description or further information.
std::optional<std::string> towerDescription(const ElementRow& row, const Texts& texts);

/// Where a monster's button stands in the bestiary's grid, in button pitches: five to a row, every family (ended by a
/// `lastoftype` monster) on rows of its own, with a little gap after it.
struct GridPlace {
    int column;  ///< 1 to 5.
    double row;  ///< 1 for the first row; gaps add fractions.
};
std::vector<GridPlace> monsterGridPlaces(std::span<const MonsterItem> monsters);

/// The lowest and highest monster level that the bestiary shows.
inline constexpr int kMinMonsterLevel = 1;
inline constexpr int kMaxMonsterLevel = 300;

/// What the level field makes of its text: the level to show, 0 when the text leaves the level as it is, and the text
/// that the field must show instead, when the typed one is out of range or not whole.
struct LevelEntry {
    int level = 0;
    std::optional<std::string> correctedText;
};
LevelEntry readMonsterLevel(std::string_view text);

/// The texts of the bestiary's stat rows, by the rows' keys; the level row is the field itself.
struct MonsterStatTexts {
    std::string exp, health, armour;
    std::string arcane_res, fire_res, frost_res, poison_res, lightning_res;
    std::string dmg, att_speed, crit, critMultiplier, armour_pen;
};
MonsterStatTexts monsterStatTexts(const Monster& monster);

/// A share as the bestiary writes it: 0.255 is "25.5 %".
std::string percentText(double share);

}  // namespace drunvald
