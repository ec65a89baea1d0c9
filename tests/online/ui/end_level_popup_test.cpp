/*
 * Shows the popup that ends a battle and checks what a win or a loss leaves in storage, in the
 * messages to the server and on screen. show() books the outcome at once and keeps a win as a
 * journal entry, msg_lvlSuccess; the rewards and the level bar wait for the reply that answer()
 * supplies. The battle, the item server and the account mirror are small fakes that record calls
 * or do nothing. The popup is added to the current scene, so the fixture opens a battle scene
 * first.
 */
#include "online/ui/end_level_popup.h"

#include <fmt/format.h>

#include "engine/core/json.h"
#include "frame/ui/alert_popup.h"
#include "frame/ui/description_popup.h"
#include "frame/ui/game_scene.h"
#include "items/item_string.h"
#include "tests/support/frame_test.h"
#include "tests/support/quiet_request_screen.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

constexpr int kConsumableType = 12;
constexpr int kHealthPotion = 1;
constexpr int kConsumableRarity = 7;

// AdventureSync and LevelResults need a mirror; the empty bodies keep its work out of these tests.
struct IdleMirror final : AccountMirror {
    void updateTalentsBySummary(StorageBox&, const Value&) override {}
    void rebuildTown(const Value::Array&) override {}
    void fetchLookupTable() override {}
    void updateLookUpTable() override {}
    void displayLeaderboard() override {}
};

// Keeps the body of a request and drops the callback, so an item request is sent but never
// answered. isUnderWay() reports no request in progress, however many were sent.
struct NoItemServer final : ItemServer {
    std::vector<std::string> sent;
    void send(std::string_view, std::string body, std::function<void(std::string_view)>) override {
        sent.push_back(std::move(body));
    }
    void resendLevelResult() override {}
    void reloadPlacement() override {}
    void goToMainMenu() override {}
    void alert(std::string_view) override {}
    long long runningMilliseconds() const override { return 1000; }
    bool isUnderWay(std::string_view) const override { return false; }
};

/// Stands in for the battle scene.
struct RecordingBattle final : EndLevelHost {
    std::vector<std::string> calls;
    // Holds the popup's callback until the test decides that the bag closes. It is empty before
    // openBag(), and calling it then would throw.
    std::function<void()> bagClosed;
    void goToWorldMap(int adventureID) override { calls.push_back("map " + std::to_string(adventureID)); }
    void restartLevel(const EndLevelParams& level) override {
        calls.push_back("start " + level.levelId + " " + level.checkpointID + " " + std::to_string(level.difficulty));
    }
    void openBag(int adventureID, std::function<void()> onClose) override {
        calls.push_back("bag " + std::to_string(adventureID));
        bagClosed = std::move(onClose);
    }
    void sendMonsterAchievements() override { calls.emplace_back("achievements"); }
    const ImageSheet* towerSheet(const ElementRow&) override { return nullptr; }
};

// Potions made here differ in nothing but uid and count, so a drop can join a stack already in the
// bag.
Item potion(const std::string& uid, int count) {
    Item item = craftNewItem(kConsumableType, kHealthPotion, kConsumableRarity, 1);
    item.uid = uid;
    item.count = count;
    return item;
}

class EndLevelTest : public FrameTest {
protected:
    // The 4 comes back in the messages as |4|, and the 150 diamonds are what a reply is measured
    // against: DIA160 shows as +10.
    EndLevelTest() {
        openGameScene("battle");
        state.globalData.sconString = "ann|4f";
        state.lookupTable.set("updateID", 4);
        state.localStorage.bagTab(1).set("diamonds", 150);
    }

    EndLevelPopup& open(EndLevelParams params = {
                            .levelId = "caves1", .adventureID = 1, .difficulty = 2, .checkpointID = "caves"}) {
        return engine.scenes.current()->add<EndLevelPopup>(frame, services, std::move(params));
    }
    // Sets isWin itself, so callers leave it out. No reply has come when this returns: the popup
    // still waits for the server until answer() is called.
    EndLevelPopup& win(BattleOutcome outcome) {
        outcome.isWin = true;
        EndLevelPopup& popup = open();
        popup.show(std::move(outcome));
        tick();
        return popup;
    }
    // The reply has to be in place before poll() can deliver it, and the tick then lets the popup
    // show the result.
    void answer(const std::string& text) {
        fakes.http.answer(text);
        fakes.system.poll();
        tick();
    }
    // Needs at least one request, since back() of an empty list is undefined.
    std::string lastBody() const { return fakes.http.requests.back().body; }
    // Gives null both when no popup is open and when the top one is of another type, so it serves
    // to check for absence too.
    template <class T>
    T* topPopup() const {
        return dynamic_cast<T*>(frame.popups.top());
    }

    // Members are built in this order, and later ones take earlier ones: results needs adventures,
    // which needs requests, and services refers to three of them. Moving one up would hand out an
    // object that is not built yet.
    QuietRequestScreen screen;
    Requests requests{state, engine.timers, [this] { return &screen; }};
    IdleMirror mirror;
    AdventureSync adventures{state, requests, mirror};
    LevelResults results{state, requests, adventures, mirror};
    NoItemServer itemServer;
    ItemRequests itemRequests{state, itemServer};
    RecordingBattle battle;
    EndLevelServices services{.levelResults = results, .itemRequests = itemRequests, .host = battle};
};

TEST_F(EndLevelTest, AWinIsBookedSentAndItsLevelBarRunsOverTwoLevelUps) {
    state.advbox.slot(1).set("caves1d2", "x");  // not a number: counts as no win
    EndLevelPopup& popup =
        win({.startLvl = 1, .startExpProgress = 0.5, .receivedExp = 35.4, .saveLevelText = "caves1d2"});

    EXPECT_EQ(state.advbox.slot(1)["caves1d2"].intOr(0), 1);
    // The experience of 35.4 is reported as 35. The place between the last bar and the E is for
    // conversations, and here there are none.
    EXPECT_EQ(state.databox["msg_lvlSuccess"].toText(), "|4|35|caves1| E");
    // The journal holds the message without its head; the sent body puts the account text and
    // SUCCESS in front.
    EXPECT_EQ(lastBody(), "B ann|4f SUCCESS |4|35|caves1| E");
    EXPECT_EQ(popup.experienceText().text(), "?");
    EXPECT_EQ(popup.startLevelText().text(), "?");
    EXPECT_EQ(battle.calls, std::vector<std::string>{"achievements"});

    // From level 1 to LVL3 the bar fills twice and then runs on to 20 of the 200 that level 3
    // takes, which is 0.1.
    answer("SUCCESS;DIA160;XG120;EXP20;LVL3;");
    EXPECT_EQ(popup.experienceText().text(), "+120");
    EXPECT_EQ(popup.diamondText().text(), "+10");
    EXPECT_EQ(popup.startLevelText().text(), "1");
    EXPECT_EQ(popup.endLevelText().text(), "2");
    wait(1600);  // half a bar, from 0.5 to full
    EXPECT_EQ(popup.startLevelText().text(), "2");
    EXPECT_EQ(popup.endLevelText().text(), "3");
    // The waits sample one running animation, so they add up: 1600 for the first level-up, 2050
    // while the fireworks show, 4750 after the second level-up and 5750 at rest. Changing one
    // shifts those after it.
    wait(450);
    for (const Ref<Sprite>& firework : popup.fireworks()) EXPECT_TRUE(firework->isVisible);
    wait(2700);
    EXPECT_EQ(popup.startLevelText().text(), "3");
    EXPECT_EQ(popup.endLevelText().text(), "4");
    wait(1000);
    EXPECT_NEAR(popup.levelBar().fraction(), 20.0 / 200, 1e-9);
    for (const Ref<Sprite>& firework : popup.fireworks()) EXPECT_FALSE(firework->isVisible);
}

TEST_F(EndLevelTest, TheBarNeverRunsPastFullAndAReplyWithoutALevelCountsAsLevelOne) {
    EndLevelPopup& popup = win({.saveLevelText = "caves1d2"});
    // The reply names neither level nor diamonds, so the level counts as 1 and the gain as 0. Its
    // 9999 experience is more than the level takes, and the fraction stops at 1.
    answer("SUCCESS;XG40;EXP9999;");
    // Twice the 1600 that half a bar gets in the test above, enough for a bar that starts empty.
    wait(3200);
    EXPECT_EQ(popup.startLevelText().text(), "1");
    EXPECT_EQ(popup.endLevelText().text(), "2");
    EXPECT_DOUBLE_EQ(popup.levelBar().fraction(), 1);
    EXPECT_EQ(popup.diamondText().text(), "+0");
}

TEST_F(EndLevelTest, TheTowersThatTheWinUnlocksAreCelebratedOnceTheServerConfirms) {
    const auto hasWon = [this](const std::string& key) { return state.advbox.slot(1)[key].isSet(); };
    Progression progression;
    // Takes stock before the win, so that what the win unlocks can be told from what was unlocked
    // already.
    progression.updateForProgression(hasWon);
    win({.saveLevelText = "spidercaves1d0", .progression = &progression});
    // The win is stored but not confirmed, so no celebration may show yet.
    EXPECT_EQ(topPopup<CelebrationPopup>(), nullptr);
    answer("SUCCESS;XG40;");
    auto* celebration = topPopup<CelebrationPopup>();
    ASSERT_NE(celebration, nullptr);
    EXPECT_EQ(celebration->text().text(), state.texts.translate("pop_congratzUnlocked"));
    EXPECT_EQ(celebration->icons().size(), 2U);
    EXPECT_TRUE(progression.unlocked(1003));
}

TEST_F(EndLevelTest, DropsAndConversationsAndAnEndlessRunMakeTheWholeMessage) {
    state.npcTable.set("elder1", 2);
    // The list has two names but only elder1 has a state, so the message carries elder1:2 and
    // leaves marble1 out.
    state.npcTable.set("update", "elder1,marble1");
    state.globalData.bagTabCount = 3;
    state.localStorage.bagTab(1).set("bS1", itemToString(potion("55", 1)));
    state.localStorage.bagTab(3).set("bS1", itemToString(potion("55", 1)));
    Item sword = craftNewItem(1, 1, 2, 1);
    sword.uid = "8";
    EndLevelPopup& popup = win({.infinityStructure = EndlessProgress{.index = 3, .subIndex = 1, .tmse = 250},
                                .drops = {potion("55", 1), sword},
                                .receivedExp = 10,
                                .saveLevelText = "caves1d2"});

    // The parts in order: the uids of both drops, the update number, the experience, the level,
    // the conversation and the endless run as JSON, where index 3 becomes WV, subIndex 1 becomes
    // sWV and tmse becomes tMS.
    EXPECT_EQ(state.databox["msg_lvlSuccess"].toText(), R"(55;8;|4|10|caves1|elder1:2,|{"WV":3,"sWV":1,"tMS":250} E)");
    EXPECT_TRUE(state.npcTable["update"].isNull()) << "the list goes even where a state is unset";
    // The potion joined the stack of the later tab; the sword went into the first tab's first free slot.
    EXPECT_EQ(stringToItem(state.localStorage.bagTab(3)["bS1"].toText())->count.value_or(1), 2);
    EXPECT_EQ(stringToItem(state.localStorage.bagTab(1)["bS1"].toText())->count.value_or(1), 1);
    EXPECT_EQ(stringToItem(state.localStorage.bagTab(1)["bS2"].toText())->uid, "8");
    // A second GameState on the same fake system reads what was written to storage, so a bag
    // changed in memory alone would fail here.
    EXPECT_EQ(GameState(fakes.system).localStorage.bagTab(1)["bS2"].toText(),
              state.localStorage.bagTab(1)["bS2"].toText())
        << "saved";

    // The sword is sold from the bag: the popup forgets it once the bag closes.
    EXPECT_EQ(popup.shownDropCount(), 2);
    // A click at this point opens the bag. It is given in the popup's own coordinates and as a
    // share of the height, so it follows the window size.
    click(popup.localToContent({0, 0.4 * frame.screen.height()}));
    ASSERT_EQ(battle.calls.back(), "bag 1");
    // Emptying the slot plays the sale. The callback then makes the popup compare its drops with
    // the bag again, and the sword is no longer found.
    state.localStorage.bagTab(1).set("bS2", {});
    battle.bagClosed();
    EXPECT_EQ(popup.shownDropCount(), 1) << "the potions still lie in the bag";
}

// A copy of the files is taken after each write, and each copy is then started as a device of its
// own. A win touches the level record, the bag and the conversation list; as soon as one of them
// is on disk, the complete journal has to be there too, or a restarted game would show a win that
// it cannot report. Saving the journal after any of them breaks this test.
TEST_F(EndLevelTest, AGameKilledAfterAnyWriteOfAWinReportsItLaterOrShowsNoneOfIt) {
    state.npcTable.set("elder1", 2);
    state.npcTable.set("update", "elder1");
    std::vector<std::map<std::string, std::string, std::less<>>> disks;
    fakes.documents.afterWrite = [&] { disks.push_back(fakes.documents.files); };
    win({.drops = {potion("901", 2)}, .receivedExp = 35, .saveLevelText = "caves1d2"});
    // Unhooks the callback, so that disks holds the writes of the win and nothing later.
    fakes.documents.afterWrite = {};
    // With too few writes, or with no copy in which the win is booked, the loop would pass without
    // having checked anything; this line and the last one rule that out.
    ASSERT_GE(disks.size(), 3U);
    bool isSomeOfTheWinKept = false;

    for (size_t k = 0; k < disks.size(); ++k) {
        FakeSystem device;
        device.documents.files = disks[k];
        GameState restarted(device.system);
        const bool isBooked = restarted.advbox.slot(1)["caves1d2"].isSet();
        // The tab is searched as JSON text for the potion's uid, whichever slot it went into.
        const bool isInBag = toJson(restarted.localStorage.bagTab(1).returnData()).find("YD901;") != std::string::npos;
        const bool isTold = restarted.npcTable["update"].isNull();
        if (isBooked || isInBag || isTold) {
            EXPECT_EQ(restarted.databox["msg_lvlSuccess"].toText(), "901;|4|35|caves1|elder1:2, E")
                << "killed after write " << k + 1;
        }
        isSomeOfTheWinKept = isSomeOfTheWinKept || isBooked;
    }
    EXPECT_TRUE(isSomeOfTheWinKept);
}

TEST_F(EndLevelTest, OnlyASecondLossOfALevelNeverWonShowsTheHint) {
    struct Case {
        std::string level;
        bool wonBefore;
        int lossesBefore;
        bool hint;
    };
    // The losses before this one decide: 0 becomes 1 and shows no hint, 1 becomes 2 and does, and
    // so does 4 becoming 5. An earlier win rules the hint out, and the last level gets none even
    // on its second loss.
    const std::vector<Case> cases{{"caves1d2", false, 0, false},
                                  {"caves1d2", false, 1, true},
                                  {"caves1d2", false, 4, true},
                                  {"caves1d2", true, 1, false},
                                  {"spidercaves1d0", false, 1, false}};
    for (const Case& c : cases) {
        StorageBox& adventure = state.advbox.slot(1);
        // The rounds share one adventure, so both entries are set afresh, with an empty Value
        // where the case wants none. The key with an L at its end counts the losses.
        adventure.set(c.level, c.wonBefore ? Value(1) : Value());
        adventure.set(c.level + "L", c.lossesBefore ? Value(c.lossesBefore) : Value());
        EndLevelPopup& popup = open();
        popup.show({.isWin = false, .saveLevelText = c.level});
        tick();
        EXPECT_EQ(adventure[c.level + "L"].intOr(0), c.lossesBefore + 1) << c.level;
        EXPECT_EQ(topPopup<DescriptionPopup>() != nullptr, c.hint) << c.level << " " << c.lossesBefore;
        // A hint left open would still be the top popup in the next round and be taken for a new
        // one.
        if (auto* hint = topPopup<DescriptionPopup>()) hint->hide();
        popup.remove();
        tick();
    }
    EXPECT_TRUE(fakes.http.requests.empty()) << "a loss is not reported";
}

TEST_F(EndLevelTest, EachOutcomeIsTitledInThePlayersLanguage) {
    state.databox.set("language", "german");
    for (const bool isWin : {true, false}) {
        EndLevelPopup& popup = open();
        popup.show({.isWin = isWin, .saveLevelText = "caves1d2"});
        tick();
        EXPECT_EQ(findText("Sieg!") != nullptr, isWin);
        EXPECT_EQ(findText("Niederlage") != nullptr, !isWin);
        // Without this, findText() could still find the title of the first outcome while the
        // second is checked.
        popup.remove();
        tick();
    }
}

TEST_F(EndLevelTest, TheConsumablesUsedInTheBattleAreReportedWhateverTheOutcome) {
    state.databox.set("lastUsedItemsString", "1|55#1");
    open().show({.isWin = false, .saveLevelText = "caves1d2"});
    ASSERT_EQ(itemServer.sent.size(), 1U);
    EXPECT_NE(itemServer.sent.front().find("USE 1|55#1"), std::string::npos) << itemServer.sent.front();
    // Cleared although the fake server never answers, so the entry goes when the request is made
    // and not when a reply comes.
    EXPECT_TRUE(state.databox["lastUsedItemsString"].isNull());
}

TEST_F(EndLevelTest, RestartStartsNothingWhileTheBagOverflowsOrAJournalWaits) {
    struct Case {
        std::string key;
        Value value;
        std::string alert;
    };
    const std::vector<Case> cases{
        {"overfilledBagSpace", 2, "Your bag is overflowing!\nSell some items first."},
        {"msg_lvlSuccess", "|4|0|caves1| E", "Your last level completion is not yet synced with the server."},
        {"use_items_string", "id5 USE 1|7#1", "Your consumable item state is not synced with the server."},
    };
    EndLevelPopup& popup = open();
    popup.show({.isWin = false, .saveLevelText = "caves1d2"});
    tick();
    for (const Case& c : cases) {
        StorageBox& box = c.key == "overfilledBagSpace" ? state.localStorage.bagTab(1) : state.databox;
        box.set(c.key, c.value);
        click("Restart");
        auto* alert = topPopup<AlertPopup>();
        ASSERT_NE(alert, nullptr) << c.key;
        EXPECT_EQ(alert->text().text(), c.alert);
        alert->hide();
        wait(1000);
        // Removes this obstacle, so that the next round is stopped by its own alone and the last
        // click by none.
        box.set(c.key, {});
    }
    // The second case sent this: refusing a restart over an unsynced win also tries to deliver
    // that win again.
    EXPECT_EQ(lastBody(), "B ann|4f SUCCESS |4|0|caves1| E") << "the pending result went out again";
    EXPECT_EQ(battle.calls, std::vector<std::string>{"achievements"});
    // The start takes its level, checkpoint and difficulty from the defaults of open(). The
    // achievements entry before it comes from show(), not from a click.
    click("Restart");
    click("OK");
    EXPECT_EQ(battle.calls, (std::vector<std::string>{"achievements", "start caves1 caves 2", "map 1"}));
}

/// Pictures of both outcomes, to be looked at. Only written when DRUNVALD_SCREENSHOTS names a folder for them.
TEST_F(EndLevelTest, PicturesOfAWinAndALoss) {
    if (!screenshotFolder()) GTEST_SKIP() << "DRUNVALD_SCREENSHOTS names no folder for the pictures";
    for (const Size size : {Size{1280, 720}, Size{1920, 1080}, Size{1024, 768}}) {
        for (const char* language : {"english", "german", "spanish"}) {
            state.databox.set("language", language);
            // Reports the size as a change of the window, so one engine goes through the three
            // sizes without a restart.
            engine.window.reportChange(size, WindowMode::Normal);
            tick();
            constexpr int kDrops = 7;
            std::vector<Item> drops;
            drops.reserve(kDrops);
            // The remainders vary the drops: for i = 5 the first and third arguments are back at 1
            // and the last is 3.
            for (int i = 0; i < kDrops; ++i) drops.push_back(craftNewItem(1 + i % 5, 1, 1 + i % 5, 1 + i % 3));
            EndLevelPopup& won =
                win({.startLvl = 2, .startExpProgress = 0.3, .drops = drops, .saveLevelText = "caves1d2"});
            answer("SUCCESS;DIA170;XG180;EXP40;LVL3;");
            wait(4000);
            saveScreenshot(*this, fmt::format("end_level_win_{}_{}", size.width, language));
            won.remove();
            tick();
            for (const char* loss : {"loss", "loss_hint"}) {
                // A loss adds one to this count, so it is set before both pictures: empty gives a
                // first loss without the hint, 1 a second loss with it.
                state.advbox.slot(1).set("caves2d0L", std::string_view(loss) == "loss" ? Value() : Value(1));
                EndLevelPopup& lost = open();
                lost.show({.isWin = false, .saveLevelText = "caves2d0"});
                wait(600);
                saveScreenshot(*this, fmt::format("end_level_{}_{}_{}", loss, size.width, language));
                if (auto* hint = topPopup<DescriptionPopup>()) hint->hide();
                lost.remove();
                wait(600);
            }
        }
    }
}

}  // namespace
}  // namespace drunvald
