/*
 * Checks how the server books the result of a level: rewards, win counts, drops, endless rankings
 * and the answers given in conversations. The fixture prepares an account with a chosen adventure
 * and a guardian, sends result messages through the level request, and reads the outcome from the
 * reply, the adventure table and the database. The account's version ties these together: a booked
 * win raises it by one, and a message is told from its own repeat by that version or by the drops
 * it carries.
 */
#include <fmt/format.h>

#include "items/item_string.h"
#include "tests/standin/server_fixture.h"

namespace drunvald::standin {
namespace {

struct LevelResultTest : ServerTest {
    LevelResultTest() {
        credential = account("Sigrun");
        ownerId = db.queryOne("SELECT id FROM accounts WHERE name = 'Sigrun'")->integer(0);
        EXPECT_EQ(adventure(credential, "SELECT 1"), "OK");
        EXPECT_TRUE(adventure(credential, "GPATH Fighter;Sigrun;female").starts_with("OK"));
    }
    // The message holds drops, version, experience, level and conversations, split by bars, with
    // the JSON of an endless run after them where there is one. The caller writes the closing E,
    // so that malformed endings can be sent too.
    std::string success(const std::string& message) {
        return text("/game/level/", "B " + credential + " SUCCESS " + message);
    }
    std::int64_t column(const std::string& query) { return db.queryOne(query, {ownerId})->integer(0); }
    std::int64_t version() { return column("SELECT update_id FROM accounts WHERE id = ?"); }
    std::int64_t diamonds() { return column("SELECT diamonds FROM accounts WHERE id = ?"); }
    Value completion() { return table(adventure(credential, "GET_ADVS 0"))["adv1"]["lvlCm"]; }

    std::string credential;
    std::int64_t ownerId = 0;
};

TEST_F(LevelResultTest, AWinRaisesTheGuardianAndARepeatAfterALostAnswerCountsOnce) {
    // Of the 300 experience, 100 and 150 are used up by the first two levels, which leaves the
    // EXP50 at LVL3 in the reply.
    const std::int64_t before = version();
    // 300 experience lift a new guardian past the 100 of level 1 and the 150 of level 2; 150 diamonds to start with and
    // 10 for a first win.
    const std::string first = "SUCCESS;DIA160;XG300;EXP50;LVL3;bagSpace80;advSlots1;";
    EXPECT_EQ(success("|" + std::to_string(before) + "|35|spidercaves1| E"), first);
    EXPECT_EQ(success("|" + std::to_string(before) + "|35|spidercaves1| E"), first) << "the answer was lost";
    EXPECT_EQ(version(), before + 1);
    EXPECT_EQ(diamonds(), 160);
    EXPECT_EQ(levelCounts(completion(), "spidercaves", 0)["W"], Value(1));

    // The same level won again, now with the version that the confirmation gave: it counts, for less.
    EXPECT_EQ(success("|" + std::to_string(before + 1) + "|35|spidercaves1| E"),
              "SUCCESS;DIA161;XG40;EXP90;LVL3;bagSpace80;advSlots1;");
    EXPECT_EQ(levelCounts(completion(), "spidercaves", 0)["W"], Value(2));
    EXPECT_EQ(version(), before + 2);
}

TEST_F(LevelResultTest, AnEndlessRunIsRankedAmongThePlayersBestRuns) {
    const std::string bob = account("bob");
    adventure(bob, "SELECT 1");
    ASSERT_TRUE(adventure(bob, "GPATH Magician;Ulf;male").starts_with("OK"));
    // The points agree with 100 for each wave in WV plus tMS without its fraction: 9 waves and 40
    // give 940, and below 4 waves and 250.5 give 650.
    const std::string bobEntry = fmt::format(R"({{"ID":{},"LVL":3,"PT":940,"PTH":"Magician","gNM":"Ulf","uNM":"bob"}})",
                                             db.queryOne("SELECT id FROM accounts WHERE name = 'bob'")->integer(0));
    const std::string first =
        text("/game/level/", "B " + bob + R"( SUCCESS |0|0|endless1||{"WV":9,"sWV":0,"tMS":40} E)");
    // The rewards come before RNK and are skipped. If RNK is missing, find gives npos and substr
    // throws, which fails the test.
    EXPECT_EQ(first.substr(first.find("RNK")), "RNK1;PTS940;OPT940;BRD[" + bobEntry + "];IDX[1];");

    const std::string reply = success(R"(|0|0|endless1||{"WV":4,"sWV":2,"tMS":250.5} E)");
    EXPECT_EQ(reply.substr(reply.find("RNK")),
              fmt::format(R"(RNK2;PTS650;OPT650;BRD[{},{{"ID":{},"LVL":3,"PT":650,"PTH":"Fighter","gNM":"Sigrun",)"
                          R"("uNM":"Sigrun"}}];IDX[1];)",
                          bobEntry, ownerId));
    // A weaker run keeps the best one.
    const std::string weaker = success(R"(|1|0|endless1||{"WV":1,"sWV":0,"tMS":0} E)");
    // The 19 characters end after OPT: PTS is the run just sent, 100, and OPT the best so far,
    // still 650.
    EXPECT_EQ(weaker.substr(weaker.find("RNK"), 19), "RNK2;PTS100;OPT650;");
}

TEST_F(LevelResultTest, OnlyDropsThatTheServerRolledBecomeItems) {
    Item rolled = craftNewItem(1, 1, 2, 1);
    rolled.uid = "700001";
    // Stands in for a drop that the server rolled at a level start. Only 700001 is entered, so
    // 700002 in the message below is a claim with nothing behind it.
    db.execute("INSERT INTO pending_drops (uid, account_id, text) VALUES (?, ?, ?)",
               {std::string("700001"), ownerId, itemToString(rolled)});
    EXPECT_TRUE(success("700001;700002;|0|10|spidercaves1| E").starts_with("SUCCESS;"));
    EXPECT_TRUE(db.queryOne("SELECT 1 FROM items WHERE uid = '700001' AND account_id = ?", {ownerId}));
    EXPECT_FALSE(db.queryOne("SELECT 1 FROM items WHERE uid = '700002'"));
    // A claimed drop moves: it becomes an item and leaves the pending ones. The unknown uid is
    // passed over without costing the player the win.
    EXPECT_FALSE(db.queryOne("SELECT 1 FROM pending_drops WHERE uid = '700001'"));
}

// A game killed after the server booked its win, but before it heard so, fetches the placement at its next start, which
// brings its version up to the booked one, and then sends the kept result again with that version. Its drops were
// rolled for one start only, so the same drops are the same win.
TEST_F(LevelResultTest, AWinWithDropsSentAgainAfterAKillCountsOnce) {
    Item rolled = craftNewItem(1, 1, 2, 1);
    rolled.uid = "700001";
    db.execute("INSERT INTO pending_drops (uid, account_id, text) VALUES (?, ?, ?)",
               {std::string("700001"), ownerId, itemToString(rolled)});
    const std::int64_t before = version();
    const std::string first = success(fmt::format("700001;|{}|35|spidercaves1| E", before));
    ASSERT_TRUE(first.starts_with("SUCCESS;")) << first;
    // version() is read anew and is now one higher than in the first message, so only the drop can
    // show that this is the same win.
    EXPECT_EQ(success(fmt::format("700001;|{}|35|spidercaves1| E", version())), first);
    EXPECT_EQ(levelCounts(completion(), "spidercaves", 0)["W"], Value(1));
    EXPECT_EQ(version(), before + 1);
    // 150 to start with and 10 for the first win; a second booking would have added to it.
    EXPECT_EQ(diamonds(), 160);
}

TEST_F(LevelResultTest, ConversationsAloneAreConfirmedAndBadMessagesChangeNothing) {
    // The level -1 stands for no level, so the reply carries no rewards.
    EXPECT_EQ(success("|0|0|-1|elder1:2,marble1:0, E"), "SUCCESS;");
    EXPECT_EQ(
        db.queryOne("SELECT state FROM conversations WHERE account_id = ? AND name = 'marble1'", {ownerId})->text(0),
        "0");
    const std::int64_t before = version();
    // In order: the last bar missing, a drop without its semicolon, a drop uid with a letter, a
    // version that is no number, a space and a quote in the level name, a conversation without a
    // state, JSON cut short, and too many bars.
    for (const char* bad :
         {"|1|0|spidercaves1 E", "7|1|0|spidercaves1| E", "7a;|1|0|spidercaves1| E", "|x|0|spidercaves1| E",
          "|1|0|spider caves| E", "|1|0|a'b| E", "|1|0|a|x, E", "|1|0|a||{\"WV\": E", "|1|0|a|||| E"}) {
        EXPECT_EQ(success(bad), "NOK") << bad;
    }
    EXPECT_EQ(version(), before);
    EXPECT_EQ(diamonds(), 150);
    EXPECT_EQ(text("/game/level/", "B Sigrun|wrong SUCCESS |1|0|a| E"), "RELOG");
}

TEST_F(LevelResultTest, TheTownsfolkStartWhereNothingWasSaidAndComeBackAsTheAnswersLeftThem) {
    const auto states = [&] { return table(text("/game/items/", "B " + credential + " id5 GET_LT -1|-1 E"))["npc_t"]; };
    // The expected table is built from the server's own starting states, so it follows when those
    // change.
    Value start = Value::object();
    for (const NpcState& npc : kServerNumbers.startingNpcStates) start.set(npc.key, npc.state);
    EXPECT_EQ(toJson(states()), toJson(start));
    EXPECT_EQ(states()["elder1"], Value(0)) << "a state the game can compare, not one that offers nothing";

    ASSERT_EQ(success("|0|0|-1|elder1:2,marble1:0, E"), "SUCCESS;");
    // Names only elder1, so marble1 must keep the 0 from the message before: answers are merged by
    // name and do not replace the whole set.
    ASSERT_EQ(success("|1|0|-1|elder1:3, E"), "SUCCESS;");
    const Value after = states();
    EXPECT_EQ(after["elder1"], Value(3)) << "the last answer holds, as a number";
    EXPECT_EQ(after["marble1"], Value(0));
    EXPECT_EQ(after["d_wizard1"], start["d_wizard1"]) << "a townsman not spoken to keeps his start";
    const std::string other = account("Tove");
    EXPECT_EQ(toJson(table(text("/game/items/", "B " + other + " id6 GET_LT -1|-1 E"))["npc_t"]), toJson(start))
        << "one account's answers are its own";
}

TEST_F(LevelResultTest, AResultNeedsAChosenAdventureWithAGuardian) {
    db.execute("UPDATE accounts SET adventure_slots = 2 WHERE id = ?", {ownerId});
    // Adventure 2 is chosen but gets no GPATH, so it has no guardian. The result must be refused
    // although adventure 1 has one.
    EXPECT_EQ(adventure(credential, "SELECT 2"), "OK");
    EXPECT_EQ(success("|1|0|spidercaves1| E"), "NOK");
}

}  // namespace
}  // namespace drunvald::standin
