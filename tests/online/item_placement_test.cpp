/*
 * Checks where items land when the server's lookup table reply is spread over bags, buildings and
 * adventures. In the reply, list holds the item strings, while LTA holds references to them by
 * slot: a UID or product name, a leading star for a locked entry and a count after #. Tests seed
 * the local state, start a fetch, answer it by hand and then compare the stored strings, the
 * references in the lookup table and the requests sent. Slots draw on one shared stock per item,
 * so what one slot takes is missing for the others.
 */
#include "engine/core/json.h"
#include "items/bag.h"
#include "items/equipment_totals.h"
#include "items/item_string.h"
#include "tests/online/placement_fixture.h"

namespace drunvald {
namespace {

// The YD field is what references name: 817, _M071 and _C570. YC holds the count, so the account
// owns five ore and two potions here; the sword has no YC and counts as a single item.
constexpr const char* kSword = "YD817;YT1;YS1;YR3;YA2;YV10;YU2;ST4;HP12;YL0;";
constexpr const char* kOre = "YD_M071;YT14;YS2;YR7;YA1;YU0;YC5;YL0;";
constexpr const char* kPotions = "YD_C570;YT12;YS1;YR7;YA6;YV60;YU0;YC2;";

// Each entry ends in a comma, so the caller must append a last element to get valid JSON:
// emptyEntries(2) gives "","", and nothing after it.
std::string emptyEntries(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += R"("",)";
    return out;
}

TEST_F(PlacementTest, ARebuildSizesTheTabsPlacesEveryItemOnceAndUploadsWhatItHadToPlaceItself) {
    state.globalData.tBs = 40;
    state.globalData.bagTabCount = 2;
    // Leftovers in tab 2. The reply gives that tab four entries, so the sword in slot 9 and the
    // overfill of 3 vanish only if the rebuild clears the tab first.
    state.localStorage.bagTab(2).set("bS9", kSword);
    state.localStorage.bagTab(2).set("overfilledBagSpace", 3);

    account.placement.fetchLookupTable();
    EXPECT_EQ(last().url, "/game/items/");
    EXPECT_EQ(last().body, "B ann|4f id0 GET_LT -1|-1 E");
    answer(std::string(R"(UPDATE_LT
{"diamonds":120,"accid":7,"count":2,"updateID":4,"cosmetics":"c1","supporters":"{\"updateID\":3,\"s\":[]}",)") +
           R"("npc_t":{"elder1":2},"list":[")" + kSword + R"(",")" + kOre + R"("],)" +
           R"("LTA":{"bagbox":["","*_M071#3",)" + emptyEntries(39) + R"("_M071#1"],"bagbox2":["","","","817"],)" +
           R"("bSlots":["10","5"]}})");

    ASSERT_EQ(screen.shown, Lines{});
    const StorageBox& first = state.localStorage.bagTab(1);
    // bSlots sends 10 and 5, but tBs says 40 slots in all. Tab 2 keeps its 5 and tab 1 ends at 40
    // - 5 = 35.
    EXPECT_EQ(first["bagSpace"].intOr(0), 35) << "tab 1 takes the slots that no tab claims";
    // The reply's bagbox has 2 + 39 + 1 = 42 entries for 35 slots, which leaves 7 beyond the tab's
    // size.
    EXPECT_EQ(first["overfilledBagSpace"].intOr(0), 7);
    EXPECT_EQ(first["diamonds"].intOr(0), 120);
    // Of five ore, this slot asked for 3 and slot 42 for 1. The fifth is added here, giving YC4,
    // and the star in the reference turns YL0 into YL1.
    EXPECT_EQ(slot(1, 2).toText(), "YD_M071;YT14;YS2;YR7;YA1;YV1;YU0;YC4;YL1;") << "the piece no slot named joins it";
    EXPECT_EQ(slot(1, 42).toText(), "YD_M071;YT14;YS2;YR7;YA1;YU0;YC1;YL0;");
    const Item ore = *stringToItem(kOre);
    // Tab 2 holds no ore, so asking its bag shows that the count spans the tabs: 4 + 1 from tab 1.
    EXPECT_EQ(Bag(state, 2).findItemCountInBag(ore), 5);

    const StorageBox& second = state.localStorage.bagTab(2);
    EXPECT_EQ(second["bagSpace"].intOr(0), 5);
    EXPECT_EQ(slot(2, 4).toText(), kSword);
    EXPECT_TRUE(slot(2, 9).isNull()) << "a slot that the reply does not reach keeps no old item";
    EXPECT_TRUE(second["overfilledBagSpace"].isNull());

    const StorageBox& lookup = state.lookupTable;
    // Tab 1's keys carry no tab number (bS2), tab 2's do (b2S4). The reference follows the merge
    // to #4, while the item's own entry keeps the full YC5.
    EXPECT_EQ(lookup["b2S4"].toText(), "817");
    EXPECT_EQ(lookup["bS2"].toText(), "*_M071#4");
    EXPECT_EQ(lookup["_M071"].toText(), kOre);
    EXPECT_EQ(lookup["SlotsB2"].intOr(0), 5);
    EXPECT_EQ(lookup["updateID"].intOr(0), 4);
    EXPECT_EQ(lookup["cosmetics"].toText(), "c1");
    EXPECT_EQ(state.databox["accid"].intOr(0), 7);
    EXPECT_EQ(state.npcTable["elder1"].intOr(0), 2);
    // The supporters member is JSON text inside the JSON and has an updateID of its own. Its 3
    // must not overwrite the 4 of the lookup table.
    EXPECT_EQ(state.supporterTable["supporters"].toText(), R"({"updateID":3,"s":[]})");
    EXPECT_EQ(state.supporterTable["updateID"].intOr(0), 3);
    ASSERT_EQ(state.globalData.bagTabs.size(), 2U);
    EXPECT_EQ(state.globalData.bagTabs[1].name, "Bag Tab 2");

    const ServerMultipliers& tables = account.multipliers;
    // The reply names no multiplier parameters, so these are the default values.
    EXPECT_DOUBLE_EQ(tables.difMultis.at(1), 1.001);
    EXPECT_DOUBLE_EQ(tables.difMultis.at(2), 1.308);
    EXPECT_EQ(tables.armMultis.at(0), 5);
    EXPECT_DOUBLE_EQ(tables.monsterLifeExp, 1.1);

    ASSERT_EQ(fake.http.requests.size(), 2U) << "the piece placed by the client makes the mirror differ";
    // The upload is written from the placed state, not copied from the reply: bagbox2 is padded to
    // its five slots, bSlots carries the computed 35, and a count of 1 is written without #, so
    // _M071#1 comes back as _M071.
    EXPECT_EQ(last().body,
              R"(B ann|4f id0 SEND_LTA {"bagbox":["","*_M071#4",)" + emptyEntries(39) +
                  R"("_M071"],"bagbox2":["","","","817",""],"bSlots":["35","5"],)" +
                  R"("adv1":{"gSlots":["","","","","","","","","","","","",""],"iSlots":["","","",""]},)" +
                  R"("adv2":{"gSlots":["","","","","","","","","","","","",""],"iSlots":["","","",""]},)" +
                  R"("adv3":{"gSlots":["","","","","","","","","","","","",""],"iSlots":["","","",""]}} E)");
}

TEST_F(PlacementTest, AReferenceTakesNoMoreThanTheAccountHoldsLeft) {
    StorageBox& lookup = state.lookupTable;
    lookup.set("_M071", "YD_M071;YT14;YS2;YR7;YA1;YU0;YC10;YL0;");
    lookup.set("817", kSword);
    AssignedCounts assigned;
    // All calls share one assigned map, so the expectations below build on one another and their
    // order matters.
    const auto resolve = [&](std::string_view reference, bool keepCount = false) {
        return resolveItemReference(reference, lookup, assigned, keepCount).value_or("nothing");
    };
    EXPECT_EQ(resolve("_M071#6"), "YD_M071;YT14;YS2;YR7;YA1;YU0;YC6;YL0;");
    // Six of the ten are gone, so the request for 6 is cut to the 4 that remain. The next one
    // finds none and gets no item at all, rather than an item with a count of 0.
    EXPECT_EQ(resolve("*_M071#6"), "YD_M071;YT14;YS2;YR7;YA1;YU0;YC4;YL1;");
    EXPECT_EQ(resolve("_M071#6"), "nothing");
    EXPECT_EQ(assigned["_M071"], 10);
    EXPECT_EQ(resolve("817"), kSword);
    EXPECT_EQ(resolve("817"), "nothing") << "a single item lies in one slot only";
    EXPECT_EQ(resolve("999"), "nothing");
    EXPECT_EQ(resolve("YT1;YS1;YR3;YA2;"), "YT1;YS1;YR3;YA2;") << "an item without UID stands as itself";
    EXPECT_EQ(resolve("_C570#2", true), "YD_C570;YT12;YA6;YR7;YS1;") << "a product the account does not hold yet";
    // With keepCount the stock is ignored: all ten are already assigned, yet 3 are returned and
    // the tally stays at 10.
    EXPECT_EQ(resolve("_M071#3", true), "YD_M071;YT14;YS2;YR7;YA1;YU0;YC3;YL0;") << "not limited, not counted";
    EXPECT_EQ(assigned["_M071"], 10);
}

TEST_F(PlacementTest, ADamagedReplyIsToldAndChangesNothing) {
    state.localStorage.bagTab(1).set("bS1", kSword);
    state.npcTable.set("elder1", 1);
    state.lookupTable.set("817", kSword);
    // The damage sits at different depths: text cut short, a list that is no array, a number among
    // the items, broken nested JSON, a parameter that is no number, an array at the root, a slot
    // count one above the largest 32-bit signed integer, and a tab with one entry more than
    // kMostBagSlots. A refusal gets the same alert, whereas an unknown answer is shown to the
    // player word for word.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"(UPDATE_LT
{"list":[")",
         "Something went wrong fetching the lookup table."},
        {"UPDATE_LT\n{\"list\":{\"a\":1}}", "Something went wrong fetching the lookup table."},
        {"UPDATE_LT\n{\"list\":[3]}", "Something went wrong fetching the lookup table."},
        {"UPDATE_LT\n{\"supporters\":\"{oops\"}", "Something went wrong fetching the lookup table."},
        {"UPDATE_LT\n{\"dM1\":\"much\"}", "Something went wrong fetching the lookup table."},
        {"UPDATE_LT\n[1]", "Something went wrong fetching the lookup table."},
        {R"(UPDATE_LT
{"LTA":{"bSlots":["10",2147483648]}})",
         "Something went wrong fetching the lookup table."},
        {"UPDATE_LT\n{\"LTA\":{\"bagbox2\":[" + emptyEntries(kMostBagSlots) + "\"\"]}}",
         "Something went wrong fetching the lookup table."},
        {"NOK", "Something went wrong fetching the lookup table."},
        {"HELLO", "Something went wrong.\nHELLO"},
    };
    for (const auto& [reply, alert] : cases) {
        screen.shown.clear();
        account.placement.fetchLookupTable();
        answer(reply);
        EXPECT_EQ(screen.shown, Lines{alert}) << reply;
        // Bag, NPC table and lookup table are checked after each reply, so one that is applied in
        // part before its damage is noticed would show up here.
        EXPECT_EQ(slot(1, 1).toText(), kSword) << reply;
        EXPECT_EQ(state.npcTable["elder1"].intOr(0), 1) << reply;
        EXPECT_EQ(state.lookupTable["817"].toText(), kSword) << reply;
    }
    EXPECT_EQ(fake.http.requests.size(), cases.size()) << "no upload follows a failed fetch";
    EXPECT_EQ(account.multipliers.armMultis.size(), 501U) << "play goes on with the default tables";
    ASSERT_EQ(state.globalData.bagTabs.size(), 1U);
    EXPECT_EQ(state.globalData.bagTabs[0].name, "Default");
}

TEST_F(PlacementTest, TheWaitPopupStaysWhileTheFollowingFetchWaitsAndATimeOutLeavesTheDefaults) {
    state.globalData.bagTabs = {{"Default", 1}, {"Ores", 2}, {"Potions", 3}};
    account.adventures.fetchAdvTable();
    answer(R"(UPDATE_ADVS
{"advSlots":1,"diamonds":50,"bagSpace":80,"bagTabs":1})");
    EXPECT_TRUE(screen.isWaiting) << "the item fetch is next in line";
    EXPECT_TRUE(state.globalData.bagTabs.empty()) << "until the item fetch names them";
    // The item fetch is not sent on the adventure reply itself but from a timer, so time must pass
    // before its body can be seen.
    wait(200);
    EXPECT_EQ(last().body, "B ann|4f id0 GET_LT -1|-1 E");
    EXPECT_TRUE(screen.isWaiting);
    EXPECT_TRUE(account.multipliers.difMultis.empty());
    wait(10'100);
    EXPECT_EQ(screen.shown, Lines{"Connection timeout!"});
    EXPECT_FALSE(screen.isWaiting);
    screen.lastOk();
    EXPECT_DOUBLE_EQ(account.multipliers.difMulti(10), 4.7);
    EXPECT_EQ(state.globalData.bagTabs.size(), 1U);
}

TEST_F(PlacementTest, ASilentAdventureFetchLeavesTheDefaultsOnceThePlayerKnows) {
    account.adventures.fetchAdvTable();
    wait(10'100);
    EXPECT_EQ(screen.shown, Lines{"Connection timeout!"});
    // The timeout alone fills no table. The defaults come with the OK of the alert, so nothing
    // changes behind an alert that the player has not yet closed.
    EXPECT_TRUE(account.multipliers.armMultis.empty());
    screen.lastOk();
    EXPECT_EQ(account.multipliers.armMulti(2), 31);
    EXPECT_EQ(state.globalData.bagTabs.size(), 1U);
    EXPECT_EQ(fake.http.requests.size(), 1U) << "no item fetch follows";
}

TEST_F(PlacementTest, TheTownsBuildingsAndTheAdventuresTakeTheirSlots) {
    StorageBox& town = state.townbox;
    // A building is found by its board position: i3 and j4 match bd3_4 in the reply and the
    // block_3_4 keys in the town box.
    town.set("building1", "{board_id1502;board_pos_i3;board_pos_j4;rank1;level1;}");
    town.set("building2", "{board_id1503;board_pos_i5;board_pos_j6;rank1;level1;}");
    town.set("block_5_6_inputInv1", kOre);
    state.databox.set("adventureSlots", 1);
    const std::string rune = "YT15;YS1;YR2;YA1;";
    account.placement.fetchLookupTable();
    answer(std::string(R"(UPDATE_LT
{"list":[")") +
           kSword + R"(",")" + kOre + R"(",")" + kPotions + R"("],"LTA":{"bSlots":[80],)" +
           R"("bd3_4":{"II":["","817"],"OI":"_M071#2","ITBP":["","_C570","_M071"],"PST":"1700001985.28"},)" +
           R"("adv1":{"gSlots":["","_M071#1"],"cSlots":["","skin2"],"rSlots":["","","","","","",")" + rune +
           R"("],"iSlots":["","","","_C570#2"]}}})");
    ASSERT_EQ(screen.shown, Lines{});

    EXPECT_EQ(town["block_3_4_inputInv2"].toText(), kSword);
    EXPECT_TRUE(town["block_3_4_inputInv1"].isNull());
    EXPECT_EQ(town["block_3_4_outputInv"].toText(), "YD_M071;YT14;YS2;YR7;YA1;YU0;YC2;YL0;");
    // ITBP is counted from 0 and II from 1: the second entry becomes itemTobeProduced1 here, but
    // inputInv2 above.
    EXPECT_EQ(town["block_3_4_itemTobeProduced1"].toText(), "YD_C570;YT12;YS1;YR7;YA6;YV60;YU0;YC1;");
    EXPECT_EQ(state.lookupTable["B1ITBP"].toText(), "_C570");
    EXPECT_EQ(town["block_3_4_processingStartTime"].toText(), "1700001985.28");
    // The default of -1 tells a stored 0 from a missing value.
    EXPECT_EQ(town["block_3_4_processingInfinite"].intOr(-1), 0);
    EXPECT_EQ(town["block_5_6_inputInv1"].toText(), kOre) << "a building the reply does not name keeps its goods";

    const StorageBox& adventure = state.advbox.slot(1);
    EXPECT_EQ(adventure["guardianSlot2"].toText(), "YD_M071;YT14;YS2;YR7;YA1;YU0;YC1;YL0;");
    EXPECT_EQ(adventure["cosmetics_" + std::string(getItemTypeBySlot(2))].toText(), "skin2");
    // The rune has no YD field, so there is nothing to look up. The whole string serves as both
    // the item and its reference.
    EXPECT_EQ(adventure["Frost Bolt_rune1"].toText(), rune);
    EXPECT_EQ(state.lookupTable["a1a14n1"].toText(), rune);
    // Both potions arrive, although _C570 also stands in the building's production list: a planned
    // product takes nothing from the stock.
    EXPECT_EQ(adventure["itemAbilityOverlaySlot4"].toText(), kPotions);
    EXPECT_EQ(state.lookupTable["a1i4"].toText(), "_C570#2");
    // No bag slot was named in the reply, so the 5 - 2 - 1 = 2 ore left over were put in the bag
    // by the client.
    EXPECT_EQ(Bag(state, 1).findItemCountInBag(*stringToItem(kOre)), 2) << "2 in the output and 1 worn of 5";
}

TEST_F(PlacementTest, TheServersParametersReplaceTheDefaultsAndKeepEarlierDamageEntries) {
    account.placement.fetchLookupTable();
    answer(R"(UPDATE_LT
{"aM1":"1.3","aM2":5,"sDRM":130,"DRM":"0.9","mLE":0.5,"mDE":0.7})");
    const double at150 = account.multipliers.dRMultis.at(150);
    account.placement.fetchLookupTable();
    // The second reply moves sDRM from 130 to 200. The entry at 150 was filled by the first reply
    // and has to survive, while the new start at 200 has the value 1.
    answer("UPDATE_LT\n{\"sDRM\":200,\"updateID\":\"6\"}");
    state.raiseLookupVersion();
    EXPECT_EQ(state.lookupTable["updateID"].intOr(0), 7) << "a version sent as text still counts up";
    EXPECT_DOUBLE_EQ(account.multipliers.dRMultis.at(150), at150);
    EXPECT_DOUBLE_EQ(account.multipliers.dRMultis.at(200), 1);
    // mLE came with the first reply only. After the second, the value is the default of 1.1 again,
    // so parameters do not carry over between replies.
    EXPECT_DOUBLE_EQ(account.multipliers.monsterLifeExp, 1.1);
    EXPECT_EQ(account.multipliers.armMultis.at(10), 261);
}

TEST_F(PlacementTest, AnAccountWithoutSteamLinkIsOfferedOneAndALinkedOneIsRemembered) {
    fake.system.steam = &fake.steam;
    state.globalData.steamworks = &fake.steam;
    state.databox.set("username", "ann");
    account.placement.fetchLookupTable();
    // An empty object is a valid reply without a steamID, which is what brings up the question.
    answer("UPDATE_LT\n{}");
    ASSERT_EQ(screen.shown.size(), 1U);
    EXPECT_EQ(screen.shown[0],
              "Do you want to link the account \"ann\" to the Steam account \"Sigrun\"?\n\nThis is necessary to use "
              "Steam functionalities such as Achievements.");
    screen.lastOk();
    EXPECT_EQ(last().url, "/accounts/adventure/");
    EXPECT_EQ(last().body, "B ann|4f STEAMID 4711 E");
    answer("OK");
    EXPECT_EQ(screen.shown.back(), "Linking successful!");

    account.placement.fetchLookupTable();
    answer("UPDATE_LT\n{\"steamID\":\"4711\"}");
    // Still the question and the success message, and no third text: once the reply names a
    // steamID, the player is not asked again.
    EXPECT_EQ(screen.shown.size(), 2U);
    EXPECT_EQ(state.globalData.storedSteamID, "4711");
}

}  // namespace
}  // namespace drunvald
