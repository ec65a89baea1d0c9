/*
 * Runs the request queue, the adventure sync and the level results against a fake server and
 * clock. One request is out at a time; others are refused or wait their turn, and a waiting one
 * may go out from a timer, which is why many tests answer first and then call wait(200). A
 * finished level lies in the databox as msg_lvlSuccess until the server's success is booked, so it
 * can outlive a scene, a refusal or a restart. The mirror just notes which follow-up steps were
 * asked for.
 */
#include <gtest/gtest.h>

#include "online/level_results.h"
#include "tests/online/placement_fixture.h"

namespace drunvald {
namespace {

struct OnlineTest : FakeNetworkTest {
    const std::string& lastBody() const { return last().body; }

    // The lambda below reads this pointer anew on each call, so a test can put a new scene in
    // place while a request is out, and the answer goes to the new one.
    std::unique_ptr<NotingScreen> screen = std::make_unique<NotingScreen>();
    Requests requests{state, timers, [this] { return screen.get(); }};
    RecordingMirror mirror;
    AdventureSync adventures{state, requests, mirror};
    LevelResults results{state, requests, adventures, mirror};
};

TEST_F(OnlineTest, OneCallFollowsAQuietRequestAndTheNextIsRefused) {
    // A quiet request still occupies the line but leaves one place behind it. "first" takes that
    // place, so "second" is refused, and the alert names both the open request and the refused
    // one.
    requests.createRequest({.key = "ping", .path = "/", .body = "1", .noWaitPopup = true});
    requests.createRequest({.key = "first", .path = "/", .body = "2"});
    requests.createRequest({.key = "second", .path = "/", .body = "3"});
    EXPECT_FALSE(screen->isWaiting);
    EXPECT_EQ(screen->shown, Lines{"ERROR: Server request open ping. wont perform additional server request: second"});
    answer("");
    EXPECT_EQ(lastBody(), "2");
    // The popup belongs to the request that is out: it was hidden while "first" waited behind the
    // quiet ping and appears once "first" is sent.
    EXPECT_TRUE(screen->isWaiting);
    wait(10'100);
    EXPECT_EQ(screen->shown.back(), "Connection timeout!");
    EXPECT_FALSE(screen->isWaiting);
    EXPECT_EQ(fake.http.openCount(), 0U);
}

TEST_F(OnlineTest, AScreenHearsEveryAnswerAndAGiveUpOnlyWhenNoneCame) {
    Lines heard;
    const auto report = [&] {
        return SentRequest{.key = "sendBugReport",
                           .path = "/accounts/bugreport/",
                           .body = "B#+E",
                           .onReply = [&](const HttpReply& reply) { heard.push_back(std::to_string(reply.status)); },
                           .onGiveUp = [&] { heard.emplace_back("given up"); }};
    };
    ASSERT_TRUE(requests.send(report()));
    // A status of 500 is still an answer, so it goes to onReply and not to onGiveUp.
    fake.http.answer(HttpReply{.status = 500, .text = "Internal Server Error"});
    fake.system.poll();
    ASSERT_TRUE(requests.send(report()));
    wait(10'100);
    ASSERT_EQ(screen->shown, Lines{"Connection timeout!"});
    screen->lastOk();
    EXPECT_EQ(heard, (Lines{"500", "given up"}));

    requests.createRequest({.key = "ping", .path = "/", .body = "1", .noWaitPopup = true});
    EXPECT_TRUE(requests.send(report())) << "it waits behind the quiet request";
    EXPECT_FALSE(requests.send(report())) << "a second one is refused";
    answer("");
    answer("OK");
    // One "200" and no second "given up": the refused request reports through the false that
    // send() returned, and neither of its callbacks runs.
    EXPECT_EQ(heard, (Lines{"500", "given up", "200"}));
}

TEST_F(OnlineTest, AFailedExchangeIsToldApartFromOneThatGotNoAnswer) {
    struct Case {
        HttpReply reply;
        bool isQuiet;
        Lines shown;
    };
    // An error's own text is appended to the alert, a missing answer is worded as a timeout, and a
    // quiet request fails without any alert.
    const Case cases[] = {
        {{.text = " (refused)", .isError = true}, false, {"Network error! Please try again. (refused)"}},
        {{.status = 0, .isError = true}, false, {"Network error! Please try again."}},
        {{.status = HttpReply::kNoAnswer}, false, {"Connection timeout!"}},
        {{.isError = true}, true, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.shown.empty() ? "quiet" : test.shown.front());
        screen = std::make_unique<NotingScreen>();
        int heard = 0;
        int updated = 0;
        requests.createRequest({.key = "fetchAdvs",
                                .path = "/",
                                .body = "",
                                .listener = [&](const HttpReply&) { ++heard; },
                                .update = [&] { ++updated; },
                                .noWaitPopup = test.isQuiet});
        fake.http.answer(test.reply);
        fake.system.poll();
        EXPECT_EQ(screen->shown, test.shown);
        EXPECT_FALSE(screen->isWaiting);
        EXPECT_EQ(heard, 0) << "the listener hears only answers";
        // After an alert, update has to run by way of its OK. The quiet case has no alert and
        // therefore no OK, so there update must run by itself. Either way it runs once.
        if (screen->lastOk) screen->lastOk();
        EXPECT_EQ(updated, 1);
    }
}

TEST_F(OnlineTest, ThePingCarriesEventsUntilTheServerAsksForANewLogin) {
    state.globalData.loggedIn = true;
    requests.blockedTraders = {"eve"};
    requests.pingServerWithDelay(12'000);
    wait(12'100);
    ASSERT_EQ(fake.http.openCount(), 1U);
    EXPECT_EQ(lastBody(), "B ann|4f none E");
    // eve is a blocked trader, so her request is declined with DEC_REQ and does not reach the
    // screen. The same reply shortens the ping delay to 2000.
    answer("$$INC$$eve$$NEW_DELAY2000");
    EXPECT_EQ(lastBody(), "B ann|4f DEC_REQ eve E");
    // This answers the DEC_REQ and not a ping, yet its event is still delivered: pushed events are
    // taken from other replies as well.
    answer("$$INC$$bob$$OK");
    fake.wallClock.now += 2;
    // 2100 is past the new delay of 2000 but far short of the old 12'000, so a ping is out to
    // receive RELOG only if the new delay took effect.
    wait(2100);
    answer("RELOG");
    EXPECT_EQ(screen->shown, (Lines{"INC bob", "ERROR: IP Mismatch - Relog!"}));
    EXPECT_FALSE(state.globalData.loggedIn);
}

TEST_F(OnlineTest, AResultWaitsItsTurnGoesOutOnceAndIsBookedAfterItsSceneIsGone) {
    requests.createRequest({.key = "sendLTA", .path = "/", .body = ""});
    state.databox.set("msg_lvlSuccess", "7;|4|0|caves1| E");
    results.sendLevelSuccessMessage();
    // The stored message was written with version 4. The version is filled in when the message is
    // sent, so the change to 5 made while it waited shows up in the body.
    state.lookupTable.set("updateID", 5);
    answer("OK");
    wait(200);
    EXPECT_EQ(lastBody(), "B ann|4f SUCCESS 7;|5|0|caves1| E");
    // The message is still stored, but a copy is out, so this call must not send another.
    results.sendLevelSuccessMessage();
    screen = std::make_unique<NotingScreen>();
    answer(R"(SUCCESS;BRD[{"uNM":"LVL9"}];LVL2;DIA120;)");
    wait(200);
    EXPECT_EQ(fake.http.requests.size(), 2U);
    // The LVL9 inside the board is a player's name. The level comes from the field LVL2.
    EXPECT_EQ(state.advbox["guardianLevel"].intOr(0), 2);
    EXPECT_EQ(state.lookupTable["updateID"].intOr(0), 6);
    EXPECT_TRUE(state.databox["msg_lvlSuccess"].isNull());
}

TEST_F(OnlineTest, AResultThatWaitsItsTurnIsNotQueuedASecondTime) {
    state.lookupTable.set("updateID", 4);
    requests.createRequest({.key = "sendLTA", .path = "/", .body = "", .force = true});
    state.databox.set("msg_lvlSuccess", "|4|0|caves1| E");
    results.sendLevelSuccessMessage();
    results.sendLevelSuccessMessage();
    // A request counts as under way while it still waits in line; otherwise the second call above
    // would have queued a second copy.
    EXPECT_TRUE(requests.isUnderWay("lvlSuccess"));
    answer("OK");
    wait(200);
    answer("SUCCESS;");
    wait(200);
    // The success has removed the stored message, so there is nothing left to send. The version
    // rose once, from 4 to 5.
    results.sendLevelSuccessMessage();
    EXPECT_EQ(fake.http.requests.size(), 2U);
    EXPECT_EQ(state.lookupTable["updateID"].intOr(0), 5);
}

TEST_F(OnlineTest, ARequestWaitsForTheOneThatItNamesEvenWhileThatWaitsForItsTurn) {
    requests.createRequest({.key = "first", .path = "/", .body = "1"});
    requests.createRequest({.key = "sendLTA", .path = "/", .body = "2", .force = true});
    answer("OK");
    // The first is answered and the arrangement still waits for its turn when the fetch is made.
    requests.createRequest({.key = "fetchLT", .path = "/", .body = "3", .force = true, .waitsFor = "sendLTA"});
    // sendLTA has not gone out yet, so looking at open requests alone would miss it. The fetch
    // must not overtake the request it names, and the bodies leave in the order 1, 2, 3.
    EXPECT_EQ(lastBody(), "1");
    wait(200);
    EXPECT_EQ(lastBody(), "2");
    answer("OK");
    wait(200);
    EXPECT_EQ(lastBody(), "3");
    EXPECT_EQ(fake.http.requests.size(), 3U);
}

// The world map's sync button asks while the end-level popup's copy is still out; it must hear that copy's answer.
TEST_F(OnlineTest, ACallerWhileACopyIsOutHearsThatCopysAnswerOnItsOwnScene) {
    state.databox.set("msg_lvlSuccess", "|4|0|caves1| E");
    results.sendLevelSuccessMessage();
    screen = std::make_unique<NotingScreen>();
    int answered = 0;
    std::optional<LevelReward> reward;
    // This call sends nothing; its callbacks are attached to the copy already out and receive the
    // reward read from that copy's answer, here 5 from XG5.
    results.sendLevelSuccessMessage({.fullRefresh = true,
                                     .update = [&] { ++answered; },
                                     .onDone = [&](const LevelReward& granted) { reward = granted; }});
    EXPECT_EQ(fake.http.requests.size(), 1U) << "the copy is not sent twice";
    answer("SUCCESS;XG5;");
    EXPECT_EQ(answered, 1);
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->experienceGained, 5);
    EXPECT_TRUE(state.databox["msg_lvlSuccess"].isNull());
}

TEST_F(OnlineTest, ACallerWhileACopyIsOutHearsOnceHoweverThatCopyEnds) {
    struct Case {
        HttpReply reply;
        bool needsOk;
    };
    // Success, refusal and silence. Only the last raises an alert that holds the callback back
    // until OK.
    for (const auto& [reply, needsOk] :
         {Case{{.status = HttpReply::kOk, .text = "SUCCESS;"}, false},
          Case{{.status = HttpReply::kOk, .text = "NOK"}, false}, Case{{.status = HttpReply::kNoAnswer}, true}}) {
        SCOPED_TRACE(reply.text);
        state.databox.set("msg_lvlSuccess", "|4|0|caves1| E");
        int answered = 0;
        results.sendLevelSuccessMessage();
        results.sendLevelSuccessMessage({.update = [&] { ++answered; }});
        fake.http.answer(reply);
        fake.system.poll();
        if (needsOk) {
            EXPECT_EQ(answered, 0) << "not before the player has seen why";
            screen->lastOk();
        }
        EXPECT_EQ(answered, 1);
        // Depending on how the copy ended, the message may still be stored and go out again, hence
        // the check for an open request. The earlier caller has been served and must not be called
        // a second time.
        results.sendLevelSuccessMessage();
        if (fake.http.openCount() > 0) answer("SUCCESS;");
        EXPECT_EQ(answered, 1);
    }
}

TEST_F(OnlineTest, AResultIsBookedWhollyInItsOwnAdventureAfterTheActiveOneChanged) {
    state.databox.set("msg_lvlSuccess", "7;|4|0|caves1| E");
    results.sendLevelSuccessMessage();
    // The player moves to adventure 2 while the result of adventure 1 is out. Rank, level and
    // score must all go to the box that was active when it was sent.
    state.advbox.setAdvbox(2);
    answer("SUCCESS;RNK3;PTS900;LVL5;");
    EXPECT_EQ(state.advbox.slot(1)["ranking"].intOr(0), 3);
    EXPECT_EQ(state.advbox.slot(1)["guardianLevel"].intOr(0), 5);
    EXPECT_TRUE(state.advbox.slot(2)["ranking"].isNull());
    state.advbox.setAdvbox(1);
    // A fresh GameState on the same system shows that the 900 was written to storage and not
    // merely held in memory.
    EXPECT_EQ(GameState(fake.system).advbox["highscore"].intOr(0), 900);
}

TEST_F(OnlineTest, KeysCountOnlyAtTheStartOfAFieldSoNamesOnTheBoardSpellNone) {
    state.advbox.slot(1).set("levelCompletion", Value::object({{"treasure_map", "caves"}}));
    state.localStorage.bagTab(1).set("bagSpace", 80);
    state.databox.set("msg_lvlSuccess", "|4|0|caves1| E");
    results.sendLevelSuccessMessage();
    // The board's names contain TRM, OPT900 and IDX[1], which would be read as fields by a plain
    // text search. Real fields start after a semicolon, so LVL3 counts and the rest of the board
    // does not.
    answer(R"(SUCCESS;PTS50;BRD[{"uNM":"TRMbandit","gNM":"OPT900","PTH":"IDX[1]","LVL":9}];LVL3;bagSpace1e12;)");
    EXPECT_EQ(state.advbox["guardianLevel"].intOr(0), 3);
    EXPECT_EQ(state.localStorage.bagTab(1)["bagSpace"].intOr(0), 80) << "no bag has that many slots";
    EXPECT_EQ(state.advbox["levelCompletion"]["treasure_map"].toText(), "caves");
    EXPECT_TRUE(state.advbox["leaderboard_indices"].isNull());
    EXPECT_EQ(mirror.calls, Lines{"upload"}) << "no board is shown without its indices";
    EXPECT_TRUE(screen->shown.empty()) << "no game over without the best score";

    // With real IDX and OPT fields present, the board is shown and the game over text appears. The
    // fields come in another order than above, and PTS7 within the board does not displace PTS50.
    results.checkForLeaderBoard(R"(RNK2;BRD[{"uNM":"PTS7"}];PTS50;IDX[11];OPT900;)", state.advbox.slot(1));
    EXPECT_EQ(state.advbox["highscore"].intOr(0), 50);
    EXPECT_EQ(state.advbox["leaderboard"].toText(), R"([{"uNM":"PTS7"}])");
    EXPECT_EQ(state.advbox["leaderboard_indices"].toText(), "[11]");
    EXPECT_EQ(mirror.calls, (Lines{"upload", "board"}));
    EXPECT_EQ(screen->shown, Lines{"GAME OVER!\n\nScore: 50\nHighscore: 900\n\n"});
}

TEST_F(OnlineTest, ARefusedMessageStaysAndHoldsBackLaterNpcChanges) {
    state.lookupTable.set("updateID", 3);
    state.npcTable.set("elder1", 0);
    // marble1 has no value in the table, so the message below carries just elder1:0.
    state.npcTable.set("update", "elder1,marble1");
    results.checkNpcTableUpdate();
    answer("NOK");
    // The refused message is still pending, so this change stays in the update list instead of
    // being mixed into a message with an older version.
    state.npcTable.set("update", "marble1");
    results.checkNpcTableUpdate();
    EXPECT_EQ(lastBody(), "B ann|4f SUCCESS |3|0|-1|elder1:0, E");
    EXPECT_EQ(state.npcTable["update"].toText(), "marble1");
}

TEST_F(OnlineTest, ChangedConversationsLeaveTheirListOnlyOnceTheirMessageIsOnDisk) {
    state.lookupTable.set("updateID", 6);
    state.npcTable.set("elder1", 3);
    state.npcTable.set("update", "elder1");
    std::vector<std::map<std::string, std::string, std::less<>>> disks;
    // Copies all files after each write, which gives one disk image for every moment at which the
    // game could be killed.
    fake.documents.afterWrite = [&] { disks.push_back(fake.documents.files); };
    results.checkNpcTableUpdate();
    fake.documents.afterWrite = {};
    ASSERT_FALSE(disks.empty());
    for (size_t k = 0; k < disks.size(); ++k) {
        FakeSystem device;
        device.documents.files = disks[k];
        GameState restarted(device.system);
        // Each image is started as a new device. Either the message is on disk or the change is
        // still listed; clearing the list before storing the message would produce an image with
        // neither, and the change would be lost.
        const bool isPending = restarted.databox["msg_lvlSuccess"].toText() == "|6|0|-1|elder1:3, E";
        EXPECT_TRUE(isPending || restarted.npcTable["update"].toText() == "elder1") << "killed after write " << k + 1;
    }
}

TEST_F(OnlineTest, OnlyAReadableAdventureTableReplacesTheBoxes) {
    // A marker in the bag: a bad reply that reached the point of replacing the boxes would wipe it
    // out.
    state.localStorage.bagTab(1).set("bS1", "axe");
    // Cut short, not an object, members of the wrong kind, more bag slots than any bag can show, a refusal.
    const std::vector<std::string> bad{"UPDATE_ADVS\n{\"adv",
                                       "UPDATE_ADVS\n[]",
                                       "UPDATE_ADVS\n{\"advSlots\":[]}",
                                       "UPDATE_ADVS\n{\"advSlots\":2,\"adv2\":\"Bob\"}",
                                       "UPDATE_ADVS\n{\"town\":{\"id\":1502}}",
                                       "UPDATE_ADVS\n{\"bagSpace\":1e12}",
                                       "NOK"};
    for (const std::string& reply : bad) {
        adventures.fetchAdvTable();
        answer(reply);
    }
    EXPECT_EQ(screen->shown, Lines(bad.size(), "Something went wrong fetching the adventures table."));
    EXPECT_EQ(state.localStorage.bagTab(1)["bS1"].toText(), "axe");

    adventures.fetchAdvTable();
    EXPECT_EQ(lastBody(), "B ann|4f GET_ADVS 0 E");
    answer(
        "UPDATE_ADVS\n"
        R"({"adv1":{"nm":"","lvlCm":{"caves":{"0":{"1":{"W":3,"T":5}}}}}})");
    // An empty name is stored as no name at all.
    EXPECT_TRUE(state.advbox["name"].isNull());
    // In lvlCm the outer key 0 becomes d0 and the inner key 1 follows the place, giving caves1d0.
    // W is stored as it is, 3, and the L entry is T less W, 5 - 3 = 2.
    EXPECT_EQ(state.advbox["caves1d0"].intOr(0), 3);
    EXPECT_EQ(state.advbox["caves1d0L"].intOr(0), 2);
    // One "defaults" for each bad reply, then a single "fetch": the item fetch follows only a
    // table that could be read.
    Lines expected(bad.size(), "defaults");
    expected.emplace_back("fetch");
    EXPECT_EQ(mirror.calls, expected) << "play goes on with the default tables after each failed fetch";
}

}  // namespace
}  // namespace drunvald
