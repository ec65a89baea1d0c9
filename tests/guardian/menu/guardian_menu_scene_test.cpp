/*
 * Runs the equipment scene in the fixture's scene manager and checks its sync button, diamond
 * count, items tutorial and way back to the world map, then the menu for another player's guardian
 * laid over a different scene. The tests write to the storage boxes first; entering the scene,
 * updating the menu or clicking then makes the new values count.
 */
#include "guardian/menu/guardian_menu_scene.h"

#include "tests/guardian/menu/scene_fixture.h"

namespace drunvald {
namespace {

TEST_F(MenuSceneTest, WithoutAPendingJournalEveryMenuUpdateRefreshesTheDiamonds) {
    state.localStorage.bagTab(1).set("diamonds", 40);
    GuardianMenuScene& shown = enter();
    EXPECT_FALSE(shown.syncButton());
    EXPECT_EQ(shownDiamonds(), 40);
    ASSERT_TRUE(shown.menu());
    EXPECT_TRUE(shown.navigationOverlay()->guardianButton().isVisible);

    state.localStorage.bagTab(1).set("diamonds", 25);
    shown.menu()->update();
    EXPECT_EQ(shownDiamonds(), 25);
}

TEST_F(MenuSceneTest, APendingJournalKeepsTheSyncButtonUntilTheServerAnswers) {
    state.localStorage.bagTab(1).set("diamonds", 40);
    state.databox.set("msg_lvlSuccess", "B ann|4f SUCCESS 1");
    GuardianMenuScene& shown = enter();
    ASSERT_TRUE(shown.syncButton());
    // Changed while the journal is still pending; the 90 is expected on the status bar only after
    // the answer below.
    state.localStorage.bagTab(1).set("diamonds", 90);
    shown.menu()->update();
    EXPECT_TRUE(shown.syncButton());

    click(*shown.syncButton());
    ASSERT_TRUE(journals.pending);
    // The journal is emptied before the stored answer runs, so nothing is pending any more when
    // the scene reacts to it.
    state.databox.set("msg_lvlSuccess", {});
    journals.pending();
    tick();
    EXPECT_FALSE(shown.syncButton());
    EXPECT_EQ(shownDiamonds(), 90);
}

TEST_F(MenuSceneTest, TheItemsTutorialShowsOnceBetweenTheFirstAndTheThirdCaves) {
    const std::string hint = state.texts.translate("Tutorial_items2");
    enter();
    EXPECT_FALSE(findText(hint));
    adventure().set("spidercaves1d0", 1);
    enter();
    EXPECT_TRUE(findText(hint));
    enter();
    EXPECT_FALSE(findText(hint));

    // With the shown flag cleared, only the progress in the third cave can keep the hint away.
    state.databox.set("tut_items2_shown", {});
    adventure().set("spidercaves3d0", 1);
    enter();
    EXPECT_FALSE(findText(hint));
}

TEST_F(MenuSceneTest, TheBackButtonLeadsToTheWorldMapOfTheSameSlot) {
    // Slot 2, so that a scene falling back to slot 1 would be caught by the parameter check below.
    adventure(2).set("guardianPath", "Builder");
    GuardianMenuScene& shown = enter(2);
    GuardianMenu* menu = shown.menu();
    click(menu->backButton());
    tick();
    EXPECT_EQ(engine.scenes.currentName(), "level_select");
    ASSERT_TRUE(engine.scenes.current()->params<int>());
    EXPECT_EQ(*engine.scenes.current()->params<int>(), 2);
}

}  // namespace
}  // namespace drunvald

#include "guardian/menu/other_guardian_menus.h"

namespace drunvald {
namespace {

TEST_F(MenuSceneTest, AnotherPlayersGuardianOpensOverTheSceneAndLeavesWithTheDeselectKey) {
    engine.scenes.gotoScene("level_select", {.params = 1});
    tick();
    StorageBox& other = adventure(kSnapshotAdventure);
    other.set("guardianPath", "Builder");
    other.set("guardianLevel", 12);
    state.advbox.setAdvbox(kSnapshotAdventure);
    OtherGuardianMenus menus(frame, popups);
    int left = 0;
    // The callback puts adventure 1 back as the active one, which is what the check of getActiveID
    // relies on.
    menus.showOtherGuardian(kSnapshotAdventure, [this, &left] {
        ++left;
        state.advbox.setAdvbox(1);
    });
    tick();
    ASSERT_TRUE(menus.menu());
    EXPECT_EQ(menus.menu()->parent(), engine.scenes.current());
    EXPECT_FALSE(menus.menu()->encyclopaediaButton());

    EXPECT_TRUE(frame.popups.closeLastPopup());  // what the deselect key does
    tick();
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(menus.menu());
    EXPECT_EQ(state.advbox.getActiveID(), 1);
    // A second close finds nothing, so the menu took its popup entry with it when it left.
    EXPECT_FALSE(frame.popups.closeLastPopup());
}

}  // namespace
}  // namespace drunvald
