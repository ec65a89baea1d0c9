/*
 * Opens the bag by its two entrances, one given a scene and an adventure, the other a callback for
 * the closing, and checks the popup on top. Both tests tick once between opening and looking.
 */
#include "app/bag_screens.h"

#include <gtest/gtest.h>

#include "app/online_services.h"
#include "frame/ui/game_scene.h"
#include "items/ui/bag_popup.h"
#include "online/account_services.h"
#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

/// The bag as the navigation column and the end of a level open it.
class BagScreensTest : public FrameTest {
protected:
    BagScreensTest() { openGameScene("probe"); }
    // Null also when another kind of popup lies on top, so null alone does not prove the stack
    // empty.
    BagPopup* shownBag() const { return dynamic_cast<BagPopup*>(frame.popups.top()); }

    // Members are built in this order, and later ones take earlier ones: moving one up would pass
    // on something not yet built.
    Requests requests{state, engine.timers, [] { return nullptr; }};
    AccountServices account{state, requests, engine.clock};
    RequestItemServer itemServer{state, engine, requests, account.levelResults, account.mirror};
    ItemRequests items{state, itemServer};
    BagScreens bag{{.frame = frame, .items = items, .upload = account.upload}};
};

TEST_F(BagScreensTest, TheColumnsButtonOpensTheBagOnTheGivenAdventure) {
    state.advbox.slot(2);
    bag.openBag({.g = *engine.scenes.current(), .adventureID = 2});
    tick();
    ASSERT_NE(shownBag(), nullptr);
    EXPECT_EQ(state.advbox.getActiveID(), 2);
    EXPECT_EQ(shownBag()->currentTab(), 1);
}

TEST_F(BagScreensTest, TheEndOfALevelHearsWhenTheBagHasClosed) {
    bool closed = false;
    bag.openOverScene(1, [&] { closed = true; });
    tick();
    ASSERT_NE(shownBag(), nullptr);
    click(frame.translate("OK"));
    EXPECT_TRUE(closed);
    EXPECT_EQ(shownBag(), nullptr);
}

}  // namespace
}  // namespace drunvald
