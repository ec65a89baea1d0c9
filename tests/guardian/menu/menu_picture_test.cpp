/*
 * Brings the menu into one state after another and saves a picture of each, leaving the judgement
 * to whoever looks at them. A round sets the language, dresses the guardian, enters the scene or
 * adds a menu to the map, sends input, and waits before saving. Storage written in one round lasts
 * into the next, so the flags that decide on hints are set or cleared by hand.
 */
#include <cstdlib>

#include "guardian/guardian.h"
#include "tests/guardian/menu/scene_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

/// The equipment screen of each path in full gear, each stat tab, a tooltip, another player's guardian and the items
/// tutorial, in English and Russian, to be looked at. Written only when DRUNVALD_SCREENSHOTS names a folder.
class MenuPictureTest : public MenuSceneTest {
protected:
    // A skip raised in SetUp keeps the test body from running, so ordinary runs spend no time on
    // pictures.
    void SetUp() override {
        if (!screenshotFolder()) GTEST_SKIP() << "DRUNVALD_SCREENSHOTS names no folder for the pictures";
    }

    void dress(AdventureId id, const char* path, const char* gender, const char* name) {
        StorageBox& box = adventure(id);
        box.set("guardianPath", path);
        box.set("gender", gender);
        box.set("guardianLevel", 24);
        // At level 24 this leaves four points unspent, so the player's own menu shows its talents
        // mark.
        box.set("usedTalentPoints", 20);
        box.set("name", name);
        for (int slot = 1; slot <= GuardianMenu::kSlotCount; ++slot) {
            // Rarities cycle through 1 to 4: slot 3 gets 4 and slot 4 gets 1. Life grows by 20 a
            // slot, up to 260 for slot 13.
            box.set(fmt::format("guardianSlot{}", slot), gear(slot, slot % 4 + 1, 20.0 * slot));
        }
    }
    void speak(const char* language) {
        // Stored first, because initializeLanguage takes no argument and has to find the choice in
        // the databox.
        state.databox.set("language", language);
        state.texts.initializeLanguage();
    }
};

TEST_F(MenuPictureTest, EachPathInFullGearWithItsTabs) {
    popups.bagOffers = [](const CandidateProbe& probe) { return probe.slotKey == "guardianSlot5"; };
    // Marks the rune hint as already seen, so that it does not cover the pictures.
    state.databox.set("tutorialRunesShown", true);
    const struct {
        const char* path;
        const char* gender;
        const char* name;
    } guardians[] = {{"Fighter", "male", "Brann"}, {"Magician", "female", "Ysolde"}, {"Builder", "male", "Tobin"}};
    for (const char* language : {"english", "russian"}) {
        speak(language);
        for (const auto& guardian : guardians) {
            dress(1, guardian.path, guardian.gender, guardian.name);
            enter();
            // Fetched again after each enter, since entering builds a new scene with a new panel.
            StatPanel& panel = scene().menu()->statPanel();
            for (StatTab tab : kStatTabs) {
                // The tab that is already chosen hides its toggle button, so its tab button is
                // clicked in its place.
                click(panel.toggleButton(tab).isVisible ? panel.toggleButton(tab) : panel.tabButton(tab));
                wait(600);
                saveScreenshot(*this,
                               fmt::format("guardian_menu_{}_{}_{}", guardian.path, static_cast<int>(tab), language));
            }
        }
    }
}

TEST_F(MenuPictureTest, ATooltipAnotherPlayerAndTheItemsTutorial) {
    state.databox.set("tutorialRunesShown", true);
    for (const char* language : {"english", "russian"}) {
        speak(language);
        dress(1, "Fighter", "male", "Brann");
        enter();
        // The accuracy row is found by its position, the fifth of the tab shown at first, so a
        // change in the order of rows changes what is pictured.
        const Button& accuracy = *scene().menu()->statPanel().rowButtons().at(4);
        // Moving the mouse without pressing brings up the tooltip. The click further down makes
        // the second picture.
        engine.input.sendMouse({.action = MouseAction::Move, .position = accuracy.contentBounds().centre()});
        tick();
        wait(200);
        saveScreenshot(*this, fmt::format("guardian_menu_tooltip_{}", language));
        click(accuracy);
        wait(400);
        saveScreenshot(*this, fmt::format("guardian_menu_accuracy_{}", language));

        dress(kSnapshotAdventure, "Magician", "female", "Zo+235-");
        // The map scene is entered first, as this menu is added straight onto it and not through
        // the equipment scene.
        engine.scenes.gotoScene("level_select");
        tick();
        state.advbox.setAdvbox(kSnapshotAdventure);
        menu = &engine.scenes.current()->add<GuardianMenu>(frame, GuardianMenuParams{.view = engine.scenes.current(),
                                                                                     .adventureID = kSnapshotAdventure,
                                                                                     .otherPlayerStats = true,
                                                                                     .popups = &popups});
        menu->show();
        wait(600);
        saveScreenshot(*this, fmt::format("guardian_menu_other_{}", language));
        menu->destroy();

        // The tutorial marks itself as shown in the first language, so the flag is cleared for the
        // second.
        state.databox.set("tut_items2_shown", {});
        adventure().set("spidercaves1d0", 1);
        enter();
        wait(600);
        saveScreenshot(*this, fmt::format("guardian_menu_tutorial_{}", language));
        // Taken back so that the next language starts without the cave progress that calls up the
        // tutorial.
        adventure().set("spidercaves1d0", {});
    }
}

}  // namespace
}  // namespace drunvald
