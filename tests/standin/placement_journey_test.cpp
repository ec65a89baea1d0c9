// The game's own account services against the stand-in over loopback HTTPS.

#include <chrono>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include "engine/backends/backends.h"
#include "items/item_string.h"
#include "online/account_services.h"
#include "standin/server/https_listener.h"
#include "tests/standin/server_fixture.h"
#include "tests/support/counted_http.h"
#include "tests/support/quiet_request_screen.h"

namespace drunvald::standin {
namespace {

namespace fs = std::filesystem;

/// One game on its own device: its own files, the real HTTPS client.
struct Device {
    // The listener's certificate goes into the HTTPS client, and the credential into the state's
    // connection string, so two devices given the same credential act for one account.
    Device(const std::string& address, const std::string& certificate, const std::string& credential)
        : http(makeHttpsClient(fake.log, certificate)), system{fake.log,   fake.resources,   fake.documents, http,
                                                               fake.audio, fake.credentials, fake.wallClock} {
        state.globalData.httpAddress = address;
        state.globalData.sconString = credential;
    }

    /// Runs frames until the wait popup is gone and nothing is left to send. The clock stands while an exchange is
    /// under way, so that the request layer's give-up measures the server and not the pace of the test.
    void settle() {
        // The bound turns a request that never finishes into a failed assertion instead of an
        // endless loop.
        constexpr int kMostFrames = 20'000;
        const auto isBusy = [&] {
            return screen.isWaiting || requests.isUnderWay("fetchAdvs") || requests.isUnderWay("fetchLT") ||
                   requests.isUnderWay("sendLTA");
        };
        // Frame 0 runs even when nothing is busy yet, so that work the caller has only scheduled
        // gets one round of polling and timers.
        for (int frame = 0; frame < kMostFrames && (frame == 0 || isBusy()); ++frame) {
            waitForTheServer();
            system.poll();
            clock.advance();
            timers.fireDue();
        }
        // A fatal assertion here leaves only this function; the calling test carries on with its
        // own checks.
        ASSERT_FALSE(isBusy());
    }

    void waitForTheServer() {
        // This limit is real time, unlike the game's clock. When it passes, the function returns
        // without failing and the frame goes on.
        constexpr auto kLongestAnswer = std::chrono::seconds(30);
        const auto deadline = std::chrono::steady_clock::now() + kLongestAnswer;
        while (http.isWaiting() && std::chrono::steady_clock::now() < deadline) {
            usleep(200);
            http.collect();
        }
    }

    // Members are built in this order, which matters: the client logs to the fakes, the system
    // takes the client, and the state, timers and requests build on those before them.
    FakeSystem fake;
    CountedHttp http;
    System system;
    GameState state{system};
    Clock clock;
    Timers timers{clock};
    QuietRequestScreen screen;
    Requests requests{state, timers, [this] { return &screen; }};
    AccountServices account{state, requests, clock};
};

struct PlacementJourney : ServerTest {
    PlacementJourney() { folder.ensureCertificate(); }
    ~PlacementJourney() override { fs::remove_all(folder.root()); }

    // The process number in the name keeps test runs going on at the same time out of each other's
    // folders.
    DataFolder folder{testing::TempDir() + "drunvald_placement_" + std::to_string(getpid())};
    Log log;
};

TEST_F(PlacementJourney, AMovedWeaponIsUploadedAndFoundThereByAnotherDevice) {
    const std::string ann = account("ann");
    adventure(ann, "SELECT 1");
    // Cutting the two letters of the leading "OK" leaves the new weapon's UID, which the
    // guardian's slot must hold later.
    const std::string weapon = adventure(ann, "GPATH Fighter;Ann;female").substr(2);

    HttpsListener listener(server, folder, log);
    // Port 0 lets the operating system pick a free port; the address below needs the one it chose.
    const auto port = listener.bind(0);
    ASSERT_TRUE(port);
    // Until the join below, checks in this body must be non-fatal: returning early would destroy a
    // running thread and end the process.
    std::thread serving([&] { listener.serve(); });
    const std::string address = fmt::format("https://127.0.0.1:{}", *port);
    const std::string certificate = folder.certificate().string();

    Device first(address, certificate, ann);
    first.account.adventures.fetchAdvTable();
    first.settle();
    EXPECT_EQ(first.screen.alerts, std::vector<std::string>{});
    StorageBox& guardian = first.state.advbox.slot(1);
    EXPECT_EQ(guardian["guardianSlot13"].toText(), weapon);
    EXPECT_EQ(first.state.localStorage.bagTab(1)["bagSpace"].intOr(0), kServerNumbers.startingBagSpace);
    EXPECT_EQ(first.account.multipliers.armMulti(2), 31);

    // A move is two edits, emptying the slot and filling the bag place, both made before the
    // upload.
    guardian.set("guardianSlot13", {});
    first.state.localStorage.bagTab(1).set("bS3", weapon);
    first.account.upload.updateLookUpTable();
    first.settle();
    EXPECT_EQ(first.screen.alerts, std::vector<std::string>{});
    EXPECT_EQ(first.state.lookupTable["updateID"].intOr(-1), 1);

    // This device starts with a state of its own, so the weapon's new place can reach it only
    // through the server.
    Device second(address, certificate, ann);
    second.account.adventures.fetchAdvTable();
    second.settle();
    EXPECT_EQ(second.screen.alerts, std::vector<std::string>{});
    EXPECT_EQ(second.state.localStorage.bagTab(1)["bS3"].toText(), weapon);
    EXPECT_TRUE(second.state.advbox.slot(1)["guardianSlot13"].isNull());
    EXPECT_EQ(second.state.lookupTable["updateID"].intOr(-1), 1) << "the rebuild itself uploads nothing new";

    // Stopping comes first, since the join waits until serving has returned.
    listener.stop();
    serving.join();
}

}  // namespace
}  // namespace drunvald::standin
