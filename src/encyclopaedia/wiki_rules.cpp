/*
 * Works out what the encyclopaedia shows, without drawing any of it: which towers start a tree,
 * where each tree element and monster button stands, and how descriptions, levels and stats read
 * as text. For a tree, the rows are first walked tier by tier to find the greatest branching, and
 * that fixes the spacing when the nodes are placed. Nothing is kept between calls, but the tower
 * functions return pointers to table rows, so those rows must outlive the results.
 */
#include "encyclopaedia/wiki_rules.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "board/grid/element_ids.h"
#include "combat/rules/monster_stats.h"
#include "combat/world/monster.h"
#include "engine/core/numbers.h"
#include "frame/state/texts.h"

namespace drunvald {
namespace {

// Tiers that a tree does not reach keep a 0, which the spacing in layTowerTree() treats as a
// factor of 1.
constexpr size_t kLeastTiers = 6;
/// A row that upgrades back into its own tree would never end; no real tree comes near this depth.
constexpr int kDeepestTier = 16;
// In node sizes, from centre to centre, which leaves 0.3 of a node between tiers for the lines.
constexpr double kTierPitch = 1.3;
constexpr int kGridColumns = 5;
constexpr double kFamilyGap = 0.3;
constexpr double kAbsentAttackSpeed = 1;

std::vector<const ElementRow*> upgradesOf(const ElementRow& row) {
    std::vector<const ElementRow*> found;
    for (const ElementId id : row.upgrades) {
        // An id without a row is skipped, so the tree simply has no branch there.
        if (const ElementRow* upgrade = findAdvItemByID(id)) found.push_back(upgrade);
    }
    return found;
}

/// Seconds between attacks give attacks a second, with two decimals.
std::string perSecondText(double seconds, double absent) {
    // 0.5 seconds give "2.00". A time of zero or less is replaced by `absent`, which also keeps
    // the division from failing.
    return fmt::format("{:.2f}", 1 / (seconds > 0 ? seconds : absent));
}

}  // namespace

std::vector<const ElementRow*> baseTowers(std::span<const ElementRow> rows) {
    std::set<ElementId> upgraded;
    // All upgrades are gathered before any row is judged, because a row may be upgraded by one
    // that comes later in the table.
    for (const ElementRow& row : rows) upgraded.insert(row.upgrades.begin(), row.upgrades.end());
    std::vector<const ElementRow*> bases;
    for (const ElementRow& row : rows) {
        if (isTowerId(row.id) && !upgraded.contains(row.id)) bases.push_back(&row);
    }
    return bases;
}

std::vector<int> maxUpgradesPerTier(const ElementRow& base) {
    std::vector<int> most(kLeastTiers, 0);
    std::vector<const ElementRow*> tier{&base};
    for (size_t depth = 0; !tier.empty() && depth < kDeepestTier; ++depth) {
        if (depth >= most.size()) most.push_back(0);
        std::vector<const ElementRow*> next;
        for (const ElementRow* row : tier) {
            const std::vector<const ElementRow*> upgrades = upgradesOf(*row);
            // The maximum over the tier, not the sum: elements with 1 and 3 upgrades give 3. The
            // last tier of a tree gives 0.
            most[depth] = std::max(most[depth], static_cast<int>(upgrades.size()));
            next.insert(next.end(), upgrades.begin(), upgrades.end());
        }
        tier = std::move(next);
    }
    return most;
}

std::vector<TreeNode> layTowerTree(const ElementRow& base, double nodeSize, double areaWidth) {
    const std::vector<int> most = maxUpgradesPerTier(base);
    // The spacing of the upgrades on a tier leaves room for the widest subtree that can hang below each of them.
    const auto spacingOf = [&](int tier) {
        // Entry `tier - 1` belongs to the tier itself. If `most` is {2, 2, 1, 0, 0, 0}, tier 2 is
        // spaced 1 + 2 = 3 nodes apart and tier 3 is spaced 1 + 1 = 2. The centres on tier 3 then
        // lie at -2.5, -0.5, 0.5 and 2.5 nodes from the base, so that neighbours touch but do not
        // overlap.
        double product = 1;
        for (size_t entry = static_cast<size_t>(tier) - 1; entry < most.size(); ++entry) {
            product *= std::max(1, most[entry]);
        }
        return nodeSize * (1 + product);
    };
    std::vector<TreeNode> nodes{{&base, 1, {areaWidth / 2, nodeSize}, std::nullopt}};
    for (size_t index = 0; index < nodes.size(); ++index) {
        // A copy, because push_back below may reallocate `nodes` and leave a reference dangling.
        // The vector doubles as the queue, so parents always precede their upgrades.
        const TreeNode node = nodes[index];
        if (node.tier >= kDeepestTier) continue;
        const std::vector<const ElementRow*> upgrades = upgradesOf(*node.row);
        const double spacing = spacingOf(node.tier + 1);
        // Three upgrades get the offsets 1, 0 and -1 times the spacing, and a single one stands
        // straight below its parent.
        const double middle = (static_cast<double>(upgrades.size()) - 1) / 2;
        for (size_t k = 0; k < upgrades.size(); ++k) {
            const Vec2 centre{node.centre.x + (middle - static_cast<double>(k)) * spacing,
                              node.centre.y + kTierPitch * nodeSize};
            nodes.push_back({upgrades[k], node.tier + 1, centre, index});
        }
    }
    const double left = std::ranges::min(nodes, {}, [](const TreeNode& n) { return n.centre.x; }).centre.x;
    // The leftmost node must keep half its size from the edge. At size 100 and a leftmost centre
    // of 20, the whole tree moves right by 30.
    if (const double overhang = nodeSize / 2 - left; overhang > 0) {
        for (TreeNode& node : nodes) node.centre.x += overhang;
    }
    return nodes;
}

std::optional<std::string> towerDescription(const ElementRow& row, const Texts& texts) {
    if (row.description.empty() && row.additionalInfo.empty()) return std::nullopt;
    std::string text;
    if (!row.name.empty()) text += texts.translate(row.name) + "\n\n";
    text += texts.translate(row.description.empty() ? row.additionalInfo : row.description) + "\n";
    if (row.tower && row.tower->damage > 0) {
        text += "\n" + texts.translate("baseDmg") + " " + numberText(row.tower->damage);
        text += "\n" + texts.translate("baseAPS") + " " + perSecondText(row.tower->speed, 10);
    }
    if (row.tower && row.tower->range > 0)
        text += "\n" + texts.translate("baseRange") + " " + numberText(row.tower->range);
    if (const std::string requirement = texts.getReqLevelText(row.req.key); !requirement.empty()) {
        text += "\n\n" + texts.translate("requires") + " " + requirement;
    }
    return text;
}

std::vector<GridPlace> monsterGridPlaces(std::span<const MonsterItem> monsters) {
    std::vector<GridPlace> places;
    int column = 0;
    int row = 1;
    double gap = 0;
    for (const MonsterItem& monster : monsters) {
        // Wrapping waits for the next monster, so a full last row adds no empty row. A family of 7
        // ends at column 2 of row 2, and the next family starts at column 1 of row 3.3.
        if (column == kGridColumns) {
            column = 0;
            ++row;
        }
        ++column;
        places.push_back({column, row + gap});
        if (monster.lastoftype) {
            gap += kFamilyGap;
            // The next family starts a row of its own, and a family that filled its row leaves no empty one.
            column = kGridColumns;
        }
    }
    return places;
}

LevelEntry readMonsterLevel(std::string_view text) {
    // Text that is no number counts as 0 and so leaves the level alone, like an empty field while
    // the player is still typing.
    const double typed = parseNumber(text).value_or(0);
    // The monster's tables go by whole levels.
    const int whole = toInt(std::trunc(typed));
    if (typed < 0) return {.level = kMinMonsterLevel, .correctedText = numberText(kMinMonsterLevel)};
    if (whole > kMaxMonsterLevel) return {.level = kMaxMonsterLevel, .correctedText = numberText(kMaxMonsterLevel)};
    // Reached for 0 and for fractions below 1. Of the other cases, -3 becomes 1, 500 becomes 300,
    // 12.7 becomes 12, and 12 passes without a correction.
    if (whole < kMinMonsterLevel) return {};
    if (whole != typed) return {.level = whole, .correctedText = numberText(whole)};
    return {.level = whole};
}

std::string percentText(double share) {
    return numberText(share * 100) + " %";
}

MonsterStatTexts monsterStatTexts(const Monster& monster) {
    const MonsterStats& stats = monster.stats;
    const Resistances& res = stats.resistances;
    return {.exp = numberText(monster.difficulty()),
            .health = numberText(monster.hp),
            .armour = numberText(stats.armour),
            .arcane_res = percentText(res.arcane_res),
            .fire_res = percentText(res.fire_res),
            .frost_res = percentText(res.frost_res),
            .poison_res = percentText(res.poison_res),
            .lightning_res = percentText(res.lightning_res),
            .dmg = numberText(roundHalfUp(stats.damage * kMinDamageMulti)) + " - " +
                   numberText(roundHalfUp(stats.damage * (kMinDamageMulti + kDamageRange))),
            .att_speed = perSecondText(stats.Attackspeed, kAbsentAttackSpeed),
            .crit = percentText(stats.crit),
            .critMultiplier = numberText(stats.critMultiplier) + " %",
            .armour_pen = percentText(stats.Armourpenetration)};
}

}  // namespace drunvald
