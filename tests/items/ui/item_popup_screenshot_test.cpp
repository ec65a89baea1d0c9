/*
 * Opens item popups over a game scene with a dressed level 30 Fighter and takes a picture of each
 * kind in English and Russian. Further tests read the text objects of an open popup and check the
 * colours of set parts, bonuses and requirements. The worn parts come from the Guardian object
 * passed to the popup, while the requirements are checked against the adventure's stored level and
 * path. The item server is silent, so no request changes the state.
 */
#include "frame/ui/game_scene.h"
#include "guardian/guardian.h"
#include "guardian/still_figure_host.h"
#include "items/item_requests.h"
#include "items/item_string.h"
#include "items/ui/item_popup.h"
#include "online/arrangement_upload.h"
#include "tests/support/frame_test.h"
#include "tests/support/quiet_request_screen.h"
#include "tests/support/screenshots.h"
#include "tests/support/silent_item_server.h"

namespace drunvald {
namespace {

// The gear of a level 30 Fighter: a mace, two parts of the Firelord's set and a ring.
constexpr std::string_view kMace = "YD41;YT11;YS1;YR4;YA3;YU2;WD40;DM12;ST8;CR4;";
constexpr std::string_view kSetHelmet = "YD42;YT1;YS1;YR4;YA3;YU1;YI101;YJ1;AR30;LR2;";
constexpr std::string_view kSetBoots = "YD43;YT6;YS1;YR4;YA3;YU0;YI101;YJ1;AR18;MS3;";
constexpr std::string_view kRing = "YD44;YT9;YR3;YA3;YU0;HP40;IN6;";

class ItemPopupLooks : public FrameTest {
protected:
    ItemPopupLooks() {
        // The scene has to be open before the constructor adds the guardian to it.
        openGameScene("menu");
        StorageBox& adventure = state.advbox.slot(1);
        adventure.set("guardianPath", "Fighter");
        adventure.set("gender", "male");
        adventure.set("guardianLevel", 30);
        // The slot number is not the item's type: the mace has type 11 and lies in slot 13.
        const std::pair<int, std::string_view> gear[] = {{13, kMace}, {1, kSetHelmet}, {6, kSetBoots}, {9, kRing}};
        for (const auto& [slot, text] : gear) adventure.set("guardianSlot" + std::to_string(slot), text);
        tab(1).set("diamonds", 5000);
        tab(1).set("bS2", "YD_M044;YT14;YS5;YR4;YA3;YU0;YC3;");
        // Made after the gear is stored, and the first test checks that its stats include the
        // damage. It stands at x = -2000 so that it stays out of the pictures, and the scene owns
        // it.
        guardian =
            &scene().add<Guardian>(frame, GuardianParams{.position = {-2000, 0}, .host = &host, .noTouch = true});
    }

    StorageBox& tab(int number) { return state.localStorage.bagTab(number); }
    Group& scene() { return *engine.scenes.current(); }

    // Takes the params by value and passes a copy to each popup, since both languages need them.
    // The fixture's guardian replaces whatever the caller had set.
    void look(std::string_view name, ItemPopupParams params) {
        params.guardian = guardian;
        for (std::string_view language : {"english", "russian"}) {
            // The language is set before the popup is made, because its texts are built for the
            // language of that moment.
            state.databox.set("language", language);
            ItemPopup& popup = newItemPopup(services, params);
            popup.show();
            tick();
            // Gives the opening animation time to end before the picture is taken. The longer wait
            // below lets the closed popup leave before the next one opens.
            wait(500);
            saveScreenshot(*this, std::string(name) + (language == "english" ? "_en" : "_ru"));
            popup.exitItemPopup();
            wait(1000);
        }
    }
    ItemPopupParams inBag(std::string_view text) {
        // Puts the text into bS1 as well, so the popup's item and the slot it points to agree. The
        // next call overwrites that slot.
        tab(1).set("bS1", text);
        return {.g = scene(), .item = stringToItem(text).value(), .adventureID = 1, .slot = "bS1", .slotbox = &tab(1)};
    }

    QuietRequestScreen screen;
    // The order of these members matters: upload takes requests, itemRequests takes server, and
    // services refers to both.
    Requests requests{state, engine.timers, [this] { return &screen; }};
    ArrangementUpload upload{state, requests, engine.clock};
    SilentItemServer server;
    ItemRequests itemRequests{state, server};
    ItemPopupServices services{.frame = frame, .requests = itemRequests, .upload = upload};
    StillFigureHost host;
    Guardian* guardian = nullptr;
};

TEST_F(ItemPopupLooks, OfTheItemsOfEachKind) {
    // Without worn damage the popups would have nothing to compare with, and the pictures would
    // lack those figures.
    ASSERT_GT(guardian->itemStats["Damage"], 0);
    look("item_popup_worn_weapon", {.g = scene(),
                                    .item = stringToItem(kMace).value(),
                                    .adventureID = 1,
                                    .slot = "guardianSlot13",
                                    .slotbox = &state.advbox.slot(1),
                                    .changeType = "Weapon",
                                    .removable = true,
                                    .confirmSell = true,
                                    .upgradeAvailable = true});
    look("item_popup_set_item", inBag("YD51;YT4;YS1;YR4;YA3;YU5;YI101;YJ1;AR45;RF6;LR3;"));
    look("item_popup_void_item", inBag("YD52;YT9;YR5;YA3;YU3;YO1;YP21;IN9;SD7;"));
    look("item_popup_stack", inBag("YD_C060;YT12;YS1;YR7;YA1;YU0;YC12;"));
    look("item_popup_rune", {.g = scene(),
                             .item = stringToItem("YD61;YT13;YS1;YR3;YA3;YU0;FD8;").value(),
                             .adventureID = 1,
                             .slot = "Fireball_rune1",
                             .slotbox = &state.advbox.slot(1),
                             .changeType = "Rune",
                             .element = "fire",
                             .removable = true});
}

TEST_F(ItemPopupLooks, ASetShowsTheWornPartsAndTheReachedBonusesInItsColour) {
    ItemPopupParams params = inBag("YD51;YT4;YS1;YR4;YA3;YU5;YI101;YJ1;AR45;");
    // inBag leaves the guardian unset, so it is added here by hand. Without it no part would count
    // as worn.
    params.guardian = guardian;
    newItemPopup(services, std::move(params)).show();
    tick();
    EXPECT_TRUE(findText("Max +0.0%")) << "no tower or offense stat";
    // The helmet and boots are worn, and the body armour is merely in the bag, so it stays grey.
    // Two worn parts reach the bonus for two but not the one for three.
    const std::pair<std::string_view, Color> lines[] = {{"   Firelord's Helmet", kSetColor},
                                                        {"   Firelord's Boots", kSetColor},
                                                        {"   Firelord's Body Armour", Color::grey(0.5)},
                                                        {"2-Set:", kSetColor},
                                                        {"3-Set:", kWhite}};
    for (const auto& [text, colour] : lines) {
        const Text* line = findText(text);
        ASSERT_TRUE(line) << text;
        EXPECT_EQ(line->fillColor, colour) << text;
    }
    EXPECT_FALSE(findText("1-Set:")) << "the first bonus names no stat";
}

// A level 30 Fighter: what the guardian cannot meet is red, the rest in the label colour.
TEST_F(ItemPopupLooks, RequirementsTheGuardianMissesAreRed) {
    constexpr Color kRed{1, 0.1, 0.1};
    const struct {
        std::string_view item, line;
        bool red;
        // false clears the stored level. The same item that is red at level 30 is then not red,
        // because there is no level to fall short of.
        bool withLevel = true;
    } cases[] = {
        {"YD71;YT11;YS1;YR3;YA3;WD9;", "Minimum Level: 16", false},
        {"YD72;YT11;YS1;YR3;YA7;WD9;", "Minimum Level: 50", true},
        {"YD72;YT11;YS1;YR3;YA7;WD9;", "Minimum Level: 50", false, false},
        {"YD73;YT11;YS1;YR3;YA3;WD9;", "Class Restriction: \nBuilder, Fighter", false},
        {"YD74;YT11;YS4;YR3;YA3;WD9;", "Class Restriction: \nMagician", true},
        {"YD75;YT9;YR3;YA3;HP9;", "Class Restriction: \nNone", false},
        {"YD72;YT11;YS1;YR3;YA7;WD9;", "Account Bound", true},
    };
    for (const auto& c : cases) {
        StorageBox& adventure = state.advbox.slot(1);
        c.withLevel ? adventure.set("guardianLevel", 30) : adventure.set("guardianLevel", {});
        // No guardian is passed, so the level and the path have to come from adventure 1.
        ItemPopup& popup = newItemPopup(services, inBag(c.item));
        popup.show();
        tick();
        const Text* line = findText(c.line);
        ASSERT_TRUE(line) << c.line << " for " << c.item;
        EXPECT_EQ(line->fillColor == kRed, c.red) << c.line << " for " << c.item;
        popup.exitItemPopup();
        // The old popup has to be gone before the next search, or findText could find the line of
        // the case before.
        wait(1000);
    }
    // The last case showed this line, so its absence proves that closing removed the popup's
    // texts.
    EXPECT_FALSE(findText("Account Bound"));
}

TEST_F(ItemPopupLooks, WithoutAGuardianNoPartIsWornAndNothingIsCompared) {
    ItemPopupParams params = inBag("YD51;YT4;YS1;YR4;YA3;YU5;YI101;YJ1;AR45;");
    ItemPopup& popup = newItemPopup(services, params);
    popup.show();
    tick();
    EXPECT_FALSE(findText("Max +0.0%"));
    // The helmet still lies in guardianSlot1, yet it is grey: worn parts are taken from the
    // guardian, not from the stored gear.
    EXPECT_EQ(findText("   Firelord's Helmet")->fillColor, Color::grey(0.5));
    EXPECT_EQ(findText("2-Set:")->fillColor, kWhite);
}

}  // namespace
}  // namespace drunvald
