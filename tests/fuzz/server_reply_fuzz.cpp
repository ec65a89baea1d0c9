// The server's replies under the fuzzer. Each piece of the input is one reply: its first byte picks the request that
// the game sends (the adventure and item fetches, a level's start, result, scores and soul crystal, a character
// snapshot, the town's building, raise, recipe, destruction and work, a trade command, the ping, the arrangement's
// upload, an achievement, a talent reset), and the rest answers the oldest open request through the request layer, as
// the network would, pushed events and "RELOG" included. A piece whose first byte picks none of them is read as loose
// JSON and as key-value text.

#include <cstdlib>

#include "board/grid/element_ids.h"
#include "campaign/ui/level_requests.h"
#include "content/content_library.h"
#include "engine/core/json.h"
#include "engine/stage/engine.h"
#include "frame/state/string_operations.h"
#include "frame/ui/frame.h"
#include "online/account_services.h"
#include "online/character_snapshot.h"
#include "online/ui/leaderboard_popup.h"
#include "talents/ui/talent_sheet.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/fake_window.h"
#include "tests/fuzz/fuzz_input.h"
#include "town/rules/town_box.h"
#include "town/town_host.h"
#include "town/town_records.h"
#include "town/town_requests.h"
#include "trade/trade_offer.h"

namespace drunvald {
namespace {

constexpr double kAfterReplyMs = 300;
constexpr double kPingPeriodMs = 2000;
constexpr GridPos kTownSpot{4, 7};
constexpr double kDiamonds = 500;
constexpr double kResetCost = 100;

/// The scene on which everything is booked. A pushed trade offer is read as the trade window reads it.
struct FuzzScreen final : RequestScreen {
    void showWaitPopup() override {}
    void hideWaitPopup() override {}
    void alert(const std::string&, std::function<void()> onOk) override { lastOk = std::move(onOk); }
    void confirm(const std::string&, std::function<void()> onOk) override { lastOk = std::move(onOk); }
    void goToLogin() override {}
    void onPushedEvent(const PushedEvent& event) override {
        if (event.word == "UPD" && !event.arguments.empty()) decodePartnerOffer(event.arguments.front());
    }
    std::function<void()> lastOk;
};

struct FuzzMenus final : GuardianMenus {
    void showOtherGuardian(AdventureId, std::function<void()>) override {}
};

/// The town scene: a confirmed building's record is read as the board reads it.
struct FuzzTownHost final : TownHost {
    std::optional<GridPos> selectedSpot() const override { return kTownSpot; }
    void placeBuilding(ElementId, std::string_view record) override {
        parseJson(record);
        readBuildingRecord(record);
    }
    void giveSpotBack(GridPos) override {}
    void buildingRaised(const BuildingRaise&) override {}
    void showDiamonds(double) override {}
    void buildingChanged(GridPos) override {}
    int marketTutorialStep() const override { return 0; }
    void setMarketTutorialStep(int) override {}
};

/// Kept seeds name these by number: a new one goes at the end.
enum class Reader : uint8_t {
    Adventures,
    Placement,
    LevelResult,
    LevelResultRefreshing,
    LevelStart,
    Scores,
    SoulCrystal,
    Snapshot,
    TownBuild,
    TownResult,
    Trade,
    Ping,
    Upload,
    Achievement,
    TalentReset,
    TownUpgrade,
    TownLearn,
    TownDestroy,
    Count
};

/// Loose JSON must write out as text that reads back to the same value.
void readLoosely(std::string_view text) {
    if (const std::optional<Value> value = parseJson(text)) {
        const std::optional<Value> again = parseJson(toJson(*value));
        if (!again || toJson(*again) != toJson(*value)) std::abort();
    }
    for (std::string_view key : {"LVL", "EXP", "Damage", "DIA"}) {
        findKeyString(text, key);
        findKeyInteger(text, key);
    }
}

class ServerWorld {
public:
    ServerWorld() {
        fake.resources.beneath = &assets_;
        state.globalData.sconString = "ann|4f";
        state.globalData.loggedIn = true;
        state.localStorage.bagTab(1).set("diamonds", kDiamonds);
        account.mirror.screens = &records_;
    }
    ~ServerWorld() { engine_.shutDown(); }

    void take(std::string_view piece) {
        const auto reader = static_cast<Reader>(static_cast<uint8_t>(piece.front()) % uint8_t(Reader::Count));
        const std::string reply(piece.substr(1));
        if (static_cast<uint8_t>(piece.front()) >= uint8_t(Reader::Count) * 2) return readLoosely(reply);
        send(reader);
        if (fake.http.openCount() > 0) {
            fake.http.answer(reply);
            fake.system.poll();
        }
        if (screen.lastOk) std::exchange(screen.lastOk, {})();
        wait(kAfterReplyMs);
    }

private:
    void send(Reader reader) {
        switch (reader) {
            case Reader::Adventures: return account.adventures.fetchAdvTable();
            case Reader::Placement: return account.placement.fetchLookupTable();
            case Reader::LevelResult:
            case Reader::LevelResultRefreshing:
                state.databox.set("msg_lvlSuccess", "7;|4|0|spidercaves2| E");
                return account.levelResults.sendLevelSuccessMessage(
                    {.fullRefresh = reader == Reader::LevelResultRefreshing});
            case Reader::LevelStart: return level.sendLevelStartRequest("spidercaves2", 1, 0);
            case Reader::Scores: return level.sendScoresRequest("spidercaves2");
            case Reader::SoulCrystal: return level.sendLevelReduceRequest("spidercaves2", 1, 0);
            case Reader::Snapshot: return snapshot.getCharacterSnapshot(42);
            case Reader::TownBuild: return town.buildBuilding(*findItemByID(kWeaponsmithId), host);
            case Reader::TownUpgrade: return void(town.upgradeBuilding(&smithy_, &host));
            case Reader::TownLearn:
                return town.learnRecipe(smithy_, {.uid = "100234", .slot = "block_4_7_recipe1"}, [] {});
            case Reader::TownDestroy: return town.destroyBuilding(smithy_, &host);
            case Reader::TownResult:
                state.townbox.set("block_4_7_sCon_string", "id1699999990 DIS 100234#1;");
                return town.sendProductionResult({.cell = kTownSpot, .row = findItemByID(kDisenchanterId)}, &host);
            case Reader::Trade:
                requests.createRequest({.key = "trade",
                                        .path = "/game/trade/",
                                        .body = requests.envelope("ACC_REQ bob"),
                                        .listener = [](const HttpReply& reply) { readTradeReply(reply.text); }});
                return;
            case Reader::Ping: requests.pingServerWithDelay(kPingPeriodMs); return wait(kPingPeriodMs + kAfterReplyMs);
            case Reader::Upload: return account.mirror.updateLookUpTable();
            case Reader::Achievement:
                return account.achievements.sendAchievementReq({.steamID = "4711", .achList = {"boss1", "level10"}});
            case Reader::TalentReset:
                requests.createRequest({.key = "resetTalents",
                                        .path = "/game/talents/",
                                        .body = requests.envelope("RESET 100"),
                                        .listener = [this](const HttpReply& reply) {
                                            readResetReply(reply, kDiamonds, kResetCost, state.texts);
                                        }});
                return;
            case Reader::Count: return;
        }
    }

    void wait(double ms) {
        for (const double end = clock.now() + ms; clock.now() < end;) {
            clock.advance();
            timers.fireDue();
        }
    }

    DiskFolder assets_{DRUNVALD_ASSETS};
    const TownBuilding smithy_{.cell = kTownSpot, .row = findItemByID(kWeaponsmithId)};

public:
    FakeSystem fake;

private:
    FakeWindow window_;
    Engine engine_{fake.system, window_, {1280, 720}};
    ContentLibrary library_{fake.resources};

public:
    GameState state{fake.system};
    Clock clock;
    Timers timers{clock};
    FuzzScreen screen;
    Requests requests{state, timers, [this] { return &screen; }};
    AccountServices account{state, requests, clock};
    FuzzMenus menus;
    CharacterSnapshot snapshot{state, requests, account.mirror, menus};
    LevelRequests level{{.state = state, .requests = requests, .scenes = engine_.scenes, .library = library_},
                        1,
                        {.onScores = [this](std::string_view fields) {
                            account.levelResults.checkForLeaderBoard(fields, state.advbox.slot(1));
                        }}};
    FuzzTownHost host;
    TownRequests town{state, requests, account.mirror, {}, [] {}};

private:
    Frame frame_{engine_, state};
    /// The adventure table's buildings go into the town box, and a board that a reply carries is shown.
    TownRecords records_{
        state.townbox,
        [this] { LeaderboardPopup::displayLeaderboard(frame_, engine_.root, state.advbox.active(), {.show = true}); }};
};

}  // namespace
}  // namespace drunvald

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    drunvald::ServerWorld world;
    for (std::string_view piece : drunvald::fuzzPieces(drunvald::fuzzText(data, size))) {
        if (!piece.empty()) world.take(piece);
    }
    return 0;
}
