/*
 * Feeds the leaderboard popup from the storage box of an adventure and checks the ranks, the row
 * heights and the ways of closing. The board and its indices are two separate texts in that box,
 * and both must be readable for a popup to appear. The fixture stores the board once, while
 * display() writes the indices for each call and routes the popup's callbacks into the fixture's
 * fields.
 */
#include "online/ui/leaderboard_popup.h"

#include <fmt/format.h>

#include "frame/ui/game_scene.h"
#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

// The last entry has no character name, path or level, which gives the first test its question
// mark. The IDs are texts here, yet a tapped row reports its ID as a number.
constexpr const char* kBoard = R"([{"ID":"41","PT":9000,"uNM":"ann","gNM":"Sigrun","PTH":"Fighter","LVL":12},)"
                               R"({"ID":"42","PT":7500,"uNM":"bob","gNM":"Ulf","PTH":"Magician","LVL":9},)"
                               R"({"ID":"43","PT":7000,"uNM":"eve","gNM":"Hild","PTH":"Builder","LVL":8},)"
                               R"({"ID":"44","PT":100,"uNM":"kai"}])";

class LeaderboardTest : public FrameTest {
protected:
    LeaderboardTest() {
        openGameScene("probe");
        state.advbox.slot(1).set("leaderboard", kBoard);
    }
    // The indices must be in the box before the popup is asked for. The result is null when either
    // text cannot be read, so tests that go on to use the popup check it first.
    LeaderboardPopup* display(const char* indices) {
        StorageBox& adventure = state.advbox.slot(1);
        adventure.set("leaderboard_indices", indices);
        auto* popup = LeaderboardPopup::displayLeaderboard(
            frame, *engine.scenes.current(), adventure,
            {.show = true,
             .onClose = [this] { closed = true; },
             .onEntry = [this](const LeaderboardEntry& entry) { tapped.push_back(entry.id.value_or(-1)); }});
        tick();
        return popup;
    }
    double rowHeight(const LeaderboardPopup& popup, size_t row) const {
        const Bounds bounds = popup.rankCells().at(row)->contentBounds();
        return bounds.yMax - bounds.yMin;
    }

    std::vector<double> tapped;
    bool closed = false;
};

TEST_F(LeaderboardTest, TheFirstThreeRanksStandOutAndARowOpensItsCharacter) {
    LeaderboardPopup* popup = display("[1,2,3,4]");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ranks(), (std::vector<int>{1, 2, 3, 4}));
    // Row 0 holds rank 1 and row 3 holds rank 4, so the first is compared with a plain row and
    // must be 1.3 times as high.
    EXPECT_NEAR(rowHeight(*popup, 0), 1.3 * rowHeight(*popup, 3), 1e-6);
    EXPECT_NE(findText("# 1"), nullptr);
    EXPECT_NE(findText("Hild"), nullptr);
    EXPECT_NE(findText("?"), nullptr) << "a missing path shows as a question mark";
    click("Ulf");
    EXPECT_EQ(tapped, std::vector<double>{42});
    popup->hide();
    EXPECT_TRUE(closed);
}

TEST_F(LeaderboardTest, LaterRanksAreAllPlainAndUnreadableBoardsShowNothing) {
    LeaderboardPopup* popup = display("[11]");
    ASSERT_NE(popup, nullptr);
    // A single index is enough for four rows: the ranks count on from it, 11, 12, 13, 14.
    EXPECT_EQ(popup->ranks(), (std::vector<int>{11, 12, 13, 14}));
    EXPECT_NEAR(rowHeight(*popup, 0), rowHeight(*popup, 3), 1e-6);
    popup->hide();
    tick();
    // An empty list is still readable, so a popup appears, with -1000 as its first rank.
    EXPECT_EQ(display("[]")->ranks().front(), -1000);
    // Counting on from the greatest int would overflow, so this start checks that the last of the
    // four rows still ends at 2147483647.
    EXPECT_EQ(display("[2147483647]")->ranks().back(), 2147483647) << "the last row's rank is the highest there is";
    for (const char* bad : {"", "[1", "{}"}) EXPECT_EQ(display(bad), nullptr) << bad;
    // The list is never closed, so the board itself is unreadable and the good indices "[1]" do
    // not help.
    state.advbox.slot(1).set("leaderboard", R"([{"ID":1})");
    EXPECT_EQ(display("[1]"), nullptr);
}

// The board is a popup like any other: the deselect key closes it, and so does a tap beside it, and either way the
// screen below hears that the last popup has gone.
TEST_F(LeaderboardTest, TheDeselectKeyOrATapBesideItClosesTheBoard) {
    int emptied = 0;
    const Lifetime listening;
    frame.popups.emptied.add(listening, [&] { ++emptied; });
    for (const bool byKey : {true, false}) {
        closed = false;
        LeaderboardPopup* popup = display("[1]");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(frame.popups.top(), popup);
        if (byKey) {
            EXPECT_TRUE(frame.popups.closeLastPopup());
        } else {
            // A point 2% in from the left edge at half height lies beside the board, not on it.
            click(Vec2{0.02 * frame.screen.width(), 0.5 * frame.screen.height()});
        }
        tick();
        EXPECT_TRUE(closed) << byKey;
        EXPECT_EQ(frame.popups.top(), nullptr);
    }
    // One round closes by key and one by tap, and each must announce the empty popup stack exactly
    // once.
    EXPECT_EQ(emptied, 2);
}

/// Only written when DRUNVALD_SCREENSHOTS names a folder for it.
TEST_F(LeaderboardTest, Picture) {
    if (!screenshotFolder()) GTEST_SKIP() << "DRUNVALD_SCREENSHOTS names no folder for the pictures";
    display("[1]");
    wait(600);
    saveScreenshot(*this, "leaderboard_1280");
}

}  // namespace
}  // namespace drunvald
