/*
 * Checks the rules behind the encyclopaedia without any popup or screen. The tower tests run over
 * the game's real item table and follow a tree from its base tower through the layout to the text
 * of one element. The bestiary tests feed small tables to the functions that place monsters in a
 * grid, read the level field and write percentages. Most expectations are relations or worked
 * values, so a changed tower tree need not change the tests.
 */
#include "encyclopaedia/wiki_rules.h"

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "frame/state/game_state.h"
#include "tests/fakes/fake_system.h"

namespace drunvald {
namespace {

TEST(TowerTrees, StartAtTowersThatNothingUpgradesTo) {
    const std::vector<const ElementRow*> bases = baseTowers(advancedItems());
    ASSERT_FALSE(bases.empty());
    for (const ElementRow* base : bases) {
        EXPECT_LT(base->id, 1500) << "no town building";
        for (const ElementRow& row : advancedItems()) {
            // A base tower must be a root: if some row led to it, it would also turn up inside
            // another tower's tree.
            EXPECT_FALSE(std::ranges::count(row.upgrades, base->id) > 0) << row.id << " upgrades to " << base->id;
        }
    }
    EXPECT_EQ(bases.front()->id, 1001);
}

// The root comes first in the node list, and a node's parent is an index into that same list. With
// s = 72, tier 1 lies at y = 72, tier 2 at 165.6 and tier 3 at 259.2. No centre is left of 36,
// half an element's width.
TEST(TowerTrees, SpreadEachElementsUpgradesRoundItWithoutOverlap) {
    constexpr double s = 72;
    for (const ElementRow* base : baseTowers(advancedItems())) {
        const std::vector<TreeNode> nodes = layTowerTree(*base, s, 1000);
        ASSERT_EQ(nodes.front().row, base);
        EXPECT_FALSE(nodes.front().parent);
        EXPECT_GE(maxUpgradesPerTier(*base).size(), 6U);
        std::map<size_t, std::vector<const TreeNode*>> children;
        for (const TreeNode& node : nodes) {
            EXPECT_GE(node.centre.x, s / 2 - 1e-9) << "nothing sticks out on the left";
            EXPECT_DOUBLE_EQ(node.centre.y, s + 1.3 * s * (node.tier - 1));
            if (!node.parent) continue;
            const TreeNode& parent = nodes[*node.parent];
            EXPECT_EQ(node.tier, parent.tier + 1);
            EXPECT_TRUE(std::ranges::count(parent.row->upgrades, node.row->id) > 0);
            // Children are kept in the order of the node list, so front and back below are the
            // first and last upgrade.
            children[*node.parent].push_back(&node);
        }
        for (const auto& [parent, kids] : children) {
            double sum = 0;
            for (const TreeNode* kid : kids) sum += kid->centre.x;
            // A parent stands at the mean of its children: with two at 36 and 180 it must be at
            // 108.
            EXPECT_NEAR(sum / static_cast<double>(kids.size()), nodes[parent].centre.x, 1e-6) << "symmetric";
            EXPECT_EQ(kids.front()->row->id, nodes[parent].row->upgrades.front());
            // An only child is both front and back, and a strict comparison with itself would
            // fail.
            if (kids.size() > 1) {
                EXPECT_GT(kids.front()->centre.x, kids.back()->centre.x) << "the first rightmost";
            }
        }
        for (size_t a = 0; a < nodes.size(); ++a) {
            for (size_t b = a + 1; b < nodes.size(); ++b) {
                if (nodes[a].tier != nodes[b].tier) continue;
                // Elements are s wide, so centres of one tier that are at least s apart cannot
                // overlap, whichever parents they have.
                EXPECT_GE(std::abs(nodes[a].centre.x - nodes[b].centre.x), s) << base->id << " tier " << nodes[a].tier;
            }
        }
    }
}

TEST(TowerTrees, AnElementSaysItsDescriptionThenItsFigures) {
    FakeSystem fake;
    GameState state{fake.system};
    const ElementRow& archer = *findAdvItemByID(1001);
    const std::string text = towerDescription(archer, state.texts).value();
    const std::string name = state.texts.translate(archer.name);
    const std::string head = name + "\n\n" + state.texts.translate(archer.additionalInfo) + "\n\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find(state.texts.translate("baseDmg")), std::string::npos) << text;
    // The tower's speed is shown as its inverse with two decimals: a speed of 0.8 would read 1.25.
    EXPECT_NE(text.find(fmt::format("{:.2f}", 1 / archer.tower->speed)), std::string::npos) << text;

    // A copy, because the row belongs to the shared item table. Name and figures alone are not
    // enough for a text, so the result is empty until there is something to say; without a name
    // its heading and blank line go too.
    ElementRow silent = archer;
    silent.description.clear();
    silent.additionalInfo.clear();
    EXPECT_FALSE(towerDescription(silent, state.texts));
    silent.additionalInfo = "more";
    silent.name.clear();
    silent.tower.reset();
    EXPECT_EQ(towerDescription(silent, state.texts), "more\n");
}

TEST(Bestiary, PutsFiveToARowAndEveryFamilyOnRowsOfItsOwn) {
    // The size must be at least 1, since the last row gets the mark that ends the family.
    const auto family = [](int size) {
        std::vector<MonsterItem> rows(static_cast<size_t>(size));
        rows.back().lastoftype = true;
        return rows;
    };
    const auto join = [](std::vector<std::vector<MonsterItem>> families) {
        std::vector<MonsterItem> all;
        for (auto& rows : families) all.insert(all.end(), rows.begin(), rows.end());
        return all;
    };
    struct Case {
        std::vector<MonsterItem> monsters;
        std::vector<std::pair<int, double>> places;
    };
    const std::vector<Case> cases = {
        {family(2), {{1, 1}, {2, 1}}},
        {join({family(2), family(1)}), {{1, 1}, {2, 1}, {1, 2.3}}},
        {join({family(5), family(1)}), {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {1, 2.3}}},
        {std::vector<MonsterItem>(6), {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {1, 2}}},
        {join({family(6), family(2)}), {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {1, 2}, {1, 3.3}, {2, 3.3}}},
    };
    // A full row moves on by 1, the end of a family by 1.3. Six and then two monsters stand on
    // rows 1, 2 and 3.3. A family of exactly five adds only the 1.3, so no empty row appears.
    for (const Case& test : cases) {
        std::vector<std::pair<int, double>> got;
        for (const GridPlace& place : monsterGridPlaces(test.monsters)) got.emplace_back(place.column, place.row);
        ASSERT_EQ(got.size(), test.places.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, test.places[i].first) << "monster " << i << " of " << got.size();
            EXPECT_NEAR(got[i].second, test.places[i].second, 1e-9) << "monster " << i << " of " << got.size();
        }
    }
}

TEST(Bestiary, ReadsTheLevelFieldAsAWholeLevelFromOneTo300) {
    struct Case {
        std::string_view typed;
        int level;
        std::optional<std::string> shown;
    };
    // Level 0 means that no level was entered, and an empty shown text that the field stays as
    // typed. The sign counts before the fraction is cut: 0.5 gives 0 and is left alone, while -0.5
    // is corrected to 1. Above 300 even a fraction is corrected, so 300.9 becomes 300.
    const std::vector<Case> cases = {
        {"42", 42, {}}, {"-7", 1, "1"},   {"450", 300, "300"},   {"300", 300, {}},    {"1", 1, {}},
        {"0", 0, {}},   {"", 0, {}},      {"abc", 0, {}},        {"-", 0, {}},        {"12.7", 12, "12"},
        {"0.5", 0, {}}, {"-0.5", 1, "1"}, {"300.9", 300, "300"}, {"1e9", 300, "300"}, {"nan", 0, {}},
    };
    for (const Case& test : cases) {
        const LevelEntry entry = readMonsterLevel(test.typed);
        EXPECT_EQ(entry.level, test.level) << test.typed;
        EXPECT_EQ(entry.correctedText, test.shown) << test.typed;
    }
}

TEST(Bestiary, WritesSharesAsPercent) {
    EXPECT_EQ(percentText(0), "0 %");
    EXPECT_EQ(percentText(0.255), "25.5 %");
    EXPECT_EQ(percentText(-0.5), "-50 %");
    // Fourteen significant digits at most; shorter values such as 25.5 get no trailing zeros.
    EXPECT_EQ(percentText(1.0 / 3), "33.333333333333 %");
}

}  // namespace
}  // namespace drunvald
