// What the stand-in serves for the regions' Dark Orbs and the win and loss counters, met in play: a new account against
// the stand-in's own program over HTTPS, from the world map through a won level to the screens that show it.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "battle/battle_scene.h"
#include "campaign/ui/level_popup.h"
#include "campaign/ui/world_map_scene.h"
#include "frame/ui/alert_popup.h"
#include "online/ui/end_level_popup.h"
#include "standin/server/database.h"
#include "tests/app/journey_world.h"
#include "tests/app/online_game.h"
#include "tests/battle/journey/player/level_player.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

constexpr std::string_view kName = "Torvild";
/// The first level's waves, the same every run.
constexpr std::uint64_t kWaveSeed = 7;
/// The Icy Path: the first checkpoint of the second region, which opens once the caves' second level is won.
constexpr int kIcyPath = 7;

/// A new account's guardian on the world map, after its first level won at its first try.
void winTheFirstLevel(OnlineGame& game) {
    game.registerAccount(kName, "frost4orb");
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
        {completion, std::string(kName)});
}

// The first win in the caves fills the first region's orb a little, which the map shows at once beside the caves' flag
// with the share in its description. Further on, with the first region three stages up and the second one, the Icy
// Path's popup offers both the soul crystal and Max: Max raises the region to one stage below the strongest, the
// crystal lowers it again, and a second crystal within the cooldown shows the time left. The map shows each stage.
TEST(ServedInPlay, ADarkOrbFillsWithWinsAndItsButtonsRaiseAndLowerTheRegion) {
    JourneyWorld world("orbs", kWaveSeed);
    OnlineGame game(world.machine, world.server.settings());
    game.play(1000);
    ASSERT_NO_FATAL_FAILURE(winTheFirstLevel(game));

    WorldMapScene* map = &game.scene<WorldMapScene>();
    EXPECT_EQ(game.state.advbox.slot(1)["group1"], Value(4));
    const WorldMapScene::CheckpointMarks* caves = map->marks(1);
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

    setProgress(world, R"({"spidercaves":{"0":{"1":{"W":1,"T":1},"2":{"W":1,"T":1},"3":{"W":1,"T":1}}},)"
                       R"("group1":395,"group2":150})");
    game.comeBackThroughTheMainMenu();
    map = &game.scene<WorldMapScene>();
    ASSERT_TRUE(map->marks(1) && map->marks(kIcyPath));
    EXPECT_EQ(map->marks(1)->stones, 3);
    EXPECT_EQ(map->marks(1)->orbPicture, 6) << "95 percent shows the full orb";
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
TEST(ServedInPlay, ALevelWonAtItsFirstTryReadsNoLoss) {
    JourneyWorld world("losses", kWaveSeed);
    OnlineGame game(world.machine, world.server.settings());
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
