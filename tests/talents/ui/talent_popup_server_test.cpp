// The talent screen against the stand-in: what it sends is what the server keeps.

#include "online/arrangement_upload.h"
#include "online/ui/online_scene.h"
#include "talents/ui/talent_popup.h"
#include "tests/standin/server_fixture.h"
#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

class TalentPopupServerTest : public FrameTest {
protected:
    // Brings both sides to the same start: the account and its Builder are made by real server
    // commands, then the local box gets the same path, level and reset count. A difference here
    // would show up later as a mismatch alert.
    TalentPopupServerTest() {
        server.handle("/accounts/register/", "B ann secret1 nomail p1.0.207.1 E");
        const std::string login = server.handle("/accounts/login/", "B ann|ann secret1 p1.0.207.1 E").text;
        // What follows LOGIN in the reply, joined to the name, is the credential that later
        // commands carry.
        credential = "ann|" + login.substr(std::string_view("LOGIN").size());
        command("/accounts/adventure/", "SELECT 1");
        command("/accounts/adventure/", "GPATH Builder;Ann;female");
        // Level 3 gives three talent points, enough for the two levels bought below, and sets the
        // reset price.
        db.execute("UPDATE adventures SET level = 3");
        // Client requests go straight into the server object, so both sides run in one process
        // without a network.
        fakes.http.server = [this](const HttpRequest& request) {
            const standin::ServerReply reply = server.handle(request.url, request.body);
            return HttpReply{.status = reply.status, .text = reply.text};
        };
        state.globalData.sconString = credential;
        StorageBox& box = state.advbox.slot(1);
        box.set("guardianPath", "Builder");
        box.set("guardianLevel", 3);
        box.set("talentResets", 1);
        // No summary text equals an object, so closing the popup sends the allocation.
        box.set("talentsummary", Value::object());
        state.localStorage.bagTab(1).set("diamonds", 150);
        engine.scenes.define("probe",
                             [this](Group& parent) -> Scene& { return parent.add<OnlineScene>(frame, requests); });
        engine.scenes.gotoScene("probe");
        tick();
    }

    std::string command(std::string_view path, const std::string& text) {
        return server.handle(path, "B " + credential + " " + text + " E").text;
    }
    // Skips the reply's first line and parses the rest. Without a line break, npos + 1 wraps to 0
    // and the whole reply is parsed; text that is no JSON gives a null Value.
    Value serverGuardian() {
        const std::string reply = command("/accounts/adventure/", "GET_ADVS 0");
        return parseJson(reply.substr(reply.find('\n') + 1)).value_or(Value())["adv1"];
    }
    TalentPopup& open() {
        TalentPopup* popup = newTalentPopup(services, {.g = engine.scenes.current()});
        popup->show();
        tick();
        return *popup;
    }

    // The database, clock, entropy and mailbox stand before the server because members are
    // initialised in order of declaration and the server is built from them.
    standin::Database db{":memory:"};
    FakeWallClock clock;
    standin::CountingEntropy entropy;
    standin::RecordingMailbox mail;
    standin::GameServer server{{.db = db,
                                .clock = clock,
                                .entropy = entropy,
                                .mailbox = mail,
                                .passwordCost = standin::PasswordCost::cheapest()}};
    std::string credential;
    Requests requests{state, engine.timers, [this] { return dynamic_cast<RequestScreen*>(engine.scenes.current()); }};
    ArrangementUpload upload{state, requests, engine.clock};
    TalentPopupServices services{.frame = frame, .requests = requests, .upload = upload};
};

TEST_F(TalentPopupServerTest, BoughtAndResetTalentsReachTheServer) {
    TalentPopup& buying = open();
    click(buying.icon("Speedy Builder"));
    click(buying.upgradeButton());
    click(buying.upgradeButton());
    click("OK");
    tick(2);
    // The fallback of -1 tells a missing entry from a level that really is 0.
    EXPECT_EQ(serverGuardian()["talents"]["s1"]["i1"][0].intOr(-1), 2);
    EXPECT_TRUE(state.advbox.slot(1)["unprocessedTalentsummary"].isNull()) << "the server took the allocation";

    TalentPopup& resetting = open();
    click(*resetting.resetButton());
    tick(2);
    // Level 3 with one reset: min(5 + 1, 30) * 3 diamonds on both sides, so no mismatch is shown.
    EXPECT_EQ(state.localStorage.bagTab(1)["diamonds"], Value(132));
    // A mismatch alert would lie above the popup, so finding the popup on top shows that both
    // balances agree.
    EXPECT_EQ(frame.popups.top(), &resetting);
    EXPECT_EQ(resetting.levelText("Speedy Builder").text(), "0");
    click("OK");
    tick(2);
    const Value guardian = serverGuardian();
    EXPECT_EQ(guardian["rst"].intOr(-1), 2);
    EXPECT_EQ(guardian["talents"]["s1"]["i1"][0].intOr(-1), 0);
    EXPECT_EQ(state.advbox.slot(1)["talentResets"], Value(2));
}

}  // namespace
}  // namespace drunvald
