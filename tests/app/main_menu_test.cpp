/*
 * Shows the main menu against a recorded HTTP layer, a hand-moved wall clock and an audio log, and
 * checks what the menu sends, in which order, and where its buttons lead. The fixture joins
 * request, item, adventure and level result objects over one shared state, so a test writes
 * journals into the databox, opens the menu and reads the recorded bodies. Requests go out one at
 * a time: a test answers the open one, and mostly waits a little, before the next appears. The
 * last tests leave the buttons aside and check the stored boxes: the old bags, and which account a
 * journal belongs to.
 */
#include "app/game_menus.h"
#include "app/online_services.h"
#include "engine/stage/native_alert.h"
#include "frame/ui/patch_notes_popup.h"
#include "online/account_journals.h"
#include "online/ui/settings_popup.h"
#include "tests/online/placement_fixture.h"
#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

// The part before the bar names the account and the part after it may change from login to login;
// the journal test at the end relies on this when "Sigrun|a" and "Sigrun|c" get the same journals
// back.
constexpr std::string_view kCredential = "Sigrun|s3ss10n";

/// The menu with the game's own item requests and adventure fetch behind it.
class MainMenuTest : public FrameTest {
protected:
    MainMenuTest() {
        // The members declared further down are all constructed before this body runs, so requests
        // and menus can already be handed out here.
        engine.scenes.define<MainMenuScene>(std::string(MainMenuScene::kName), frame, requests,
                                            static_cast<MenuServices&>(menus));
        // Empty scenes under the two names that logout and play lead to, so that a test can check
        // the scene's name without building those screens.
        for (const char* other : {"login_screen", "saveFile"}) {
            engine.scenes.define(other, [](Group& parent) -> Scene& { return parent.add<Scene>(); });
        }
        state.globalData.sconString = kCredential;
        state.globalData.loggedIn = true;
        // With the running version noted as displayed, no patch notes cover the menu. The patch
        // notes test writes an older version over this to make them open.
        state.databox.set("lastPatchnotesDisplay", kVersionString);
    }

    // The cast relies on the menu being the current scene after a single tick. Opening it a second
    // time within a test goes through another scene first, so that it counts as a new showing.
    MainMenuScene& open() {
        engine.scenes.gotoScene(MainMenuScene::kName);
        tick();
        return *dynamic_cast<MainMenuScene*>(engine.scenes.current());
    }
    std::string currentName() const { return std::string(engine.scenes.currentName()); }
    // The whole history in the order of sending, answered requests included, so the expected sizes
    // in a test add up over all its showings.
    std::vector<std::string> sentBodies() const {
        std::vector<std::string> bodies;
        for (const HttpRequest& request : fakes.http.requests) bodies.push_back(request.body);
        return bodies;
    }
    // Needs at least one recorded request, since back() on an empty list is undefined.
    std::string lastUrl() const { return fakes.http.requests.back().url; }
    // Replies to the open request; the tick lets the game act on the reply before the test looks
    // at the result.
    void answer(HttpReply reply) {
        fakes.http.answer(std::move(reply));
        tick();
    }
    // Every message to the server stands between "B", the credential and a closing "E". This one
    // is compared whole, so an additional field in the fetch shows up as a failure.
    std::string fetchBody() const { return "B " + std::string(kCredential) + " GET_ADVS 0 E"; }
    /// Answers the fetch of the showing and waits until the wait popup has let go of the screen.
    MainMenuScene& openSettled() {
        // The tests that press a button of the settled menu start from here; those that only
        // follow the requests use open() and answer the fetch themselves.
        MainMenuScene& menu = open();
        answer({.status = HttpReply::kOk, .text = "UPDATE_ADVS\n{}"});
        wait(2000);
        return menu;
    }

    // The order of these members is the order of construction, and each takes references to ones
    // above it, so they can't be rearranged freely. The lambda asks for the current scene at each
    // call, and yields null while that scene is no RequestScreen.
    Requests requests{state, engine.timers, [this] { return dynamic_cast<RequestScreen*>(engine.scenes.current()); }};
    RecordingMirror mirror;
    AdventureSync adventures{state, requests, mirror};
    LevelResults levelResults{state, requests, adventures, mirror};
    RequestItemServer itemServer{state, engine, requests, levelResults, mirror};
    ItemRequests items{state, itemServer};
    GameMenus menus{frame, items, adventures, levelResults};
};

TEST_F(MainMenuTest, EachShowingFetchesTheAdventuresAndRestartsThePing) {
    open();
    ASSERT_EQ(sentBodies(), std::vector{fetchBody()});
    EXPECT_EQ(lastUrl(), "/accounts/adventure/");
    answer({.status = HttpReply::kOk, .text = "UPDATE_ADVS\n{}"});

    // Back from the adventure slots: a new fetch, and the ping again every 12 s.
    engine.scenes.gotoScene("saveFile");
    tick();
    open();
    ASSERT_EQ(sentBodies().size(), 2U);
    EXPECT_EQ(sentBodies().back(), fetchBody());
    answer({.status = HttpReply::kOk, .text = "UPDATE_ADVS\n{}"});
    // The wall clock and the engine's timers move separately, so both are pushed on: 13 s of wall
    // time is past the 12 s, and the wait lets the timer come round.
    fakes.wallClock.now += 13;
    wait(MainMenuScene::kPingPeriod);
    ASSERT_EQ(sentBodies().size(), 3U);
    EXPECT_EQ(lastUrl(), "/game/ping/");
}

TEST_F(MainMenuTest, UsedConsumablesAreConfirmedBeforeTheAdventuresAreFetched) {
    state.databox.set("lastUsedItemsString", "2|901#1;902#1");
    open();
    ASSERT_EQ(fakes.http.requests.size(), 1U);
    // The report of the used items takes the first place; the fetch is held back until the report
    // has its answer.
    EXPECT_EQ(lastUrl(), "/game/items/");
    EXPECT_NE(sentBodies().back().find(" USE 2|901#1;902#1 E"), std::string::npos) << sentBodies().back();
    // The note is cleared as soon as its content has gone into a report. From then on the report
    // is kept under "use_items_string", as the next test shows, so uses noted later can't mix with
    // it.
    EXPECT_FALSE(state.databox["lastUsedItemsString"].isSet());

    answer({.status = HttpReply::kOk, .text = "USED"});
    wait(200);
    ASSERT_EQ(sentBodies().size(), 2U);
    EXPECT_EQ(sentBodies().back(), fetchBody());
}

TEST_F(MainMenuTest, AReportThatIsRefusedOrLostStillLetsTheMenuFetchAndGoesAgainAsItStands) {
    state.databox.set("lastUsedItemsString", "1|901#1");
    open();
    // Kept whole, because the later showings must send exactly the same text, its id included, and
    // not a newly built report.
    const std::string report = sentBodies().back();
    // A refusal puts up a message, and the menu goes on to its fetch only once that is dismissed.
    answer({.status = HttpReply::kOk, .text = "NOK"});
    click("OK");
    wait(200);
    ASSERT_EQ(sentBodies().size(), 2U);
    EXPECT_EQ(sentBodies().back(), fetchBody()) << "the menu fetched nothing";
    answer({.status = HttpReply::kOk, .text = "UPDATE_ADVS\n{}"});
    // Only the answer "USED" clears this journal; a refusal leaves it for the next showing.
    EXPECT_TRUE(state.databox["use_items_string"].isSet()) << "the refused report was dropped";

    // The next showing sends it again as it stood, and its answer is lost on the way.
    engine.scenes.gotoScene("saveFile");
    tick();
    open();
    ASSERT_EQ(sentBodies().size(), 3U);
    EXPECT_EQ(sentBodies().back(), report);
    // No answer at all is the second way to fail. It ends like the refusal: a message to dismiss,
    // then the fetch, with the report still kept.
    answer({.status = HttpReply::kNoAnswer, .isError = true});
    click(frame.translate("OK"));
    wait(200);
    ASSERT_EQ(sentBodies().size(), 4U);
    EXPECT_EQ(sentBodies().back(), fetchBody());
    answer({.status = HttpReply::kOk, .text = "UPDATE_ADVS\n{}"});

    engine.scenes.gotoScene("saveFile");
    tick();
    open();
    EXPECT_EQ(sentBodies().back(), report);
    answer({.status = HttpReply::kOk, .text = "USED"});
    wait(200);
    EXPECT_EQ(sentBodies().back(), fetchBody());
    EXPECT_FALSE(state.databox["use_items_string"].isSet());
    // The report went out three times, refused, lost and confirmed, yet the counter stands at 1:
    // an id is drawn when a report is built and not when it is sent again.
    EXPECT_EQ(state.lookupTable["updateID"].intOr(0), 1) << "one report, booked once";
}

TEST_F(MainMenuTest, AnUnconfirmedReportAndLevelResultGoAgainBeforeTheFetch) {
    // Three journals are pending at once and go out in a fixed order: the old report, the uses
    // noted since as a report of their own, the level result, then the fetch. That makes the four
    // bodies counted below.
    state.databox.set("use_items_string", "id5 USE 2|901#1 E");
    state.databox.set("msg_lvlSuccess", "902;|0|40|spidercaves1| E");
    state.databox.set("lastUsedItemsString", "2|903#1");
    open();
    const std::string envelope = "B " + std::string(kCredential) + " ";
    // The journal holds the message without its envelope; "B" and the present credential are put
    // before it at sending, and the stored "id5" stays as it is.
    ASSERT_EQ(sentBodies(), std::vector{envelope + "id5 USE 2|901#1 E"});
    answer({.status = HttpReply::kOk, .text = "USED"});
    ASSERT_EQ(sentBodies().size(), 2U) << "the uses noted since follow the confirmation at once";
    EXPECT_NE(sentBodies().back().find(" USE 2|903#1 E"), std::string::npos) << sentBodies().back();
    answer({.status = HttpReply::kOk, .text = "USED"});
    wait(200);
    ASSERT_EQ(sentBodies().size(), 3U);
    // Only the two ends are compared. The field between them, stored as 0, is left open, so this
    // test doesn't fix what is sent there.
    EXPECT_TRUE(sentBodies().back().starts_with(envelope + "SUCCESS 902;|")) << sentBodies().back();
    EXPECT_TRUE(sentBodies().back().ends_with("|40|spidercaves1| E")) << sentBodies().back();
    answer({.status = HttpReply::kOk, .text = "SUCCESS;XG40;"});
    wait(200);
    ASSERT_EQ(sentBodies().size(), 4U);
    EXPECT_EQ(sentBodies().back(), fetchBody());
    for (const char* journal : {"use_items_string", "lastUsedItemsString", "msg_lvlSuccess"}) {
        EXPECT_FALSE(state.databox[journal].isSet()) << journal;
    }
}

TEST_F(MainMenuTest, LogoutStopsThePingAndLeadsToTheLoginOnlyOnAnAnswer) {
    MainMenuScene& menu = openSettled();
    ASSERT_TRUE(menu.logoutButton().isVisible);
    click(menu.logoutButton());
    // The state counts as logged out from the press on, before the server has replied.
    EXPECT_FALSE(state.globalData.loggedIn);
    EXPECT_EQ(lastUrl(), "/accounts/logout/");
    EXPECT_EQ(sentBodies().back(), "B " + std::string(kCredential) + " E");

    // A failed logout keeps the player on the menu, where the button can be pressed again.
    answer({.status = 503, .text = "down"});
    EXPECT_EQ(currentName(), "menu");
    const size_t sent = fakes.http.requests.size();
    // 30 s of wall time and three ping periods are ample for another ping, so an unchanged count
    // means the ping has really stopped.
    fakes.wallClock.now += 30;
    wait(3 * MainMenuScene::kPingPeriod);
    EXPECT_EQ(fakes.http.requests.size(), sent) << "the ping went on after the logout";

    click(menu.logoutButton());
    // The status alone decides: a text without meaning is enough to lead to the login.
    answer({.status = HttpReply::kOk, .text = "whatever"});
    wait(600);
    EXPECT_EQ(currentName(), "login_screen");
}

TEST_F(MainMenuTest, LogoutWaitsForTheOpenFetchAndCannotBePressedBeforePlayHasArrived) {
    MainMenuScene& menu = open();
    EXPECT_FALSE(menu.logoutButton().isVisible);
    wait(1100);
    ASSERT_TRUE(menu.logoutButton().isVisible);
    // Called directly and not by a click, since the wait popup of the open fetch still holds the
    // screen. The logout is remembered: nothing is sent now, and it follows by itself after the
    // answer.
    menu.logout();  // the fetch of the showing is still unanswered
    ASSERT_EQ(fakes.http.requests.size(), 1U);
    answer({.status = HttpReply::kOk, .text = "UPDATE_ADVS\n{}"});
    wait(200);
    ASSERT_EQ(fakes.http.requests.size(), 2U);
    EXPECT_EQ(lastUrl(), "/accounts/logout/");
}

TEST_F(MainMenuTest, PlayLeadsToTheAdventureSlotsAsSoonAsItIsTouched) {
    MainMenuScene& menu = openSettled();
    const Vec2 centre = menu.playButton().contentBounds().centre();
    // Only the start of a touch is sent and never its end, so the change of scene must come from
    // the press itself.
    engine.input.sendTouch(TouchPhase::Began, centre);
    tick();
    EXPECT_EQ(currentName(), "saveFile");
    EXPECT_FALSE(fakes.audio.played.empty());
}

TEST_F(MainMenuTest, ThePatchNotesOpenOnceForEachVersion) {
    state.databox.set("lastPatchnotesDisplay", "p0.9");
    open();
    // The version is noted when the popup opens and not when it is closed, so leaving the game
    // with the notes still open doesn't bring them back.
    EXPECT_EQ(state.databox["lastPatchnotesDisplay"].toText(), kVersionString);
    EXPECT_TRUE(dynamic_cast<PatchNotesPopup*>(frame.popups.top()));
    frame.popups.closeLastPopup();
    engine.scenes.gotoScene("saveFile");
    tick();
    open();
    // The cast gives null both when no popup is open and when the top one is of another kind, so
    // only the patch notes make this fail.
    EXPECT_FALSE(dynamic_cast<PatchNotesPopup*>(frame.popups.top()));
}

// The question is the system's own alert, as Escape's outside a battle, so no popup of the menu stands in its way.
TEST_F(MainMenuTest, TheBackKeyAsksInTheSystemsAlertBeforeLeavingTheGame) {
    // Set before the menu is built so that its texts come out in German; the clicks below
    // therefore look for translated labels.
    state.databox.set("language", "german");
    MainMenuScene& menu = openSettled();
    EXPECT_TRUE(menu.gotoPreviousScene());
    const auto* question = dynamic_cast<const NativeAlert*>(engine.overlay.topChild());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(frame.popups.top(), nullptr);
    EXPECT_NE(findText("Drunvald"), nullptr) << "the title is the game's name in every language";
    ASSERT_NE(findText(frame.translate("pop_ExitGame")), nullptr);
    saveScreenshot(*this, "main_menu_quit_question_de");
    // Cancel must take the alert away without asking for the exit, and the key must then be able
    // to ask again.
    click(frame.translate("Cancel"));
    EXPECT_FALSE(engine.window.isExitRequested());
    EXPECT_EQ(dynamic_cast<const NativeAlert*>(engine.overlay.topChild()), nullptr);
    menu.gotoPreviousScene();
    click(frame.translate("Yes"));
    EXPECT_TRUE(engine.window.isExitRequested());
}

TEST_F(MainMenuTest, TheSettingsButtonOpensTheSettings) {
    openSettled();
    // Both coordinates are taken from the height, so the point keeps the same distance from both
    // edges whatever the width of the screen.
    click(Vec2{0.072, 0.072} * frame.screen.height());
    EXPECT_TRUE(dynamic_cast<SettingsPopup*>(frame.popups.top()));
}

TEST_F(MainMenuTest, TheOldSlotsBagsMoveIntoTheSharedBagInOrderOnce) {
    // Together 90 items, ten more than the shared bag's 80 places. Each item's number tells where
    // it came from: slot 2 holds YD201 to YD230.
    const std::array counts{50, 30, 10};
    for (AdventureId id = 1; id <= 3; ++id) {
        StorageBox& slot = state.advbox.slot(id);
        for (int index = 1; index <= counts[id - 1]; ++index) {
            slot.set("bS" + std::to_string(index), "YD" + std::to_string(100 * id + index) + ";");
        }
        slot.set("diamonds", 10 * id);
    }
    // Entries that hold no item, at places beyond the items above. They must neither be moved nor
    // counted.
    state.advbox.slot(1).set("bS120", "nil");
    state.advbox.slot(2).set("bS121", "");
    migrateOldBag(state);

    StorageBox& bag = state.localStorage.bagTab(1);
    // The space stays at 80 although 90 items arrive; the surplus of 10 is noted apart and no item
    // is dropped. The diamonds of the slots add up: 10 + 20 + 30 = 60.
    EXPECT_EQ(bag["bagSpace"], Value(80));
    EXPECT_EQ(bag["diamonds"], Value(60));
    EXPECT_EQ(bag["overfilledBagSpace"], Value(10));
    EXPECT_EQ(bag["bS1"].toText(), "YD101;");
    // The slots are laid end to end: slot 1 fills places 1 to 50, slot 2 places 51 to 80 and slot
    // 3 places 81 to 90, so place 90 holds the tenth item of slot 3.
    EXPECT_EQ(bag["bS50"].toText(), "YD150;");
    EXPECT_EQ(bag["bS51"].toText(), "YD201;");
    EXPECT_EQ(bag["bS90"].toText(), "YD310;");
    EXPECT_TRUE(bag["bS91"].isNull());
    // Moved means taken out of the slot as well, or the same items and diamonds would exist twice.
    EXPECT_TRUE(state.advbox.slot(2)["bS3"].isNull());
    EXPECT_TRUE(state.advbox.slot(3)["diamonds"].isNull());
    EXPECT_EQ(state.advbox.slot(1)["bS120"].toText(), "nil");
    EXPECT_FALSE(state.advbox.slot(2)["bS121"].isNull());

    // Migrated once: a later load moves nothing, even items that turn up in a slot again.
    state.advbox.slot(1).set("bS1", "YD999;");
    migrateOldBag(state);
    EXPECT_EQ(bag["bS1"].toText(), "YD101;");
    EXPECT_EQ(state.advbox.slot(1)["bS1"].toText(), "YD999;");
}

TEST_F(MainMenuTest, AFreshDeviceGetsAnEmptyBagOfEighty) {
    migrateOldBag(state);
    StorageBox& bag = state.localStorage.bagTab(1);
    EXPECT_EQ(bag["bagSpace"], Value(80));
    EXPECT_EQ(bag["diamonds"], Value(0));
    // Without a surplus the entry is left unset and not written as 0, so code that reads it must
    // cope with null.
    EXPECT_TRUE(bag["overfilledBagSpace"].isNull());
    EXPECT_TRUE(bag["bS1"].isNull());
}

TEST_F(MainMenuTest, TheMenuSetsAsideWhatAnotherAccountLeftUnsent) {
    // The owner of a journal is noted beside it under the same key with "_user". Here it is
    // another account than the one logged in.
    state.databox.set("msg_lvlSuccess_user", "Bjorn");
    state.databox.set("msg_lvlSuccess", "|4|0|-1|elder1:2, E");
    open();
    EXPECT_TRUE(state.databox["msg_lvlSuccess"].isNull());
    // Set aside means moved to the key followed by a bar and the owner's name, with the text
    // unchanged. The fetch is then the only request, so the result isn't booked to the wrong
    // account.
    EXPECT_EQ(state.databox["msg_lvlSuccess|Bjorn"].toText(), "|4|0|-1|elder1:2, E");
    EXPECT_EQ(sentBodies(), std::vector{fetchBody()});
}

TEST_F(MainMenuTest, APendingResultAndPrivateMessagesStayWithTheAccountThatWroteThem) {
    const auto logIn = [&](std::string credential) {
        // The credential has to be in place before the claim, which tells by it whose journals
        // belong under the plain keys.
        state.globalData.sconString = std::move(credential);
        claimAccountJournals(state);
    };
    logIn("Sigrun|a");
    state.databox.set("msg_lvlSuccess", "B Sigrun|a SUCCESS 901;|4|0|3| E");
    state.chatbox.set("pm_chat", "Sigrun: hello%%");

    logIn("Bjorn|b");
    // Bjorn has nothing of his own yet, so the plain keys are empty and not filled with what
    // Sigrun left.
    EXPECT_TRUE(state.databox["msg_lvlSuccess"].isNull());
    EXPECT_TRUE(state.chatbox["pm_chat"].isNull());
    state.chatbox.set("pm_chat", "Bjorn: hi%%");

    logIn("Sigrun|c");
    // Sigrun's journals return under the plain keys although her session part is now another. The
    // stored text still carries the old credential: a claim moves journals and doesn't rewrite
    // them.
    EXPECT_EQ(state.databox["msg_lvlSuccess"].toText(), "B Sigrun|a SUCCESS 901;|4|0|3| E");
    EXPECT_EQ(state.chatbox["pm_chat"].toText(), "Sigrun: hello%%");
    logIn("Bjorn|d");
    EXPECT_EQ(state.chatbox["pm_chat"].toText(), "Bjorn: hi%%");

    // Reopened from the files, the boxes still know whose is whose.
    StorageBox chat(fakes.system, "chatbox");
    // A second box on the same files sees only what was written out, so this fails if the claims
    // changed nothing but memory.
    chat.open();
    EXPECT_EQ(chat["pm_chat_user"].toText(), "Bjorn");
    EXPECT_EQ(chat["pm_chat|Sigrun"].toText(), "Sigrun: hello%%");
}

}  // namespace
}  // namespace drunvald
