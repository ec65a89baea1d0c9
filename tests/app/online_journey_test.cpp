// The whole game against the stand-in server over HTTPS, from the terms of use to a won level, and a second start that
// finds it all again.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "battle/battle_scene.h"
#include "campaign/ui/level_popup.h"
#include "campaign/ui/world_map_scene.h"
#include "items/bag.h"
#include "online/ui/end_level_popup.h"
#include "online/ui/login_scene.h"
#include "online/ui/main_menu_scene.h"
#include "tests/app/journey_world.h"
#include "tests/app/online_game.h"
#include "tests/battle/journey/player/level_player.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kName = "Ragnhild";
constexpr std::string_view kPassword = "hearth7stone";
constexpr std::string_view kGuardian = "Eldgrim";
/// The waves that the server rolls for the journey's level, the same every run.
constexpr std::uint64_t kWaveSeed = 7;

/// The levels of the first checkpoint as its popup on the map shows them.
struct LevelMarks {
    int checked = 0;
    int open = 0;
};

/// Opens the first checkpoint's popup on the map, counts its won and its playable levels, and closes it again.
LevelMarks readLevelPopup(OnlineGame& game, std::string_view screenshot) {
    WorldMapScene& map = game.scene<WorldMapScene>();
    game.click(*map.flag(1));
    game.play(1000);
    saveScreenshot(game, screenshot);
    game.closeLessons();
    LevelMarks marks;
    const LevelPopup& popup = *map.levelPopup();
    for (const Ref<Image>& check : popup.checkMarks()) marks.checked += check && check->isVisible ? 1 : 0;
    for (const Ref<Button>& button : popup.levelButtons()) marks.open += button && button->isVisible ? 1 : 0;
    game.pressKey("escape");
    game.play(500);
    return marks;
}

/// What the journey expects to find again after a restart.
struct Journey {
    double experience = 0;
    int level = 0;
    int wins = 0;
    std::vector<std::string> bag;
    /// What the Spider Caves' popup shows on the map.
    LevelMarks marks;
    /// The session of the run, which must stay out of every file and log line.
    std::string session;

    static Journey of(GameState& state) {
        StorageBox& adventure = state.advbox.slot(1);
        Journey found{.experience = adventure["guardianExperience"].numberOr(0),
                      .level = adventure["guardianLevel"].intOr(0),
                      .wins = adventure["spidercaves1d0"].intOr(0)};
        const std::string& credential = state.globalData.sconString;
        found.session = credential.substr(credential.find('|') + 1);
        const SlotRange tab = Bag(state, 1).tab(1);
        for (int slot = 1; slot <= tab.size(); ++slot) {
            if (const auto item = tab.itemAt(slot)) found.bag.push_back(item->uid.value_or(""));
        }
        return found;
    }
};

class OnlineJourney : public testing::Test, protected JourneyWorld {
protected:
    OnlineJourney() : JourneyWorld("journey", kWaveSeed) {}
};

/// The first start on a new machine, from the terms of use to the map after the first won level, and the quit.
void firstStart(PlayersMachine& machine, const GameSettings& server, Journey& won) {
    OnlineGame game(machine, server);
    game.play(1000);
    const std::map<std::string_view, std::string> pictures{{"terms", "journey_01_terms"},
                                                           {"register", "journey_02_register"},
                                                           {"noemail", "journey_03_noemail"},
                                                           {"patchnotes", "journey_04_patchnotes"}};
    game.registerAccount(kName, kPassword, [&](std::string_view step) { saveScreenshot(game, pictures.at(step)); });
    ASSERT_EQ(game.sceneName(), MainMenuScene::kName);
    saveScreenshot(game, "journey_05_menu");
    const std::map<std::string_view, std::string> entering{
        {"slots", "journey_06_slots"}, {"creation", "journey_07_creation"}, {"map", "journey_08_map"}};
    game.enterFirstAdventure(NewGuardian{.path = GuardianPath::Fighter, .name = kGuardian},
                             [&](std::string_view step) { saveScreenshot(game, entering.at(step)); });
    Journey before;
    game.press("OK");
    before.marks = readLevelPopup(game, "journey_09_popup_lesson");
    game.startFirstLevel([&game](std::string_view) { saveScreenshot(game, "journey_09_popup"); });
    saveScreenshot(game, "journey_10_battle");

    LevelPlayer player(game, [&game](double milliseconds) { game.play(milliseconds); });
    const LevelPlayer::Play result = player.play(true);
    ASSERT_TRUE(result.won) << player.describe(result);
    EndLevelPopup* end = player.scene().endLevelPopup();
    ASSERT_TRUE(end && end->isVisible);
    game.play(3000);  // the confirmation fills the bar
    saveScreenshot(game, "journey_11_won");
    EXPECT_TRUE(game.state.databox["msg_lvlSuccess"].isNull()) << "the win was not confirmed";
    won = Journey::of(game.state);
    EXPECT_TRUE(won.level > 1 || won.experience > 0) << "the guardian gained nothing";
    EXPECT_EQ(won.wins, 1);
    EXPECT_FALSE(won.bag.empty()) << "no drop reached the bag";
    EXPECT_EQ(end->shownDropCount(), static_cast<int>(won.bag.size()));
    EXPECT_NE(end->experienceText().text(), "?");
    game.closeLessons();  // the notice of what the win unlocked, when it lies over the end of the level
    game.press("OK", 2000);
    ASSERT_TRUE(game.reach(WorldMapScene::kName));
    game.play(1500);
    saveScreenshot(game, "journey_12_map_after_win");
    game.closeLessons();
    won.marks = readLevelPopup(game, "journey_12_map_won");
    EXPECT_GT(won.marks.checked, before.marks.checked) << "the map does not show the win";
    EXPECT_GT(won.marks.open, before.marks.open) << "the win opened no level";
    game.pressKey("escape");
    game.press(game.frame.translate("Yes"));
    EXPECT_TRUE(game.engine.window.isExitRequested());
}

/// The second start on the same machine: the remembered login, the menu, the slot and the map.
void startAgain(PlayersMachine& machine, const GameSettings& server, Journey& found) {
    OnlineGame game(machine, server);
    game.play(1000);
    saveScreenshot(game, "journey_13_second_start");
    LoginScene& login = game.scene<LoginScene>();
    EXPECT_EQ(login.userNameField().text(), kName);
    game.logInAsRemembered();
    const std::map<std::string_view, std::string> entering{{"slots", "journey_14_slots_again"},
                                                           {"map", "journey_15_map_again"}};
    game.enterFirstAdventure({}, [&](std::string_view step) { saveScreenshot(game, entering.at(step)); });
    found = Journey::of(game.state);
    found.marks = readLevelPopup(game, "journey_16_popup_again");
}

TEST_F(OnlineJourney, FromTheTermsToAWonLevelAndBackAgain) {
    Journey first;
    ASSERT_NO_FATAL_FAILURE(firstStart(machine, server.settings(), first));
    Journey second;
    ASSERT_NO_FATAL_FAILURE(startAgain(machine, server.settings(), second));
    EXPECT_EQ(second.experience, first.experience);
    EXPECT_EQ(second.level, first.level);
    EXPECT_EQ(second.wins, first.wins);
    EXPECT_EQ(second.bag, first.bag);
    EXPECT_EQ(second.marks.checked, first.marks.checked);
    EXPECT_EQ(second.marks.open, first.marks.open);

    // Neither the password nor a session id is in any file of the home folder or in any line of the log.
    ASSERT_FALSE(first.session.empty());
    ASSERT_NE(first.session, second.session);
    for (const std::string& secret : {std::string(kPassword), first.session, second.session}) {
        for (const auto& file : fs::recursive_directory_iterator(machine.home)) {
            if (!file.is_regular_file()) continue;
            std::ifstream in(file.path(), std::ios::binary);
            const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(content.find(secret), std::string::npos) << file.path();
        }
        for (const std::string& line : machine.logLines) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    EXPECT_TRUE(fs::exists(machine.gameFolder() + "/databox.json"));
}

}  // namespace
}  // namespace drunvald
