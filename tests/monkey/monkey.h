#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/app/online_game.h"

namespace drunvald {

/// Places that random input seldom finds on its own, so that the monkey now and then walks there through the real
/// buttons.
enum class Destination { MainMenu, WorldMap, LevelPopup, Level, GuardianMenu, Town, Chat, Bag, Talents, Encyclopaedia };

/// A player who knows nothing of the game: it clicks, drags, scrolls, holds keys and types at random, from a seeded
/// generator, into the whole game as the executable wires it. It restarts the game when the game asks to end, and
/// checks as it goes that the game stays sound.
class Monkey : private Mortal {
public:
    struct Params {
        const GameSettings& server;
        std::string home;
        std::uint64_t seed = 1;
        /// How much game time passes between two walks to a chosen place.
        double steerInterval = 90'000;
    };

    explicit Monkey(Params params);
    ~Monkey();

    /// Plays until this much more game time has passed, or a fault is found.
    void play(double milliseconds);

    /// The scenes and panels seen so far, by name.
    const std::set<std::string>& reached() const { return reached_; }
    /// The game time spent in each scene, in milliseconds.
    const std::map<std::string, double>& timeIn() const { return timeIn_; }
    /// Every fault that was found, each with the input that led to it.
    const std::vector<std::string>& faults() const { return faults_; }
    double playedTime() const { return played_; }
    int starts() const { return starts_; }
    long frames() const { return frames_; }
    /// The last `count` inputs, oldest first, one a line.
    std::string trace(size_t count = SIZE_MAX) const;

    OnlineGame& game() { return *game_; }

private:
    void start();
    void act();
    void steer();
    bool stepTowards(Destination destination);
    void logIn();
    void leaveLevel();
    void createGuardian();
    void fillAnew(TextField& field, std::string_view text);

    void clickSomething();
    void drag();
    void wheel();
    void rightClick();
    void hover();
    void clickRapidly();
    void resizeWindow();
    void holdKey();
    void typeText();
    void wait(double milliseconds);

    Vec2 randomPoint();
    double randomBetween(double low, double high);
    int randomBelow(int count);
    bool chance(double probability);
    void note(std::string input);

    std::string placeName() const;
    void look();
    void check();
    void fault(const std::string& what);

    Params params_;
    std::mt19937_64 random_;
    PlayersMachine machine_;
    std::unique_ptr<OnlineGame> game_;
    long frames_ = 0;
    /// How many of the game's log lines have been read.
    size_t linesRead_ = 0;
    double played_ = 0;
    double nextSteer_ = 0;
    double nextLook_ = 0;
    /// The place of the last look, and since when the monkey has been there.
    std::string placeBefore_;
    double levelSince_ = 0;
    /// Since when the current scene has been the loading scene, or negative.
    double loadingSince_ = -1;
    int starts_ = 0;
    /// Whether the registration went through, after which the monkey logs in.
    bool hasAccount_ = false;
    std::set<std::string> reached_;
    std::map<std::string, double> timeIn_;
    std::vector<std::string> faults_;
    std::deque<std::string> trace_;
};

}  // namespace drunvald
