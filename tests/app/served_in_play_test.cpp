// What the stand-in serves, met in play: the game against the stand-in's own program over HTTPS, from the world map to
// the screen that shows it: the treasure, the Maelstrom's endless runs, the regions' Dark Orbs and the counters of wins
// and losses.

#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "battle/battle_scene.h"
#include "battle/flow/level_flow.h"
#include "battle/flow/wave_announcements.h"
#include "campaign/ui/level_popup.h"
#include "campaign/ui/world_map_scene.h"
#include "combat/world/monster.h"
#include "guardian/guardian.h"
#include "hud/statusbar.h"
#include "online/ui/end_level_popup.h"
#include "online/ui/leaderboard_popup.h"
#include "standin/server/database.h"
#include "standin/server/server_numbers.h"
#include "tests/app/campaign_player.h"
#include "tests/app/journey_world.h"
#include "tests/app/online_game.h"
#include "tests/battle/journey/player/level_player.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

using standin::kServerNumbers;

constexpr std::uint64_t kWaveSeed = 11;
constexpr int kSpiderCaves = 1;
constexpr int kMaelstrom = 13;
/// The reach of a guardian's demon sense, in main waves before the last: the journey's guardian wears no such gear,
/// so it is given the sense that a void piece would give it.
constexpr double kDemonSense = 3;

class ServedInPlay : public testing::Test, protected JourneyWorld {
protected:
    ServedInPlay() : JourneyWorld("served", kWaveSeed) {}
};

/// What the journey saw of the treasure demon in its battle.
struct DemonSighting {
    bool walked = false;
    bool warned = false;
    std::vector<std::string> carried;
    bool pictured = false;
};

// Four wins hide a treasure at the Spider Caves: the map marks them, the next of their levels sends the Treasure Demon
// after its waves with its gear and the warning to the guardian who senses it, its kill drops that gear into the bag,
// and the win takes the marker off the map.
TEST_F(ServedInPlay, FourWinsHideATreasureWhoseDemonWalksAtTheNextLevelAndTakesTheMarkerWithIt) {
    OnlineGame game(machine, server.settings());
    std::vector<LevelOutcome> hiding;
    CampaignPlayer first(game, {.accountName = "Thyra",
                                .checkpoints = {kSpiderCaves},
                                .mostLevels = static_cast<std::size_t>(kServerNumbers.winsPerTreasure)});
    first.startNewAccount();
    ASSERT_FALSE(game.scene<WorldMapScene>().marks(kSpiderCaves)->treasure);
    first.playThrough(hiding);
    ASSERT_EQ(hiding.size(), static_cast<std::size_t>(kServerNumbers.winsPerTreasure));
    for (const LevelOutcome& outcome : hiding) ASSERT_TRUE(outcome.won) << outcome.level << ": " << outcome.lastTry;
    ASSERT_EQ(game.sceneName(), WorldMapScene::kName);
    EXPECT_EQ(game.state.advbox.slot(1)["levelCompletion"]["treasure_map"].stringOr(""), "spidercaves");
    EXPECT_TRUE(game.scene<WorldMapScene>().marks(kSpiderCaves)->treasure) << "the map shows no treasure";
    // Closer, as a player zooms in on the flag: the marker stands at its upper left.
    for (int step = 0; step < 8; ++step) game.scene<WorldMapScene>().zoomBy(0.1);
    game.play(500);
    saveScreenshot(game, "served_treasure_map");

    DemonSighting demon;
    std::vector<LevelOutcome> treasure;
    CampaignPlayer second(
        game,
        {.accountName = "Thyra", .checkpoints = {kSpiderCaves}, .mostLevels = 1, .watch = [&](BattleScene& battle) {
             if (Guardian* guardian = battle.guardian()) {
                 guardian->itemStats.itemStats["demon_detection"] = kDemonSense;
             }
             const WaveAnnouncements* signs = battle.announcements();
             demon.warned = demon.warned || (signs && signs->demonSign() && signs->demonSign()->isVisible);
             for (const Ref<BattleUnit>& unit : battle.field().monsters) {
                 auto* monster = dynamic_cast<Monster*>(unit.get());
                 if (!monster || monster->item.id != kServerNumbers.treasureMonsterId) continue;
                 demon.walked = true;
                 demon.carried = monster->drop_ids;
                 if (demon.pictured || !monster->isStanding()) continue;
                 battle.centreCameraOn(monster->position());
                 game.tick(2);
                 saveScreenshot(game, "served_treasure_demon");
                 demon.pictured = true;
             }
         }});
    second.playThrough(treasure);
    ASSERT_EQ(treasure.size(), 1U);
    EXPECT_EQ(treasure[0].level, "spidercaves5");
    EXPECT_TRUE(treasure[0].won) << treasure[0].lastTry;
    EXPECT_EQ(treasure[0].treasureDemons, 1);
    EXPECT_TRUE(demon.walked) << "the demon never came";
    EXPECT_TRUE(demon.warned) << "the guardian was not warned";
    EXPECT_EQ(demon.carried.size(), static_cast<std::size_t>(kServerNumbers.treasureItems));

    // The demon's gear came with the win, and the marker has left the map.
    ASSERT_EQ(game.sceneName(), WorldMapScene::kName);
    EXPECT_EQ(game.state.advbox.slot(1)["levelCompletion"]["treasure_map"].stringOr(""), "");
    EXPECT_FALSE(game.scene<WorldMapScene>().marks(kSpiderCaves)->treasure) << "the marker stayed on the map";
}

// The Maelstrom's levels are endless: the counter has no end, and a run that the monsters end counts as a win that
// books its score and shows the board. The popup's scoreboard asks for the same board later: three players, three rows.
TEST_F(ServedInPlay, TheMaelstromsRunsAreEndlessAndItsScoreboardListsEveryPlayersBestRun) {
    const std::vector<std::string> names{"Asgerd", "Bodvar", "Gunnvor"};
    for (std::size_t index = 0; index < names.size(); ++index) {
        PlayersMachine own{.home = root.path + "/home_" + names[index]};
        OnlineGame game(own, server.settings());
        std::set<std::string> counters;
        CampaignPlayer player(
            game, {.accountName = names[index], .path = GuardianPath::Builder, .watch = [&](BattleScene& battle) {
                       const StatusbarCounter* wave = battle.statusbar().findItemByID(CounterId::Wave);
                       if (wave && wave->text) counters.insert(wave->text->text());
                   }});
        player.startNewAccount();
        const LevelOutcome run = player.playEndlessRun(kMaelstrom);
        EXPECT_EQ(run.level, "maelstrom20");
        EXPECT_TRUE(counters.contains("1/999")) << "the counter has an end";
        EXPECT_TRUE(run.won) << "the run's end showed no board: " << run.lastTry;
        EXPECT_GT(run.score.value_or(0), 0);
        if (index + 1 < names.size()) continue;

        // The popup's scoreboard, after the way back to the map, asks the server for the same board.
        player.backToTheMap();
        ASSERT_TRUE(player.openCheckpoint(kMaelstrom));
        LevelPopup& popup = *game.scene<WorldMapScene>().levelPopup();
        if (popup.selectedLevel() != "maelstrom20") {  // a second tap on the chosen level would start it
            game.click(*popup.levelButtons().front());
            game.play(500);
        }
        ASSERT_TRUE(popup.scoreboardPicture() && popup.scoreboardPicture()->isVisible);
        game.click(*popup.scoreboardPicture());
        game.waitForTheServer();
        game.play(1000);
        const LeaderboardPopup* board = shown<LeaderboardPopup>(game);
        ASSERT_TRUE(board) << "the scoreboard did not open";
        EXPECT_EQ(board->ranks(), (std::vector<int>{1, 2, 3}));
        for (const std::string& name : names) EXPECT_TRUE(game.findText(name)) << name << " is not on the board";
        saveScreenshot(game, "served_leaderboard");
    }
}

constexpr std::string_view kOrbPlayer = "Torvild";
/// The Icy Path: the first checkpoint of the second region, which opens once the caves' second level is won.
constexpr int kIcyPath = 7;

/// A new account's guardian on the world map, after its first level won at its first try.
void winTheFirstLevel(OnlineGame& game) {
    game.registerAccount(kOrbPlayer, "frost4orb");
    game.enterFirstAdventure(NewGuardian{.path = GuardianPath::Fighter, .name = "Ylva"});
    game.closeLessons();
    game.startFirstLevel();
    LevelPlayer player(game, [&game](double milliseconds) { game.play(milliseconds); });
    const LevelPlayer::Play result = player.play(true);
    ASSERT_TRUE(result.won) << player.describe(result);
    game.play(3000);  // the confirmation
    ASSERT_TRUE(game.state.databox["msg_lvlSuccess"].isNull()) << "the win was not confirmed";
    game.closeLessons();
    game.press("OK", 2000);
    ASSERT_TRUE(game.reach(WorldMapScene::kName));
    game.play(1500);
    game.closeLessons();
}

/// The orb beside a checkpoint's flag: the one button among the marks that follow the flag.
const Button* orbButton(const WorldMapScene::CheckpointMarks& marks) {
    for (const Ref<DisplayObject>& companion : marks.companions) {
        if (const auto* button = dynamic_cast<const Button*>(companion.get())) return button;
    }
    return nullptr;
}

/// Zooms the map in around the screen's centre with its zoom-in button, so that the small stones beside the flags are
/// seen. The button stands below the settings, both 0.09 screen heights square.
void zoomIn(OnlineGame& game, int steps) {
    const double side = 0.09 * game.engine.window.contentSize().height;
    for (int step = 0; step < steps; ++step) {
        game.click(Vec2{0.6 * side, 1.8 * side});
        game.play(200);
    }
}

bool showsTextStartingWith(const OnlineGame& game, std::string_view start) {
    const std::vector<std::string> texts = game.shownTexts();
    return std::ranges::any_of(texts, [start](const std::string& text) { return text.starts_with(start); });
}

/// Writes the adventure's progress into the stand-in's store, as a player who came so far would have it.
void setProgress(const JourneyWorld& world, const std::string& completion) {
    standin::Database db(world.root.path + "/standin/standin.sqlite");
    db.execute(
        "UPDATE adventures SET completion = ? WHERE slot = 1 AND account_id = "
        "(SELECT id FROM accounts WHERE name = ?)",
        {completion, std::string(kOrbPlayer)});
}

// The first win in the caves fills the first region's orb a little, which the map shows at once beside the caves' flag
// with the share in its description. Further on, with the first region three stages up and the second one, the Icy
// Path's popup offers both the soul crystal and Max: Max raises the region to one stage below the strongest, the
// crystal lowers it again, and a second crystal within the cooldown shows the time left. The map shows each stage.
TEST_F(ServedInPlay, ADarkOrbFillsWithWinsAndItsButtonsRaiseAndLowerTheRegion) {
    OnlineGame game(machine, server.settings());
    game.play(1000);
    ASSERT_NO_FATAL_FAILURE(winTheFirstLevel(game));

    WorldMapScene* map = &game.scene<WorldMapScene>();
    EXPECT_EQ(game.state.advbox.slot(1)["group1"], Value(4));
    const WorldMapScene::CheckpointMarks* caves = map->marks(kSpiderCaves);
    ASSERT_TRUE(caves && caves->orbPicture) << "the map shows no orb after the win";
    EXPECT_EQ(*caves->orbPicture, 0);
    EXPECT_EQ(caves->stones, 0);
    const Button* orb = orbButton(*caves);
    ASSERT_TRUE(orb);
    game.click(*orb);
    game.play(500);
    EXPECT_TRUE(showsTextStartingWith(game, "The soul power of the regional Dark Orb is currently at 4%."));
    saveScreenshot(game, "orbs_1_first_win");
    game.closeLessons();

    setProgress(*this, R"({"spidercaves":{"0":{"1":{"W":1,"T":1},"2":{"W":1,"T":1},"3":{"W":1,"T":1}}},)"
                       R"("group1":395,"group2":150})");
    game.comeBackThroughTheMainMenu();
    map = &game.scene<WorldMapScene>();
    ASSERT_TRUE(map->marks(kSpiderCaves) && map->marks(kIcyPath));
    EXPECT_EQ(map->marks(kSpiderCaves)->stones, 3);
    EXPECT_EQ(map->marks(kSpiderCaves)->orbPicture, 6) << "95 percent shows the full orb";
    EXPECT_EQ(map->marks(kIcyPath)->stones, 1);
    zoomIn(game, 10);
    saveScreenshot(game, "orbs_2_map_stones");

    game.click(*map->flag(kIcyPath));
    game.play(1000);
    game.closeLessons();
    LevelPopup& popup = *map->levelPopup();
    ASSERT_TRUE(popup.soulCrystalButton() && popup.soulCrystalButton()->isVisible);
    ASSERT_TRUE(popup.maxButton() && popup.maxButton()->isVisible);
    saveScreenshot(game, "orbs_3_popup_buttons");

    game.click(*popup.maxButton());
    game.play(500);
    saveScreenshot(game, "orbs_4_max_question");
    game.press("OK", 1000);
    game.waitForTheServer();
    game.play(2000);  // the wait's shade fades
    EXPECT_EQ(game.state.advbox.slot(1)["group2"], Value(200));
    EXPECT_EQ(map->marks(kIcyPath)->stones, 2) << "the map is redrawn with the raised region";

    game.click(*popup.soulCrystalButton());
    game.play(500);
    game.press("OK", 1000);
    game.waitForTheServer();
    game.play(2000);  // the wait's shade fades
    EXPECT_EQ(game.state.advbox.slot(1)["group2"], Value(100));
    EXPECT_EQ(map->marks(kIcyPath)->stones, 1);

    game.click(*popup.soulCrystalButton());
    game.play(500);
    game.press("OK", 1000);
    game.waitForTheServer();
    game.play(2000);  // the wait's shade fades
    game.play(1500);
    EXPECT_TRUE(showsTextStartingWith(
        game, "Remaining cooldown until you are able to destroy another soul crystal:\n\n05:59:"));
    saveScreenshot(game, "orbs_5_cooldown");
    EXPECT_EQ(game.state.advbox.slot(1)["group2"], Value(100)) << "a crystal within the cooldown changes nothing";
}

// A level won at its first try counts as won and never lost: the counters that the adventure table gives the game
// after the main menu's fetch, and that the end of a lost level reads for its lesson, hold one win and no loss.
TEST_F(ServedInPlay, ALevelWonAtItsFirstTryReadsNoLoss) {
    OnlineGame game(machine, server.settings());
    game.play(1000);
    ASSERT_NO_FATAL_FAILURE(winTheFirstLevel(game));
    game.comeBackThroughTheMainMenu();
    const StorageBox& adventure = game.state.advbox.slot(1);
    EXPECT_EQ(adventure["spidercaves1d0"], Value(1));
    EXPECT_EQ(adventure["spidercaves1d0L"], Value(0));
    saveScreenshot(game, "losses_map_after_fetch");
}

}  // namespace
}  // namespace drunvald
