/*
 * Checks what one player may see of others: a guardian's snapshot, and the supporters' walls that
 * travel inside the placement table. The snapshot request names its subject by account id, which
 * the tests read from the database. The second test joins the two, as a wall entry can carry an
 * account id and that id must open a snapshot. Its helpers split each wall into the entries that
 * come from kServerNumbers and the rows of the supporters table behind them.
 */
#include <algorithm>

#include "tests/standin/server_fixture.h"

namespace drunvald::standin {
namespace {

TEST_F(ServerTest, AnotherPlayersGuardianIsShownWithWhatItWears) {
    const std::string ann = account("ann");
    const std::string bob = account("bob");
    adventure(bob, "SELECT 1");
    const std::string weapon = adventure(bob, "GPATH Magician;Ulf;male").substr(2);
    const std::int64_t bobId = db.queryOne("SELECT id FROM accounts WHERE name = 'bob'")->integer(0);

    const std::string reply = text("/accounts/snapshot/", fmt::format("B {} LB_SNAP {} E", ann, bobId));
    ASSERT_TRUE(reply.starts_with("C_SNAP{")) << reply;
    // The JSON follows the six characters of "C_SNAP" on the same line, so the fixture's table(),
    // which cuts at a line break, does not fit here.
    const auto snapshot = parseJson(reply.substr(6));
    ASSERT_TRUE(snapshot && snapshot->isObject());
    EXPECT_EQ((*snapshot)["Name"].toText(), "Ulf");
    EXPECT_EQ((*snapshot)["gPath"].toText(), "Magician");
    EXPECT_EQ((*snapshot)["Sex"].toText(), "male");
    EXPECT_EQ((*snapshot)["gLvl"].numberOr(0), 1);
    EXPECT_EQ((*snapshot)["List"].items().size(), 1U);
    // The snapshot carries the whole item string, equal to the one that GPATH gave bob.
    EXPECT_EQ((*snapshot)["List"][0].toText(), weapon);
    EXPECT_EQ((*snapshot)["gSlots"].items().size(), 13U);

    const std::int64_t annId = db.queryOne("SELECT id FROM accounts WHERE name = 'ann'")->integer(0);
    // Four ways to have no guardian to show: ann's account exists but has created none, 999
    // belongs to no account, "x" is no number, and -1 is no id.
    for (const std::string& bad : {std::to_string(annId), std::string("999"), std::string("x"), std::string("-1")}) {
        EXPECT_EQ(text("/accounts/snapshot/", fmt::format("B {} ACC_SNAP {} E", bob, bad)), "NOK") << bad;
    }
    EXPECT_EQ(text("/accounts/snapshot/", fmt::format("B bob|wrong LB_SNAP {} E", bobId)), "RELOG");
}

/// The entries of a wall from the n-th on, as JSON.
std::string wallFrom(const Value& walls, std::string_view wall, size_t first) {
    // With `first` at the wall's end the loop does not run and the result is "[]", which the
    // defenders' check relies on.
    Value tail = Value::array();
    for (size_t k = first; k < walls[wall].items().size(); ++k) tail.push(walls[wall][k]);
    return toJson(tail);
}

size_t dataSupporters(std::string_view wall) {
    // Counts by the projected wall name, so the tests keep working when supporters are added to
    // the server's numbers.
    return static_cast<size_t>(std::ranges::count(kServerNumbers.supporters, wall, &Supporter::wall));
}

TEST_F(ServerTest, TheHallsSupportersComeWithThePlacementTableAndTheirAccountsOpen) {
    const std::string ann = account("ann");
    const std::string bob = account("bob");
    adventure(bob, "SELECT 1");
    adventure(bob, "GPATH Magician;Ulf;male");
    const std::int64_t bobId = db.queryOne("SELECT id FROM accounts WHERE name = 'bob'")->integer(0);
    // Cara has place 2 and goes in before Dag with place 1, so the expected order, Dag then Cara,
    // cannot come from the order of insertion. Bob's row alone has an account id, and his entry
    // alone gets a third element.
    db.execute(
        "INSERT INTO supporters VALUES ('heroes', 2, 'Cara', 'for the wolves', NULL), "
        "('heroes', 1, 'Dag', 'held the pass', NULL), ('legends', 1, 'Bob', 'first of all', ?)",
        {bobId});

    const auto walls = [&] {
        return parseJson(
                   ServerTest::table(text("/game/items/", "B " + ann + " id17 GET_LT -1|-1 E"))["supporters"].toText())
            .value_or(Value());
    };
    Value shown = walls();
    // The server's own walls come first, each entry a name and a text; the table's rows follow in their order.
    for (std::string_view wall : {"legends", "heroes", "defenders"}) {
        // Stops the test before the loop below would index past the end of a wall.
        ASSERT_GE(shown[wall].items().size(), dataSupporters(wall)) << wall;
        // A wall without entries of the server's own would let the loop below pass without
        // checking anything.
        EXPECT_GT(dataSupporters(wall), 0U) << wall;
        for (size_t k = 0; k < dataSupporters(wall); ++k) {
            EXPECT_EQ(shown[wall][k].items().size(), 2U) << "no account carries a supporter's name yet";
            EXPECT_FALSE(shown[wall][k][1].toText().empty());
        }
    }
    EXPECT_EQ(wallFrom(shown, "legends", dataSupporters("legends")),
              fmt::format(R"([["Bob","first of all",{}]])", bobId));
    EXPECT_EQ(wallFrom(shown, "heroes", dataSupporters("heroes")),
              R"([["Dag","held the pass"],["Cara","for the wolves"]])");
    EXPECT_EQ(wallFrom(shown, "defenders", dataSupporters("defenders")), "[]");
    EXPECT_TRUE(text("/accounts/snapshot/", fmt::format("B {} ACC_SNAP {} E", ann, bobId)).starts_with("C_SNAP{"));

    // A supporter who plays under the name given links to that account, whose guardian the hall then opens.
    const auto linked = std::ranges::find_if(kServerNumbers.supporters,
                                             [](const Supporter& supporter) { return !supporter.accountName.empty(); });
    // The rest needs at least one supporter with an account name in the server's numbers; without
    // one `linked` must not be dereferenced.
    ASSERT_NE(linked, kServerNumbers.supporters.end());
    const std::string player = account(std::string(linked->accountName));
    adventure(player, "SELECT 1");
    // The guardian gets a name of its own, which shows that the link goes by the account's name.
    adventure(player, "GPATH Fighter;Mere;female");
    const std::int64_t playerId =
        db.queryOne("SELECT id FROM accounts WHERE name = ?", {std::string(linked->accountName)})->integer(0);
    // The walls are fetched again because the first copy dates from before this account existed.
    shown = walls();
    // The entry is looked up by the name shown on the wall, which may differ from the account name
    // that makes the link.
    const auto entry = std::ranges::find_if(shown[linked->wall].items(),
                                            [&](const Value& row) { return row[0].toText() == linked->name; });
    ASSERT_NE(entry, shown[linked->wall].items().end());
    EXPECT_EQ((*entry)[2].intOr(-1), playerId);
    EXPECT_TRUE(text("/accounts/snapshot/", fmt::format("B {} ACC_SNAP {} E", ann, playerId)).starts_with("C_SNAP{"));
}

}  // namespace
}  // namespace drunvald::standin
