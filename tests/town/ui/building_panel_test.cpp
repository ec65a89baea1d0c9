/*
 * Runs the building panel as the player meets it, over a real board, overlay, town requests and
 * production, with a quiet request screen and a faked network and clock. A test lays out a row of
 * buildings, writes slots into the town box and selects a cell; the overlay then opens the panel,
 * and the checks read its parts or the box. The town's work reports back through PanelHost, which
 * refreshes the overlay or the progress bar. Later fixtures add screenshots by language and
 * window, and the choice of a recipe from the bag.
 */
#include "town/ui/building_panel.h"

#include "board/grid/element_ids.h"
#include "engine/core/numbers.h"
#include "engine/stage/image.h"
#include "engine/stage/scroll_view.h"
#include "engine/stage/text.h"
#include "frame/ui/alert_popup.h"
#include "frame/ui/button.h"
#include "frame/ui/description_popup.h"
#include "frame/ui/game_scene.h"
#include "frame/ui/shade.h"
#include "items/item_prices.h"
#include "items/item_requests.h"
#include "items/item_string.h"
#include "items/ui/bag_popup.h"
#include "items/ui/item_popup.h"
#include "items/ui/item_selection_popup.h"
#include "online/account_services.h"
#include "online/requests.h"
#include "tests/hud/overlay_fixture.h"
#include "tests/support/quiet_request_screen.h"
#include "tests/support/screenshots.h"
#include "tests/support/silent_item_server.h"
#include "town/rules/town_box.h"

namespace drunvald {
namespace {

std::string nextUid() {
    static int serial = 0;
    return "p" + std::to_string(++serial);
}

// The fresh UID keeps two swords of the same rarity and tier apart, so a test can tell which one
// stayed in its slot.
Item sword(int rarity = 2, int tier = 1) {
    Item item = craftNewItem(5, 1, rarity, tier);
    item.uid = nextUid();
    return item;
}

// The rarity is part of the UID, so crystals of one rarity stack and those of different rarities
// do not: crystals(4, 3) has the UID crystals3.
Item crystals(int count, int rarity = 2) {
    Item item = craftNewItem(14, 1, rarity, 1);
    item.uid = "crystals" + std::to_string(rarity);
    item.count = count;
    return item;
}

/// The town scene as the panel's requests and production see it: it refreshes the overlay and the progress bar.
struct PanelHost final : TownHost {
    // Both are empty until makeTown sets them, and calling an empty std::function throws, so no
    // work may report to this host before that.
    std::function<void()> refresh, progress;
    std::optional<GridPos> selectedSpot() const override { return std::nullopt; }
    void placeBuilding(ElementId, std::string_view) override {}
    void giveSpotBack(GridPos) override {}
    void buildingRaised(const BuildingRaise&) override {}
    void showDiamonds(double) override {}
    // A changed building refills the panel through the overlay, while progress moves the bar
    // alone.
    void buildingChanged(GridPos) override { refresh(); }
    void progressChanged(GridPos) override { progress(); }
};

/// A row of town spots with real buildings on them, the town's work and its real panel over the real renderer.
class BuildingPanelTest : public OverlayTest {
protected:
    BuildingPanelTest() {
        scene.town = true;
        state.globalData.sconString = "ann|4f";
        state.lookupTable.set("updateID", 3);
        state.localStorage.bagTab(1).set("bagSpace", 20);
        setDiamonds(500);
    }
    // The panel hangs on engine.root, which belongs to the base class and so outlives the requests
    // and the production that the panel works with. It is taken off here while those still exist.
    // A test that made no town has no panel to remove.
    ~BuildingPanelTest() override {
        if (panel_) panel_->remove();
    }

    // Cells count from 1 and the plan's rows from 0, hence the - 1. The sketch is one row of six
    // spots, so i runs from 1 to 6 and j is 1. The ids go into the plan before the grid and the
    // board are built from it, and the panel is made before the overlay, which takes a pointer to
    // it.
    void makeTown(const std::vector<std::pair<GridPos, ElementId>>& ids) {
        plan = sketch({"tttttt"});
        for (const auto& [cell, id] : ids) plan.rows[cell.j - 1][cell.i - 1].base.id = id;
        grid = std::make_unique<Grid>(plan, kBlock);
        board = std::make_unique<Board>(Board::Services{field, *grid, boardHost, owner, relay, counters, serial},
                                        Board::Params{.plan = &plan, .physicsGroup = &map, .town = true});
        // The panel receives this before there is an overlay, hence the check.
        const auto refresh = [this] {
            if (overlay) overlay->update();
        };
        panel_ = engine.root.add<BuildingPanelView>(
            BuildingPanelServices{.frame = frame,
                                  .town = townRequests,
                                  .production = production,
                                  .mirror = account.mirror,
                                  .items = items,
                                  .upload = account.upload},
            BuildingPanelParams{.view = engine.root,
                                .host = [this] { return static_cast<TownHost*>(&townHost); },
                                .refresh = refresh,
                                .deselect = [this] { board->deselectElement({}, {}, true); }});
        townHost.refresh = refresh;
        townHost.progress = [this] { panel_->updateProgressBar(); };
        overlay = &map.add<UpgradeOverlay>(
            UpgradeOverlay::Services{
                .frame = frame, .board = *board, .scene = scene, .guardian = guardian, .buildings = panel_.get()},
            UpgradeOverlay::Params{.sceneGroup = &engine.root});
        // The board was given the relay before the overlay existed, so the two can be joined only
        // now.
        relay.attach(*overlay, *overlay);
    }
    BuildingPanelView& view() { return *panel_; }
    /// One tick of every building's work, as the town scene runs it.
    void tickTown() {
        // Skips empty cells and elements that are no building. Rank and level are fixed at 1,
        // whatever the element itself says, so a test of work at a higher rank needs its own call.
        for (const Ref<BoardElement>& element : board->blocks()) {
            const ElementRow* row = element ? findItemByID(element->id) : nullptr;
            if (!row || !row->building) continue;
            production.buildingPerformAction({.cell = element->cell, .row = row, .rank = 1, .lvl = 1}, &townHost);
        }
    }
    /// What the server's build reply gives a new building.
    void learnBaseRecipes(int i, ElementId id) {
        // The id has to be that of a building, as its row is used without a check.
        TownBox(state.townbox)
            .learnRecipesByID(findItemByID(id)->building->recipeSpecifications, fmt::format("block_{}_1", i),
                              std::nullopt);
    }
    // Slots belong to the building at cell (i, 1): put("_inputInv", 2, item, 3) writes
    // block_3_1_inputInv2.
    void put(std::string_view suffix, int slot, const Item& item, int i = 1) {
        state.townbox.set(fmt::format("block_{}_1{}{}", i, suffix, slot), itemToString(item));
    }
    const Value& town(std::string_view suffix, int i = 1) {
        return state.townbox[fmt::format("block_{}_1{}", i, suffix)];
    }
    void setDiamonds(double value) { state.localStorage.bagTab(1).set("diamonds", value); }
    double diamonds() { return state.localStorage.bagTab(1)["diamonds"].numberOr(-1); }
    // Looks at the top popup only, and gives null when there is none or when one of another kind
    // lies on top.
    const AlertPopup* alert() const { return dynamic_cast<const AlertPopup*>(frame.popups.top()); }
    // Searches the direct children of the root and counts popups whether they are visible or not.
    std::vector<DescriptionPopup*> lessons() {
        std::vector<DescriptionPopup*> found;
        for (DisplayObject& child : engine.root) {
            if (auto* popup = dynamic_cast<DescriptionPopup*>(&child)) found.push_back(popup);
        }
        return found;
    }
    /// Answers every open lesson with its OK.
    void closeLessons() {
        // lessons() has gathered the popups before the first one is dismissed, so the walk over
        // the root's children is already over. The ticks then give them time to go.
        for (DescriptionPopup* popup : lessons()) popup->dismiss();
        tick(30);
    }
    // The first two letters of the language end the name, as in building_panel_fusion_ru.
    std::string shot(std::string_view what, std::string_view language) const {
        return "building_panel_" + std::string(what) + "_" + std::string(language.substr(0, 2));
    }

    // The order of these members matters: the later ones are built from the earlier ones and are
    // destroyed before them.
    QuietRequestScreen screen;
    Requests requests{state, engine.timers, [this] { return &screen; }};
    AccountServices account{state, requests, engine.clock};
    SilentItemServer itemServer;
    ItemRequests items{state, itemServer};
    TownRequests townRequests{state, requests, account.mirror, {}, [] {}};
    TownProduction production{{.state = state, .requests = requests, .town = townRequests, .mirror = account.mirror}};
    PanelHost townHost;
    Ref<BuildingPanelView> panel_;
};

// The two buildings are opposites: the weaponsmith shows recipes and no inputs, the market inputs
// and no recipes. Both have an output column, but the market's holds no slots.
TEST_F(BuildingPanelTest, SelectingABuildingFillsItsPanelAndATapOutsideClosesIt) {
    makeTown({{{1, 1}, kWeaponsmithId}, {{2, 1}, kMarketId}});
    select(1, 1);
    tick();
    EXPECT_TRUE(view().isVisible);
    EXPECT_EQ(view().title().text(), frame.translate("name_1501"));
    EXPECT_EQ(view().rankLine().text(), "Lvl. 1, Rank 1");
    EXPECT_TRUE(view().recipeColumn().isVisible);
    EXPECT_FALSE(view().inputColumn().isVisible);
    EXPECT_TRUE(view().outputColumn().isVisible);
    EXPECT_TRUE(view().intoBagButton().isVisible);
    EXPECT_EQ(view().leftButton().label()->text(), frame.translate("LearnBP"));
    EXPECT_TRUE(overlay->isButton({}, frame.screen.centre())) << "touches on the panel stay off the map";
    // Gives the shade time to reach its final strength of one half. It must be wider than the
    // screen, so that it leaves no strip at the sides uncovered.
    wait(500);
    ASSERT_NE(view().shade(), nullptr);
    EXPECT_TRUE(view().shade()->isVisible);
    EXPECT_DOUBLE_EQ(view().shade()->alpha, 0.5);
    EXPECT_GT(view().shade()->contentBounds().width(), frame.screen.width());

    // This point lies near the corner of the screen, outside the panel, and so counts as a tap
    // beside it.
    click(Vec2{20, 20});
    tick(2);
    EXPECT_EQ(board->currentElement(), nullptr);
    EXPECT_FALSE(view().isVisible);

    select(2, 1);
    tick();
    EXPECT_TRUE(view().inputColumn().isVisible);
    EXPECT_FALSE(view().recipeColumn().isVisible);
    EXPECT_TRUE(view().outputColumn().isVisible) << "the market's empty column with its into-bag button";
    EXPECT_TRUE(view().outputSlots().empty());
    EXPECT_FALSE(view().leftButton().isVisible);

    ASSERT_FALSE(view().inputSlots().empty());
    click(*view().inputSlots().front());
    tick(3);
    EXPECT_NE(dynamic_cast<const BagPopup*>(frame.popups.top()), nullptr) << "an empty input slot opens the bag";
}

TEST_F(BuildingPanelTest, AnOpenPanelStaysOnTheScreenWhenTheWindowTurns4To3) {
    makeTown({{{1, 1}, kMarketId}});
    select(1, 1);
    tick();
    // Measured before the window changes, since the check is on proportion and not on units. After
    // the change the panel must take the same part of the new screen width, to within one
    // hundredth.
    const double share = view().contentBounds().width() / frame.screen.width();
    engine.window.reportChange({1024, 768}, WindowMode::Normal);
    tick();
    const Bounds panel = view().contentBounds();
    EXPECT_GE(panel.xMin, 0);
    EXPECT_LE(panel.xMax, frame.screen.width());
    EXPECT_NEAR(panel.width() / frame.screen.width(), share, 0.01);
}

// The popup is told the town box key of the slot it was opened from, and for a trading offer also
// that the item may not be taken out.
TEST_F(BuildingPanelTest, AnItemInASlotOpensItsPopupWhichCannotRemoveATradingOffer) {
    makeTown({{{1, 1}, kTradingPostId}, {{2, 1}, kWeaponsmithId}});
    state.databox.set("refreshTradingInputs", false);
    put("_inputInv", 1, sword(3));
    put("_outputInv", 1, sword(2), 2);
    select(1, 1);
    tick();
    click(*view().inputSlots().front());
    tick(3);
    const auto* popup = dynamic_cast<const ItemPopup*>(frame.popups.top());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->params().removable, false);
    EXPECT_EQ(popup->params().slot, "block_1_1_inputInv1");
}

// The price is twice the summed value of the queued items. With one diamond less nothing moves,
// and the exact sum brings the balance down to 0, so holding just the price is enough.
TEST_F(BuildingPanelTest, InstantDisenchantPaysExactlyThePriceAndOnlyWhenSomethingIsSettled) {
    makeTown({{{1, 1}, kDisenchanterId}});
    state.npcTable.set("d_wizard1", 2);
    const Item first = sword(2), second = sword(3);
    put("_inputInv", 1, first);
    put("_inputInv", 2, second);
    const double price = 2 * (getTotalItemValue(first) + getTotalItemValue(second));
    ASSERT_GT(price, 0);
    select(1, 1);
    tick();
    ASSERT_TRUE(view().leftButton().isVisible);
    EXPECT_EQ(view().leftButton().label()->text(), frame.translate("Disenchant") + "\n ");

    setDiamonds(price - 1);
    view().instantDisenchanting();
    EXPECT_EQ(diamonds(), price - 1);
    EXPECT_TRUE(town("_inputInv1").isString()) << "nothing moves without the diamonds";

    setDiamonds(price);
    view().instantDisenchanting();
    EXPECT_EQ(diamonds(), 0);
    const std::string result = town("_sCon_string").stringOr("");
    // The sum paid is written into the stored result as INST#, so the message about the settled
    // items names it.
    EXPECT_TRUE(result.find(fmt::format("INST#{};", numberText(price))) != std::string::npos) << result;

    // An empty queue costs nothing and sends nothing.
    state.townbox.set("block_1_1_sCon_string", Value());
    // The balance is raised to 400 so that it is the empty queue which stops this call, and not a
    // want of diamonds.
    setDiamonds(400);
    view().instantDisenchanting();
    EXPECT_EQ(diamonds(), 400);
}

TEST_F(BuildingPanelTest, TheTradingPostsClaimNeverTakesDiamondsWithoutAnItemToHandOver) {
    makeTown({{{1, 1}, kTradingPostId}});
    state.databox.set("refreshTradingInputs", false);
    select(1, 1);
    tick();
    ASSERT_TRUE(view().leftButton().isVisible);
    EXPECT_EQ(view().leftButton().label()->text(), frame.translate("Claim") + "\n ");
    view().instantDisenchanting();
    EXPECT_EQ(diamonds(), 500) << "nothing offered, nothing paid";
    EXPECT_TRUE(town("_sCon_string").isNull());

    // The offer is put in while the panel is already open and with no tick in between, so the
    // claim must read the town box itself and not what the panel drew on opening.
    const Item offered = sword(3);
    put("_inputInv", 1, offered);
    view().instantDisenchanting();
    // Twice the item's value, the same factor as at the disenchanter.
    const double price = 2 * getTotalItemValue(offered);
    EXPECT_EQ(diamonds(), 500 - price);
    EXPECT_FALSE(town("_inputInv1").isString());
    EXPECT_FALSE(town("_sCon_string").isNull()) << "the claimed item is reported, to be handed over";
}

// With one base slot and a filled overflow the sword finds no place. bS1 is then given crystals,
// so that there is a stack to join. The full bag therefore still takes in the 2 crystals, while
// the sword stays in its output slot and the alert says so.
TEST_F(BuildingPanelTest, IntoTheBagKeepsWhatAFullBagCannotTake) {
    makeTown({{{1, 1}, kWeaponsmithId}});
    StorageBox& tab = state.localStorage.bagTab(1);
    tab.set("bagSpace", 1);
    const std::string filler = itemToString(sword());
    for (int slot = 1; slot <= 1200; ++slot) tab.addToBoxNoSaving(fmt::format("bS{}", slot), filler);
    tab.set("bS1", itemToString(crystals(5)));
    const Item product = sword(4);
    put("_outputInv", 1, product);
    select(1, 1);
    tick();
    // Put in after the panel was opened, so the button has to work from what the box holds at the
    // moment of the click.
    put("_outputInv", 2, crystals(2));
    click(view().intoBagButton());
    tick(3);
    ASSERT_TRUE(town("_outputInv1").isString());
    EXPECT_EQ(stringToItem(town("_outputInv1").toText())->uid, product.uid);
    EXPECT_TRUE(town("_outputInv2").isNull()) << "the crystals joined the bag's stack";
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->text().text(), frame.translate("popBagFullKept"));
}

// The material texts read the bag's count over the need, so an empty bag gives 0/3 and 0/12. One
// tap on the recipe stores both selectedRecipe and selectedSubRecipe, which count from 1.
TEST_F(BuildingPanelTest, ChoosingARecipeShowsItsProductsAndMaterialsWithBagCounts) {
    makeTown({{{1, 1}, kWeaponsmithId}});
    learnBaseRecipes(1, kWeaponsmithId);
    select(1, 1);
    tick();
    ASSERT_FALSE(view().recipeSlots().empty()) << "a new smithy knows its base recipes";
    click(*view().recipeSlots().front());
    tick();
    EXPECT_TRUE(view().recipeName().isVisible);
    EXPECT_EQ(view().selectText().text(), frame.translate("Select Item"));
    EXPECT_GT(view().producibleCount(), 0);
    EXPECT_GT(view().materialCount(), 0);
    EXPECT_EQ(town("_selectedRecipe").intOr(0), 1);
    EXPECT_EQ(town("_selectedSubRecipe").intOr(0), 1);
    EXPECT_NE(findText("0/3"), nullptr) << "an empty bag shows what is missing";
    EXPECT_NE(findText("0/12"), nullptr);
}

// The recipe needs 3 crystals and 12 bars. With the crystals alone create() must alert and take
// nothing, so the check of all materials has to come before the first one is taken; otherwise the
// crystals would be gone by the time the bars are found wanting.
TEST_F(BuildingPanelTest, CreateTakesTheMaterialsOnlyWhenTheBagHoldsThemAll) {
    makeTown({{{1, 1}, kWeaponsmithId}});
    learnBaseRecipes(1, kWeaponsmithId);
    state.townbox.set("block_1_1_selectedRecipe", 1);
    StorageBox& tab = state.localStorage.bagTab(1);
    tab.set("bS1", itemToString(crystals(3)));
    select(1, 1);
    tick();
    ASSERT_GT(view().materialCount(), 1);
    view().create();
    EXPECT_EQ(screen.alerts, std::vector<std::string>{frame.translate("Not enough materials!")});
    EXPECT_EQ(stringToItem(tab["bS1"].toText())->count, 3) << "nothing is taken when a material is missing";
    EXPECT_TRUE(town("_itemTobeProduced1").isNull());

    Item bars = *getItemByTypeAndSubType("Material", 2, 7);
    bars.uid = "bars";
    bars.count = 12;
    tab.set("bS2", itemToString(bars));
    // Called again without selecting the building anew, so the bars added since the first try must
    // be seen. Both stacks hold exactly what is needed, and their bag slots end up empty.
    view().create();
    EXPECT_TRUE(town("_itemTobeProduced1").isString());
    EXPECT_TRUE(town("_processingStartTime").isNumber());
    EXPECT_TRUE(tab["bS1"].isNull() && tab["bS2"].isNull()) << "the materials went into the building";
    // The tick runs the building's work, whose reports through townHost bring the panel's progress
    // bar up to date.
    tickTown();
    tick();
    EXPECT_TRUE(view().progressBar().isVisible);
    EXPECT_EQ(view().producibleCount(), 0) << "the recipe view steps aside while the building works";
}

// The upgrade at rank 1 of level 1 costs 30: with 29 diamonds no request goes out, with exactly 30
// one does. The requests are compared with their number before the call, so that those sent on the
// way here do not count.
TEST_F(BuildingPanelTest, UpgradeAsksTheServerOnlyWhenTheDiamondsSuffice) {
    makeTown({{{1, 1}, kWeaponsmithId}});
    select(1, 1);
    tick();
    setDiamonds(29);
    const size_t before = fakes.http.requests.size();
    view().upgrade();
    EXPECT_EQ(fakes.http.requests.size(), before);
    setDiamonds(30);
    view().upgrade();
    ASSERT_EQ(fakes.http.requests.size(), before + 1);
    EXPECT_NE(fakes.http.requests.back().body.find("UPGRADE"), std::string::npos);
}

// The start lies 100000 back, so the remaining time is far below zero. With a result still waiting
// to be sent, the tick leaves the item in processing, and the panel must then read 0:00 and not a
// negative time.
TEST_F(BuildingPanelTest, ARemainingTimeThatHasRunOutWhileItsResultWaitsReadsZero) {
    makeTown({{{1, 1}, kDisenchanterId}});
    put("_processingInv", 1, sword(2));
    const double now = fakes.wallClock.now;
    state.townbox.set("block_1_1_processingStartTime", now - 100000);
    state.townbox.set("block_1_1_sCon_string", "DIS#waiting");
    select(1, 1);
    tickTown();
    tick();
    ASSERT_TRUE(view().progressBar().isVisible);
    EXPECT_EQ(view().progressText().text(), "0:00");
    EXPECT_TRUE(view().massProductionSwitch().isVisible);
    EXPECT_EQ(view().inProcessCount(), 1);
}

// Switching off stores 0 and does not remove the key; reading with intOr(-1) keeps the two apart.
TEST_F(BuildingPanelTest, MassProductionTogglesAndIsStored) {
    makeTown({{{1, 1}, kAlchemistId}});
    select(1, 1);
    tick();
    EXPECT_TRUE(view().fusionGroup().isVisible);
    ASSERT_TRUE(view().massProductionSwitch().isVisible);
    view().toggleMassProduction();
    EXPECT_EQ(town("_processingInfinite").intOr(-1), 1);
    EXPECT_TRUE(view().massProductionSwitch().isToggled());
    // The overlay's notice, in the panel just above the switch.
    ASSERT_NE(overlay->infoBoxText(), nullptr);
    EXPECT_EQ(overlay->infoBoxText()->text(), frame.translate("Mass production ON!"));
    ASSERT_NE(overlay->infoBoxGroup(), nullptr);
    EXPECT_EQ(overlay->infoBoxGroup()->parent(), &view());
    EXPECT_NEAR(overlay->infoBoxGroup()->contentBounds().width(), 0.3 * frame.screen.width(), 1);
    // y grows downwards, so the notice's lower edge must not reach below the switch's upper edge,
    // give or take one unit.
    EXPECT_LT(overlay->infoBoxGroup()->contentBounds().yMax, view().massProductionSwitch().contentBounds().yMin + 1);
    view().toggleMassProduction();
    EXPECT_EQ(town("_processingInfinite").intOr(-1), 0);
    EXPECT_EQ(overlay->infoBoxText()->text(), frame.translate("Mass production OFF!"));
}

// The five crystals share a UID, so they come back as a single stack of 5 in the first bag slot.
TEST_F(BuildingPanelTest, ClearingTheFusionRowReturnsEveryItem) {
    makeTown({{{1, 1}, kAlchemistId}});
    for (int slot = 1; slot <= 5; ++slot) put("_fusionInv", slot, crystals(1));
    select(1, 1);
    tick();
    view().clearFusionMaterials();
    for (int slot = 1; slot <= 5; ++slot) EXPECT_TRUE(town(fmt::format("_fusionInv{}", slot)).isNull()) << slot;
    EXPECT_EQ(stringToItem(state.localStorage.bagTab(1)["bS1"].toText())->count, 5);
}

// The keys work in opposite ways. The market's lesson waits for a flag and removes it when shown,
// while those of the alchemist and the mage guild come when there is no key and then set it to
// true. Either way the next visit finds the condition gone.
TEST_F(BuildingPanelTest, EachLessonIsShownOnceWithItsPicturesAndSettlesItsSettingsKey) {
    struct Case {
        // Cell i of the building on the row.
        int spot;
        std::string_view key;
        /// What the settings box holds before and after the first visit; null is no key.
        Value before, after;
        std::string_view text;
        std::vector<std::string> pictures;
        // Whether the click picture is shown too; it is then expected after the others.
        bool finger;
    };
    const std::vector<Case> cases{
        {1, "showMarketTutorial2", true, nullptr, "Tutorial_market3", {"images/icons/item_slot_empty.png"}, true},
        {2,
         "tut_alchemist_shown",
         nullptr,
         true,
         "Tutorial_alchemist",
         {"images/icons/alch_fusion_tutorial_1.png", "images/icons/alch_fusion_tutorial_2.png"},
         false},
        {3,
         "tut_mag_guild_shown",
         nullptr,
         true,
         "Tutorial_magician_guild",
         {"images/icons/mg_fusion_tutorial_1.png", "images/icons/mg_fusion_tutorial_2.png"},
         false},
    };
    makeTown({{{1, 1}, kMarketId}, {{2, 1}, kAlchemistId}, {{3, 1}, kMageGuildId}, {{4, 1}, kWeaponsmithId}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        state.databox.set(c.key, c.before);
        select(c.spot, 1);
        tick(3);
        const std::vector<DescriptionPopup*> shown = lessons();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front()->text().text(), frame.translate(c.text));
        EXPECT_NE(shown.front()->text().text(), c.text) << "a translated lesson";
        // The children are read in their own order, so the order of the pictures is checked as
        // well. Images from outside images/icons, such as other art of the popup, are left out.
        std::vector<std::string> pictures;
        for (const DisplayObject& child : *shown.front()) {
            const auto* image = dynamic_cast<const Image*>(&child);
            if (image && image->file() && image->file()->path.starts_with("images/icons/")) {
                pictures.push_back(image->file()->path);
            }
        }
        std::vector<std::string> expected = c.pictures;
        if (c.finger) expected.push_back("images/icons/click.png");
        EXPECT_EQ(pictures, expected);
        EXPECT_EQ(state.databox[c.key], c.after);
        EXPECT_TRUE(shown.front()->isVisible);
        EXPECT_TRUE(view().isVisible) << "the panel stays open beneath its lesson";

        // Another building, then this one again: the lesson does not come back, nor does a refill bring it.
        board->deselectElement({}, {}, true);
        tick(2);
        // The weaponsmith at spot 4 has no lesson of its own. The first lesson is not closed until
        // the end of the round, so a count of one after the return and the refill means that
        // neither added another.
        select(4, 1);
        tick(2);
        board->deselectElement({}, {}, true);
        tick(2);
        select(c.spot, 1);
        tick(2);
        overlay->update();
        tick(2);
        EXPECT_EQ(lessons().size(), 1u);
        closeLessons();
        board->deselectElement({}, {}, true);
        tick(2);
    }
}

// Each building is visited with its condition unmet: the market has no flag, the two other keys
// are already true, and the weaponsmith has no lesson. Looking for the market's flag must not
// create it either.
TEST_F(BuildingPanelTest, NoLessonWithoutItsCondition) {
    makeTown({{{1, 1}, kMarketId}, {{2, 1}, kAlchemistId}, {{3, 1}, kMageGuildId}, {{4, 1}, kWeaponsmithId}});
    state.databox.set("tut_alchemist_shown", true);
    state.databox.set("tut_mag_guild_shown", true);
    for (int i = 1; i <= 4; ++i) {
        select(i, 1);
        tick(2);
        EXPECT_TRUE(view().isVisible) << i;
        EXPECT_TRUE(lessons().empty()) << i << ": the market without its flag, seen lessons and other buildings";
        board->deselectElement({}, {}, true);
        tick(2);
    }
    EXPECT_TRUE(state.databox["showMarketTutorial2"].isNull());
}

// A row's frame lets what lies under it show through: the first row must not lie on the column's wooden edge, or the
// edge crosses its name.
TEST_F(BuildingPanelTest, TheFirstRecipeRowShowsTheSameGroundAsTheNext) {
    makeTown({{{1, 1}, kWeaponsmithId}});
    learnBaseRecipes(1, kWeaponsmithId);
    select(1, 1);
    tick(3);
    const ScrollviewItems& rows = view().recipeSlots();
    ASSERT_GE(rows.size(), 2u);
    const Bitmap picture = render();
    const double pixels = engine.window.pixelsPerUnit();
    // Bounds are in stage units and the bitmap is in pixels, hence the factor. The point lies a
    // tenth of the width in from the right and 12 % down from the top: in a row 200 wide and 50
    // high at the origin that is (180, 6).
    const auto groundOf = [&](const ItemSlot& row) {
        const Bounds b = row.contentBounds();
        return picture.at(toInt((b.xMax - 0.1 * b.width()) * pixels), toInt((b.yMin + 0.12 * b.height()) * pixels));
    };
    const Pixel first = groundOf(*rows[0]);
    const Pixel second = groundOf(*rows[1]);
    // The two spots need not match exactly, only to within 16 in red, green and blue; alpha is not
    // compared.
    constexpr int kTolerance = 16;
    for (const auto channel : {&Pixel::r, &Pixel::g, &Pixel::b}) {
        EXPECT_NEAR(first.*channel, second.*channel, kTolerance);
    }
}

struct PictureCase {
    std::string_view language;
    // The English and Russian cases keep this size, while the German ones give their own.
    Size window{1280, 720};
};

/// Each kind of building as the player sees it, in English and Russian, and in German in a large and a squarer window.
class BuildingPanelPictures : public BuildingPanelTest, public testing::WithParamInterface<PictureCase> {
protected:
    // Language and window are set before a town is made, so the panel is built with both from the
    // start.
    BuildingPanelPictures() {
        state.databox.set("language", GetParam().language);
        engine.window.reportChange(GetParam().window, WindowMode::Normal);
        tick();
    }
    std::string shot(std::string_view what) const {
        const auto [language, window] = GetParam();
        // The width keeps the two German sets apart: building_panel_market_ge_1920 and
        // building_panel_market_ge_1024.
        return BuildingPanelTest::shot(what, language) + "_" + std::to_string(toInt(window.width));
    }
};

TEST_P(BuildingPanelPictures, EachKindOfBuilding) {
    makeTown({{{1, 1}, kWeaponsmithId},
              {{2, 1}, kDisenchanterId},
              {{3, 1}, kTradingPostId},
              {{4, 1}, kAlchemistId},
              {{5, 1}, kMarketId},
              {{6, 1}, kWeaponsmithId}});
    state.databox.set("tut_alchemist_shown", true);  // the panel itself, without its first lesson over it
    state.npcTable.set("d_wizard1", 2);
    state.databox.set("refreshTradingInputs", false);
    state.localStorage.bagTab(1).set("bS1", itemToString(crystals(3)));
    put("_outputInv", 1, sword(3), 1);
    put("_inputInv", 1, sword(2), 2);
    put("_inputInv", 2, sword(4), 2);
    put("_outputInv", 1, crystals(4, 3), 2);
    put("_inputInv", 1, sword(5), 3);
    put("_inputInv", 2, sword(3), 3);
    put("_fusionInv", 1, crystals(1, 2), 4);
    put("_fusionInv", 2, crystals(1, 2), 4);
    put("_inputInv", 1, sword(2), 5);

    // Translation keys such as Tutorial_market3 contain underscores, so an underscore in a shown
    // text betrays a key that was not translated. The building is deselected at the end, so that
    // the next one is opened afresh.
    const auto picture = [&](int i, std::string_view what) {
        select(i, 1);
        tick(3);
        saveScreenshot(*this, shot(what));
        EXPECT_TRUE(view().isVisible) << what;
        for (const std::string& text : shownTexts()) EXPECT_EQ(text.find('_'), std::string::npos) << text;
        board->deselectElement({}, {}, true);
        tick(2);
    };
    learnBaseRecipes(1, kWeaponsmithId);
    learnBaseRecipes(4, kAlchemistId);
    learnBaseRecipes(6, kWeaponsmithId);
    // With a recipe already chosen, the first picture shows its products and materials and not
    // just the list of recipes.
    state.townbox.set("block_1_1_selectedRecipe", 1);
    state.townbox.set("block_1_1_selectedSubRecipe", 1);
    picture(1, "recipes");
    picture(2, "disenchanter");
    picture(3, "trading_post");
    picture(4, "fusion");
    picture(5, "market");

    put("_processingInv", 1, crystals(2), 6);
    put("_itemTobeProduced", 1, sword(3), 6);
    // Started 200 ago, the sword is still in the making when the picture is taken, so the time
    // shown is not yet 0:00. tickTown runs all buildings on the row and not just this one, so it
    // stands after the other five pictures.
    state.townbox.set("block_6_1_processingStartTime", fakes.wallClock.now - 200);
    tickTown();
    picture(6, "in_progress");
    EXPECT_NE(view().progressText().text(), "0:00");
}

TEST_P(BuildingPanelPictures, EachFirstLesson) {
    makeTown({{{1, 1}, kMarketId}, {{2, 1}, kAlchemistId}, {{3, 1}, kMageGuildId}});
    // The market's lesson needs its flag; the other two come without help as long as their keys
    // are absent.
    state.databox.set("showMarketTutorial2", true);
    for (const auto& [i, what] : std::vector<std::pair<int, std::string_view>>{
             {1, "lesson_market"}, {2, "lesson_alchemist"}, {3, "lesson_mage_guild"}}) {
        select(i, 1);
        tick(3);
        // Lets the lesson appear fully before its picture is taken.
        wait(500);
        saveScreenshot(*this, shot(what));
        ASSERT_EQ(lessons().size(), 1u) << what;
        for (const std::string& text : shownTexts()) EXPECT_EQ(text.find('_'), std::string::npos) << text;
        // Each lesson is closed before the next building is opened, or the next count would be 2.
        closeLessons();
        board->deselectElement({}, {}, true);
        tick(2);
    }
}

// Both picture tests run once for each of the four cases, which makes eight runs.
INSTANTIATE_TEST_SUITE_P(Languages, BuildingPanelPictures,
                         testing::Values(PictureCase{"english"}, PictureCase{"russian"},
                                         PictureCase{"german", {1920, 1080}}, PictureCase{"german", {1024, 768}}));

}  // namespace
}  // namespace drunvald

namespace drunvald {
namespace {

// Type 15 is a recipe, and the subtype tells whose it is: 4 belongs to the weaponsmith, 1 to the
// armoursmith.
Item recipe(int subtype, int rarity, int tier, std::string uid, int count = 1) {
    Item item = craftNewItem(15, subtype, rarity, tier);
    item.uid = std::move(uid);
    item.count = count;
    return item;
}

/// The building panel's own recipe choice, over two bag tabs: a weaponsmith at rank 2 of level 2 that knows one
/// recipe already.
class RecipeChoiceInPanel : public BuildingPanelTest {
protected:
    RecipeChoiceInPanel() {
        // The scene in which a disabled button says why.
        engine.scenes.define("town", [this](Group& parent) -> Scene& { return parent.add<GameScene>(frame); });
        engine.scenes.gotoScene("town");
        tick();
        state.globalData.bagTabCount = 2;
        state.localStorage.bagTab(2).set("bagSpace", 20);
        makeTown({{{1, 1}, kWeaponsmithId}});
        // The plan was given ids only, so rank and level are written onto the board's element once
        // makeTown has built it, and before a test selects it.
        BoardElement* smith = board->getElementByCoordinates({1, 1});
        smith->rank = 2;
        smith->lvl = 2;
        put("_recipe", 1, recipe(4, 2, 1, "known"));
    }
    // The counterpart of put() for the bag: putInBag(2, 3, item) writes bS3 of tab 2.
    void putInBag(int tab, int slot, const Item& item) {
        state.localStorage.bagTab(tab).set(fmt::format("bS{}", slot), itemToString(item));
    }
    /// Presses the panel's "LearnBP" and gives the choice that opened, if one did.
    ItemSelectionPopup* openChoice() {
        // Finding a choice among the root's children is not enough, as one closed earlier may
        // still be there, so it must also be visible. Null means that the button opened none.
        select(1, 1);
        tick();
        click(view().leftButton());
        tick(3);
        for (DisplayObject& child : engine.root) {
            if (auto* popup = dynamic_cast<ItemSelectionPopup*>(&child); popup && popup->isVisible) return popup;
        }
        return nullptr;
    }
    // Rows and entries run in parallel, so the index of the entry with this UID finds its row, and
    // the first button in that row is taken as Learn. Null when no entry has the UID.
    static Button* learnButton(const ItemSelectionPopup& popup, std::string_view uid) {
        for (size_t row = 0; row < popup.list().entries.size(); ++row) {
            if (popup.list().entries[row].item.uid != uid) continue;
            for (DisplayObject& child : *popup.rows().at(row)) {
                if (auto* button = dynamic_cast<Button*>(&child)) return button;
            }
        }
        return nullptr;
    }
    // The poll delivers the reply, and the ticks after it let the panel catch up with the result.
    void answer(std::string_view reply) {
        fakes.http.answer(std::string(reply));
        fakes.system.poll();
        tick(3);
    }
};

// At rank 2 of level 2, recipes are listed up to tier 3. One may be learnt when its tier is at
// most 2 or its rarity at most 3. Rarity 4 therefore passes at tier 2 and rarity 3 at tier 3, but
// rarity 4 at tier 3 is listed with a disabled button.
TEST_F(RecipeChoiceInPanel, ListsWhatTheBuildingMayLearnUpToTheNextTier) {
    struct Case {
        Item item;
        bool listed, learnable;
    };
    const std::vector<Case> cases{
        {recipe(4, 2, 1, "again"), false, false},  // of the kind that the smith knows
        {recipe(4, 2, 2, "plain"), true, true},
        {recipe(4, 3, 3, "nextTier"), true, true},  // rarity up to rank + 1, so tier level + 1 too
        {recipe(4, 4, 2, "rare"), true, true},      // rarer, but of a tier below level + 1
        {recipe(4, 4, 3, "rareNextTier"), true, false},
        {recipe(4, 2, 4, "beyond"), false, false},  // tier above level + 1
        {recipe(1, 2, 1, "armour"), false, false},  // the armoursmith's
        {sword(), false, false},
    };
    for (size_t k = 0; k < cases.size(); ++k) putInBag(1, static_cast<int>(k) + 1, cases[k].item);
    ItemSelectionPopup* popup = openChoice();
    ASSERT_NE(popup, nullptr);
    for (const auto& [item, listed, learnable] : cases) {
        const auto& entries = popup->list().entries;
        const auto entry = std::ranges::find(entries, item.uid, [](const SelectionEntry& e) { return e.item.uid; });
        EXPECT_EQ(entry != entries.end(), listed) << *item.uid;
        // A recipe that is not listed has no row, so there is no button left to check.
        if (entry == entries.end()) continue;
        EXPECT_EQ(entry->mayGoIntoSlot, learnable) << *item.uid;
        const Button* button = learnButton(*popup, *item.uid);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isEnabled(), learnable) << *item.uid;
    }
}

// The 3 in tab 1 and the 2 in tab 2 share a UID and become one row with the count 5; the rare
// recipe makes the second row. At rarity 4 and tier 3 it cannot be learnt yet, and a click on its
// disabled button must give the reason.
TEST_F(RecipeChoiceInPanel, MergesAKindIntoOneCountAndExplainsADisabledLearnOnce) {
    putInBag(1, 1, recipe(4, 2, 2, "stack", 3));
    putInBag(2, 4, recipe(4, 2, 2, "stack", 2));
    putInBag(2, 5, recipe(4, 4, 3, "rare"));
    ItemSelectionPopup* popup = openChoice();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->rows().size(), 2U);
    EXPECT_NE(findText("Count: 5"), nullptr);
    // Translates anew on each call, so after the change to Russian it looks for the Russian text.
    // A kept English text would not be found then, whether or not the lesson had come back.
    const auto lesson = [&] { return findText(frame.translate("Tutorial_Recipe_Rank")); };
    ASSERT_NE(lesson(), nullptr);
    saveScreenshot(*this, "building_panel_recipe_lesson_en");
    closeLessons();
    EXPECT_TRUE(state.databox["recipeTutorialShown"].isSet());

    Button* rare = learnButton(*popup, "rare");
    ASSERT_NE(rare, nullptr);
    click(*rare);
    tick(3);
    EXPECT_NE(findText(frame.translate("Higher_Building_Rank_Req")), nullptr);
    EXPECT_TRUE(town("_recipe2").isNull()) << "a disabled Learn moves nothing";

    popup->exitItemPopup();
    // Gives the closed choice time to go before the next one is opened.
    wait(1100);
    state.databox.set("language", "russian");
    ASSERT_NE(openChoice(), nullptr);
    EXPECT_EQ(lesson(), nullptr) << "the lesson comes once";
    saveScreenshot(*this, "building_panel_recipe_choice_ru");
}

// The order of the replies matters. NOK returns the recipe to the bag for the second round,
// whereas after LEARNED its kind would be known to the building and no longer listed.
TEST_F(RecipeChoiceInPanel, ARecipeTheServerRefusesGoesBackIntoItsTab) {
    putInBag(2, 3, recipe(4, 2, 2, "plain"));
    for (const std::string_view reply : {"NOK", "LEARNED"}) {
        ItemSelectionPopup* popup = openChoice();
        ASSERT_NE(popup, nullptr) << reply;
        Button* learn = learnButton(*popup, "plain");
        ASSERT_NE(learn, nullptr);
        click(*learn);
        tick(3);
        ASSERT_NE(fakes.http.requests.back().body.find("RECIPE 1|1|plain"), std::string::npos);
        EXPECT_TRUE(state.localStorage.bagTab(2)["bS3"].isNull()) << "the recipe goes into the building at once";
        EXPECT_EQ(stringToItem(town("_recipe2").toText())->uid, "plain");
        answer(reply);
        if (reply == "NOK") {
            EXPECT_TRUE(town("_recipe2").isNull()) << "no second copy of a recipe the building did not learn";
            // The recipe comes back into its tab but not into its old slot: it left bS3 and
            // returns to bS1, the first free one. The second round takes it from there.
            const std::optional<Item> back = stringToItem(state.localStorage.bagTab(2)["bS1"].toText());
            ASSERT_TRUE(back);
            EXPECT_EQ(back->uid, "plain");
            // Only the recipe that the smith knew from the start is left in the column; after
            // LEARNED there are two.
            EXPECT_EQ(view().recipeSlots().size(), 1U);
        } else {
            EXPECT_EQ(stringToItem(town("_recipe2").toText())->uid, "plain");
            EXPECT_EQ(view().recipeSlots().size(), 2U);
        }
        // Closing the panel and waiting lets this round's choice go, so that openChoice() cannot
        // pick it up in the next one.
        board->deselectElement({}, {}, true);
        tick(2);
        wait(1100);
    }
}

}  // namespace
}  // namespace drunvald
