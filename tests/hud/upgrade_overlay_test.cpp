/*
 * Checks how the upgrade overlay follows the board's selection: where it stands, which touches it
 * claims, and which popup, panel or control opens for the selected element. Tests select and
 * deselect through the board, and the overlay's reaction shows in its own state and in what the
 * fixture's scene, panel and counters recorded. Settings such as the town or editor flag are made
 * before the overlay is built. In the town, a choice becomes a request to the scene instead of a
 * purchase on the board.
 */
#include "board/grid/element_ids.h"
#include "tests/hud/overlay_fixture.h"

namespace drunvald {
namespace {

constexpr ElementId kArcher = 1001;
constexpr ElementId kFirstHall = 1511;

TEST_F(OverlayTest, DeselectingAnswersWhetherSomethingWasOpen) {
    makeOverlay({"oo"});
    EXPECT_FALSE(overlay->elementDeselected());
    select(1, 1);
    EXPECT_EQ(overlay->selectedItem(), &at(1, 1));
    EXPECT_FALSE(scene.chatVisible) << "the chat steps aside while an element is selected";
    // The board's answer comes with the overlay's cleanup: once this returns true the overlay has
    // nothing selected, so asking it directly gives false.
    EXPECT_TRUE(board->deselectElement());
    EXPECT_EQ(overlay->selectedItem(), nullptr);
    EXPECT_TRUE(scene.chatVisible);
    EXPECT_FALSE(overlay->elementDeselected());
    EXPECT_FALSE(choice(kArcher).group->isVisible);
}

TEST_F(OverlayTest, ASelectionWithoutATouchKeepsTheLastOne) {
    makeOverlay({"oo"});
    EXPECT_EQ(overlay->eventPosition(), (Vec2{0, 0}));
    select(1, 1, Vec2{300, 200});
    // Without a touch the overlay still moves to the new element; the event position alone keeps
    // its old value of 300, 200.
    select(2, 1);
    EXPECT_EQ(overlay->eventPosition(), (Vec2{300, 200}));
    EXPECT_EQ(overlay->position(), at(2, 1).position());
}

TEST_F(OverlayTest, TheHitTestCountsShownControlsEdgesIncluded) {
    makeOverlay({"ooo", "ooo", "ooo"}, {{{2, 2}, kArcher}});
    EXPECT_FALSE(overlay->isButton({}, at(2, 2).contentBounds().centre())) << "nothing shown";
    select(2, 2);
    const Bounds sell = overlay->sellControl().contentBounds();
    EXPECT_TRUE(overlay->isButton({}, {sell.xMin, sell.yMin}));
    EXPECT_TRUE(overlay->isButton({}, {sell.xMax, sell.yMax}));
    EXPECT_FALSE(overlay->isButton({}, {sell.xMax + 0.5, sell.yMax}));
    // The board keeps the selection for a tap on a control, and drops it for one beside.
    EXPECT_FALSE(board->deselectElement(Vec2{}, sell.centre()));
    // A refused deselection must leave the board's element in place, or the tap on the sell
    // control would lose what it is meant to sell.
    EXPECT_EQ(board->currentElement(), &at(2, 2));
    EXPECT_TRUE(board->deselectElement(Vec2{}, {sell.xMax + 20, sell.yMax + 20}));
}

struct ZoomCase {
    double zoom;
    double scale;
};

class OverlayZoomTest : public OverlayTest, public testing::WithParamInterface<ZoomCase> {};

TEST_P(OverlayZoomTest, CounterScalesToTheZoom) {
    makeOverlay({"o"});
    // A scale of 3 matches no result for a positive zoom, so finding it again proves that rescale
    // left the overlay alone.
    overlay->setScale(3);
    scene.zoom = GetParam().zoom;
    overlay->rescale();
    EXPECT_DOUBLE_EQ(overlay->xScale, GetParam().scale);
    EXPECT_DOUBLE_EQ(overlay->yScale, GetParam().scale);
    // With a zoom of zero or less the selection frame also keeps its scale, which is 1 because
    // setScale touched just the overlay.
    EXPECT_DOUBLE_EQ(board->selectionFrame().xScale, GetParam().zoom > 0 ? GetParam().scale : 1);
}

// The scale is not the plain reciprocal: a zoom of 0.25 gives 2, not 4. It reaches 10 at 0.01 and
// stays there at 0.001.
INSTANTIATE_TEST_SUITE_P(Zooms, OverlayZoomTest,
                         testing::Values(ZoomCase{0.25, 2}, ZoomCase{2, 0.5}, ZoomCase{1, 1}, ZoomCase{0.01, 10},
                                         ZoomCase{0.001, 10}, ZoomCase{0, 3}, ZoomCase{-1, 3}));

TEST_F(OverlayTest, TheInfoBoxIsReusedForTheSameSizeAndRebuiltForAnother) {
    makeOverlay({"o"});
    int completed = 0;
    overlay->infoBox({.text = "first", .size = Size{200, 100}, .onComplete = [&completed] { ++completed; }});
    const Group* first = overlay->infoBoxGroup();
    wait(1500);
    overlay->infoBox({.text = "again", .size = Size{200, 100}});
    EXPECT_EQ(overlay->infoBoxGroup(), first);
    EXPECT_DOUBLE_EQ(first->alpha, 1) << "the fade starts over";
    // By now 3000 have passed since the first call but 1500 since the second. The box is still
    // visible, and the first call's callback has not run, because the second call cancelled that
    // fade. Another 1000 ends the new one.
    wait(1500);
    EXPECT_EQ(completed, 0) << "the first fade was cancelled";
    EXPECT_TRUE(first->isVisible);
    wait(1000);
    EXPECT_FALSE(first->isVisible);

    overlay->infoBox({.text = "other", .size = Size{300, 100}});
    EXPECT_NE(overlay->infoBoxGroup(), first);
    const Group* second = overlay->infoBoxGroup();
    overlay->infoBox({.text = "unsized"});
    EXPECT_NE(overlay->infoBoxGroup(), second) << "a call without a size always builds anew";
    EXPECT_EQ(overlay->infoBoxText()->text(), "unsized");
    // Without a size the box takes 40% of the screen's width.
    EXPECT_DOUBLE_EQ(overlay->infoBoxGroup()->contentBounds().width(), 0.4 * frame.screen.width());
}

TEST_F(OverlayTest, TheTownsHallsOpenTheirPopupsAndClosingThemDeselects) {
    scene.town = true;
    makeOverlay({"ttt"}, {{{1, 1}, kNpcHallId}, {{2, 1}, kFirstHall}});
    select(1, 1);
    EXPECT_EQ(scene.npcLists, 1);
    EXPECT_FALSE(overlay->isBuilding());
    EXPECT_FALSE(overlay->sellControl().isVisible);
    // Calling an empty std::function throws, so the test stops here if the overlay handed the
    // scene no close callback.
    ASSERT_TRUE(scene.closePopup);
    // Closing the popup clears the selection on the board and in the overlay, so no element stays
    // selected behind a closed popup.
    scene.closePopup();
    EXPECT_EQ(board->currentElement(), nullptr);
    EXPECT_EQ(overlay->selectedItem(), nullptr);

    select(2, 1);
    EXPECT_EQ(scene.halls, std::vector<ElementId>{kFirstHall});
    EXPECT_TRUE(overlay->elementDeselected());
}

TEST_F(OverlayTest, ATownBuildingOpensItsPanelWhichKeepsItsShadeThroughAPause) {
    scene.town = true;
    makeOverlay({"tt"}, {{{1, 1}, kWeaponsmithId}});
    // The chosen recipe is stored under the element's name and must be there before the selection,
    // which passes it on to the panel.
    state.townbox.set(at(1, 1).name + "_selectedRecipe", "15;4;2;1");
    boardHost.diamondCount = 340;
    select(1, 1);
    EXPECT_TRUE(overlay->isBuilding());
    ASSERT_FALSE(panel.shown.empty());
    EXPECT_EQ(panel.shown.back(), kWeaponsmithId);
    EXPECT_EQ(panel.recipe, "15;4;2;1");
    EXPECT_FALSE(overlay->sellControl().isVisible) << "never beside a building's panel";

    // While the panel is open its area counts as a control, so a tap inside does not drop the
    // selection. After the deselection below, the same point is free again.
    panel.area = Bounds{500, 300, 700, 500};
    EXPECT_TRUE(overlay->isButton({}, {600, 400}));

    // An update fills the panel once more and sends the host's current diamond count to the
    // counters.
    const std::size_t fills = panel.shown.size();
    overlay->update();
    EXPECT_EQ(panel.shown.size(), fills + 1);
    ASSERT_FALSE(counters.changes.empty());
    EXPECT_EQ(counters.changes.back().id, CounterId::Diamonds);
    EXPECT_EQ(counters.changes.back().value, 340);

    // Hiding moves the overlay to the bottom of the map and takes the shade away, but the panel
    // itself stays. Deselecting is what finally gives the shade up.
    overlay->hide();
    EXPECT_EQ(map.bottomChild(), overlay);
    EXPECT_TRUE(panel.visible);
    EXPECT_FALSE(panel.shadeVisible);
    overlay->show();
    EXPECT_EQ(map.topChild(), overlay);

    EXPECT_TRUE(board->deselectElement());
    EXPECT_FALSE(panel.holdsShade);
    EXPECT_FALSE(overlay->isBuilding());
    EXPECT_FALSE(overlay->isButton({}, {600, 400}));
}

TEST_F(OverlayTest, ConfirmingInTheTownAsksTheTownToBuild) {
    scene.town = true;
    makeOverlay({"tt"});
    select(1, 1);
    // Two taps are needed: the button chooses, and the toggle that replaces it confirms.
    click(*choice(kWeaponsmithId).button);
    click(*choice(kWeaponsmithId).toggle);
    EXPECT_EQ(scene.built, std::vector<ElementId>{kWeaponsmithId});
    EXPECT_EQ(boardHost.bought, 0) << "the board builds only what the server confirmed";
}

/// The level editor's wave controls, noting what they were told.
struct FakeTimeline final : TimelineControls {
    void show(BoardElement&, int waveIndex) override { shownWave = waveIndex, visible = true; }
    void hide() override { visible = false; }
    void refresh() override { ++refreshes; }
    // Claims a single point, so the test can tell that the overlay passes the hit test on to these
    // controls.
    bool isButton(Vec2 touch) const override { return visible && touch == Vec2{1, 1}; }

    // Empty until show is called, which keeps "never shown" apart from wave 0.
    std::optional<int> shownWave;
    bool visible = false;
    int refreshes = 0;
};

TEST_F(OverlayTest, InTheEditorTheWaveControlsTakeTheRingsPlace) {
    FakeTimeline timeline;
    scene.editor = true;
    scene.wave = 4;
    // Built by hand in the order of dependence: the grid takes the plan, the board the grid, and
    // the overlay the board together with the timeline.
    plan = sketch({"oo"});
    grid = std::make_unique<Grid>(plan, kBlock);
    board = std::make_unique<Board>(Board::Services{field, *grid, boardHost, owner, relay, counters, serial},
                                    Board::Params{.plan = &plan, .physicsGroup = &map});
    overlay = &map.add<UpgradeOverlay>(
        UpgradeOverlay::Services{
            .frame = frame, .board = *board, .scene = scene, .guardian = guardian, .timeline = &timeline},
        UpgradeOverlay::Params{.sceneGroup = &engine.root});
    // The board got the relay before the overlay existed; they must be joined before the first
    // selection for the overlay to hear of it.
    relay.attach(*overlay, *overlay);
    EXPECT_EQ(overlay->choiceFor(kArcher), nullptr) << "no ring in the editor";
    select(1, 1);
    EXPECT_EQ(timeline.shownWave, 4);
    EXPECT_GE(timeline.refreshes, 1);
    EXPECT_TRUE(overlay->isButton({}, {1, 1}));
    EXPECT_FALSE(overlay->sellControl().isVisible);
    board->deselectElement();
    EXPECT_FALSE(timeline.visible);
}

TEST_F(OverlayTest, EachSelectionPutsTheOverlayOnTopOfTheMap) {
    makeOverlay({"oo"});
    // A group added later covers the overlay, so reaching the top again must be the work of the
    // selection.
    map.add<Group>();
    select(1, 1);
    EXPECT_EQ(map.topChild(), overlay);
}

}  // namespace
}  // namespace drunvald
