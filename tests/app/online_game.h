#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/game_services.h"
#include "app/settings_file.h"
#include "frame/ui/text_field.h"
#include "talents/guardian_path.h"
#include "tests/app/journey_support.h"
#include "tests/support/counted_http.h"
#include "tests/support/test_driver.h"

namespace drunvald {

/// What the player's machine keeps between two runs of the game: the home folder, the keyring and everything the game
/// logged.
struct PlayersMachine {
    std::string home;
    CredentialStore keyring;
    std::vector<std::string> logLines;

    /// Where the game keeps its files under this home.
    std::string gameFolder() const { return home + "/.local/share/drunvald"; }
};

/// The parts of the outside that are real, made before the driver that plays on them.
struct RealOutside {
    RealOutside(PlayersMachine& machine, const GameSettings& server);

    Log log;
    DiskFolder documents;
    CountedHttp http;
};

/// The guardian that a journey makes in an empty adventure slot.
struct NewGuardian {
    GuardianPath path = GuardianPath::Fighter;
    std::string_view name;
};

/// One run of the whole game as the executable wires it, against a real server, in a window of 1280 x 720 that is
/// played through the real input dispatch on the test's clock.
class OnlineGame : public RealOutside, public TestDriver {
public:
    OnlineGame(PlayersMachine& machine, const GameSettings& server);
    ~OnlineGame();

    /// Lets the game run for this much of its time. While an exchange is open the clock waits for the server.
    void play(double milliseconds);
    /// Runs frames until the scene of this name is current; false if it does not come within `milliseconds`.
    bool reach(std::string_view scene, double milliseconds = 20'000);
    /// Waits until no exchange is open, then gives the game a frame to hear the replies.
    void settle();
    /// Settles, then lets the game run while a wait popup still stands over the screen, for ten seconds at most: the
    /// screen of a request stays a little after its answer and takes every tap meanwhile.
    void waitForTheServer();
    /// Answers the lessons that the scene shows with their OK.
    void closeLessons();
    /// Clicks the shown text and lets the game answer.
    void press(std::string_view label, double thenWait = 500);

    std::string_view sceneName() const { return engine.scenes.currentName(); }
    /// The current scene as the journey expects it; fails the test if it is another.
    template <class SceneType>
    SceneType& scene() const {
        auto* current = dynamic_cast<SceneType*>(engine.scenes.current());
        if (!current) throw std::runtime_error("the scene '" + std::string(sceneName()) + "' is not the one expected");
        return *current;
    }
    /// Clicks a text field and types into it, as a player does.
    void fill(TextField& field, std::string_view text);
    /// From the terms of use to the main menu of a new account: agrees, fills the register form and answers the
    /// question about the missing e-mail address and the patch notes. `onStep` hears "terms", "register", "noemail"
    /// and "patchnotes" as each screen stands before it is answered.
    void registerAccount(std::string_view name, std::string_view password,
                         const std::function<void(std::string_view step)>& onStep = {});
    /// A later start on the same machine: logs in with the remembered name and password and waits on the main menu.
    /// Throws when the menu does not come.
    void logInAsRemembered();
    /// From the main menu through the adventure slots to the first adventure's world map, and a moment on it: presses
    /// Play and the first slot, and makes `guardian` there when the slot is empty. `onStep` hears "slots", "creation"
    /// (with the path and name filled in) and "map" as each screen stands. Throws when a scene does not come.
    void enterFirstAdventure(std::optional<NewGuardian> guardian = {},
                             const std::function<void(std::string_view step)>& onStep = {});
    /// From the world map through the adventure slots to the main menu, which fetches the adventures and the bag again,
    /// and back to the map, whose lessons it answers.
    void comeBackThroughTheMainMenu();
    /// On the world map: opens the first checkpoint's popup, answers its lessons, selects its first level and starts
    /// it, and lets the battle begin. `onStep` hears "popup" while the chosen level stands in the popup. Throws when
    /// the battle does not come.
    void startFirstLevel(const std::function<void(std::string_view step)>& onStep = {});

    GameState state;
    Frame frame;
    GameServices services;
    Application application;
};

/// The topmost shown object of this type on the game's screen, or nothing.
template <class Shown>
Shown* shown(OnlineGame& game) {
    return findShown<Shown>(game.engine.tree());
}

}  // namespace drunvald
