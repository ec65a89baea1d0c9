/*
 * Drives the whole game through its screens against a real server, as a player would with clicks
 * and typing. Two clocks are at work: frames advance the game's clock, while waiting for a reply
 * takes real time and runs no frames. The longer journeys are chains of clicks, each followed by a
 * wait for the next scene and a pause for it to settle. They build on one another's end state, so
 * registering or logging in must come before entering an adventure, and that before starting a
 * level.
 */
#include "tests/app/online_game.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "battle/battle_scene.h"
#include "campaign/ui/level_popup.h"
#include "campaign/ui/world_map_scene.h"
#include "engine/backends/backends.h"
#include "frame/ui/wait_popup.h"
#include "online/ui/adventure_slots_scene.h"
#include "online/ui/guardian_creation_scene.h"
#include "online/ui/login_scene.h"
#include "online/ui/main_menu_scene.h"
#include "tests/app/journey_support.h"

namespace drunvald {
namespace {

/// The longest the journey waits for one answer of the server in real time: generous, since a busy machine under the
/// sanitizers hashes a password slowly, and only a server that hangs should fail the journey.
constexpr auto kLongestAnswer = std::chrono::seconds(120);
/// A wait popup is looked at every this many milliseconds of game time, this many times at most.
constexpr double kWaitStep = 100;
constexpr int kMostWaitSteps = 100;
/// How long a journey looks at a new scene before it acts there: its building and its first fetch are done by then.
constexpr double kSceneSettles = 1000;
constexpr double kMapSettles = 1500;
constexpr double kMenuSettles = 2000;
constexpr double kPopupSettles = 1000;
constexpr double kChoiceSettles = 500;
/// The battle's loading is done and its first wave's countdown runs by then.
constexpr double kBattleSettles = 3000;

}  // namespace

// The log writes into the machine by reference, so the machine must outlive the game. This also
// lets the lines of several runs gather in one list. The HTTP client is made last because it takes
// the log.
RealOutside::RealOutside(PlayersMachine& machine, const GameSettings& server)
    : log([&machine](std::string_view line) { machine.logLines.emplace_back(line); }),
      documents(machine.gameFolder()),
      http(makeHttpsClient(log, server.trustedCertificate)) {}

// The real parts are a base class listed before the driver, so they are fully built when the
// driver receives their addresses. The application starts only in the body, once all members
// exist.
OnlineGame::OnlineGame(PlayersMachine& machine, const GameSettings& server)
    : RealOutside(machine, server),
      TestDriver({1280, 720}, {.log = &log, .documents = &documents, .http = &http, .credentials = &machine.keyring}),
      state(fakes.system),
      frame(engine, state),
      services(engine, frame),
      application(engine, frame) {
    application.startUp(server.serverAddress);
}

OnlineGame::~OnlineGame() {
    // The body of a destructor runs before members and bases are destroyed, so the engine shuts
    // down while the application, the services and the log are still there.
    engine.shutDown();
}

void OnlineGame::settle() {
    const auto deadline = std::chrono::steady_clock::now() + kLongestAnswer;
    // Only replies are collected here and no frame runs, so a slow server uses up none of the
    // game's time.
    while (http.isWaiting()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the server did not answer in time";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        http.collect();
    }
    tick();
}

void OnlineGame::waitForTheServer() {
    settle();
    for (int step = 0; step < kMostWaitSteps && findShown<WaitPopup>(engine.tree()); ++step) play(kWaitStep);
}

void OnlineGame::play(double milliseconds) {
    const double end = engine.clock.now() + milliseconds;
    while (engine.clock.now() < end) {
        // An open exchange is finished before the next frame. Otherwise the game's clock would run
        // ahead of the server, and the waits would depend on the machine's speed.
        if (http.isWaiting()) {
            settle();
        } else {
            tick();
        }
    }
}

bool OnlineGame::reach(std::string_view scene, double milliseconds) {
    const double end = engine.clock.now() + milliseconds;
    while (sceneName() != scene && engine.clock.now() < end) play(100);
    // Asks once more, so a scene that arrives in the very last step still counts.
    return sceneName() == scene;
}

void OnlineGame::fill(TextField& field, std::string_view text) {
    click(field);
    type(text);
    play(100);
}

void OnlineGame::closeLessons() {
    // One lesson may follow another, so this repeats while a popup is on top and an OK is shown.
    // The bound of ten ends the loop if a popup does not go away.
    for (int guard = 0; guard < 10 && frame.popups.top() && findText("OK"); ++guard) press("OK");
}

void OnlineGame::press(std::string_view label, double thenWait) {
    click(label);
    play(thenWait);
}

void OnlineGame::registerAccount(std::string_view name, std::string_view password,
                                 const std::function<void(std::string_view step)>& onStep) {
    // Calling an empty std::function throws, and the listener is optional, so each step goes
    // through this check.
    const auto step = [&onStep](std::string_view which) {
        if (onStep) onStep(which);
    };
    step("terms");
    press("I Agree");
    LoginScene& login = scene<LoginScene>();
    fill(login.userNameField(), name);
    fill(login.passwordField(), password);
    fill(login.confirmPasswordField(), password);
    step("register");
    click(frame.translate("Register"));
    play(500);
    step("noemail");
    press("OK", 1000);
    step("patchnotes");
    // Nothing here checks that the main menu came; the caller has to.
    press("OK", 2000);
}

void OnlineGame::logInAsRemembered() {
    click(frame.translate("Login"));
    if (!reach(MainMenuScene::kName)) throw std::runtime_error("the main menu did not come after the login");
    play(kMenuSettles);
}

void OnlineGame::enterFirstAdventure(std::optional<NewGuardian> guardian,
                                     const std::function<void(std::string_view step)>& onStep) {
    const auto arrive = [this](std::string_view name, double settles) {
        if (!reach(name)) throw std::runtime_error("the scene '" + std::string(name) + "' did not come");
        play(settles);
    };
    const auto step = [&onStep](std::string_view which) {
        if (onStep) onStep(which);
    };
    click(scene<MainMenuScene>().playButton());
    arrive(AdventureSlotsScene::kName, kSceneSettles);
    step("slots");
    Button* firstSlot = scene<AdventureSlotsScene>().slotButton(1);
    if (!firstSlot) throw std::runtime_error("the first adventure slot is locked");
    click(*firstSlot);
    // Without a guardian the slot must already hold an adventure, and with one it must be empty.
    // In the wrong case the expected scene does not come and the wait throws.
    if (guardian) {
        arrive(GuardianCreationScene::kName, kSceneSettles);
        GuardianCreationScene& creation = scene<GuardianCreationScene>();
        click(creation.pathButton(guardian->path));
        fill(creation.nameField(), guardian->name);
        step("creation");
        press("Start");
    }
    arrive(WorldMapScene::kName, kMapSettles);
    step("map");
}

void OnlineGame::comeBackThroughTheMainMenu() {
    // The back buttons of the map and of the adventure slots stand this share of the screen's height from its lower
    // left corner.
    constexpr double kBackButtonInset = 0.075;
    const double height = engine.window.contentSize().height;
    // In a window 720 high this is the point (54, 666), with y counted from the top. Both
    // coordinates use the height, so the width of the window does not matter.
    const Vec2 back{kBackButtonInset * height, (1 - kBackButtonInset) * height};
    click(back);
    if (!reach(AdventureSlotsScene::kName)) throw std::runtime_error("the adventure slots did not come");
    play(1000);
    click(back);
    if (!reach(MainMenuScene::kName)) throw std::runtime_error("the main menu did not come");
    play(2000);
    enterFirstAdventure();
    closeLessons();
}

void OnlineGame::startFirstLevel(const std::function<void(std::string_view step)>& onStep) {
    WorldMapScene& map = scene<WorldMapScene>();
    click(*map.flag(1));
    play(kPopupSettles);
    closeLessons();
    LevelPopup* popup = map.levelPopup();
    if (!popup || popup->levelButtons().empty()) throw std::runtime_error("the first checkpoint showed no level");
    click(*popup->levelButtons().front());
    play(kChoiceSettles);
    if (onStep) onStep("popup");
    click(*popup->startButton());
    if (!reach(BattleScene::kName)) throw std::runtime_error("the battle did not come");
    play(kBattleSettles);
}

}  // namespace drunvald
