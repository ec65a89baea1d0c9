/*
 * Opens the bag popup over a prepared game state, taps through it as a player would and compares
 * the stored slot texts with what the popup shows. Slots and sizes are filled in before open,
 * which builds the popup from them and runs a frame. Sales go to a fake server and take effect
 * only when a test answers. BagSettingsTest and BagPictures reuse the same fixture for the
 * settings popup and for a tab packed with many kinds of item.
 */
#include "items/ui/bag_popup.h"

#include <set>

#include <gmock/gmock.h>

#include "frame/ui/alert_popup.h"
#include "frame/ui/button.h"
#include "frame/ui/text_field.h"
#include "items/item_string.h"
#include "items/ui/bag_settings_popup.h"
#include "items/ui/item_popup.h"
#include "tests/items/ui/item_widget_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

// extra is appended to the finished text as it is, which lets a test add a field such as YL1. The
// uid lets a test recognise the item after it has moved.
std::string item(int uid, int type, std::optional<int> subType, int rarity, int alloy, std::string_view extra = "") {
    Item made = craftNewItem(type, subType, rarity, alloy);
    made.uid = std::to_string(uid);
    return itemToString(made) + std::string(extra);
}
std::string ring(int uid, int rarity, std::string_view extra = "") {
    return item(uid, 9, std::nullopt, rarity, 1, extra);
}
std::string bars(int count, std::string_view extra = "") {
    return "YD_M071;YT14;YS2;YR7;YA1;YU0;YC" + std::to_string(count) + ";" + std::string(extra);
}

class BagPopupTest : public ItemWidgetTest {
protected:
    BagPopupTest() {
        state.globalData.sconString = "ada|1";
        state.globalData.bagTabCount = 2;
        // This is the number of slots the tabs share, 60 + 40 here. The settings tests depend on
        // it: what one tab gains beyond the free slots is taken from the other.
        state.globalData.tBs = 100;
        tab(1).set("bagSpace", 60);
        tab(2).set("bagSpace", 40);
    }
    StorageBox& tab(int number) { return state.localStorage.bagTab(number); }
    // An empty text means an empty slot, so joining several slots and comparing with "" checks
    // them all at once.
    std::string at(int number, int slot) { return tab(number)["bS" + std::to_string(slot)].toText(); }
    void fill(int number, std::initializer_list<std::pair<int, std::string>> slots) {
        for (const auto& [slot, text] : slots) tab(number).set("bS" + std::to_string(slot), text);
    }
    BagPopup& open(BagPopupParams params) {
        BagPopup& popup = newBagPopup({.frame = frame, .items = itemRequests, .upload = upload}, std::move(params));
        popup.showBag();
        tick();
        return popup;
    }
    BagPopup& open() { return open({.g = *engine.scenes.current()}); }
    // The wait lets the cells finish moving, so that positions read afterwards are final.
    void tapFilter(std::string_view label) {
        click(frame.translate(label));
        wait(600);
    }
    // Gives null when another kind of popup is on top, so a test can also use it to show that none
    // of that kind has opened.
    template <class T>
    T* topPopup() const {
        return dynamic_cast<T*>(frame.popups.top());
    }
    void answerAlert() { click(frame.translate("OK")); }
};

TEST_F(BagPopupTest, ATabShowsItsRegularAndOverflowSlots) {
    tab(2).set("bagSpace", 10);
    tab(2).set("overfilledBagSpace", 3);
    BagPopup& popup = open();
    EXPECT_EQ(popup.cells().size(), 60u);
    popup.changeTab(2);
    ASSERT_EQ(popup.cells().size(), 13u);
    for (size_t index = 0; index < 13; ++index) EXPECT_EQ(popup.cells()[index]->isOverflow, index >= 10) << index;
    // One step is the distance between two neighbours in a row. The thirteenth cell plus one step
    // is where a fourteenth would be, which holds as long as the thirteenth does not end its row.
    const Vec2 step{popup.cells()[1]->home.x - popup.cells()[0]->home.x, 0};
    const Vec2 after = popup.cells()[12]->home + step;
    EXPECT_NEAR(popup.settingsButtonTarget().x, after.x, 1e-9) << "right after the last cell";
    EXPECT_NEAR(popup.settingsButtonTarget().y, after.y, 1e-9);
}

TEST_F(BagPopupTest, AFilterPacksItsItemsAndAllBringsEveryCellHome) {
    // Cells count from 0 and slots from 1, so slots 3 and 12 are cells 2 and 11. They are the
    // first and second epic and move to the homes of cells 0 and 1. A cell's home stays the same
    // while its position changes.
    fill(1, {{3, ring(1, 4)}, {7, ring(2, 3)}, {12, ring(3, 4)}});
    BagPopup& popup = open();
    tapFilter("Epic");
    const auto& cells = popup.cells();
    EXPECT_TRUE(cells[2]->isVisible && cells[11]->isVisible);
    EXPECT_FALSE(cells[0]->isVisible || cells[6]->isVisible) << "empty and other cells leave the grid";
    EXPECT_EQ(cells[2]->position(), cells[0]->home);
    EXPECT_EQ(cells[11]->position(), cells[1]->home);
    EXPECT_FALSE(popup.settingsButton()->isVisible);
    // A plain click without tapFilter's wait, because the cells have to be back without any
    // movement in between.
    click(frame.translate("All"));
    EXPECT_EQ(cells[11]->position(), cells[11]->home) << "at once";
    EXPECT_TRUE(cells[0]->isVisible);
    EXPECT_TRUE(popup.settingsButton()->isVisible);
}

TEST_F(BagPopupTest, FilterRowsWithoutMatchesAreNotDrawnUnlessActive) {
    fill(1, {{1, ring(1, 4)}});
    BagPopup& popup = open();
    const auto rows = bagFilters();
    const auto index = [&](std::string_view label) {
        return static_cast<size_t>(std::ranges::find(rows, label, &BagFilterRow::label) - rows.begin());
    };
    // No filter has been tapped, so All is active and shows the first button of its pair, while
    // Epic, inactive but with a match, shows the second. Rare and Weapon have no match.
    EXPECT_TRUE(popup.filterButtons(index("All")).first->isVisible);
    EXPECT_TRUE(popup.filterButtons(index("Epic")).second->isVisible);
    EXPECT_FALSE(popup.filterButtons(index("Rare")).second->isVisible);
    EXPECT_FALSE(popup.filterButtons(index("Weapon")).first->isVisible);
    EXPECT_EQ(popup.filterCounts()[index("Accessory")], 1);
}

TEST_F(BagPopupTest, SellAllWaitsForTheServerEvenAfterThePopupHasClosed) {
    // Of these four only slots 1 and 4 may be sold: the stack in slot 2 is locked and the ring is
    // no material. The request names them by uid and count, and the item without a count goes as
    // 5#1.
    fill(1, {{1, bars(30)}, {2, bars(40, "YL1;")}, {3, ring(9, 2)}, {4, item(5, 14, 1, 7, 1)}});
    BagPopup& popup = open();
    tapFilter("Material");
    click(frame.translate("SellAll"));
    answerAlert();
    ASSERT_EQ(itemServer.sent.size(), 1u);
    EXPECT_THAT(itemServer.sent[0], testing::HasSubstr("SELL _M071#30;5#1;|"));
    EXPECT_EQ(at(1, 1), bars(30)) << "nothing leaves before the server confirms";
    // The reply arrives when the popup has gone, so emptying the slots and booking the diamonds
    // must not depend on it. The test does not touch popup after this either.
    popup.dismiss();
    tick();
    itemServer.answer("SOLD120");
    EXPECT_EQ(at(1, 1) + at(1, 4), "");
    EXPECT_EQ(at(1, 2), bars(40, "YL1;")) << "the locked stack stays";
    EXPECT_EQ(at(1, 3), ring(9, 2));
    EXPECT_EQ(tab(1)["diamonds"].intOr(0), 120);
}

TEST_F(BagPopupTest, ARefusedOrBlockedSaleKeepsEveryItem) {
    fill(1, {{1, ring(1, 2)}, {2, ring(2, 2)}});
    open();
    click(frame.translate("SellAll"));
    answerAlert();
    itemServer.answer("LT_NOK_SELL");
    EXPECT_EQ(at(1, 1) + at(1, 2), ring(1, 2) + ring(2, 2));
    // With this message stored the second sale is stopped before it is sent, so the server still
    // has one request.
    state.databox.set("msg_lvlSuccess", "pending");
    click(frame.translate("SellAll"));
    answerAlert();
    EXPECT_EQ(itemServer.sent.size(), 1u) << "a waiting level result comes first";
}

TEST_F(BagPopupTest, LockAllLocksOnlyWhatTheFiltersShowAndTurnsThemOff) {
    // Ring 1 has no lock field and ring 3 an explicit YL0; both have to end up as 1. Ring 2 is
    // epic and must not even gain a field, hence nullopt rather than 0.
    fill(1, {{1, ring(1, 3)}, {2, ring(2, 4)}, {3, ring(3, 3, "YL0;")}});
    BagPopup& popup = open();
    tapFilter("Rare");
    click(frame.translate("LockAll"));
    EXPECT_EQ(stringToItem(at(1, 1))->locked, 1);
    EXPECT_EQ(stringToItem(at(1, 3))->locked, 1);
    EXPECT_EQ(stringToItem(at(1, 2))->locked, std::nullopt);
    EXPECT_FALSE(popup.filters().anyOn());
    click(frame.translate("UnlockAll"));
    // Unlocking asks for confirmation first, unlike locking.
    answerAlert();
    EXPECT_EQ(stringToItem(at(1, 1))->locked.value_or(0), 0);
}

TEST_F(BagPopupTest, MoveAllStopsAtAFullTabAndSaysSo) {
    // Two slots for three epics: the move goes in slot order, so rings 1 and 2 fit and ring 4
    // stays where it was. The target tab is not overfilled to take it.
    tab(2).set("bagSpace", 2);
    fill(1, {{1, ring(1, 4)}, {2, ring(2, 4)}, {3, ring(3, 2)}, {4, ring(4, 4)}});
    open();
    tapFilter("Epic");
    click(frame.translate("Move All"));
    click(frame.translate("Bag Tab ") + "2");
    EXPECT_EQ(stringToItem(at(2, 1))->uid, "1");
    EXPECT_EQ(stringToItem(at(2, 2))->uid, "2");
    EXPECT_EQ(at(1, 4), ring(4, 4)) << "the third epic stays";
    EXPECT_EQ(at(1, 3), ring(3, 2));
    ASSERT_NE(topPopup<AlertPopup>(), nullptr);
    EXPECT_EQ(topPopup<AlertPopup>()->text().text(), frame.translate("ErrorBagFull"));
}

TEST_F(BagPopupTest, SelectionModeMovesTheSelectedItemsIntoTheCallersSlots) {
    StorageBox& town = state.localStorage.createStorage("town");
    fill(1, {{1, item(1, 11, 1, 2, 1)}, {2, ring(2, 2)}, {3, item(3, 11, 1, 2, 1, "YL1;")}, {4, bars(12)}});
    // Passing input slots is what puts the bag into selection mode, where selling is not offered.
    BagPopup& popup = open({.g = *engine.scenes.current(),
                            .inputItemSlots = {{.advbox = &town, .slotString = "in1"},
                                               {.advbox = &town, .slotString = "in2"},
                                               {.advbox = &town, .slotString = "in3"}}});
    EXPECT_EQ(popup.actionButton("SellAll"), nullptr);
    tapFilter("Weapon");
    click(frame.translate("SelectAll"));
    EXPECT_TRUE(popup.cells()[0]->isSelected);
    EXPECT_FALSE(popup.cells()[2]->isSelected) << "a locked weapon is not selected";
    click(frame.translate("All"));
    // This adds the bars to the weapon already selected, which shows that turning the filter off
    // keeps the selection.
    popup.changeItemSelection(*popup.cells()[3]);
    // Only 5 of the 12 bars are to go, so in2 receives 5 and the bag's stack keeps 7.
    popup.setLastSelectionCount(4, 5);
    // The caller's slots are read only after closing. They are filled in the order of selection,
    // and in3 is left over.
    popup.dismiss();
    EXPECT_EQ(stringToItem(town["in1"].toText())->uid, "1");
    EXPECT_EQ(stringToItem(town["in2"].toText())->count, 5);
    EXPECT_EQ(stringToItem(at(1, 4))->count, 7);
    EXPECT_EQ(at(1, 3), item(3, 11, 1, 2, 1, "YL1;"));
}

TEST_F(BagPopupTest, InSelectionModeALongPressSelectsAndAShortOneOpensTheItem) {
    StorageBox& town = state.localStorage.createStorage("town");
    fill(1, {{1, ring(1, 2)}, {2, ring(2, 2, "YL1;")}});
    BagPopup& popup = open({.g = *engine.scenes.current(), .inputItemSlots = {{.advbox = &town, .slotString = "in1"}}});
    // Holds a touch on the cell's centre for the given time: 300 ms counts as a long press here
    // and 10 ms as a short one.
    const auto press = [&](const BagCell& cell, double milliseconds) {
        const Vec2 at = cell.contentBounds().centre();
        engine.input.sendTouch(TouchPhase::Began, at);
        wait(milliseconds);
        engine.input.sendTouch(TouchPhase::Ended, at);
        tick();
    };
    press(*popup.cells()[1], 300);
    EXPECT_FALSE(popup.cells()[1]->isSelected) << "a locked item is never selected";
    EXPECT_EQ(topPopup<ItemPopup>(), nullptr) << "nor does the long press open it";
    press(*popup.cells()[0], 300);
    EXPECT_TRUE(popup.cells()[0]->isSelected);
    EXPECT_EQ(topPopup<ItemPopup>(), nullptr);
    press(*popup.cells()[0], 10);
    ASSERT_NE(topPopup<ItemPopup>(), nullptr);
    // Deselecting from the item's popup also closes that popup, which leaves the bag with nothing
    // to hand over.
    click("Deselect");
    EXPECT_FALSE(popup.cells()[0]->isSelected);
    EXPECT_EQ(topPopup<ItemPopup>(), nullptr);
    popup.dismiss();
    EXPECT_EQ(town["in1"].toText(), "") << "nothing was left selected";
}

class BagSettingsTest : public BagPopupTest {
protected:
    BagSettingsPopup& openSettings(BagPopup& popup) {
        click(*popup.settingsButton());
        auto* settings = topPopup<BagSettingsPopup>();
        EXPECT_NE(settings, nullptr);
        return *settings;
    }
    // The old text is cleared first, as the typed characters would otherwise join it. The click
    // gives the field the focus that typing needs.
    void typeInto(TextField& field, std::string_view text) {
        field.setText("");
        click(field);
        type(text);
    }
};

TEST_F(BagSettingsTest, AWholeNumberBecomesATabsSizeAndNoneBelowOne) {
    BagPopup& popup = open();
    BagSettingsPopup& settings = openSettings(popup);
    TextField& size = *settings.tabGroups()[1].sizeInputField;
    // The field takes only digits; the rule's own test covers what else could reach it.
    for (const char* bad : {"0", "00", "2.5"}) {
        typeInto(size, bad);
        // 0 and 00 are stored as size 1, while the field goes on showing what was typed. In 2.5
        // the point never gets into the field, which leaves 25.
        EXPECT_EQ(tab(2)["bagSpace"].intOr(-1), std::string_view(bad) == "2.5" ? 25 : 1) << bad;
        EXPECT_EQ(size.text(), std::string_view(bad) == "2.5" ? "25" : bad) << "the typed number stays";
    }
    typeInto(size, "90");
    EXPECT_EQ(tab(2)["bagSpace"].intOr(-1), 90);
    // Tab 2 takes 90 of the 100 slots, so tab 1 shrinks from 60 to 10 and no slot is unassigned.
    EXPECT_EQ(tab(1)["bagSpace"].intOr(-1), 10);
    EXPECT_EQ(settings.tabGroups()[0].sizeInputField->text(), "10");
    EXPECT_EQ(settings.infoLine().text(), "");
    // Shrinking tab 2 gives nothing back to tab 1, which stays at 10: 100 - 10 - 30 leaves 60
    // unassigned.
    typeInto(size, "30");
    EXPECT_EQ(settings.infoLine().text(), frame.translate("Unassigned bag slots: ") + "60");
}

TEST_F(BagSettingsTest, ClosingMovesASmallerTabsSurplusIntoTheFirstTab) {
    fill(1, {{1, ring(1, 2)}});
    fill(2, {{28, ring(28, 2)}, {31, ring(31, 2)}, {35, ring(35, 2)}});
    BagPopup& popup = open();
    BagSettingsPopup& settings = openSettings(popup);
    // With 30 slots, those numbered 31 and 35 are surplus and 28 is not. They go to the first free
    // slots of tab 1, which are 2 and 3 because slot 1 is taken.
    typeInto(*settings.tabGroups()[1].sizeInputField, "30");
    typeInto(*settings.tabGroups()[1].nameInputField, "Loot");
    EXPECT_NE(findText("Loot"), nullptr) << "the tab button follows the name";
    settings.dismiss();
    tick();
    EXPECT_EQ(at(2, 28), ring(28, 2));
    EXPECT_EQ(at(2, 31) + at(2, 35), "");
    EXPECT_EQ(at(1, 2), ring(31, 2));
    EXPECT_EQ(at(1, 3), ring(35, 2));
    EXPECT_EQ(state.databox["BagName2"].toText(), "Loot");
}

}  // namespace
}  // namespace drunvald

namespace drunvald {
namespace {

/// A full first tab of every kind of item, some locked, some in sets.
class BagPictures : public BagPopupTest {
protected:
    BagPictures() {
        tab(1).set("bagSpace", 80);
        int slot = 0;
        // n runs through the combinations until 84 slots are filled. One that stringToItem refuses
        // is skipped without using up a slot, so no gaps arise.
        for (int n = 0; slot < 84; ++n) {
            const int type = 1 + n % 15;
            const int rarity = 1 + n % 8;
            const int alloy = 1 + (n / 3) % 7;
            std::optional<Item> made = stringToItem(item(100 + n, type, 1 + n % 3, rarity, alloy));
            if (!made) continue;
            // The divisors 7, 11 and 13 share no factor, so locks, sets and void marks fall on
            // changing kinds of item and now and then meet on one.
            if (n % 7 == 3) made->locked = 1;
            // Both ids are set together, because a set id without its variant is dropped when the
            // text is read.
            if (n % 11 == 5) made->itemsetID = 101, made->subItemsetID = 1;
            if (n % 13 == 6) made->voidItemID = 1;
            // Only kinds that stack get a count, from 1 to 40.
            if (made->subType() && made->subType()->stack) made->count = 1 + n % 40;
            tab(1).set("bS" + std::to_string(++slot), itemToString(*made));
        }
        // 80 regular slots and these 4 make room for all 84 items; without this the last four
        // would have no cells.
        tab(1).set("overfilledBagSpace", 4);
    }
    // Waits for running animations to end, so that the picture shows a settled screen.
    void shoot(std::string_view name) {
        wait(600);
        saveScreenshot(*this, name);
    }
};

// Walks the whole tree of groups. The set keeps each path once, however often it is drawn, and
// images without a file are passed over.
void collectPictures(const Group& group, std::set<std::string>& paths) {
    for (const DisplayObject& child : group) {
        if (child.kind() == DisplayKind::Image) {
            if (const ImageFile* file = static_cast<const Image&>(child).file()) paths.insert(file->path);
        }
        if (child.isGroup()) collectPictures(static_cast<const Group&>(child), paths);
    }
}

// The scene loads what the bag will draw, so every picture of a full tab of every kind must be on the list; the dots
// that load them draw nothing one can see and go after a moment.
TEST_F(BagPictures, TheScenesPreloadCoversEveryPictureOfAFullTabAndThenGoes) {
    Group& scene = *engine.scenes.current();
    const auto children = [&scene] {
        int count = 0;
        for ([[maybe_unused]] const DisplayObject& child : scene) ++count;
        return count;
    };
    const auto before = children();
    preloadBagPictures(frame, scene);
    // The dots have to arrive as a single child of the scene, so that they can go together.
    ASSERT_EQ(children(), before + 1);
    wait(600);
    EXPECT_EQ(children(), before) << "the dots stay in the scene";

    std::set<std::string> drawn;
    collectPictures(open(), drawn);
    std::set<std::string> listed;
    for (const std::string_view picture : bagPictures()) listed.insert(std::string(picture));
    // The check goes one way: a listed picture that is not drawn here is no failure.
    for (const std::string& path : drawn) EXPECT_TRUE(listed.contains(path)) << path << " is not loaded beforehand";
}

TEST_F(BagPictures, EveryScreenOfTheBagInEnglishAndRussian) {
    if (!screenshotFolder()) GTEST_SKIP() << "DRUNVALD_SCREENSHOTS names no folder for the pictures";
    for (const char* language : {"english", "russian"}) {
        // The language has to be set before open, so that the new popup's texts come out
        // translated.
        state.databox.set("language", language);
        const std::string suffix = std::string("_") + language;
        BagPopup& popup = open();
        shoot("bag_full" + suffix);
        for (const char* filter : {"Epic", "Weapon", "Tier 2", "Special Items", "Locked", "Fighter"}) {
            tapFilter(filter);
            shoot(std::string("bag_filter_") + filter + suffix);
            // Turns the filter off again, so that the next picture shows one filter and not two
            // combined.
            click(frame.translate("All"));
        }
        click(*popup.settingsButton());
        shoot("bag_settings" + suffix);
        topPopup<BagSettingsPopup>()->dismiss();
        wait(600);  // the shade fades
        click(*popup.actionButton("SellAll"));
        EXPECT_NE(topPopup<AlertPopup>(), nullptr);
        shoot("bag_sell_all_question" + suffix);
        // Cancelling keeps the items in the bag for the next language's round.
        click(frame.translate("Cancel"));
        wait(600);
        // This bag has to be gone before the next round opens its own.
        popup.exitBagPopup();
        tick();
    }
}

}  // namespace
}  // namespace drunvald
