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

}  // namespace
}  // namespace drunvald::standin
