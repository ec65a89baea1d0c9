/*
 * Sends snapshot requests over a fake server and reads back what a C_SNAP reply leaves behind: the
 * filled storage box, the opened menu and the active adventure. Nothing is booked until answer()
 * hands over the reply text and polls the system. The fixture starts in adventure 2, so that the
 * switch to the snapshot's slot and the way back can both be seen.
 */
#include "online/character_snapshot.h"

#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "items/equipment_totals.h"
#include "tests/fakes/fake_system.h"
#include "tests/support/quiet_request_screen.h"

namespace drunvald {
namespace {

struct TalentMirror final : AccountMirror {
    std::vector<std::string> summaries;
    void updateTalentsBySummary(StorageBox&, const Value& summary) override { summaries.push_back(toJson(summary)); }
    void rebuildTown(const Value::Array&) override {}
    void fetchLookupTable() override {}
    void updateLookUpTable() override {}
    void displayLeaderboard() override {}
};

// Keeps the back callback instead of running it, so a test decides when the menu is left.
struct ShownMenus final : GuardianMenus {
    std::vector<AdventureId> shown;
    std::function<void()> back;
    void showOtherGuardian(AdventureId adventure, std::function<void()> onBack) override {
        shown.push_back(adventure);
        back = std::move(onBack);
    }
};

struct SnapshotTest : testing::Test {
    SnapshotTest() {
        state.globalData.sconString = "ann|4f";
        state.advbox.setAdvbox(2);
    }
    void answer(const std::string& text) {
        fake.http.answer(text);
        fake.system.poll();
    }

    // Members are built in this order, and later ones take earlier ones: requests needs state and
    // timers, snapshots needs requests, mirror and menus. Moving one up would hand out an object
    // that is not built yet.
    FakeSystem fake;
    GameState state{fake.system};
    Clock clock;
    Timers timers{clock};
    QuietRequestScreen screen;
    Requests requests{state, timers, [this] { return &screen; }};
    TalentMirror mirror;
    ShownMenus menus;
    CharacterSnapshot snapshots{state, requests, mirror, menus};
};

TEST_F(SnapshotTest, AnotherPlayersCharacterFillsTheSnapshotSlotUntilTheMenuIsLeft) {
    StorageBox& shown = state.advbox.slot(kSnapshotAdventure);
    shown.set("guardianSlot4", "YD9;");  // the last player looked at
    snapshots.getCharacterSnapshot(42,
                                   SnapshotSummary{.name = "Sigrun", .guardianPath = "Fighter", .guardianLevel = 12});
    EXPECT_EQ(fake.http.requests.back().body, "B ann|4f LB_SNAP 42 E");
    // The second spell's first socket is position 7 of the rune list.
    answer(R"(C_SNAP{"gSlots":["*5001","","","","","","","","","","","","5002"],)"
           R"("List":["YD5001;YT1;","YD5001;YT2;","YD5002;YT3;","YD6001;YT20;","YD6001;YT21;"],)"
           R"("rSlots":["","","","","","","6001"],"cSlots":["","7"],"Sex":"female","gPath":"Magician",)"
           R"("gLvl":3,"Name":"Other","talents":{"t1":2}})");
    EXPECT_EQ(state.advbox.getActiveID(), kSnapshotAdventure);
    // Two list items carry UID 5001. The star takes no part in the match, and YT1 wins over YT2
    // because it comes first.
    EXPECT_EQ(shown["guardianSlot1"].toText(), "YD5001;YT1;") << "the locked entry still finds its item, the first";
    EXPECT_EQ(shown["guardianSlot13"].toText(), "YD5002;YT3;");
    EXPECT_TRUE(shown["guardianSlot4"].isNull());
    EXPECT_EQ(shown["Frost Bolt_rune1"].toText(), "YD6001;YT21;") << "the last match wins for runes";
    EXPECT_EQ(shown["cosmetics_" + std::string(getItemTypeBySlot(2))].toText(), "7");
    EXPECT_EQ(shown["gender"].toText(), "female");
    // The caller's summary outranks the reply, which says Other, Magician and level 3.
    EXPECT_EQ(shown["name"].toText(), "Sigrun");
    EXPECT_EQ(shown["guardianPath"].toText(), "Fighter");
    EXPECT_EQ(shown["guardianLevel"].intOr(0), 12);
    EXPECT_EQ(mirror.summaries, std::vector<std::string>{R"({"t1":2})"});
    ASSERT_EQ(menus.shown, std::vector<AdventureId>{kSnapshotAdventure});
    menus.back();
    EXPECT_EQ(state.advbox.getActiveID(), 2);
}

TEST_F(SnapshotTest, WithoutASummaryTheSnapshotsOwnFiguresOrDefaultsCount) {
    snapshots.getCharacterSnapshot(7, std::nullopt, SnapshotKind::Account);
    EXPECT_EQ(fake.http.requests.back().body, "B ann|4f ACC_SNAP 7 E");
    answer(R"(C_SNAP{"Sex":"male"})");
    const StorageBox& shown = state.advbox.slot(kSnapshotAdventure);
    // The reply holds nothing but Sex, and no summary was passed, so these three values are the
    // fallbacks.
    EXPECT_EQ(shown["guardianPath"].toText(), "Builder");
    EXPECT_EQ(shown["guardianLevel"].intOr(0), 1);
    EXPECT_EQ(shown["name"].toText(), "?");
}

TEST_F(SnapshotTest, AReplyThatIsNoReadableSnapshotChangesNothing) {
    state.advbox.slot(kSnapshotAdventure).set("name", "Earlier");
    // A refusal, a keyword without data, JSON cut short and an array in place of an object. All
    // must be turned down before the slot is written, or the earlier name would be lost.
    for (const char* bad : {"NOK", "C_SNAP", "C_SNAP{\"gSlots\":", "C_SNAP[]"}) {
        snapshots.getCharacterSnapshot(42);
        answer(bad);
    }
    EXPECT_EQ(state.advbox.getActiveID(), 2);
    EXPECT_EQ(state.advbox.slot(kSnapshotAdventure)["name"].toText(), "Earlier");
    EXPECT_TRUE(menus.shown.empty());
}

}  // namespace
}  // namespace drunvald
