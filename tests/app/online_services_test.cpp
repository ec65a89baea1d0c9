/*
 * Holds item requests behind an upload that has not been answered and checks which body finally
 * goes out and what the journal in the databox says. Each test creates the item request under
 * version 4, raises "updateID" to 5 and only then answers the upload, so the waiting body meets
 * the new version before it is sent. Answering first would leave nothing to rewrite.
 */
#include "app/online_services.h"

#include "items/item_keys.h"
#include "tests/online/placement_fixture.h"
#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

/// The item requests over the request layer, on a scene whose upload is still open.
class ItemServerTest : public FrameTest {
protected:
    ItemServerTest() { state.globalData.sconString = "ann|4f"; }

    std::string journal(ItemVerb verb) const { return state.databox[itemJournalKey(verb)].toText(); }
    void answer(const std::string& text) {
        fakes.http.answer(text);
        fakes.system.poll();
    }

    // Members are built in this order and take references to earlier ones, so a new one belongs
    // below everything it is given.
    NotingScreen screen;
    Requests requests{state, engine.timers, [this] { return &screen; }};
    RecordingMirror mirror;
    AdventureSync adventures{state, requests, mirror};
    LevelResults levelResults{state, requests, adventures, mirror};
    RequestItemServer itemServer{state, engine, requests, levelResults, mirror};
    ItemRequests items{state, itemServer};
};

TEST_F(ItemServerTest, AWaitingItemRequestAndItsJournalFollowTheVersionThatTheOpenRequestRaised) {
    struct Case {
        ItemVerb verb;
        std::string payload, sent;
    };
    // The session id and a use's adventure both read as the old version; only the version field behind the items
    // may change.
    const std::vector<Case> cases{
        {ItemVerb::Sell, "901#2;902#1;|4", "901#2;902#1;|5"},    {ItemVerb::Upgrade, "817|4", "817|5"},
        {ItemVerb::ChangeSet, "817|4|Fighter", "817|5|Fighter"}, {ItemVerb::Upgrade, "817|3", "817|3"},
        {ItemVerb::Use, "4|901#1;902#1", "4|901#1;902#1"},
    };
    // A sale written as "901#2;902#1;|4" goes out with "|5", while the upgrade ending in "|3"
    // stays, because 3 is not the version that was replaced.
    for (const Case& entry : cases) {
        state.globalData.sconString = "ann|4f";
        state.lookupTable.set("updateID", 4);
        requests.createRequest({.key = "sendLTA", .path = "/game/items/", .body = "upload", .force = true});
        ASSERT_TRUE(items.create(entry.verb, entry.payload));
        // Taken before the version rises, to show later that an unchanged payload leaves its
        // journal alone.
        const std::string written = journal(entry.verb);
        state.lookupTable.set("updateID", 5);  // the upload was confirmed
        answer("OK");
        wait(200);

        const std::string& body = fakes.http.requests.back().body;
        EXPECT_TRUE(body.starts_with("B ann|4f id")) << body;
        EXPECT_TRUE(body.ends_with(" " + entry.sent + " E")) << body;
        EXPECT_EQ("B ann|4f " + journal(entry.verb), body) << "the journal says what went out";
        if (entry.sent == entry.payload) {
            EXPECT_EQ(journal(entry.verb), written);
        }
        // Empties the journal and answers the item request, so that the next case starts without
        // leftovers.
        state.databox.set(itemJournalKey(entry.verb), {});
        answer("LATER");
    }
}

TEST_F(ItemServerTest, AJournalSettledWhileItsBodyWaitedIsNotWrittenBack) {
    state.lookupTable.set("updateID", 4);
    requests.createRequest({.key = "sendLTA", .path = "/game/items/", .body = "upload", .force = true});
    ASSERT_TRUE(items.create(ItemVerb::Sell, "901#2;|4"));
    // The journal is cleared while the body still waits: the body must go out with version 5, yet
    // sending it must not bring the entry back.
    state.databox.set(itemJournalKey(ItemVerb::Sell), {});
    state.lookupTable.set("updateID", 5);
    answer("OK");
    wait(200);
    EXPECT_TRUE(fakes.http.requests.back().body.ends_with(" SELL 901#2;|5 E"));
    EXPECT_FALSE(state.databox[itemJournalKey(ItemVerb::Sell)].isSet());
}

}  // namespace
}  // namespace drunvald
