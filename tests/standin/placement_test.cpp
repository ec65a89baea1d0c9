/*
 * Sends the server the same text requests as the game and checks what comes back: the placement
 * table behind GET_LT, the skins listed in it, and the talent allocation. Googletest builds a new
 * fixture for each test, so each starts with its own in-memory database and has to register its
 * account first. A guardian comes from SELECT followed by GPATH, in that order. Levels and slots
 * are written straight into the database, and the next request must show the change.
 */
#include <algorithm>

#include "items/item_string.h"
#include "tests/standin/server_fixture.h"

namespace drunvald::standin {
namespace {

TEST_F(ServerTest, ThePlacementTableHasTheMembersAndFormsThatTheGameReads) {
    const std::string ann = account("ann");
    adventure(ann, "SELECT 1");
    // GPATH answers "OK" with the starter weapon's item string right behind it, so dropping two
    // characters leaves the string that the table must list below.
    const std::string weapon = adventure(ann, "GPATH Fighter;Ann;female").substr(2);
    const std::string reply = text("/game/items/", "B " + ann + " id17 GET_LT -1|-1 E");
    ASSERT_TRUE(reply.starts_with("UPDATE_LT\n{")) << reply;
    const Value lt = table(reply);

    for (const char* number : {"diamonds", "accid", "count", "updateID"}) EXPECT_TRUE(lt[number].isNumber()) << number;
    const std::vector<std::pair<const char*, double>> balance{{"dM1", 0.3}, {"dM2", 0.001}, {"dM3", 3},
                                                              {"aM1", 1.3}, {"aM2", 5},     {"sDRM", 130},
                                                              {"DRM", 1},   {"mLE", 0.9},   {"mDE", 0.65}};
    // The numbers are compared exactly, so a value such as 0.001 that lost digits on its way
    // through the JSON text would fail.
    for (const auto& [key, value] : balance) EXPECT_EQ(lt[key].toNumber(), value) << key;
    // This member is a string that holds JSON of its own, hence the second parse; the assertion
    // below it has to come before the result is dereferenced.
    const auto supporters = parseJson(lt["supporters"].toText());
    ASSERT_TRUE(lt["supporters"].isString() && supporters);
    EXPECT_TRUE((*supporters)["updateID"].isNumber());
    EXPECT_TRUE(lt["npc_t"].isObject());
    EXPECT_TRUE(lt["cosmetics"].isString());

    ASSERT_EQ(lt["list"].items(), Value::Array{Value(weapon)});
    const std::string uid = *stringToItem(weapon)->uid;
    EXPECT_EQ(uid.find_first_not_of("0123456789"), std::string::npos) << "fields are found by substring";
    EXPECT_EQ(lt["count"].intOr(0), 1);
    // The list carries whole item strings while the slots carry UIDs, so the one weapon shows up
    // in both, in two forms.
    const auto& gear = lt["LTA"]["adv1"]["gSlots"].items();
    EXPECT_EQ(gear.size(), 13u);
    EXPECT_EQ(std::ranges::count(gear, Value(uid)), 1) << "the starter weapon is worn";
    EXPECT_EQ(lt["LTA"]["bSlots"][0].toNumber(), kServerNumbers.startingBagSpace);
    // The member is left out, not empty, until a STEAMID command has stored a value.
    EXPECT_FALSE(lt.has("steamID"));

    EXPECT_EQ(adventure(ann, "STEAMID 4711"), "OK");
    EXPECT_EQ(table(text("/game/items/", "B " + ann + " id18 GET_LT -1|-1 E"))["steamID"].toText(), "4711");
}

// The skins are the server's to hand out: every account owns the looks of every alloy, and each path earns its own as
// its guardians rise; two guardians own what either has earned, once.
TEST_F(ServerTest, TheOwnedSkinsGrowWithTheGuardiansPathsAndLevels) {
    const std::string ann = account("ann");
    // Asks the server anew at each call, so every expectation sees the levels as they stand at
    // that moment.
    const auto owned = [&] { return table(text("/game/items/", "B " + ann + " id1 GET_LT -1|-1 E"))["cosmetics"]; };
    EXPECT_EQ(owned().toText(), "UA")
        << "the first look comes before the first guardian, so that it is not a login late";
    adventure(ann, "SELECT 1");
    adventure(ann, "GPATH Fighter;Ann;female");
    EXPECT_EQ(owned().toText(), "UA");
    const auto setLevel = [&](int slot, int level) {
        // The slot alone picks the row, whichever account it belongs to; that is enough here
        // because ann is the sole account.
        db.execute("UPDATE adventures SET level = ? WHERE slot = ?", {std::int64_t{level}, std::int64_t{slot}});
    };
    setLevel(1, 10);
    EXPECT_EQ(owned().toText(), "UA;FA;SM");
    db.execute("UPDATE accounts SET adventure_slots = 2");
    adventure(ann, "SELECT 2");
    ASSERT_TRUE(adventure(ann, "GPATH Builder;Borin;male").starts_with("OK"));
    setLevel(2, 20);
    // The Fighter at 10 brings FA, SM and the Builder at 20 brings GH, DM, SM, as the last
    // expectation shows. Taking one from each in turn gives FA, GH, SM, DM, and the second SM is
    // dropped.
    EXPECT_EQ(owned().toText(), "UA;FA;GH;SM;DM") << "the mace skin of both paths is listed once";
    // Lowering the level takes FA away again: the list follows the present levels and remembers
    // nothing.
    setLevel(1, 1);
    EXPECT_EQ(owned().toText(), "UA;GH;DM;SM");
}

TEST_F(ServerTest, ATalentAllocationIsKeptForThePickedGuardianWithinItsPoints) {
    const std::string ann = account("ann");
    const auto summary = [&](const std::string& json) {
        return text("/game/talents/", "B " + ann + " SUMMARY " + json + " E");
    };
    const std::string onePoint = R"({"s1":{"i1":[1]}})";
    EXPECT_EQ(summary(onePoint), "NOK") << "no guardian is picked";
    adventure(ann, "SELECT 1");
    adventure(ann, "GPATH Fighter;Ann;female");
    EXPECT_EQ(summary("{oops"), "NOK");
    EXPECT_EQ(summary(R"({"s1":{"i1":[5]}})"), "NOK") << "a level 1 guardian has one point";
    EXPECT_EQ(summary(onePoint), "SUCCESS");
    const Value talents = table(adventure(ann, "GET_ADVS 0"))["adv1"]["talents"];
    EXPECT_EQ(talents["s1"]["i1"][0].intOr(0), 1);
    // An entry that was not sent still comes back, as 0. The fallback of -1 differs from the
    // expected value, so a missing entry fails instead of passing.
    EXPECT_EQ(talents["s1"]["i2"][0].intOr(-1), 0);
    // The name is right and the session is not: that answer is RELOG, distinct from the NOK of a
    // refused allocation.
    EXPECT_EQ(text("/game/talents/", "B ann|nosession SUMMARY " + onePoint + " E"), "RELOG");
}

}  // namespace
}  // namespace drunvald::standin
