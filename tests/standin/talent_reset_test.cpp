/*
 * Sends talent resets to the server and checks the price taken, the count of resets and the zeroed
 * talents, then that the answer comes bare while news waits. The helpers set the diamonds in the
 * database and read the guardian back through GET_ADVS, so each check sees what the server has
 * stored. A guardian has to be picked and created before a reset can succeed.
 */
#include "tests/standin/server_fixture.h"

namespace drunvald::standin {
namespace {

struct TalentResetServerTest : ServerTest {
    // The price is what the game claims; the tests vary it to show that the server goes by its own
    // reckoning.
    std::string reset(const std::string& credential, std::string_view price = "5") {
        return text("/game/talents/", "B " + credential + " RESET " + std::string(price) + " E");
    }
    // There is no WHERE, so every account gets this amount; call it after the accounts are
    // registered.
    void setDiamonds(std::int64_t diamonds) { db.execute("UPDATE accounts SET diamonds = ?", {diamonds}); }
    Value guardian(const std::string& credential) { return table(adventure(credential, "GET_ADVS 0"))["adv1"]; }
};

TEST_F(TalentResetServerTest, AResetCostsWhatTheServerReckonsAndZeroesTheTalents) {
    const std::string ann = account("ann");
    EXPECT_EQ(reset(ann), "NOK") << "no guardian is picked";
    adventure(ann, "SELECT 1");
    adventure(ann, "GPATH Builder;Ann;female");
    ASSERT_EQ(text("/game/talents/", "B " + ann + R"( SUMMARY {"s1":{"i1":[1,0,0]}} E)"), "SUCCESS");
    const int resets = guardian(ann)["rst"].intOr(-1);
    ASSERT_EQ(resets, 1) << "the creation counts as the first reset";

    // Level 1 with one reset: min(5 + 1, 10) * 1 = 6, whatever price the game names.
    setDiamonds(5);
    EXPECT_EQ(reset(ann, "1"), "Not enough diamonds for a reset.");
    EXPECT_EQ(guardian(ann)["talents"]["s1"]["i1"][0].intOr(-1), 1) << "a refused reset changes nothing";
    EXPECT_EQ(guardian(ann)["rst"].intOr(-1), 1);

    setDiamonds(20);
    // The answer names the diamonds left: 20 - 6 = 14.
    EXPECT_EQ(reset(ann, "1"), "RESET MN14;");
    const Value after = guardian(ann);
    EXPECT_EQ(after["rst"].intOr(-1), 2);
    EXPECT_EQ(after["talents"]["s1"]["i1"][0].intOr(-1), 0);
    EXPECT_EQ(after["talents"]["s2"]["i3"][2].intOr(-1), 0) << "the whole tree is written";
    // With two resets behind it the price is min(5 + 2, 10) * 1 = 7, and 14 - 7 leaves 7. The
    // price of 5 named by default plays no part.
    EXPECT_EQ(reset(ann), "RESET MN7;") << "the next reset costs one more";
    EXPECT_EQ(table(text("/game/items/", "B " + ann + " id1 GET_LT -1|-1 E"))["diamonds"].intOr(-1), 7);
    EXPECT_EQ(reset("ann|nosession"), "RELOG");
}

// The game sends the reset through its raw sender, which reads no news: news that waits stays for the next answer, and
// the reset's own comes bare.
TEST_F(TalentResetServerTest, AResetsAnswerComesWithoutTheNewsThatWaits) {
    const std::string ann = account("ann");
    const std::string bob = account("bob");
    adventure(bob, "SELECT 1");
    adventure(bob, "GPATH Builder;Bob;male");
    setDiamonds(20);
    // Ann's trade request becomes the news that waits for bob.
    ASSERT_EQ(text("/game/trade/", "B " + ann + " REQ bob E"), "PENDING");
    EXPECT_EQ(reset(bob), "RESET MN14;");
    // The ping brings the waiting news ahead of its own OK, which proves that the reset neither
    // showed nor lost it.
    EXPECT_EQ(text("/game/ping/", "B " + bob + " PING E"), "$$INC$$ann$$OK");
}

}  // namespace
}  // namespace drunvald::standin
