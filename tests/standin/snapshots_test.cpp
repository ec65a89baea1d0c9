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
    const auto snapshot = parseJson(reply.substr(6));
    ASSERT_TRUE(snapshot && snapshot->isObject());
    EXPECT_EQ((*snapshot)["Name"].toText(), "Ulf");
    EXPECT_EQ((*snapshot)["gPath"].toText(), "Magician");
    EXPECT_EQ((*snapshot)["Sex"].toText(), "male");
    EXPECT_EQ((*snapshot)["gLvl"].numberOr(0), 1);
    EXPECT_EQ((*snapshot)["List"].items().size(), 1U);
    EXPECT_EQ((*snapshot)["List"][0].toText(), weapon);
    EXPECT_EQ((*snapshot)["gSlots"].items().size(), 13U);

    const std::int64_t annId = db.queryOne("SELECT id FROM accounts WHERE name = 'ann'")->integer(0);
    for (const std::string& bad : {std::to_string(annId), std::string("999"), std::string("x"), std::string("-1")}) {
        EXPECT_EQ(text("/accounts/snapshot/", "B " + bob + " ACC_SNAP " + bad + " E"), "NOK") << bad;
    }
    EXPECT_EQ(text("/accounts/snapshot/", fmt::format("B bob|wrong LB_SNAP {} E", bobId)), "RELOG");
}

TEST_F(ServerTest, TheHallsSupportersComeWithThePlacementTableAndTheirAccountsOpen) {
    const std::string ann = account("ann");
    const std::string bob = account("bob");
    adventure(bob, "SELECT 1");
    adventure(bob, "GPATH Magician;Ulf;male");
    const std::int64_t bobId = db.queryOne("SELECT id FROM accounts WHERE name = 'bob'")->integer(0);
    db.execute(
        "INSERT INTO supporters VALUES ('heroes', 2, 'Cara', 'for the wolves', NULL), "
        "('heroes', 1, 'Dag', 'held the pass', NULL), ('legends', 1, 'Bob', 'first of all', ?)",
        {bobId});

    const Value table = ServerTest::table(text("/game/items/", "B " + ann + " id17 GET_LT -1|-1 E"));
    const auto walls = parseJson(table["supporters"].toText());
    ASSERT_TRUE(walls);
    EXPECT_EQ(toJson((*walls)["legends"]), fmt::format(R"([["Bob","first of all",{}]])", bobId));
    EXPECT_EQ(toJson((*walls)["heroes"]), R"([["Dag","held the pass"],["Cara","for the wolves"]])");
    EXPECT_EQ((*walls)["defenders"].items().size(), 0U);
    EXPECT_TRUE(text("/accounts/snapshot/", fmt::format("B {} ACC_SNAP {} E", ann, bobId)).starts_with("C_SNAP{"));
}

}  // namespace
}  // namespace drunvald::standin
