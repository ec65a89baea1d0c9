// What the stand-in serves, met in play: the game against the stand-in's own program over HTTPS, from the world map to
// the screen that shows it.

#include <numeric>
#include <set>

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
#include "standin/server/server_numbers.h"
#include "tests/app/campaign_player.h"
#include "tests/app/journey_world.h"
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

/// One player's endless run in the Maelstrom's first level; what the screens showed at its end.
struct EndlessRun {
    /// The wave counter's text as the run began, and its wave when it ended.
    std::string counterAtStart;
    int lastWave = 0;
    bool won = false;
    std::vector<int> boardRanks;
};

/// Makes the account, opens the Maelstrom and defends its first level until the lives run out.
EndlessRun runTheMaelstrom(OnlineGame& game, const std::string& name) {
    CampaignPlayer player(game, {.accountName = name, .path = GuardianPath::Builder});
    player.startNewAccount();
    if (!player.openCheckpoint(kMaelstrom)) throw std::runtime_error("the Maelstrom's popup did not open");
    LevelPopup& popup = *game.scene<WorldMapScene>().levelPopup();
    game.click(*popup.levelButtons().front());
    game.play(500);
    game.click(*popup.startButton());
    game.play(500);
    game.press("OK");  // a new guardian goes in, though the level is meant for stronger ones
    if (!game.reach(BattleScene::kName)) throw std::runtime_error("the Maelstrom's battle did not come");
    game.play(3000);
    BattleScene& battle = game.scene<BattleScene>();
    const StatusbarCounter& counter = *battle.statusbar().findItemByID(CounterId::Wave);
    EndlessRun run{.counterAtStart = counter.text ? counter.text->text() : ""};
    LevelPlayer defender(game, [&game](double milliseconds) { game.play(milliseconds); });
    const LevelPlayer::Play end = defender.play(true);
    if (!end.ended) throw std::runtime_error("the endless run did not end: " + defender.describe(end));
    run.lastWave = static_cast<int>(counter.value);
    game.play(3000);
    // The victory, confirmed by the server: its figures replace the question marks.
    const EndLevelPopup* ending = battle.endLevelPopup();
    run.won = ending && ending->isVisible && game.showsPicture("images/victory_final.png") &&
              ending->experienceText().text() != "?";
    if (const LeaderboardPopup* board = shown<LeaderboardPopup>(game)) run.boardRanks = board->ranks();
    return run;
}

// The Maelstrom's levels are endless: the counter has no end, and a run that the monsters end counts as a win that
// books its score and shows the board. The popup's scoreboard asks for the same board later: three players, three rows.
TEST_F(ServedInPlay, TheMaelstromsRunsAreEndlessAndItsScoreboardListsEveryPlayersBestRun) {
    const std::vector<std::string> names{"Asgerd", "Bodvar", "Gunnvor"};
    for (std::size_t index = 0; index < names.size(); ++index) {
        PlayersMachine own{.home = root.path + "/home_" + names[index]};
        OnlineGame game(own, server.settings());
        const EndlessRun run = runTheMaelstrom(game, names[index]);
        EXPECT_EQ(run.counterAtStart, "1/999");
        EXPECT_TRUE(run.won) << "an endless run ends with the victory";
        EXPECT_GE(run.lastWave, 1);
        std::vector<int> ranks(index + 1);
        std::iota(ranks.begin(), ranks.end(), 1);
        EXPECT_EQ(run.boardRanks, ranks) << "the run's end showed no board of every run so far";
        if (index + 1 < names.size()) continue;
        saveScreenshot(game, "served_endless_board");

        // The popup's scoreboard, after the way back to the map, asks the server for the same board.
        game.click(Vec2{10, 10});  // beside the board, on its shade, which closes it
        game.play(500);
        EXPECT_FALSE(shown<LeaderboardPopup>(game));
        CampaignPlayer player(game, {.accountName = names[index]});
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

}  // namespace
}  // namespace drunvald
