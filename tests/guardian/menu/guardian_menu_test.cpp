/*
 * Opens GuardianMenu through the fixture and checks both what it shows and what it asks of the
 * popups double. The tests dress the guardian by writing slot strings to the adventure's storage,
 * set bagOffers where the bag's answer matters, open the menu and then read its slots, panels and
 * the recorded calls. Gear changed after opening is followed by an update, called directly or
 * through the callback that a popup received. Another player's guardian is tested by making the
 * snapshot adventure active before the menu opens.
 */
#include "guardian/menu/guardian_menu.h"

#include "frame/state/string_operations.h"
#include "guardian/guardian.h"
#include "tests/guardian/menu/menu_fixture.h"

namespace drunvald {
namespace {

TEST_F(MenuTest, SlotsShowTheWornItemsAndMarkWhereTheBagHoldsBetter) {
    wear(1, gear(1, 1));  // the lowest rarity: asked for a rarer one
    wear(2, gear(2, 3));  // never asked
    wear(3, "nil");       // empty, like an absent slot
    // The bag offers something for every slot but the fourth. Slot 4 thus shows that a refusal
    // leaves the mark off, while slot 2 can lack its mark only because it was never asked about.
    popups.bagOffers = [](const CandidateProbe& probe) { return probe.slotKey != "guardianSlot4"; };
    GuardianMenu& shown = open();

    EXPECT_TRUE(shown.slot(1).item);
    EXPECT_TRUE(shown.slot(1).exclamationMark);
    EXPECT_TRUE(shown.slot(2).item);
    EXPECT_FALSE(shown.slot(2).exclamationMark);
    EXPECT_FALSE(shown.slot(3).item);
    EXPECT_TRUE(shown.slot(3).exclamationMark);
    EXPECT_FALSE(shown.slot(4).exclamationMark);

    // Gives the first probe recorded for a slot key, or null if the menu never asked about that
    // slot, which is the result expected for slot 2.
    const auto probeOf = [this](std::string_view key) -> const CandidateProbe* {
        for (const CandidateProbe& probe : popups.probes) {
            if (probe.slotKey == key) return &probe;
        }
        return nullptr;
    };
    ASSERT_TRUE(probeOf("guardianSlot1"));
    // The worn helmet has rarity 1, so the bag is asked for 1 + 1 = 2 or better. An empty slot
    // such as 13 takes anything and sends no minimum.
    EXPECT_EQ(probeOf("guardianSlot1")->minimumRarity, 2);
    EXPECT_EQ(probeOf("guardianSlot1")->changeType, "Helmet");
    EXPECT_FALSE(probeOf("guardianSlot2"));
    ASSERT_TRUE(probeOf("guardianSlot13"));
    EXPECT_EQ(probeOf("guardianSlot13")->minimumRarity, std::nullopt);
    EXPECT_EQ(probeOf("guardianSlot13")->changeType, "Weapon");
}

TEST_F(MenuTest, AnUpdateRebuildsOnlyChangedSlotsAndAsksAgainForEmptyOnes) {
    wear(5, gear(5, 2));
    GuardianMenu& shown = open();
    const Group* pants = shown.slot(5).image;
    ASSERT_TRUE(pants);
    // Of thirteen slots only the fifth is worn, which leaves twelve to ask about. The update below
    // asks about the same twelve again, making 24.
    const size_t firstProbes = popups.probes.size();
    EXPECT_EQ(firstProbes, 12u);  // every empty slot

    shown.update();
    // The same Group address means that the picture of an unchanged slot was kept and not built
    // again.
    EXPECT_EQ(shown.slot(5).image, pants);
    EXPECT_EQ(popups.probes.size(), 2 * firstProbes);

    wear(6, gear(6, 2));
    // An empty string has to clear a slot just as "nil" does in the test above.
    wear(5, "");
    shown.update();
    EXPECT_FALSE(shown.slot(5).item);
    EXPECT_FALSE(shown.slot(5).image);
    EXPECT_TRUE(shown.slot(6).item);
    EXPECT_EQ(shown.slot(6).itemString, gear(6, 2));
}

TEST_F(MenuTest, EveryRecomputationOfTheOwnGearReachesTheGearCheck) {
    wear(5, gear(5, 2));
    GuardianMenu& shown = open();
    // The ASSERT guards the back() below, which is undefined on an empty vector.
    ASSERT_FALSE(popups.totalledFor.empty()) << "the figure's first totals";
    EXPECT_EQ(popups.totalledFor.back(), 1);
    const size_t first = popups.totalledFor.size();
    wear(6, gear(6, 2));
    shown.update();
    EXPECT_GT(popups.totalledFor.size(), first) << "a change of gear is checked again";

    // Emptied so that anything found at the end must come from the other player's figure.
    popups.totalledFor.clear();
    StorageBox& other = adventure(kSnapshotAdventure);
    other.set("guardianPath", "Magician");
    other.set("guardianLevel", 30);
    other.set("guardianSlot4", gear(4, 2));
    state.advbox.setAdvbox(kSnapshotAdventure);
    open({.adventureID = kSnapshotAdventure, .otherPlayerStats = true});
    EXPECT_TRUE(popups.totalledFor.empty()) << "another player's gear earns the player nothing";
}

TEST_F(MenuTest, TheTalentsMarkShowsWhilePointsAreLeft) {
    // The fixture's guardian has level 7, so 6 spent points leave one over and 7 leave none.
    adventure().set("usedTalentPoints", 6);
    GuardianMenu& shown = open();
    EXPECT_TRUE(shown.talentsMark().isVisible);
    adventure().set("usedTalentPoints", 7);
    shown.update();
    EXPECT_FALSE(shown.talentsMark().isVisible);
    // A new guardian has spent nothing and stands at level 1.
    adventure().set("usedTalentPoints", {});
    adventure().set("guardianLevel", {});
    shown.update();
    EXPECT_TRUE(shown.talentsMark().isVisible);
}

TEST_F(MenuTest, TapsOpenThePopupsOfTheirSlotsAndEveryPopupRefreshesTheMenu) {
    wear(13, gear(13, 1));
    // Only slot 13 gets an offer. Its worn item has rarity 1, so the menu does ask, and the answer
    // must reach the item popup as upgradeAvailable.
    popups.bagOffers = [](const CandidateProbe& probe) { return probe.slotKey == "guardianSlot13"; };
    GuardianMenu& shown = open();
    // A tap on a worn slot opens the item popup, and a tap on an empty one opens the selection for
    // that slot's type.
    click(*shown.slot(13).button);
    click(*shown.slot(7).button);
    EXPECT_EQ(popups.itemPopups, std::vector<std::string>{"guardianSlot13"});
    EXPECT_EQ(popups.changeable, std::vector<bool>{true});
    EXPECT_EQ(popups.upgradeAvailable, std::vector<bool>{true});
    EXPECT_EQ(popups.selections, std::vector<std::string>{"guardianSlot7 Gloves"});

    click(shown.talentsButton());
    click(shown.skillsButton());
    EXPECT_EQ(popups.talents, 1);
    EXPECT_EQ(popups.skills, 1);
    ASSERT_TRUE(popups.lastUpdate);
    // The gloves are put on behind the menu's back. Running the callback that the skills popup
    // received, the last one stored, must both refresh the slot and notify the host once.
    wear(7, gear(7, 3));
    const int before = hostUpdates;
    popups.lastUpdate();
    EXPECT_TRUE(shown.slot(7).item);
    EXPECT_EQ(hostUpdates, before + 1);

    click(*shown.encyclopaediaButton());
    EXPECT_EQ(popups.encyclopaedia, 1);
    click(shown.backButton());
    EXPECT_EQ(backs, 1);
}

TEST_F(MenuTest, TheFigureStandsRightOfTheStatsAndClearOfTheNavigationColumn) {
    const double width = frame.screen.width();
    GuardianMenu& free = open();
    const double alone = free.guardian().x;
    EXPECT_NEAR(alone, 0.3 * width / 2, 1e-9);  // the middle of the room right of the stat panel
    free.destroy();
    GuardianMenu& narrowed = open({.navigationWidth = 200});
    // A navigation column of 200 takes that much off the room for the figure, so its middle moves
    // left by half, 100.
    EXPECT_NEAR(narrowed.guardian().x, alone - 100, 1e-9);
    // The weapon stands under the figure, level with the last row of the columns.
    EXPECT_NEAR(narrowed.slot(13).column->x, narrowed.guardian().x, 1e-9);
    // A button's y counts from its column, so the column's y is added before buttons of two
    // columns are compared.
    EXPECT_NEAR(narrowed.slot(13).column->y + narrowed.slot(13).button->y,
                narrowed.slot(12).column->y + narrowed.slot(12).button->y, 1e-9);
}

TEST_F(MenuTest, AnotherPlayersGuardianIsOnlyLookedAt) {
    StorageBox& other = adventure(kSnapshotAdventure);
    other.set("guardianPath", "Magician");
    other.set("guardianLevel", 30);
    // The stored form writes the letter ë as +235-, and the title below must show the letter
    // itself.
    other.set("name", "Zo+235-");
    other.set("guardianSlot4", gear(4, 2));
    state.advbox.setAdvbox(kSnapshotAdventure);
    GuardianMenu& shown = open({.adventureID = kSnapshotAdventure, .otherPlayerStats = true});

    EXPECT_FALSE(shown.encyclopaediaButton());
    EXPECT_EQ(shown.titleButton().label()->text(), "Zoë, LvL 30");
    EXPECT_FALSE(shown.talentsMark().isVisible) << "a snapshot's unspent points are not the viewer's to spend";
    const Bounds panel = shown.panel();
    EXPECT_NEAR(panel.width(), 0.8 * frame.screen.width(), 1e-9);
    const Bounds back = shown.backButton().boundsInParent();
    EXPECT_GE(back.xMin, panel.xMin);
    EXPECT_LE(back.yMax, panel.yMax);

    // Slot 1 is empty and must open nothing. Slot 4 is worn and still opens its item popup, but
    // with changeable false.
    click(*shown.slot(1).button);
    click(*shown.slot(4).button);
    EXPECT_TRUE(popups.selections.empty());
    EXPECT_EQ(popups.changeable, std::vector<bool>{false});

    // The deselect key leaves as the back button does, so the host can bring the player's own slot back.
    EXPECT_TRUE(frame.popups.closeLastPopup());
    EXPECT_EQ(backs, 1);
}

TEST_F(MenuTest, TheIdleLoopKeepsPlayingUntilTheMenuIsDestroyed) {
    GuardianMenu& shown = open();
    // The Ref turns false once the menu is gone, so it can still be asked after the wait, when
    // shown no longer refers to a live object.
    const Ref<GuardianMenu> alive(shown);
    EXPECT_EQ(shown.lastAnimation(), "");
    wait(2100);
    const std::string first(shown.lastAnimation());
    EXPECT_FALSE(first.empty());
    shown.destroy();
    // No tick runs between the two calls, and the second one must do no harm.
    shown.destroy();
    // The first animation came within 2.1 seconds, so five seconds give a timer left behind ample
    // time to fire.
    wait(5000);
    EXPECT_FALSE(alive) << "the menu is gone, and its idle timer with it";
}

TEST_F(MenuTest, TheStatListFollowsTheChosenTabAndTheLatestGear) {
    GuardianMenu& shown = open();
    StatPanel& panel = shown.statPanel();
    EXPECT_EQ(panel.rowButtons().size(), statRows(StatTab::Offense, {}).size());
    // Offense is the tab the panel opens with. The chosen tab hides its toggle button, and the
    // others keep theirs.
    EXPECT_FALSE(panel.toggleButton(StatTab::Offense).isVisible);
    click(panel.toggleButton(StatTab::Defense));
    EXPECT_EQ(panel.selectedTab(), StatTab::Defense);
    EXPECT_TRUE(panel.toggleButton(StatTab::Offense).isVisible);
    EXPECT_FALSE(panel.toggleButton(StatTab::Defense).isVisible);
    // The value is the last thing on a row.
    const auto hpText = [&panel] { return dynamic_cast<Text&>(*panel.rowButtons().front()->topChild()).text(); };
    // Read while Defense is chosen, where HP is the first row. The cast to Text& throws if the
    // row's top child is something else.
    const std::string bare = hpText();
    wear(4, gear(4, 4, 250));
    shown.update();
    EXPECT_NE(hpText(), bare);
    // The expected text is made from the figure's present stats, so the row and the figure cannot
    // drift apart unnoticed.
    EXPECT_EQ(hpText(), statValueText(shown.guardian().stats.maxHp, 0));
}

}  // namespace
}  // namespace drunvald

namespace drunvald {
namespace {

TEST_F(MenuTest, TheRuneHintShowsOnceWhenTheBagHoldsARuneOfASpellsElement) {
    adventure().set("guardianPath", "Magician");
    adventure().set("Frost Specialization", 1);
    std::vector<std::optional<int>> runeKinds;
    bool fireRunesOnly = true;
    // The answer depends on fireRunesOnly at the time of the call: at first the bag holds only
    // runes of sub-type 1, later only those of sub-type 2, the kind asked for on account of Frost
    // Bolt.
    popups.bagOffers = [&](const CandidateProbe& probe) {
        if (probe.changeType != "Rune") return false;
        runeKinds.push_back(probe.changeSubType);
        return probe.changeSubType == (fireRunesOnly ? 1 : 2);
    };
    const std::string hint = replaceAll(state.texts.translate("Tutorial_runes1"), "XXspellXX", "Frost Bolt");
    // On this first opening the bag refuses sub-type 2, so the hint stays away and its flag stays
    // unset, which leaves the hint free to appear later.
    open().destroy();
    EXPECT_FALSE(findText(hint));
    EXPECT_FALSE(state.databox["tutorialRunesShown"].isSet());
    EXPECT_NE(std::ranges::find(runeKinds, std::optional<int>{2}), runeKinds.end());

    fireRunesOnly = false;
    GuardianMenu& first = open();
    EXPECT_TRUE(findText(hint));
    EXPECT_TRUE(state.databox["tutorialRunesShown"].isSet());
    EXPECT_EQ(first.availableSpells(), std::vector<std::string>{"Frost Bolt"});
    first.destroy();
    // Cleared so that the last opening is judged alone: once the flag is set, the menu must not
    // ask the bag about runes at all.
    runeKinds.clear();
    open();
    EXPECT_TRUE(runeKinds.empty());
}

// The skills and rune popups read their values off the menu's figure: its cooldowns are those of a battle at the
// player's game speed.
TEST_F(MenuTest, TheFiguresCooldownsFollowTheGameSpeedOfTheBattles) {
    const auto cooldown = [this](double speed) {
        // The speed has to be set before open, because each round reads the cooldown off a newly
        // built figure.
        state.globalData.speedMode = speed;
        GuardianMenu& shown = open();
        const auto found = std::ranges::find(shown.guardian().abilityList, "Attack Command", &Ability::name);
        const double seconds = found->cd.value_or(0);
        shown.destroy();
        return seconds;
    };
    const double atOne = cooldown(1);
    ASSERT_GT(atOne, 0);
    EXPECT_DOUBLE_EQ(cooldown(1.5), atOne / 1.5);
    // A speed of 0.25 counts as 0.5, so a cooldown of 10 seconds at normal speed would read 20 and
    // not 40.
    EXPECT_DOUBLE_EQ(cooldown(0.25), atOne / 0.5);
}

}  // namespace
}  // namespace drunvald
