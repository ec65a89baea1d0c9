// The campaign's player in the town and in its bag against the stand-in: from the crystals that its bag holds it has
// the alchemist make healing potions while it is away, and takes them into the bag on its next visit; and it sells what
// it has no use for before a bag that runs over refuses the next level.

#include "tests/app/campaign_town.h"

#include <iostream>
#include <set>

#include <gtest/gtest.h>

#include "board/grid/element_ids.h"
#include "items/bag.h"
#include "items/item.h"
#include "items/item_string.h"
#include "items/slot_range.h"
#include "items/ui/bag_rules.h"
#include "standin/server/database.h"
#include "tests/app/campaign_player.h"
#include "tests/app/journey_world.h"

namespace drunvald {
namespace {

constexpr int kMagicCrystal = 1;
constexpr int kBar = 2;
constexpr int kConsumableRarity = 7;
constexpr int kCommon = 2;
constexpr int kBasic = 1;
constexpr int kPants = 5;
constexpr int kConsumableType = 12;
constexpr int kHealthPotion = 1;
/// One healing potion takes the alchemist of the first rank a little over nine minutes.
constexpr double kPotionMs = 560'000;

std::size_t healingStat() {
    const auto& stats = allItemStats();
    return static_cast<std::size_t>(std::distance(stats.begin(), std::ranges::find(stats, "Life", &ItemStatRow::name)));
}

class CampaignTownJourney : public testing::Test, protected JourneyWorld {
protected:
    CampaignTownJourney() : JourneyWorld("town") {}
    /// Puts a stack into the account's bag on the server.
    void give(const std::string& uid, Item item, std::optional<int> count = {}) {
        item.uid = uid;
        item.count = count;
        standin::Database db(root.path + "/standin/standin.sqlite");
        db.execute("INSERT INTO items (uid, account_id, text) SELECT ?, id, ? FROM accounts WHERE name = ?",
                   {uid, itemToString(item), kName});
        db.execute("UPDATE accounts SET update_id = update_id + 1 WHERE name = ?", {kName});
    }
    void setDiamonds(int diamonds) {
        standin::Database db(root.path + "/standin/standin.sqlite");
        db.execute("UPDATE accounts SET diamonds = ?, update_id = update_id + 1 WHERE name = ?",
                   {std::int64_t{diamonds}, kName});
    }
    static constexpr const char* kName = "Alchemilla";
    OnlineGame game{machine, server.settings()};
};

// A player with a few diamonds more than a new one buys the alchemist and the disenchanter. The alchemist makes a
// healing potion of each common crystal, the basic ones left alone, while the disenchanter turns the two common pieces
// of gear into crystals; the basic piece stays in the bag. On the next visit the potions go into the bag, and the
// crystals of the gear into the alchemist.
TEST_F(CampaignTownJourney, TurnsCommonGearAndCrystalsIntoHealingPotions) {
    CampaignPlayer player(game, {.accountName = kName});
    player.startNewAccount();
    give("900001", craftNewItem(kMaterialType, kMagicCrystal, kCommon, 1), 3);
    give("900002", craftNewItem(kMaterialType, kMagicCrystal, kBasic, 1), 4);
    give("900003", craftNewItem(kPants, 1, kCommon, 1));
    give("900004", craftNewItem(kPants, 2, kCommon, 1));
    give("900005", craftNewItem(kPants, 3, kBasic, 1));
    setDiamonds(250);
    game.comeBackThroughTheMainMenu();

    CampaignTown town(game, &std::cout);
    const TownVisit first = town.visit();
    EXPECT_EQ(first.built, (std::vector<ElementId>{kAlchemistId, kDisenchanterId}));
    EXPECT_EQ(first.piecesToDisenchant, 2);
    EXPECT_EQ(first.crystalsForPotions, 3);
    EXPECT_EQ(first.otherCrystals, 4);
    EXPECT_EQ(first.potionsOrdered, 3);
    game.play(3 * kPotionMs);  // long enough for both pieces too

    const TownVisit second = town.visit();
    EXPECT_EQ(second.crystalsFromDisenchanting, 4);
    EXPECT_EQ(second.potionsTaken, 3);
    EXPECT_EQ(second.crystalsForPotions, 4);
    EXPECT_EQ(second.potionsOrdered, 4);
    EXPECT_EQ(second.otherCrystals, 4);
    EXPECT_EQ(second.piecesToDisenchant, 0) << "the basic piece is not for the disenchanter";
    // They heal as a healing potion of their alloy does that dropped.
    const Item potion = craftNewItem(kConsumableType, kHealthPotion, kCommon, 1);
    EXPECT_EQ(Bag(game.state, game.state.globalData.bagTabCount).findItemCountInBag(potion), 3);
    const SlotRange bag = Bag(game.state, game.state.globalData.bagTabCount).tab(1);
    for (int slot = 1; slot <= bag.size(); ++slot) {
        const std::optional<Item> item = bag.itemAt(slot);
        if (item && isSameKind(*item, potion)) {
            EXPECT_EQ(item->stats.at(healingStat()), 80) << itemToString(*item);
        }
    }
}

// A bag that runs over, mostly with recipes, with bars that the bag locked as they came and gear that the guardian took
// off, locked since it was put on, which no sale of gear alone would empty enough: before its first level the player
// unlocks and sells the gear and the bars, sells the recipes, and the level starts. The healing potions and the
// crystals for more of them stay.
TEST_F(CampaignTownJourney, EmptiesABagThatRunsOverOfWhatItHasNoUseFor) {
    CampaignPlayer player(game, {.accountName = kName, .checkpoints = {1}, .mostLevels = 1, .log = &std::cout});
    player.startNewAccount();
    const int space = bagSpaceOf(game.state.localStorage.bagTab(1));
    const Item bar = craftNewItem(kMaterialType, kBar, kConsumableRarity, 1);
    const Item recipe = craftNewItem(kRecipeType, 1, kConsumableRarity, 1);
    const Item potion = craftNewItem(kConsumableType, kHealthPotion, kConsumableRarity, 1);
    const Item crystal = craftNewItem(kMaterialType, kMagicCrystal, kCommon, 1);
    constexpr int kPotions = 3, kCrystals = 2, kBars = 6, kGear = 5;
    int uid = 910000;
    std::set<std::string> given;
    const auto giveSome = [&](Item item, int count, std::optional<int> stack = {}) {
        for (int copy = 0; copy < count; ++copy) give(*given.insert(std::to_string(++uid)).first, item, stack);
    };
    giveSome(potion, kPotions, 2);
    giveSome(crystal, kCrystals, 5);
    const auto locked = [](Item item) {
        item.locked = 1;
        return item;
    };
    const Item pants = craftNewItem(kPants, 1, kCommon, 1);
    giveSome(locked(pants), kGear);
    giveSome(locked(bar), kBars);
    giveSome(recipe, space + 1 - kPotions - kCrystals - kBars - kGear);
    game.comeBackThroughTheMainMenu();
    ASSERT_GT(game.state.localStorage.bagTab(1)["overfilledBagSpace"].intOr(0), 0) << "the bag should run over";

    std::vector<LevelOutcome> outcomes;
    player.playThrough(outcomes);
    ASSERT_EQ(outcomes.size(), 1U);
    EXPECT_GE(outcomes[0].tries, 1) << outcomes[0].lastTry;
    // The won level may drop bars, recipes or gear of its own: what must be gone is what the account was given.
    const Bag bag(game.state, game.state.globalData.bagTabCount);
    const auto givenLeft = [&](const Item& kind) {
        int count = 0;
        for (int number = 1; number <= game.state.globalData.bagTabCount; ++number) {
            const SlotRange tab = bag.tab(number);
            for (int slot = 1; slot <= tab.size(); ++slot) {
                const std::optional<Item> item = tab.itemAt(slot);
                if (item && isSameKind(*item, kind) && item->uid && given.contains(*item->uid)) {
                    count += item->count.value_or(1);
                }
            }
        }
        return count;
    };
    EXPECT_EQ(givenLeft(bar), 0);
    EXPECT_EQ(givenLeft(recipe), 0);
    EXPECT_EQ(givenLeft(pants), 0);
    EXPECT_GE(givenLeft(crystal), kCrystals * 5) << "a crystal that dropped may join a stack that was given";
    // The quick bar takes one stack for the battle, which may drink from it.
    EXPECT_GE(givenLeft(potion), (kPotions - 1) * 2);
}

}  // namespace
}  // namespace drunvald
