#pragma once

#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "talents/guardian_path.h"
#include "tests/app/online_game.h"
#include "tests/battle/journey/player/level_player.h"

namespace drunvald {

class WorldMapScene;

/// How one level of the campaign went.
struct LevelOutcome {
    std::string level;
    int checkpoint = 0;
    bool won = false;
    int tries = 0;
    /// Game time of all tries, and the wall time that they took.
    double gameSeconds = 0;
    double wallSeconds = 0;
    /// The guardian's level when the last try began.
    int guardianLevel = 1;
    /// What the level player saw at the end of the last try.
    std::string lastTry;
};

/// Plays the campaign as a new player does, on a game against the stand-in: makes the account and a guardian of one
/// path, then on the world map takes the first level that a shown checkpoint offers and has not been won, plays it
/// with the `LevelPlayer` until it is won or the tries run out, and before the next one puts on the best of its drops
/// and spends the guardian's talent points. It sees and does only what the screens show.
class CampaignPlayer {
public:
    struct Params {
        std::string accountName;
        GuardianPath path = GuardianPath::Fighter;
        /// The checkpoints it plays; the others it leaves alone.
        std::set<int> checkpoints;
        int mostTries = 8;
        /// It stops after this many levels, won or lost.
        std::size_t mostLevels = std::numeric_limits<std::size_t>::max();
        /// Where it tells how each try went and what the guardian wears, as it plays; nowhere when empty.
        std::ostream* log = nullptr;
    };

    CampaignPlayer(OnlineGame& game, Params params);

    /// From the terms of use to the world map of a new guardian.
    void startNewAccount();
    /// Plays level after level until none is left or one is lost every try, adding the outcome of each in turn. Throws
    /// when a screen does not lead where it should.
    void playThrough(std::vector<LevelOutcome>& outcomes);

    int guardianLevel() const;

private:
    struct NextLevel {
        int checkpoint = 0;
        std::size_t button = 0;
        std::string id;
    };

    WorldMapScene& map() const;
    /// Drags the map until the point stands well inside the screen; the point where it stands then.
    Vec2 bringIntoView(Vec2 onScreen);
    /// Opens the checkpoint's popup with a tap on its flag; false when the popup did not come.
    bool openCheckpoint(int checkpoint);
    void closePopup();
    std::optional<NextLevel> nextLevel();
    LevelOutcome playLevel(const NextLevel& level);
    /// From the map to the battle of the level; false when the battle did not come.
    bool startLevel(const NextLevel& level);
    /// In the battle: puts a stack of healing potions from the bag into the quick bar's first slot while that lies
    /// empty, through the slot's add button and the list that it opens.
    void fillQuickBar();
    /// From the end of a battle, through its popups, back to the map.
    void backToTheMap();
    /// On the equipment screen: each slot takes the most valuable piece of the bag that may go there, if it is worth
    /// more than what the slot holds.
    void wearBetterGear();
    /// On the talent popup: buys levels of the first talents that can be bought, sub-path after sub-path, until no
    /// point is left.
    void spendTalentPoints();

    OnlineGame& game_;
    Params params_;
};

}  // namespace drunvald
