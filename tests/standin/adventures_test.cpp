#include "items/item_string.h"
#include "talents/talent_build.h"
#include "tests/standin/server_fixture.h"

namespace drunvald::standin {
namespace {

// The request id is fixed, so two calls with the same command are one request repeated. A test
// that needs a new request has to build its own body.
std::string itemsBody(const std::string& credential, const std::string& command) {
    return "B " + credential + " id123456 " + command + " E";
}

// The bag grows a tab at each step of the account's highest guardian, so that the tabs and the moves between them are
// reached in play.
TEST_F(ServerTest, TheBagGainsATabAtEachStepOfTheHighestGuardian) {
    const std::string ann = account("ann");
    adventure(ann, "SELECT 1");
    adventure(ann, "GPATH Fighter;Ann;female");
    const auto tabsAt = [&](int level) {
        // The statement has no WHERE clause and sets every adventure; the one guardian made above
        // is the only row it needs to reach.
        db.execute("UPDATE adventures SET level = ?", {std::int64_t{level}});
        return table(adventure(ann, "GET_ADVS 0"))["bagTabs"].intOr(0);
    };
    // The pairs sit on both sides of the steps: level 4 still has one tab and 5 has two, 14 has
    // two and 15 has three. Level 30 gives the fourth, and 100 adds no more.
    for (const auto& [level, tabs] : {std::pair{1, 1}, {4, 1}, {5, 2}, {14, 2}, {15, 3}, {30, 4}, {100, 4}}) {
        EXPECT_EQ(tabsAt(level), tabs) << "at level " << level;
    }
}

TEST_F(ServerTest, AGuardianIsCreatedInThePickedSlotWithItsWeaponAndDeletedWithoutLosingIt) {
    const std::string ann = account("ann");

    const Value empty = table(adventure(ann, "GET_ADVS 0"));
    // Comparing the whole JSON also catches a key too many, not just a wrong value.
    EXPECT_EQ(toJson(empty), R"({"advSlots":1,"bagSpace":80,"bagTabs":1,"diamonds":150,"lvlPerDif":10,"town":[]})");

    EXPECT_EQ(adventure(ann, "SELECT 1"), "OK");
    // The name holds a letter in escaped form, which the server keeps as it was sent.
    const std::string created = adventure(ann, "GPATH Fighter;Zo+235-;female");
    // The rest relies on the two characters of OK, since what follows them is read as the weapon.
    ASSERT_TRUE(created.starts_with("OK")) << created;
    const auto weapon = stringToItem(created.substr(2));
    ASSERT_TRUE(weapon && weapon->uid);
    EXPECT_EQ(weapon->type().itemClass, ItemClass::Weapon);
    EXPECT_EQ(weapon->subType()->name, "Axe");

    const std::string advs = adventure(ann, "GET_ADVS 0");
    ASSERT_TRUE(advs.starts_with("UPDATE_ADVS\n"));
    const Value record = table(advs)["adv1"];
    EXPECT_EQ(toJson(record["talents"]), TalentBuild(GuardianPath::Fighter).summary()) << "every talent at 0";
    EXPECT_EQ(record["rst"].intOr(-1), 1) << "the game counts the zeroing of a new guardian as its first reset";
    // The talents were compared on their own, so they are taken out of a copy and the remainder
    // fits in one literal.
    Value rest = record;
    rest.erase("talents");
    EXPECT_EQ(toJson(rest), R"({"exp":0,"gP":"Fighter","gnd":"female","lvl":1,"lvlCm":{},"nm":"Zo+235-","rst":1})");

    const std::string lt = text("/game/items/", itemsBody(ann, "GET_LT -1|-1"));
    ASSERT_TRUE(lt.starts_with("UPDATE_LT\n"));
    const Value items = table(lt);
    EXPECT_EQ(items["list"][0].toText(), created.substr(2));
    EXPECT_EQ(items["LTA"]["adv1"]["gSlots"].size(), 13u);
    // The weapon sits in the last of the 13 gear slots, named by its UID, while the list carries
    // its full item string.
    EXPECT_EQ(items["LTA"]["adv1"]["gSlots"][12].toText(), *weapon->uid);
    EXPECT_EQ(items["LTA"]["bSlots"][0].intOr(0), 80);
    // The supporters arrive as text that holds JSON of its own and need a second parse. If that
    // fails, the fallback yields -1 and the check fails instead of crashing.
    EXPECT_EQ(parseJson(items["supporters"].toText()).value_or(Value())["updateID"].intOr(-1),
              kServerNumbers.supportersVersion);

    EXPECT_EQ(adventure(ann, "DELETE 1"), "OK");
    EXPECT_FALSE(table(adventure(ann, "GET_ADVS 0")).has("adv1"));
    const Value after = table(text("/game/items/", itemsBody(ann, "GET_LT -1|-1")));
    EXPECT_FALSE(after["LTA"].has("adv1"));
    EXPECT_EQ(after["list"].size(), 1u) << "the weapon goes back to the bag";
}

TEST_F(ServerTest, GuardianCreationRefusesWhatTheGameWouldNot) {
    const std::string ann = account("ann");
    EXPECT_EQ(adventure(ann, "GPATH Builder;Bob;male"), "Pick an adventure slot first.");
    // A new account has one adventure slot, so 1 is the only number that can be picked; 0 gets the
    // same answer as 2.
    EXPECT_EQ(adventure(ann, "SELECT 2"), "This adventure slot is locked.");
    EXPECT_EQ(adventure(ann, "DELETE 0"), "This adventure slot is locked.");
    EXPECT_EQ(adventure(ann, "SELECT 1"), "OK");
    // Refused are an unknown path, an unknown gender, an underscore, names of 2 and 13 letters, an
    // escape with the code 2, and a fourth argument.
    for (const char* refused :
         {"GPATH Knight;Bob;male", "GPATH Builder;Bob;other", "GPATH Builder;Bob_1;male", "GPATH Builder;Al;male",
          "GPATH Builder;Thirteenchars;male", "GPATH Builder;Zo+2-;male", "GPATH Builder;Bob;male;extra"}) {
        EXPECT_FALSE(adventure(ann, refused).starts_with("OK")) << refused;
    }
    const std::string created = adventure(ann, "GPATH Magician;Twelvechars;male");
    EXPECT_TRUE(created.starts_with("OK"));
    // The repeat must return the same weapon, UID included. The single entry in the item list at
    // the end shows that no second one was made.
    EXPECT_EQ(adventure(ann, "GPATH Magician;Twelvechars;male"), created) << "a repeat whose answer was lost";
    EXPECT_EQ(adventure(ann, "GPATH Builder;Bob;male"), "This adventure slot holds a guardian already.");
    EXPECT_EQ(table(text("/game/items/", itemsBody(ann, "GET_LT -1|-1")))["list"].size(), 1u);
}

TEST_F(ServerTest, AnUploadedArrangementIsKeptAndMayOnlyNameTheAccountsOwnItems) {
    const std::string ann = account("ann");
    const std::string bob = account("bob");
    adventure(bob, "SELECT 1");
    // The star applies to the uid, not to the item, so both have to be present for this line to be
    // valid.
    const std::string bobsWeapon = *stringToItem(adventure(bob, "GPATH Builder;Bob;male").substr(2))->uid;
    adventure(ann, "SELECT 1");
    const std::string annsWeapon = *stringToItem(adventure(ann, "GPATH Builder;Ann;female").substr(2))->uid;

    // Gives "*" and the UID as the first bag entry and an empty second one; the star is a mark on
    // the reference and not part of the UID.
    const std::string mine = R"({"bSlots":["40","40"],"bagbox":["*)" + annsWeapon + R"(",""],"adv1":{"gSlots":[]}})";
    EXPECT_EQ(text("/game/items/", itemsBody(ann, "SEND_LTA " + mine)), "OK");
    EXPECT_EQ(text("/game/items/", itemsBody(ann, "SEND_LTA " + mine)), "OK") << "the same request, counted once";
    const Value items = table(text("/game/items/", itemsBody(ann, "GET_LT -1|-1")));
    EXPECT_EQ(items["updateID"].intOr(0), 1);
    EXPECT_EQ(toJson(items["LTA"]), toJson(*parseJson(mine)));

    // The "#1" behind the UID does not hide whose item it is: the reference still leads to bob's
    // weapon.
    const std::string theirs = R"({"bagbox":[")" + bobsWeapon + R"(#1"]})";
    EXPECT_EQ(text("/game/items/", itemsBody(ann, "SEND_LTA " + theirs)), "MISMATCH");
    EXPECT_EQ(text("/game/items/", itemsBody(ann, "SEND_LTA [1,2")), "NOK");
    // Neither the foreign item nor the broken JSON moved the counter on.
    EXPECT_EQ(table(text("/game/items/", itemsBody(ann, "GET_LT -1|-1")))["updateID"].intOr(0), 1);
    // The content is the same but the request id is new, so this upload counts and updateID goes
    // from 1 to 2.
    const std::string later = "B " + ann + " id123999 SEND_LTA " + mine + " E";
    EXPECT_EQ(text("/game/items/", later), "OK");
    EXPECT_EQ(table(text("/game/items/", itemsBody(ann, "GET_LT -1|-1")))["updateID"].intOr(0), 2);
}

// The game names an item without a UID by "0" in a bag (an emptied slot that holds "nil" comes out the same): such a
// reference stands for none of the account's items, and the rest of the arrangement is taken as it is.
TEST_F(ServerTest, AnArrangementMayNameItemsWithoutAUid) {
    const std::string ann = account("ann");
    adventure(ann, "SELECT 1");
    const std::string weapon = *stringToItem(adventure(ann, "GPATH Builder;Ann;female").substr(2))->uid;
    // Puts "0" in plain form, with a "#3" behind it and with a star before it, next to a real UID
    // and an empty slot.
    const std::string arrangement =
        R"({"bagbox":["0",")" + weapon + R"(","0#3","*0",""],"bSlots":["5"],"adv1":{"gSlots":[]}})";
    EXPECT_EQ(text("/game/items/", itemsBody(ann, "SEND_LTA " + arrangement)), "OK");
    const Value items = table(text("/game/items/", itemsBody(ann, "GET_LT -1|-1")));
    EXPECT_EQ(items["updateID"].intOr(0), 1);
    // The references to "0" come back as they were sent, neither dropped nor rewritten.
    EXPECT_EQ(toJson(items["LTA"]), toJson(*parseJson(arrangement)));
    EXPECT_EQ(text("/game/items/", itemsBody(ann, R"(SEND_LTA {"bagbox":["0","1"]})")), "MISMATCH")
        << "another UID is still checked";
}

}  // namespace
}  // namespace drunvald::standin
