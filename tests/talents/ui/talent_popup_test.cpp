/*
 * Drives the talent popup by clicks, touches and direct presses, and answers its requests by hand.
 * A test fills an adventure's box, opens the popup over a probe scene, acts, and then compares
 * texts, box values and request bodies. Levels bought stay in the popup until it closes; closing
 * writes them to the box and, for the player's own adventure, sends the summary when there is
 * something new. Resets go out at once and their replies change box and diamonds. The screenshot
 * tests repeat some of these paths in two languages.
 */
#include "talents/ui/talent_popup.h"

#include "frame/state/texts.h"
#include "online/arrangement_upload.h"
#include "online/ui/online_scene.h"
#include "tests/guardian/battle/guardian_fixture.h"
#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

// Comes back after "B " in the request bodies the tests compare.
constexpr std::string_view kCredential = "Anna|s3cret";

// Opens an OnlineScene first, because the popup needs a scene to stand in and Requests looks for
// its screen there.
class TalentPopupTest : public FrameTest {
protected:
    TalentPopupTest() {
        state.globalData.sconString = std::string(kCredential);
        engine.scenes.define("probe",
                             [this](Group& parent) -> Scene& { return parent.add<OnlineScene>(frame, requests); });
        engine.scenes.gotoScene("probe");
        tick();
    }

    StorageBox& box(AdventureId id = 1) { return state.advbox.slot(id); }
    StorageBox& bag() { return state.localStorage.bagTab(1); }
    // Path and level are the least a popup needs to be useful: without a path the factory gives
    // null, and the level is the number of points to spend.
    void makeGuardian(GuardianPath path, int level, AdventureId id = 1) {
        box(id).set("guardianPath", std::string(guardianPathName(path)));
        box(id).set("guardianLevel", level);
    }
    // The scene in params is replaced by the current one, and a counting callback is put in unless
    // the test brings its own. Throwing on null ends the test there instead of going on with a
    // null popup.
    TalentPopup& open(TalentPopupParams params = {}) {
        params.g = engine.scenes.current();
        if (!params.update) params.update = [this] { ++updates; };
        TalentPopup* popup = newTalentPopup(services, std::move(params));
        if (!popup) throw std::logic_error("no popup");
        popup->show();
        tick();
        return *popup;
    }
    void clickTalent(const TalentPopup& popup, std::string_view talent) { click(popup.icon(talent)); }
    std::string translated(std::string_view key) const { return state.texts.translate(key); }
    bool shows(std::string_view text) const { return findText(text) != nullptr; }
    // Summaries and resets share one address, so the word in the body tells them apart.
    std::vector<HttpRequest> resets() const {
        std::vector<HttpRequest> found;
        for (const HttpRequest& request : sentTo("/game/talents/")) {
            if (request.body.find(" RESET ") != std::string::npos) found.push_back(request);
        }
        return found;
    }
    // Keeps the order of sending, so back() is the latest request and size() counts those sent
    // since the test began.
    std::vector<HttpRequest> sentTo(std::string_view url) const {
        std::vector<HttpRequest> found;
        for (const HttpRequest& request : fakes.http.requests) {
            if (request.url == url) found.push_back(request);
        }
        return found;
    }
    // The two ticks give the game time to act on the reply before the test looks at the result.
    void answer(std::string text) {
        fakes.http.answer(std::move(text));
        tick(2);
    }

    // The scene is looked up at each call, not once, so a later scene change is followed; a scene
    // that is no RequestScreen gives null.
    Requests requests{state, engine.timers, [this] { return dynamic_cast<RequestScreen*>(engine.scenes.current()); }};
    ArrangementUpload upload{state, requests, engine.clock};
    TalentPopupServices services{.frame = frame, .requests = requests, .upload = upload};
    // Counts calls of the update callback that open() puts in; closing a popup is expected to add
    // one.
    int updates = 0;
};

TEST_F(TalentPopupTest, APathIsNeededAndTheAdventuresOwnWins) {
    EXPECT_EQ(newTalentPopup(services, {.g = engine.scenes.current(), .adventureID = 2}), nullptr);
    EXPECT_EQ(state.advbox.getActiveID(), 2) << "the slot is made active all the same";
    // A stored name that is no known path still outranks the parameter, so Fighter does not step
    // in and no popup is made.
    box(2).set("guardianPath", "Bard");
    EXPECT_EQ(newTalentPopup(services,
                             {.g = engine.scenes.current(), .adventureID = 2, .guardianPath = GuardianPath::Fighter}),
              nullptr);
    makeGuardian(GuardianPath::Magician, 3, 2);
    TalentPopup& popup = open({.adventureID = 2, .guardianPath = GuardianPath::Fighter});
    EXPECT_EQ(popup.path(), GuardianPath::Magician);
    EXPECT_TRUE(shows(state.texts.translate("XXpathXX_path", {.path = translated("Magician")})));
}

// Level 4 gives 4 points and 3 are spent, so exactly one purchase can succeed.
TEST_F(TalentPopupTest, BuyingALevelMovesThePointsAndStopsAtTheLast) {
    makeGuardian(GuardianPath::Builder, 4);
    box().set("Speedy Builder", 3);
    TalentPopup& popup = open();
    EXPECT_TRUE(shows(translated("pointsSpent") + "3"));
    EXPECT_TRUE(shows(translated("pointsLeft") + "1"));
    EXPECT_TRUE(shows(translated("NothingSelected")));
    EXPECT_FALSE(popup.upgradeButton().isVisible);

    clickTalent(popup, "Quality Work");
    EXPECT_TRUE(shows(translated("Quality Work")));
    ASSERT_TRUE(popup.upgradeButton().isVisible);
    click(popup.upgradeButton());
    EXPECT_EQ(popup.levelText("Quality Work").text(), "1");
    EXPECT_TRUE(shows(translated("pointsSpent") + "4"));
    EXPECT_TRUE(shows(translated("pointsLeft") + "0"));
    // The second click finds a selected talent and no point, so the level has to stay at 1.
    click(popup.upgradeButton());
    EXPECT_EQ(popup.levelText("Quality Work").text(), "1") << "no point is left";
    EXPECT_TRUE(box()["Quality Work"].isNull()) << "levels reach the box only on closing";

    click("OK");
    EXPECT_EQ(box()["Quality Work"], Value(1));
    EXPECT_EQ(box()["usedTalentPoints"], Value(4));
    EXPECT_EQ(updates, 1);
    tick();
    EXPECT_FALSE(shows(translated("NothingSelected"))) << "the popup is gone";
}

// The levels add up to 4 + 5 = 9 in Utility, one short of the 10 that row 3 asks for. At level 20
// there are 11 points left, so the refusal can come from the requirement alone.
TEST_F(TalentPopupTest, AnUnmetRequirementReplacesUpgrade) {
    makeGuardian(GuardianPath::Builder, 20);
    box().set("Speedy Builder", 4);
    box().set("Quality Work", 5);
    TalentPopup& popup = open();
    EXPECT_EQ(popup.levelText("Extra Materials").fillColor, kUnavailableLevelColor);
    EXPECT_EQ(popup.levelText("Speedy Builder").fillColor, kAvailableLevelColor);
    clickTalent(popup, "Extra Materials");
    EXPECT_FALSE(popup.upgradeButton().isVisible);
    EXPECT_TRUE(popup.requirementText().isVisible);
    EXPECT_EQ(popup.requirementText().text(),
              translated("Required") + ":\n10" + translated("_Points_in_") + translated("Utility"));
    clickTalent(popup, "Speedy Builder");
    click(popup.upgradeButton());
    // Buying left Speedy Builder selected, and the button and requirement text belong to the
    // selected talent, so Extra Materials is picked again.
    clickTalent(popup, "Extra Materials");
    EXPECT_TRUE(popup.upgradeButton().isVisible) << "the tenth point in Utility opens row 3";
    EXPECT_FALSE(popup.requirementText().isVisible);
}

// A touch that ends on an icon selects its talent, though it wandered a little; one that moves more than 40 units
// goes on to the tree's scroll view.
TEST_F(TalentPopupTest, OnlyATouchThatMovesFarLeavesTheIconForTheTree) {
    makeGuardian(GuardianPath::Magician, 10);
    TalentPopup& popup = open();
    const Vec2 start = popup.icon("Manaflow").contentBounds().centre();
    // Half the icon is taller than the longest move, so both touches end on the icon and the
    // distance alone decides.
    ASSERT_GT(popup.icon("Manaflow").contentBounds().height(), 2 * 45.0);
    // The far move comes first because it must leave nothing selected. After the 30 unit touch
    // Manaflow would stay selected and the 45 unit case could not be told apart.
    for (const double move : {45.0, 30.0}) {
        engine.input.sendTouch(TouchPhase::Began, start);
        // The halfway points, 22.5 and 15 units, both lie under the limit; the first touch crosses
        // it with its second move.
        engine.input.sendTouch(TouchPhase::Moved, start + Vec2{0, move / 2});
        engine.input.sendTouch(TouchPhase::Moved, start + Vec2{0, move});
        engine.input.sendTouch(TouchPhase::Ended, start + Vec2{0, move});
        tick();
        EXPECT_EQ(popup.sheet().selected() != nullptr, move < 40) << move;
    }
}

TEST_F(TalentPopupTest, OnlyTheShownSubPathIsVisibleAndSwitchingClearsTheSelection) {
    makeGuardian(GuardianPath::Magician, 10);
    TalentPopup& popup = open();
    EXPECT_TRUE(popup.isIconVisible("Manaflow"));
    EXPECT_FALSE(popup.isIconVisible("Combustion"));
    clickTalent(popup, "Manaflow");
    // Sub-paths are counted from 0, so 2 is Frost, the third.
    popup.pressSubPath(2);
    tick();
    EXPECT_TRUE(popup.isIconVisible("Icenova"));
    EXPECT_FALSE(popup.isIconVisible("Manaflow"));
    EXPECT_EQ(popup.sheet().selected(), nullptr);
    EXPECT_FALSE(popup.upgradeButton().isVisible);
    EXPECT_TRUE(shows(translated("NothingSelected")));
    EXPECT_TRUE(shows(translated("Frost")));
}

// Closes the popup three times: with a confirmed summary no text can equal, with an outdated one
// waiting, and with nothing new. The first two send the same current allocation and the third
// sends nothing.
TEST_F(TalentPopupTest, ClosingSendsTheCurrentAllocationOnly) {
    makeGuardian(GuardianPath::Fighter, 5);
    // After a sync the confirmed allocation is the server's object: closing sends even without a change.
    box().set("talentsummary", Value::object());
    open().exitTalentPopup();
    ASSERT_EQ(sentTo("/game/talents/").size(), 1U);
    // Used both as the end of the request body and as the stored summary, since the box keeps the
    // message exactly as sent, leading space included.
    const std::string zero =
        R"( SUMMARY {"s1":{"i1":[0,0,0],"i2":[0,0,0],"i3":[0,0,0]},"s2":{"i1":[0,0,0],"i2":[0,0,0],"i3":[0,0,0]}} E)";
    EXPECT_EQ(sentTo("/game/talents/").back().body, "B " + std::string(kCredential) + zero);
    answer("SUCCESS");
    // SUCCESS makes the sent text the confirmed summary and clears the waiting one, which is what
    // lets the last closing stay silent.
    EXPECT_EQ(box()["talentsummary"].toText(), zero);
    EXPECT_TRUE(box()["unprocessedTalentsummary"].isNull());

    // The levels return to the confirmed ones while an older allocation still waits: that one must not be sent.
    box().set("unprocessedTalentsummary", zero + "stale");
    open().exitTalentPopup();
    ASSERT_EQ(sentTo("/game/talents/").size(), 2U);
    EXPECT_EQ(sentTo("/game/talents/").back().body, "B " + std::string(kCredential) + zero);
    answer("SUCCESS");

    open().exitTalentPopup();
    EXPECT_EQ(sentTo("/game/talents/").size(), 2U) << "nothing new to tell";
}

// Level 3 with 2 points spent leaves one, so a lack of points is not what blocks the upgrade; the
// read-only mode is.
TEST_F(TalentPopupTest, AReadOnlyPopupShowsAndMarksNothingButWritesWhatItRead) {
    makeGuardian(GuardianPath::Fighter, 3, kSnapshotAdventure);
    box(kSnapshotAdventure).set("Bloodrage", 2);
    // In the player's own adventure this object makes closing send a summary, so the empty request
    // list below really tests the read-only case.
    box(kSnapshotAdventure).set("talentsummary", Value::object());
    TalentPopup& popup = open({.adventureID = kSnapshotAdventure, .otherPlayerStats = true});
    EXPECT_EQ(popup.resetButton(), nullptr);
    EXPECT_EQ(popup.costText(), nullptr);
    popup.pressSubPath(1);
    tick();
    clickTalent(popup, "Heavy Strikes");
    EXPECT_FALSE(popup.upgradeButton().isVisible);
    // Calls the upgrade directly, since the hidden button cannot show whether the action itself
    // refuses.
    popup.pressUpgrade();
    EXPECT_EQ(popup.levelText("Heavy Strikes").text(), "0");
    EXPECT_TRUE(frame.popups.closeLastPopup()) << "the deselect key closes it as OK does";
    EXPECT_EQ(updates, 1);
    const StorageBox& other = box(kSnapshotAdventure);
    EXPECT_TRUE(other["unprocessedTalentsummary"].isNull());
    EXPECT_TRUE(sentTo("/game/talents/").empty());
    // Closing still writes levels, specialization flags and points, here into the snapshot slot;
    // unlearnt talents become 0.
    EXPECT_EQ(other["Bloodrage"], Value(2));
    EXPECT_EQ(other["Heavy Strikes"], Value(0));
    EXPECT_EQ(other["Rage Specialization"], Value(true));
    EXPECT_EQ(other["Protection Specialization"], Value(false));
    EXPECT_EQ(other["usedTalentPoints"], Value(2));
}

// Gear raises the shown level and not the learnt one: 2 learnt and 3 from gear read as "2+3",
// while the description keeps 2/10 and adds (+3).
TEST_F(TalentPopupTest, TheGuardiansGearAddsToTheLevelItShows) {
    makeGuardian(GuardianPath::Magician, 10);
    box().set("Frost Rune Specialization", 2);
    FakeGuardianHost host;
    Group& view = engine.scenes.current()->add<Group>();
    Guardian& guardian = view.add<Guardian>(frame, GuardianParams{.host = &host, .view = &view, .noTouch = true});
    guardian.itemStats.itemStats["Frost Rune Specialization"] = 3;
    TalentPopup& popup = open({.guardian = &guardian});
    EXPECT_EQ(popup.levelText("Frost Rune Specialization").text(), "2+3");
    EXPECT_EQ(popup.levelText("Icenova").text(), "0");
    // Frost has to be shown before its talent is pressed, because a talent of another sub-path
    // cannot be selected.
    popup.pressSubPath(2);
    popup.pressTalent("Frost Rune Specialization");
    tick();
    EXPECT_TRUE(popup.descriptionText().text().ends_with("2/10 (+3)")) << popup.descriptionText().text();
}

// A level 1 Builder without resets pays (5 + 0) * 1 = 5 diamonds, so the 12 in the bag become 7
// after one reset.
class TalentResetTest : public TalentPopupTest {
protected:
    TalentResetTest() {
        makeGuardian(GuardianPath::Builder, 1);
        box().set("talentResets", 0);
        bag().set("diamonds", 12);
    }
};

// The cost of a costly reset never runs into its diamond, in a wide window, a squarer one or a large one.
TEST_F(TalentResetTest, TheCostStandsBesideItsDiamondOnEveryShape) {
    box().set("talentResets", 9);
    for (const Size window : {Size{1280, 720}, Size{1024, 768}, Size{1920, 1080}}) {
        // The window changes before the popup opens, so each popup is laid out for its own shape;
        // the one before has been closed by then.
        engine.window.reportChange(window, WindowMode::Normal);
        tick();
        TalentPopup& popup = open();
        // An ASSERT, since the icon pointer is used two steps further on.
        ASSERT_NE(popup.costIcon(), nullptr);
        EXPECT_FALSE(popup.costText()->text().empty());
        EXPECT_LT(popup.costText()->contentBounds().xMax, popup.costIcon()->contentBounds().xMin)
            << window.width << "x" << window.height;
        popup.exitTalentPopup();
        tick();
    }
}

// Each half lacks one thing: first there are 12 diamonds and no points, then one point and 4
// diamonds against a price of 5.
TEST_F(TalentResetTest, NothingIsSentWithoutPointsOrDiamonds) {
    TalentPopup& empty = open();
    click(*empty.resetButton());
    EXPECT_TRUE(shows(translated("You don't have any talent points assigned!")));
    click("OK");
    empty.exitTalentPopup();
    tick();

    box().set("Speedy Builder", 1);
    bag().set("diamonds", 4);
    TalentPopup& poor = open();
    EXPECT_EQ(poor.costText()->text(), "5");
    click(*poor.resetButton());
    EXPECT_TRUE(shows(translated("Not enough Diamonds!")));
    EXPECT_TRUE(resets().empty());
}

// Follows a reset from click to reply. The request names the price, 5; the reply names the balance
// left, 12 - 5 = 7; the next reset then costs (5 + 1) * 1 = 6.
TEST_F(TalentResetTest, APaidResetZeroesTheTreeAndRaisesTheCost) {
    box().set("Speedy Builder", 1);
    TalentPopup& popup = open();
    click(*popup.resetButton());
    ASSERT_EQ(resets().size(), 1U);
    EXPECT_EQ(resets().back().body, "B " + std::string(kCredential) + " RESET 5 E");
    EXPECT_TRUE(shows("Connecting to the server, please wait...")) << "the text already ends in its dots";
    popup.pressReset();
    tick();
    EXPECT_TRUE(shows(translated("Waiting for server response!")));
    EXPECT_EQ(resets().size(), 1U) << "one reset at a time";
    click("OK");

    // Nothing is taken from the box or bag before this reply; it zeroes the levels, counts the
    // reset and sets the diamonds.
    answer("RESET MN7;");
    EXPECT_EQ(bag()["diamonds"], Value(7));
    EXPECT_EQ(popup.levelText("Speedy Builder").text(), "0");
    EXPECT_EQ(box()["Speedy Builder"], Value(0));
    EXPECT_EQ(box()["talentResets"], Value(1));
    EXPECT_EQ(box()["usedTalentPoints"], Value(0));
    EXPECT_EQ(popup.costText()->text(), "6");
    EXPECT_FALSE(popup.isResetPending());
    EXPECT_EQ(frame.popups.top(), &popup) << "no alert when the server agrees";
}

// Covers two replies that differ from the plain success: one that keeps the reset open and one
// whose balance is not the expected one.
TEST_F(TalentResetTest, RepliesThatDoNotAgreeAreShown) {
    box().set("Speedy Builder", 1);
    TalentPopup& popup = open();
    click(*popup.resetButton());
    // A duplicate notice is no result, so the reset stays pending, the level stays, and a second
    // press is told to wait.
    answer("DuplicateReq");
    EXPECT_TRUE(popup.isResetPending());
    EXPECT_EQ(box()["Speedy Builder"], Value(1));
    popup.pressReset();
    tick();
    EXPECT_TRUE(shows(translated("Waiting for server response!")));
    click("OK");
    popup.exitTalentPopup();
    answer("SUCCESS");

    // The new popup accepts a reset, though the former one was left pending.
    TalentPopup& again = open();
    click(*again.resetButton());
    // The game expects 12 - 5 = 7 and the server says 2. The alert names the server's figure
    // first, the bag takes it over, and the levels are still reset.
    answer("RESET MN2;");
    EXPECT_TRUE(shows(translated("Server and Client diamond count does not match:") + "\n2\n<-->\n7"));
    EXPECT_EQ(bag()["diamonds"], Value(2));
    EXPECT_EQ(again.levelText("Speedy Builder").text(), "0");
}

TEST_F(TalentResetTest, AResetAnsweredAfterThePopupHasGoneStillResetsTheAdventure) {
    box().set("Speedy Builder", 1);
    // The Ref turns null when the popup is destroyed, where a plain reference would dangle; the
    // test relies on that to know the popup is gone.
    Ref<TalentPopup> popup = open();
    click(*popup->resetButton());
    ASSERT_EQ(resets().size(), 1U);
    popup->exitTalentPopup();
    wait(2000);
    ASSERT_EQ(popup.get(), nullptr) << "the popup is to be gone before the reply comes";

    // With no popup left, the reply has to work on the adventure and the bag themselves.
    answer("RESET MN7;");
    EXPECT_EQ(bag()["diamonds"], Value(7));
    EXPECT_EQ(box()["Speedy Builder"], Value(0));
    EXPECT_EQ(box()["talentResets"], Value(1));
    EXPECT_EQ(box()["usedTalentPoints"], Value(0));

    // A refusal that comes late changes nothing.
    box().set("Speedy Builder", 1);
    Ref<TalentPopup> again = open();
    // The second reset costs 6 and 7 diamonds are left, so it is really sent and can be refused.
    click(*again->resetButton());
    again->exitTalentPopup();
    wait(2000);
    // RESET without a balance is the refusal: diamonds and level keep their values.
    answer("RESET");
    EXPECT_EQ(bag()["diamonds"], Value(7));
    EXPECT_EQ(box()["Speedy Builder"], Value(1));
}

/// The screens to be looked at, in English and in Russian.
class TalentScreenshotTest : public TalentPopupTest, public testing::WithParamInterface<const char*> {};

TEST_P(TalentScreenshotTest, EachPathWithSomeTalentsBought) {
    // The language is set before any popup opens, so its texts are made in that language.
    state.databox.set("language", GetParam());
    const std::string language = GetParam();
    // One picture: the levels to store, the sub-path to show, counted from 0, and the talent to
    // select, which must belong to that sub-path.
    struct Build {
        GuardianPath path;
        std::vector<std::pair<std::string_view, int>> levels;
        size_t subPath;
        std::string_view selected;
    };
    const std::vector<Build> builds = {
        {GuardianPath::Builder, {{"Speedy Builder", 5}, {"Efficiency", 2}, {"Quality Work", 3}}, 0, "Clockwork"},
        {GuardianPath::Fighter, {{"Heavy Strikes", 10}, {"Swiftness", 4}, {"Bloodrage", 1}}, 1, "Tornado"},
        {GuardianPath::Magician, {{"Icenova", 6}, {"Frozen Bones", 2}}, 2, "Icenova"},
    };
    bag().set("diamonds", 250);
    for (const Build& build : builds) {
        // Level 25 covers each build, the dearest being the Fighter's 10 + 4 + 1 = 15 points.
        makeGuardian(build.path, 25);
        for (const auto& [talent, level] : build.levels) box().set(talent, level);
        TalentPopup& popup = open();
        popup.pressSubPath(build.subPath);
        popup.pressTalent(build.selected);
        tick();
        EXPECT_EQ(findText(state.texts.translate(build.selected)) != nullptr, true) << build.selected;
        saveScreenshot(*this, "talents_" + std::string(guardianPathName(build.path)) + "_" + language);
        popup.exitTalentPopup();
        tick();
        // Must come after closing, which writes the levels back. Without it the next path would
        // start with this one's talents in the same slot.
        box().deleteBox();
    }
}

TEST_P(TalentScreenshotTest, TheCreationsReadOnlyPreview) {
    state.databox.set("language", GetParam());
    TalentPopupPreviews previews(services);
    Group& view = *engine.scenes.current();
    ASSERT_TRUE(previews.showReadOnly(
        view, 2, GuardianPath::Magician,
        view.add<GuardianPreview>(frame, GuardianPreview::Params{.path = GuardianPath::Magician})));
    tick();
    // showReadOnly is used here just for its success, so the popup itself is fetched from the top
    // of the stack.
    auto* popup = dynamic_cast<TalentPopup*>(frame.popups.top());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->resetButton(), nullptr);
    EXPECT_EQ(popup->path(), GuardianPath::Magician);
    popup->pressTalent("Arcane Studies");
    tick();
    EXPECT_FALSE(popup->upgradeButton().isVisible);
    saveScreenshot(*this, "talents_preview_" + std::string(GetParam()));
}

// The three talents use all 12 points. The reset costs (5 + 2) * 12 = 84, so 300 becomes 216, and
// the next one costs (5 + 3) * 12 = 96.
TEST_P(TalentScreenshotTest, AResetWhileTheServerAnswersAndAfterIt) {
    state.databox.set("language", GetParam());
    makeGuardian(GuardianPath::Fighter, 12);
    box().set("talentResets", 2);
    for (const auto* talent : {"Constitution", "Block Mastery", "Heavy Plating"}) box().set(talent, 4);
    bag().set("diamonds", 300);
    TalentPopup& popup = open();
    popup.pressTalent("Trollblood");
    click(*popup.resetButton());
    ASSERT_TRUE(popup.isResetPending());
    saveScreenshot(*this, "talents_reset_waiting_" + std::string(GetParam()));
    answer("RESET MN216;");
    EXPECT_EQ(popup.costText()->text(), "96");
    saveScreenshot(*this, "talents_reset_done_" + std::string(GetParam()));
}

// Each TEST_P runs once per language, and the language in the screenshot names keeps the pictures
// apart.
INSTANTIATE_TEST_SUITE_P(Languages, TalentScreenshotTest, testing::Values("english", "russian"));

}  // namespace
}  // namespace drunvald
