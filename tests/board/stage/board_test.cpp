/*
 * Runs the board through its whole life on small sketched plans: creation, timeline changes,
 * selection, purchase, construction, sale, removal and destruction. The doubles of the scene,
 * guardian and overlay record what the board tells them, and the tests compare those records with
 * the elements and the grid. A purchase goes through the current element, so a cell is selected
 * before it is upgraded, and the new element stands there only once the construction time has
 * passed. Coordinates count from 1 as column and row, while the plan's rows count from 0 with the
 * row first, so plan.rows[1][4] is the cell at(5, 2).
 */
#include <set>

#include "board/grid/element_ids.h"
#include "board/grid/landscape.h"
#include "tests/board/stage/board_fixture.h"

namespace drunvald {
namespace {

constexpr ElementId kArcher = 1001;
constexpr ElementId kArcherLvl2 = 1003;
constexpr ElementId kRoadOverlay = 811;

TEST_F(BoardTest, MakesAnElementForEveryCellButEmptyOnesAndFindsTheWays) {
    plan = sketch({"S...E", "#o#o#"});
    plan.rows[1][4].base.id = 7777;  // no row has this id
    plan.rows[1][1].base.sub = kRoadOverlay;
    Board& made = makeBoard();

    // The second row gives five elements and the spawn and exit cells two more; the three road
    // cells between them give none. An id without a row still gets its element and keeps the id.
    EXPECT_EQ(made.blocks().size(), 7u);
    EXPECT_EQ(at(2, 2).name, "block_2_2");
    EXPECT_EQ(at(2, 2).subItem.id, kRoadOverlay);
    EXPECT_EQ(at(5, 2).id, 7777);
    EXPECT_FALSE(at(5, 2).subItem);
    EXPECT_LT(at(1, 1).uniqueID, at(5, 2).uniqueID);
    // Asked through the board itself, because the fixture's at() dereferences the result and a
    // road cell has no element.
    EXPECT_EQ(made.getElementByCoordinates({2, 1}), nullptr);

    const Pathing& pathing = grid->pathing();
    ASSERT_EQ(pathing.spawnPoints.size(), 1u);
    ASSERT_EQ(pathing.exitPoints.size(), 1u);
    ASSERT_TRUE(pathing.spawnPoints[0].paths[0]);
    EXPECT_EQ(pathing.spawnPoints[0].paths[0]->size(), 5u);
    SpawnButton* button = made.spawnButton(0);
    ASSERT_TRUE(button && button->group);
    // The centre of the first cell: half of 80 pixels each way. The touch below is sent to the
    // same point.
    EXPECT_EQ(button->group->position(), (Vec2{40, 40}));

    engine.input.sendTouch(TouchPhase::Began, {40, 40});
    EXPECT_EQ(boardHost.wavesCalled, 1);
    EXPECT_FALSE(button->group->isVisible);
    made.restartSpawnButton(0, 3000);
    EXPECT_TRUE(button->group->isVisible);
}

TEST_F(BoardTest, TheTownShowsNoButtonOnItsSpawnPoints) {
    plan = sketch({"S...E", "#o#o#"});
    Board& made = makeBoard(true);
    ASSERT_EQ(grid->pathing().spawnPoints.size(), 1u);
    EXPECT_EQ(made.spawnButton(0), nullptr);
    // The town has no button to act on, so both calls must pass without doing anything.
    made.restartSpawnButton(0, 3000);
    made.hideSpawnButton(0);

    engine.input.sendTouch(TouchPhase::Began, {40, 40});
    EXPECT_EQ(boardHost.wavesCalled, 0);
}

TEST_F(BoardTest, ATimelineIndexWithinTheWavesChangesElementsWaysAndSpawnPoints) {
    plan = sketch({"S#E", "...", "#.."});
    // Opening the wall between spawn and exit shortens the way from five cells, around through the
    // second row, to three straight ones. The wall in the lower left corner turns into a second
    // spawn point at the same index.
    plan.rows[0][1].variants[3] = {.id = kEmptyCellId};
    plan.rows[2][0].variants[3] = {.id = -10, .type = 2};
    plan.rows[0][1].variants[9] = {.id = kBuildingSpotId};  // beyond the level's five waves
    Board& made = makeBoard(false, 5);
    ASSERT_EQ(grid->pathing().spawnPoints[0].paths[0]->size(), 5u);

    made.updateForTimeline(3);
    EXPECT_EQ(boardHost.skipped, Board::kTimelineFpsSkip);
    EXPECT_EQ(at(2, 1).id, kEmptyCellId);
    // The element stays in its place when its cell becomes empty; it takes the new id and is
    // hidden, so at() still finds it.
    EXPECT_FALSE(at(2, 1).isVisible);
    EXPECT_EQ(grid->find({2, 1})->id, kDarknessId);  // the cell keeps its authored id
    const Pathing& pathing = grid->pathing();
    ASSERT_EQ(pathing.spawnPoints.size(), 2u);
    EXPECT_EQ(pathing.spawnPoints[0].paths[0]->size(), 3u);
    EXPECT_EQ(pathing.spawnPoints[1].type, 2);
    ASSERT_TRUE(made.spawnButton(1));
    // First column, third row: 40 across and 2 × 80 + 40 = 200 down.
    EXPECT_EQ(made.spawnButton(1)->group->position(), (Vec2{40, 200}));

    // Index 9 is above the bound of 5 given to the board, so its variant is not applied and the
    // cell stays empty.
    made.updateForTimeline(9);
    EXPECT_EQ(at(2, 1).id, kEmptyCellId);
}

TEST_F(BoardTest, LavaBubblesAboutThePoolAwayFromItsShoreAndOtherPoolsStayStill) {
    const Landscape& lava = kLandscapes[2];
    const Landscape& marsh = kLandscapes[3];
    ASSERT_TRUE(lava.boilingPools && !marsh.boilingPools);
    // Three pools side by side separate the two conditions: lava in a crossing bubbles, marsh in
    // the same shape does not, and neither does lava in a bend.
    plan = sketch({"S.E", "###"});
    plan.rows[1][0].base.id = lava.pool(RoadShape::Crossing);
    plan.rows[1][1].base.id = marsh.pool(RoadShape::Crossing);
    plan.rows[1][2].base.id = lava.pool(RoadShape::Bend);
    makeBoard();
    EXPECT_FALSE(at(2, 2).animation);
    EXPECT_FALSE(at(3, 2).animation);
    ASSERT_TRUE(at(1, 2).animation);
    // The reference is held through the whole loop, so it is one and the same sprite that moves
    // from place to place.
    const CatalogueSprite& bubble = *at(1, 2).animation;
    std::set<std::pair<double, double>> places;
    for (int step = 0; step < 20; ++step) {
        actBoard(30);
        places.emplace(bubble.x, bubble.y);
        EXPECT_TRUE(at(1, 2).boundsInParent().contains(bubble.position()));
    }
    // Twenty samples, 30 ticks apart, must give at least four different places; a bubble that kept
    // to one spot would give a single entry in the set.
    EXPECT_GT(places.size(), 3u);
}

TEST_F(BoardTest, WhatThePlayerMayTapIsHandedToTheInputLayerOnce) {
    plan = sketch({"S.E", "#o#"});
    // This wall becomes a building spot at index 2, so it is handed over only then, while the spot
    // beside it is handed over on creation and not a second time.
    plan.rows[1][0].variants[2] = {.id = kBuildingSpotId};
    Board& made = makeBoard(false, 3);
    EXPECT_EQ(boardHost.touchables, (std::vector<GridPos>{{2, 2}}));
    made.updateForTimeline(2);
    EXPECT_EQ(at(1, 2).id, kBuildingSpotId);
    EXPECT_EQ(boardHost.touchables, (std::vector<GridPos>{{2, 2}, {1, 2}}));
    build(1, 2, kArcher);
    // The finished tower adds a third entry, for a cell that was already handed over as a spot.
    EXPECT_EQ(boardHost.touchables.size(), 3u);
}

TEST_F(BoardTest, SelectionShowsTheFrameAndATapOnAnOverlayButtonKeepsIt) {
    Board& made = makeBoard({"S.E", "#o#"});
    BoardElement& spot = at(2, 2);
    // The point lies away from any overlay button, so the selection goes through. Selecting an
    // element also deselects the guardian, and closing it further down selects the guardian again.
    made.selectElement(spot, Vec2{500, 500});
    EXPECT_EQ(made.currentElement(), &spot);
    EXPECT_TRUE(spot.isFocused);
    EXPECT_TRUE(made.selectionFrame().isVisible);
    EXPECT_EQ(made.selectionFrame().position(), spot.position());
    EXPECT_EQ(selection.opened, &spot);
    EXPECT_EQ(selection.info, &spot);
    EXPECT_EQ(owner.deselected, 1);

    selection.buttonArea = Bounds::around({10, 10}, square(20));
    // A tap on an overlay button must not close the overlay beneath it, so the call returns false
    // and changes nothing. The third argument overrides this: the same point then closes the
    // selection.
    EXPECT_FALSE(made.deselectElement(Vec2{10, 10}));
    EXPECT_EQ(made.currentElement(), &spot);
    EXPECT_TRUE(made.deselectElement(Vec2{10, 10}, {}, true));
    EXPECT_EQ(made.currentElement(), nullptr);
    EXPECT_FALSE(made.selectionFrame().isVisible);
    EXPECT_EQ(selection.info, nullptr);
    EXPECT_EQ(owner.selected, 1);
    EXPECT_FALSE(made.deselectElement());  // nothing was open
}

TEST_F(BoardTest, ATowerIsBoughtBuiltUpgradedAndSoldForTheRightMetal) {
    Board& made = makeBoard({"S...E", "##o##"});
    made.selectElement(at(3, 2));
    made.upgradeCurrentElement(kArcher);
    // The archer costs 50 of the 200 metal, paid when the construction starts and not when it
    // ends. The purchase also closes the selection.
    EXPECT_EQ(boardHost.metal, 150);
    EXPECT_EQ(counters.changes.back().value, 150);
    EXPECT_EQ(made.currentElement(), nullptr);
    EXPECT_EQ(boardHost.bought, 1);
    EXPECT_TRUE(at(3, 2).upgradeInProgress);
    EXPECT_TRUE(made.constructionBars()[0].inUse);
    EXPECT_TRUE(made.constructionBars()[0].animation->isVisible);

    // The build takes 1500 ms here. After 1400 the spot still stands and the bar is at about 0.93;
    // 200 more carry it past the end.
    wait(1400);
    EXPECT_EQ(at(3, 2).id, kBuildingSpotId);
    EXPECT_GT(made.constructionBars()[0].bar->fraction(), 0.8);
    wait(200);
    EXPECT_EQ(at(3, 2).id, kArcher);
    EXPECT_EQ(at(3, 2).accumulatedCosts, 50);
    // The grid's cell takes the new id along with the element, so the two agree after each
    // construction.
    EXPECT_EQ(grid->find({3, 2})->id, kArcher);
    EXPECT_FALSE(made.constructionBars()[0].inUse);
    EXPECT_EQ(made.towers().size(), 1u);

    Tower& archer = build(3, 2, kArcherLvl2);
    // The upgrade costs 90, which leaves 150 - 90 = 60. The tower remembers 50 + 90 = 140 as its
    // accumulated costs, and the refund is worked out from that sum.
    EXPECT_EQ(boardHost.metal, 60);
    EXPECT_EQ(archer.accumulatedCosts, 140);
    EXPECT_EQ(made.towers().size(), 1u);

    owner.refund = 0.25;  // 140 × 0.25 = 35
    made.selectElement(archer);
    made.sellCurrentElement();
    EXPECT_EQ(boardHost.metal, 95);
    EXPECT_EQ(at(3, 2).id, kBuildingSpotId);
    // The spot that comes back starts with no costs, or the next sale on this cell would refund
    // the old tower again.
    EXPECT_EQ(at(3, 2).accumulatedCosts, 0);
    EXPECT_TRUE(made.towers().empty());

    made.selectElement(at(3, 2));
    made.sellCurrentElement();  // a spot is not for sale
    EXPECT_EQ(boardHost.metal, 95);
    EXPECT_EQ(at(3, 2).id, kBuildingSpotId);
}

TEST_F(BoardTest, ARefundRoundsHalvesUpAndTheBuildTimeFollowsSpeedAndGameSpeed) {
    Board& made = makeBoard({"S.E", "#o#"});
    owner.cost = 0.1;  // 5, then 9
    owner.speed = 25;
    boardHost.speed = 1.25;  // 1500 × 100 / 125 / 1.25 = 960 ms
    made.selectElement(at(2, 2));
    made.upgradeCurrentElement(kArcher);
    // 900 ms is short of the 960 worked out above, and the 100 after it go past them. Without the
    // two speeds the build would need 1500 ms and fail the second check.
    wait(900);
    EXPECT_EQ(at(2, 2).id, kBuildingSpotId);
    wait(100);
    ASSERT_EQ(at(2, 2).id, kArcher);
    build(2, 2, kArcherLvl2);
    made.selectElement(at(2, 2));
    made.sellCurrentElement();
    // The two purchases cost 5 + 9 = 14, and half of that comes back: 193 metal are left.
    EXPECT_EQ(boardHost.metal, 200 - 14 + 7);

    owner.refund = 0.25;  // 3.5 comes back as 4
    build(2, 2, kArcher);
    build(2, 2, kArcherLvl2);
    made.selectElement(at(2, 2));
    made.sellCurrentElement();
    // Starting from 193: 14 are paid again and 3.5 rounds up to 4, so 183 are left.
    EXPECT_EQ(boardHost.metal, 200 - 14 + 7 - 14 + 4);
}

TEST_F(BoardTest, APurchaseThatCannotBePaidOrFindsNoFreeBarChargesNothing) {
    Board& made = makeBoard({"S..........E", "ooooooooooo#"});
    boardHost.metal = 49.6;  // counts as 50: just enough
    made.selectElement(at(1, 2));
    made.upgradeCurrentElement(kArcher);
    // The balance ends at exactly 0 and not at -0.4, because the rounded amount is what the price
    // is taken from.
    EXPECT_EQ(boardHost.metal, 0);

    made.selectElement(at(2, 2));
    made.upgradeCurrentElement(kArcher);
    EXPECT_FALSE(at(2, 2).upgradeInProgress);
    // A refused purchase leaves the spot selected, unlike a successful one, which closes the
    // selection.
    EXPECT_EQ(made.currentElement(), &at(2, 2));

    boardHost.metal = 1000;
    // No time passes in this test, so the first construction still holds its bar. These nine bring
    // the number to ten, which uses up the bars, and the eleventh purchase is refused although 550
    // metal would pay for it.
    for (int i = 2; i <= 10; ++i) {
        made.selectElement(at(i, 2));
        made.upgradeCurrentElement(kArcher);
    }
    EXPECT_EQ(boardHost.metal, 1000 - 9 * 50);
    made.selectElement(at(11, 2));
    made.upgradeCurrentElement(kArcher);
    EXPECT_EQ(boardHost.metal, 550);
    EXPECT_FALSE(at(11, 2).upgradeInProgress);
    made.upgradeCurrentElement(4242);  // no such row
    EXPECT_EQ(boardHost.metal, 550);
}

TEST_F(BoardTest, AnUpgradeKeepsTheTargetModeAndTheOverlays) {
    plan = sketch({"S.E", "#o#"});
    plan.rows[1][1].base.subX = kRoadOverlay;
    Board& made = makeBoard();
    Tower& sniper = build(2, 2, 1002);
    ASSERT_TRUE(sniper.targetingMode);
    // Two changes move the tower off the mode it was built with, so the check after the upgrade
    // can tell a kept mode from a fresh default.
    sniper.changeTargetingMode();
    sniper.changeTargetingMode();
    EXPECT_EQ(sniper.targetingMode, TargetingMode::Strongest);
    EXPECT_EQ(sniper.subItemX.id, kRoadOverlay);

    Tower& better = build(2, 2, 1004);
    EXPECT_EQ(better.targetingMode, TargetingMode::Strongest);
    EXPECT_EQ(better.subItemX.id, kRoadOverlay);
    // Two more changes lead from Strongest to Random, which shows that the upgraded tower goes on
    // from the kept mode.
    better.changeTargetingMode();
    better.changeTargetingMode();
    EXPECT_EQ(better.targetingMode, TargetingMode::Random);
    (void)made;
}

TEST_F(BoardTest, AnUpgradedSupportTowerKeepsItsStoredRage) {
    Board& made = makeBoard({"S.E", "#o#"});
    Tower& support = build(2, 2, 1007);
    support.rage = 30;
    // The upgrade puts a new tower in the cell, so the list of support towers must drop the old
    // entry and hold only this one. From here on the result of build() is the one to use.
    Tower& better = build(2, 2, 1008);
    EXPECT_EQ(better.rage, 30);
    ASSERT_EQ(made.supportTowers().size(), 1u);
    EXPECT_EQ(made.supportTowers()[0].get(), &better);
}

TEST_F(BoardTest, AnElementThatLeavesTheUnitsAndComesBackIsSortedWithThemOnce) {
    plan = sketch({"S.E", "#.."});
    // The wall joins the units at index 2, leaves them at 3 and joins again at 4. An entry added
    // on each return without a check would make the count 2.
    plan.rows[1][0].variants[2] = {.id = kDarknessId, .mIsUnit = true};
    plan.rows[1][0].variants[3] = {.id = kDarknessId};
    plan.rows[1][0].variants[4] = {.id = kDarknessId, .mIsUnit = true};
    Board& made = makeBoard(false, 4);
    BoardElement& wall = at(1, 2);
    const auto sorted = [&] {
        return std::ranges::count_if(made.unitBlocks(),
                                     [&](const Ref<BoardElement>& entry) { return entry.get() == &wall; });
    };
    EXPECT_EQ(sorted(), 0);
    for (const int index : {2, 3, 4}) made.updateForTimeline(index);
    EXPECT_EQ(sorted(), 1);
    EXPECT_TRUE(wall.inUnitGroup);
    EXPECT_EQ(wall.parent(), &field.layers.units);
}

TEST_F(BoardTest, ARemovedElementGoesWithAPuffAndLeavesTheTowerList) {
    Board& made = makeBoard({"S.E", "#o#"});
    Tower& archer = build(2, 2, kArcher);
    // This reference empties when the tower is destroyed, which lets the test tell a tower that is
    // no longer alive from one that is gone. The first is true at once, the second after the ticks
    // below.
    const Ref<Tower> kept = archer;
    const int before = field.layers.tiles.childCount();
    made.selectElement(archer);
    made.removeCurrentElem(false);
    EXPECT_FALSE(archer.isAlive);
    EXPECT_TRUE(made.towers().empty());
    EXPECT_GT(field.layers.tiles.childCount(), before - 1);  // the puff
    // Unlike a sale, which brings the building spot back, removal leaves an empty cell in the
    // grid.
    EXPECT_EQ(grid->find({2, 2})->id, kEmptyCellId);
    EXPECT_EQ(made.currentElement(), nullptr);
    tick(2);
    EXPECT_FALSE(kept);
}

TEST_F(BoardTest, NoElementOutlivesItsBoard) {
    makeBoard({"S.E", "#o#"});
    Tower& archer = build(2, 2, kArcher);
    spawn(2041, {.position = archer.position() + Vec2{60, 0}});
    board->performAction();  // a volley is on its way
    const Ref<Tower> kept = archer;
    // The board goes while the tower is still in its swing. The wait afterwards is longer than the
    // swing, so a volley that outlived its tower would show up among the shots.
    board.reset();
    EXPECT_FALSE(kept);
    wait(1000);
    EXPECT_TRUE(launcher.shots.empty());
}

TEST_F(BoardTest, PausingHoldsTheConstruction) {
    Board& made = makeBoard({"S.E", "#o#"});
    made.selectElement(at(2, 2));
    made.upgradeCurrentElement(kArcher);
    made.pauseUpgrades(true);
    // Twice the 1500 ms that the build needs, so only the pause can explain that the spot still
    // stands. The 1600 ms after the pause are enough for the whole build.
    wait(3000);
    EXPECT_EQ(at(2, 2).id, kBuildingSpotId);
    EXPECT_FALSE(made.constructionBars()[0].animation->isPlaying());
    made.pauseUpgrades(false);
    wait(1600);
    EXPECT_EQ(at(2, 2).id, kArcher);
}

TEST_F(BoardTest, TheTownShowsNoFrameAndSavesAfterEachChange) {
    // The vector type is spelled out because a braced single literal could also convert to bool
    // and so match the makeBoard(bool, int) overload.
    Board& made = makeBoard(std::vector<std::string_view>{"tt"}, true);
    boardHost.diamondCount = 1000;
    made.selectElement(at(1, 1));
    EXPECT_FALSE(made.selectionFrame().isVisible);
    made.upgradeCurrentElement(kWeaponsmithId);
    // Town buildings are paid for in diamonds, not in the battle's metal.
    EXPECT_LT(boardHost.diamondCount, 1000);
    wait(5000);
    EXPECT_EQ(at(1, 1).id, kWeaponsmithId);
    EXPECT_EQ(boardHost.saves, 1);
    EXPECT_TRUE(boardHost.records.empty());  // bought without the server's record
}

TEST_F(BoardTest, TheTutorialsMarketIsFreeOnce) {
    Board& made = makeBoard(std::vector<std::string_view>{"tt"}, true);
    boardHost.offersMarket = true;
    made.selectElement(at(1, 1));
    made.upgradeCurrentElement(kMarketId);
    // The gift is reported twice, at different moments: as taken when the purchase is made, and as
    // built when the construction ends.
    EXPECT_EQ(boardHost.giftsTaken, 1);
    wait(5000);
    EXPECT_EQ(at(1, 1).id, kMarketId);
    EXPECT_EQ(boardHost.giftsBuilt, 1);
    made.selectElement(at(2, 1));
    made.upgradeCurrentElement(kMarketId);  // the next one costs diamonds, and there are none
    EXPECT_FALSE(at(2, 1).upgradeInProgress);
}

/// The server has confirmed and charged the building: it stands at its record's cell, whatever the player did since.
TEST_F(BoardTest, AConfirmedTownBuildingIsPlacedAtItsRecordsCell) {
    Board& made = makeBoard(std::vector<std::string_view>{"ttttttttttttt"}, true);
    const std::string record = R"({"id": 1501, "i": 3, "j": 1, "r": 1, "lvl": 1, "recipes": [], "PI": []})";
    // The cell comes from the record's i and j, so the building goes to (3, 1) without a
    // selection, and having no diamonds does not stop it.
    made.upgradeCurrentElement(kWeaponsmithId, record);  // nothing is selected and no diamonds are left
    wait(5000);
    EXPECT_EQ(at(3, 1).id, kWeaponsmithId);
    EXPECT_EQ(boardHost.diamondCount, 0);
    ASSERT_EQ(boardHost.records.size(), 1u);
    EXPECT_EQ(boardHost.records[0]["i"].intOr(0), 3);

    boardHost.diamondCount = 100000;
    // Columns 4 to 13 make ten constructions, one for each bar, since the first building is
    // already finished. The assertion below confirms that no bar is left free.
    for (int i = 4; i <= 13; ++i) {
        made.selectElement(at(i, 1));
        made.upgradeCurrentElement(1502);
    }
    ASSERT_TRUE(std::ranges::none_of(made.constructionBars(), [](const ConstructionBar& bar) { return !bar.inUse; }));
    made.selectElement(at(2, 1));
    made.upgradeCurrentElement(1507, R"({"id": 1507, "i": 1, "j": 1})");  // all bars busy: it goes up at once
    EXPECT_EQ(at(1, 1).id, 1507);
    // The record names the cell (1, 1) while (2, 1) is selected; the player's selection must stay
    // as it was.
    EXPECT_EQ(made.currentElement(), &at(2, 1));
}

}  // namespace
}  // namespace drunvald
