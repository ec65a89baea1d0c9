/*
 * Checks the ring of choices round a selected element: places, prices, locks and descriptions, and
 * the controls for selling, targeting, rage and ammunition. Selecting an element fills the ring
 * from its state and the guardian's, so tests set wins, costs, rage and positions first and select
 * again after changing them. Building and selling take two taps, one to arm and one to confirm,
 * and end with the element deselected. Distances are in stage units with a cell of 80, so 88 is
 * 1.1 cells and 104 is 1.3.
 */
#include <map>

#include <fmt/format.h>

#include "board/grid/auras.h"
#include "board/grid/element_ids.h"
#include "board/stage/tower.h"
#include "engine/core/numbers.h"
#include "tests/hud/overlay_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

constexpr ElementId kArcher = 1001;
constexpr ElementId kSniper = 1002;
constexpr ElementId kSupport = 1007;
constexpr ElementId kRock = 1021;
constexpr ElementId kArcherIII = 1005;

// The places are offsets from the element's centre and name exactly the choices that must be
// visible. With up to four choices the box starts at 1.6 * 80 + 3 = 131, with eight at 2.1 * 80 +
// 3 = 171, clear of the outer choices.
struct RingCase {
    std::string_view name;
    ElementId element;
    std::map<ElementId, Vec2> places;
    /// From the element's centre to the description box's edge: wider past four choices.
    double descriptionOffset = 1.6 * 80 + 3;
};

class RingLayoutTest : public OverlayTest, public testing::WithParamInterface<RingCase> {};

/// Each choice of the row's upgrades stands at its place round the element, the others stay hidden.
TEST_P(RingLayoutTest, PlacesTheChoicesRoundTheElement) {
    makeOverlay({"ooo", "ooo", "ooo"}, {{{2, 2}, GetParam().element}});
    select(2, 2);
    // Collecting what is visible and comparing whole maps catches a missing choice, a surplus one
    // and a wrong place in one check.
    std::map<ElementId, Vec2> shown;
    for (const ElementRow& row : advancedItems()) {
        const ChoiceControl* choice = overlay->choiceFor(row.id);
        // A choice exists for every advanced item, shown or not, so a null pointer here is an
        // error and not a hidden choice.
        ASSERT_NE(choice, nullptr) << row.id;
        if (choice->group->isVisible) shown[row.id] = choice->group->position();
    }
    EXPECT_EQ(shown, GetParam().places);
    EXPECT_EQ(overlay->position(), at(2, 2).position());

    // The map is sorted by id, so this picks the lowest visible choice.
    overlay->selectedAdvancedItem(*findItemByID(shown.begin()->first));
    const DescriptionBox& box = overlay->descriptionBox();
    // The group stands at the box's centre; half the width leads back to the left edge, the one
    // facing the ring.
    EXPECT_DOUBLE_EQ(box.group->x - box.background->width() / 2, GetParam().descriptionOffset);
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and hold no spaces or other punctuation.
INSTANTIATE_TEST_SUITE_P(
    Rows, RingLayoutTest,
    testing::Values(RingCase{"BuildingSpotFillsTheCorners",
                             kBuildingSpotId,
                             {{kArcher, {-88, -88}}, {kSniper, {88, -88}}, {kSupport, {-88, 88}}, {kRock, {88, 88}}}},
                    RingCase{"OneUpgradeStandsAbove", kArcher, {{1003, {0, -104}}}},
                    RingCase{"ThreeLeaveTheLowerRightCornerEmpty",
                             kArcherIII,
                             {{1030, {-88, -88}}, {1033, {88, -88}}, {1036, {-88, 88}}}},
                    RingCase{"EightAddTheFourSidesFurtherOut",
                             kTownSpotId,
                             {{1501, {-88, -88}},
                              {1502, {88, -88}},
                              {1503, {-88, 88}},
                              {1504, {88, 88}},
                              {1505, {0, -132}},
                              {1506, {-132, 0}},
                              {1507, {132, 0}},
                              {1508, {0, 132}}},
                             2.1 * 80 + 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OverlayTest, PricesInMetalCarryTheCostMultiplierAndDiamondsDoNot) {
    // The multiplier 0.9 turns 50 metal into 45 and must leave the price of 100 diamonds as it is.
    owner.cost = 0.9;
    makeOverlay({"ot"});
    select(1, 1);
    EXPECT_EQ(choice(kArcher).priceText->text(), "45");  // 50 metal
    select(2, 1);
    EXPECT_EQ(choice(1501).priceText->text(), "100");  // 100 diamonds

    // The market tutorial's market costs nothing, and only the market.
    scene.marketFree = true;
    // The town spot is already selected, so the test goes to the other spot and back to have its
    // prices written with the new flag.
    select(1, 1);
    select(2, 1);
    EXPECT_EQ(choice(kMarketId).priceText->text(), "0");
    EXPECT_EQ(choice(1501).priceText->text(), "100");
}

TEST_F(OverlayTest, TheSellControlStandsBelowWithTheRefund) {
    owner.refund = 0.55;
    makeOverlay({"ooo", "ooo", "ooo"}, {{{2, 2}, kArcher}, {{3, 3}, kArcher}});
    // The refund is a share of what was spent on the element: 200 * 0.55 = 110. The other tower
    // has no costs recorded and shows 0.
    at(2, 2).accumulatedCosts = 200;
    select(2, 2);
    EXPECT_TRUE(overlay->sellControl().isVisible);
    // As far below the centre as a single upgrade stands above it.
    EXPECT_EQ(overlay->sellControl().position(), (Vec2{0, 104}));
    EXPECT_EQ(overlay->sellPrice().text(), "110");
    EXPECT_FALSE(overlay->sellCheck().isVisible);
    select(3, 3);
    EXPECT_EQ(overlay->sellPrice().text(), "0");
    select(1, 1);
    EXPECT_FALSE(overlay->sellControl().isVisible) << "a building spot cannot be sold";
}

TEST_F(OverlayTest, SellingTakesTwoTapsAndGivesTheSpotBack) {
    owner.refund = 0.5;
    makeOverlay({"o"}, {{{1, 1}, kArcher}});
    at(1, 1).accumulatedCosts = 100;
    select(1, 1);
    // The first tap just arms the sale and shows the check mark; the tower is still there. The
    // second one sells.
    click(overlay->sellButton());
    ASSERT_TRUE(overlay->sellCheck().isVisible);
    EXPECT_EQ(at(1, 1).id, kArcher);
    click(overlay->sellCheck());
    EXPECT_EQ(at(1, 1).id, kBuildingSpotId);
    // The 200 metal at the start plus half of the 100 spent.
    EXPECT_EQ(boardHost.metal, 250);
    EXPECT_EQ(board->currentElement(), nullptr);
}

TEST_F(OverlayTest, ChoosingShowsTheDescriptionAndConfirmingBuilds) {
    makeOverlay({"ooo", "ooo", "ooo"});
    select(2, 2, Vec2{100, 100});
    const ChoiceControl& archer = choice(kArcher);
    click(*archer.button);
    EXPECT_FALSE(archer.button->isVisible);
    EXPECT_TRUE(archer.toggle->isVisible);
    const DescriptionBox& box = overlay->descriptionBox();
    ASSERT_TRUE(box.group->isVisible);
    EXPECT_EQ(box.title->text(), "Archer Tower I");
    EXPECT_EQ(box.names->text(), "Avg. Damage:\nSpeed:\nRange:");
    // The range comes from the game's own formula, so the expected text follows a change to it;
    // damage and speed are fixed numbers.
    EXPECT_EQ(box.values->text(), fmt::format("11.0\n0.4\n{:.1f}", calculateTowerRange(1.5, 1, 1)));
    EXPECT_GT(box.group->x, 0) << "tapped left of the centre, the box opens on the right";
    ASSERT_NE(overlay->rangeCircle(), nullptr);
    // The circle lives in the field's layer and not in the overlay, so it has to be placed on the
    // element and taken away separately when the selection ends.
    EXPECT_TRUE(overlay->rangeCircle()->isInside(field.layers.topAnimation));
    EXPECT_EQ(overlay->rangeCircle()->position(), at(2, 2).position());

    // Choosing another one returns the first to its button.
    click(*choice(kRock).button);
    EXPECT_TRUE(archer.button->isVisible);
    EXPECT_FALSE(archer.toggle->isVisible);

    click(*choice(kRock).toggle);
    // 200 metal at the start less the price of 50. The confirmed purchase also ends the selection
    // and removes the circle.
    EXPECT_EQ(boardHost.metal, 150);
    EXPECT_EQ(boardHost.bought, 1);
    EXPECT_EQ(board->currentElement(), nullptr);
    EXPECT_EQ(overlay->rangeCircle(), nullptr);
}

/// Whether `upper` is drawn after `lower` among the children of their group.
bool drawnAbove(const DisplayObject& upper, const DisplayObject& lower) {
    // Children are visited from the bottom up, so the answer is whether `lower` came by before
    // `upper`. If `lower` is not in this group the result is false.
    bool lowerSeen = false;
    for (const DisplayObject& child : *upper.parent()) {
        if (&child == &upper) return lowerSeen;
        lowerSeen |= &child == &lower;
    }
    return false;
}

// The check mark of a chosen choice, and of the armed sale, leaves the price on its badge readable.
TEST_F(OverlayTest, ThePriceStaysOverTheCheckMark) {
    makeOverlay({"ooo", "ooo", "ooo"}, {{{1, 1}, kArcher}});
    select(2, 2);
    const ChoiceControl& archer = choice(kArcher);
    click(*archer.button);
    ASSERT_TRUE(archer.toggle->isVisible);
    EXPECT_TRUE(drawnAbove(*archer.priceBadge, *archer.toggle));
    EXPECT_TRUE(drawnAbove(*archer.priceText, *archer.toggle));

    select(1, 1);
    // The check mark of the sale appears with the first tap, so the sale is armed but not carried
    // out here.
    click(overlay->sellButton());
    ASSERT_TRUE(overlay->sellCheck().isVisible);
    const Group& sell = *overlay->sellCheck().parent();
    // The price is found by its kind among the sell group's children; the loop keeps the last
    // text, which is the topmost.
    const DisplayObject* price = nullptr;
    for (const DisplayObject& child : sell) {
        if (child.kind() == DisplayKind::Text) price = &child;
    }
    ASSERT_NE(price, nullptr);
    EXPECT_TRUE(drawnAbove(*price, overlay->sellCheck()));
}

TEST_F(OverlayTest, TheBoxOpensOnTheLeftForATapRightOfTheCentre) {
    makeOverlay({"ooo", "ooo", "ooo"});
    // The touch lies 50 units from the right edge, so the box has to open towards the left to have
    // room.
    select(2, 2, Vec2{frame.screen.width() - 50, 100});
    click(*choice(kArcher).button);
    EXPECT_LT(overlay->descriptionBox().group->x, 0);
}

TEST_F(OverlayTest, ASupportTowersAurasAreListedUnderTheirHeading) {
    // This win unlocks the support tower; without it the click would bring up the lock's notice
    // instead of the description.
    wins = {"spidercaves1d0"};
    makeOverlay({"ooo", "ooo", "ooo"});
    select(2, 2);
    click(*choice(kSupport).button);
    const DescriptionBox& box = overlay->descriptionBox();
    // Taken from the aura table, so the test follows the data. The value is a fraction and is
    // shown times 100, followed by its unit.
    const AuraEffect& effect = findAuraByID(4101)->effects.at(0);
    EXPECT_EQ(box.names->text(), "Range:\n\nAura effects: \n  " + frame.translate(effect.description) + ": ");
    // Names and values are two separate texts that line up by their line breaks. The aura stands
    // on the fourth line of the names, after the range, an empty line and the heading, so three
    // breaks come before its value.
    EXPECT_EQ(box.values->text(), fmt::format("{:.1f}", calculateTowerRange(1.5, 1, 1)) + "\n\n\n" +
                                      numberText(effect.value * 100) + " " + std::string(effect.unit));
    EXPECT_EQ(box.text->text(), frame.translate("desc_1007"));
}

TEST_F(OverlayTest, HoveringAChoiceWithTheMouseChoosesIt) {
    makeOverlay({"ooo", "ooo", "ooo"});
    select(2, 2);
    // The mouse moves without a press, and the tick lets the engine handle it; no click takes part
    // in the choice.
    engine.input.sendMouse({.position = choice(kArcher).button->contentBounds().centre()});
    tick();
    EXPECT_TRUE(choice(kArcher).toggle->isVisible);
    EXPECT_TRUE(overlay->descriptionBox().group->isVisible);
}

// Two kinds of lock are compared. The support tower lacks its win: it shows a lock and explains
// itself. The sniper is on the list of locked towers: its button is disabled too, but there is no
// lock and no notice, though the price is still shown.
TEST_F(OverlayTest, ALockedChoiceSaysWhyAndASpecialLockSaysNothing) {
    lockedTowers = {kSniper};
    makeOverlay({"ooo", "ooo", "ooo"});
    select(2, 2);
    const ChoiceControl& support = choice(kSupport);
    EXPECT_FALSE(support.button->isEnabled());
    ASSERT_NE(support.lock, nullptr);
    EXPECT_TRUE(support.lock->isVisible);
    click(*support.button);
    EXPECT_FALSE(support.toggle->isVisible);
    ASSERT_NE(overlay->infoBoxText(), nullptr);
    EXPECT_EQ(overlay->infoBoxText()->text(),
              "Tower is not unlocked yet!\nRequires: " + state.texts.getReqLevelText("spidercaves1d0"));
    // A tap on the lock gives the short notice, a tap on the button beneath it also names the
    // level required.
    click(*support.lock);
    EXPECT_EQ(overlay->infoBoxText()->text(), "Tower is not unlocked yet!");
    wait(2500);
    EXPECT_FALSE(overlay->infoBoxGroup()->isVisible) << "the notice fades";
    state.databox.set("language", "german");
    // The texts are loaded anew after the language changes, before the next notice is made.
    state.texts.initializeLanguage();
    click(*support.lock);
    EXPECT_EQ(overlay->infoBoxText()->text(), "Dieser Turm ist noch nicht freigeschaltet!")
        << "in the player's language";
    state.databox.set("language", "english");
    state.texts.initializeLanguage();
    // The last notice must have faded, or the check that the sniper shows none would find it still
    // visible.
    wait(2500);

    const ChoiceControl& sniper = choice(kSniper);
    EXPECT_FALSE(sniper.button->isEnabled());
    EXPECT_EQ(sniper.lock, nullptr);
    EXPECT_EQ(sniper.priceText->text(), "50");
    click(*sniper.button);
    EXPECT_FALSE(overlay->infoBoxGroup()->isVisible);
    EXPECT_TRUE(choice(kArcher).button->isEnabled());
}

TEST_F(OverlayTest, TheTargetingButtonCyclesTheModes) {
    makeOverlay({"ooo", "ooo", "ooo"}, {{{2, 2}, kSniper}});
    Tower& sniper = *at(2, 2).asTower();
    // Starting at Random makes the four clicks a full round: the label changes with each click and
    // ends where it began.
    sniper.targetingMode = TargetingMode::Random;
    select(2, 2);
    Button& targeting = overlay->targetingButton();
    ASSERT_TRUE(targeting.isVisible);
    EXPECT_EQ(targeting.label()->text(), "Targeting\n" + frame.translate("Random"));
    // Right of the ring's one choice: 0 + 0.6 b, and half the button.
    EXPECT_EQ(targeting.x, 48 + 60);
    for (const std::string_view mode : {"Lowest", "Strongest", "Furthest", "Random"}) {
        click(targeting);
        EXPECT_EQ(targeting.label()->text(), "Targeting\n" + frame.translate(mode));
    }
    EXPECT_EQ(sniper.targetingMode, TargetingMode::Random);
    select(1, 1);
    EXPECT_FALSE(targeting.isVisible) << "a building spot has no target mode";
}

// Rage before and after the transfer, for a tower that holds 100 at most.
struct RageCase {
    double guardianRage;
    double towerRage;
    double guardianAfter;
    double towerAfter;
};

class RageTransferTest : public OverlayTest, public testing::WithParamInterface<RageCase> {
protected:
    // Marks the rage tutorial as seen, so selecting the tower does not open its popup over the
    // button to be clicked.
    RageTransferTest() { state.databox.set("tut_rage_shown", true); }
};

// The amount moved is the smaller of the guardian's rage and the tower's free room. With 30 and 90
// there is room for 10, which leaves 20 and 100; with 5 and 90 all 5 move, which leaves 0 and 95.
TEST_P(RageTransferTest, MovesWhatTheTowerHasRoomFor) {
    wins = {"spidercaves1d0"};
    makeOverlay({"ooo", "ooo", "ooo"}, {{{2, 2}, kSupport}});
    Tower& support = *at(2, 2).asTower();
    support.maxRage = 100;
    support.rage = GetParam().towerRage;
    guardian.rageValue = GetParam().guardianRage;
    guardian.rageCap = 100;
    // One cell away is near enough for the rage button to be enabled.
    guardian.at = at(2, 2).position() + Vec2{kBlock, 0};
    select(2, 2);
    ASSERT_TRUE(overlay->rageButton().isEnabled());
    click(overlay->rageButton());
    EXPECT_EQ(guardian.rageValue, GetParam().guardianAfter);
    EXPECT_EQ(support.rage, GetParam().towerAfter);
    // The guardian's stats are refreshed once for the whole transfer.
    EXPECT_EQ(guardian.statUpdates, 1);
    EXPECT_EQ(overlay->rageBar().text->text(), numberText(GetParam().towerAfter) + "/100");
}

// The cases are limited by the room, by the guardian's rage, and by both at once.
INSTANTIATE_TEST_SUITE_P(Amounts, RageTransferTest,
                         testing::Values(RageCase{30, 90, 20, 100}, RageCase{5, 90, 0, 95}, RageCase{10, 90, 0, 100}));

TEST_F(OverlayTest, TheLocksAndSideButtonsSpeakThePlayersLanguage) {
    state.databox.set("language", "german");
    state.databox.set("tut_rage_shown", true);
    makeOverlay({"ooooo", "ooooo", "ooooo"}, {{{3, 2}, kSupport}});
    guardian.rageCap = 100;
    // More than the 75 that a refill costs.
    guardian.energyValue = 80;
    guardian.ammunition = true;
    guardian.at = at(3, 2).position();
    select(3, 2);
    EXPECT_EQ(overlay->rageButton().label()->text(), "Wut\nübertragen");
    EXPECT_EQ(overlay->ammunitionButton().label()->text(), "Munition\nauffüllen\n(75 Energie)");
    saveScreenshot(*this, "tower_ring_side_buttons_de");

    // No win is set in this test, so the support tower is locked and its button answers with the
    // reason in German.
    select(1, 1);
    click(*choice(kSupport).button);
    ASSERT_NE(overlay->infoBoxText(), nullptr);
    EXPECT_EQ(overlay->infoBoxText()->text(),
              "Dieser Turm ist noch nicht freigeschaltet!\nBenötigt: " + state.texts.getReqLevelText("spidercaves1d0"));
}

TEST_F(OverlayTest, RageAndAmmunitionNeedTheGuardianNearAndTheirResources) {
    state.databox.set("tut_rage_shown", true);
    wins = {"spidercaves1d0"};
    makeOverlay({"ooooo", "ooooo", "ooooo"}, {{{3, 2}, kSupport}});
    Tower& support = *at(3, 2).asTower();
    guardian.rageCap = 100;
    guardian.rageValue = 40;
    guardian.energyValue = 80;
    guardian.ammunition = true;
    // Just inside the reach for rage, which ends before 2.5 cells, the distance tried below.
    guardian.at = at(3, 2).position() + Vec2{2.4 * kBlock, 0};
    select(3, 2);
    Button& rage = overlay->rageButton();
    Button& ammunition = overlay->ammunitionButton();
    ASSERT_TRUE(rage.isVisible && ammunition.isVisible);
    EXPECT_TRUE(rage.isEnabled());
    EXPECT_EQ(ammunition.label()->text(), "Refill\nAmmunition\n(75 Energy)");
    // Ammunition has a reach of its own, the tower's range plus a quarter of a cell, so the
    // expected state is calculated and not fixed.
    EXPECT_EQ(ammunition.isEnabled(), 2.4 * kBlock < support.range_p() + 0.25 * kBlock);
    EXPECT_EQ(rage.y, -50);  // Half of 1.25 b: one above the other.
    EXPECT_EQ(ammunition.y, 50);
    EXPECT_TRUE(overlay->rageBar().group->isVisible);
    EXPECT_EQ(overlay->rageBar().text->text(), "0/100");

    guardian.at = at(3, 2).position() + Vec2{2.5 * kBlock, 0};
    // Selecting the same tower again makes the overlay read the guardian's place and resources
    // anew; the test does so after every change.
    select(3, 2);
    EXPECT_FALSE(rage.isEnabled()) << "2.5 cells away";
    guardian.at = at(3, 2).position();
    guardian.rageValue = 0;
    // The energy must exceed the cost of 75: exactly 75 leaves the button disabled, and 76 enables
    // it.
    guardian.energyValue = 75;
    select(3, 2);
    EXPECT_FALSE(rage.isEnabled()) << "no rage";
    EXPECT_FALSE(ammunition.isEnabled()) << "the cost equals the energy";
    guardian.energyValue = 76;
    select(3, 2);
    ASSERT_TRUE(ammunition.isEnabled());
    click(ammunition);
    EXPECT_EQ(guardian.refills, 1);

    // Without ammunition the second button disappears and the rage button moves from -50 to the
    // centre line.
    guardian.ammunition = false;
    select(3, 2);
    EXPECT_FALSE(ammunition.isVisible);
    EXPECT_EQ(rage.y, 0) << "alone, it stands on the centre line";
}

TEST_F(OverlayTest, TheRageTutorialIsShownOnce) {
    wins = {"spidercaves1d0"};
    // Two towers of the same kind, so the second selection meets the same conditions for the
    // tutorial as the first.
    makeOverlay({"o", "o"}, {{{1, 1}, kSupport}, {{1, 2}, kSupport}});
    guardian.rageCap = 100;
    guardian.rageValue = 0;
    select(1, 1);
    // The flag is set as soon as the popup opens, not when it is closed.
    EXPECT_TRUE(state.databox["tut_rage_shown"].boolOr(false));
    EXPECT_NE(findText(frame.translate("Tutorial_rage")), nullptr);
    EXPECT_EQ(frame.popups.top() != nullptr, true);
    frame.popups.closeLastPopup();
    // Gives the closed popup time to leave the stage; otherwise the search below could find the
    // text of the first one.
    wait(1500);
    select(1, 2);
    EXPECT_EQ(findText(frame.translate("Tutorial_rage")), nullptr);
}

}  // namespace
}  // namespace drunvald
