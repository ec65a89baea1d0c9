#pragma once

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "talents/guardian_path.h"
#include "tests/app/campaign_town.h"
#include "tests/app/online_game.h"
#include "tests/battle/journey/player/level_player.h"

namespace drunvald {

class BagPopup;
class BattleScene;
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
    /// A try that did not start, or a battle that never ended and could not be left: the journey cannot go on.
    bool cutShort = false;
    /// Tries whose battle never ended, which the player left through the pause menu.
    int triesLeft = 0;
    /// Treasure demons that walked in its battles.
    int treasureDemons = 0;
    /// An endless level's score, as the server booked it.
    std::optional<double> score;
};

/// Which open level a player who does not give up takes next. A level that it lost every try it leaves for the other
/// open levels, in the map's order, and comes back to once it has won elsewhere: by then the guardian is stronger, with
/// more gear and talents. It is done when a whole round over every open, unwon level has brought no win.
class CampaignOrder {
public:
    /// Whether the level may be played now: never lost, or lost before the player's last win.
    bool mayPlay(const std::string& level) const;
    /// Whether a visit of the level was lost, so that playing it now is coming back to it.
    bool wasLost(const std::string& level) const { return lostAfterWins_.contains(level); }
    bool isWon(const std::string& level) const { return won_.contains(level); }
    /// Notes a visit of a level and adds it to the outcomes: one line for each level, with the tries of all its visits,
    /// lost only while it was never won.
    void record(const LevelOutcome& visit, std::vector<LevelOutcome>& outcomes);

private:
    int wins_ = 0;
    /// Each level last lost, with the number of wins before that loss.
    std::map<std::string, int> lostAfterWins_;
    std::set<std::string> won_;
};

/// Plays the campaign as a new player does, on a game against the stand-in: makes the account and a guardian of one
/// path, then on the world map takes the first level that a shown checkpoint offers and has not been won, plays it
/// with the `LevelPlayer` until it is won or the tries run out, and after a win puts on the best of its drops and
/// spends the guardian's talent points. A level that it lost it leaves for others, as the `CampaignOrder` says. After
/// a lost level and every second level it makes healing potions in the town (`CampaignTown`). It sees and does only
/// what the screens show.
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
        /// Looks at each battle at every step of the player, as a journey watches for what it expects there.
        std::function<void(BattleScene&)> watch;
    };

    CampaignPlayer(OnlineGame& game, Params params);

    /// From the terms of use to the world map of a new guardian.
    void startNewAccount();
    /// Plays level after level until none is left or a whole round over the open ones brought no win, adding the
    /// outcome of each level as it is first played. Throws when a screen does not lead where it should.
    void playThrough(std::vector<LevelOutcome>& outcomes);

    int guardianLevel() const;
    /// Opens the checkpoint's popup with a tap on its flag, dragging the map until the flag is in view; false when the
    /// popup did not come.
    bool openCheckpoint(int checkpoint);
    /// From the end of a battle, through its popups, back to the map.
    void backToTheMap();
    /// On the map: plays one run of the endless checkpoint's level that is meant for the guardian's level (the last
    /// when it has outgrown them all), defending it until the lives run out, and reads the score from the board that
    /// the run's end shows; it stays on the battle's end with the board closed. Throws when the battle does not come.
    LevelOutcome playEndlessRun(int checkpoint);

private:
    struct NextLevel {
        int checkpoint = 0;
        std::size_t button = 0;
        std::string id;
    };

    WorldMapScene& map() const;
    /// Drags the map until the point stands well inside the screen; the point where it stands then.
    Vec2 bringIntoView(Vec2 onScreen);
    void closePopup();
    /// The first open level in the map's order that has not been won and that the order lets it play, preferring one
    /// never lost to one that it comes back to.
    std::optional<NextLevel> nextLevel(const CampaignOrder& order);
    /// Tries the level until it is won or the tries run out; earlier tries of the level count on in the log.
    LevelOutcome playLevel(const NextLevel& level, int earlierTries);
    /// The texts of the popup on top, or of the whole screen when none is open.
    std::string whatTheScreenSays() const;
    /// From the map to the battle of the level; false when the battle did not come.
    bool startLevel(const NextLevel& level);
    /// In the battle: puts a stack of healing potions from the bag into the quick bar's first slot while that lies
    /// empty, through the slot's add button and the list that it opens.
    void fillQuickBar();
    /// From a battle that does not end, through the pause button and the pause menu's world map button, back to the
    /// map; false when the map did not come.
    bool leaveTheBattle();
    /// On the equipment screen: each slot takes the most valuable piece of the bag that may go there, if it is worth
    /// more than what the slot holds.
    void wearBetterGear();
    /// From the map's bag, when it has few free slots left: sells group by group, through the filters, Unlock all and
    /// Sell all, what it has no use for, the gear and runes first, since what the guardian would wear it already wears,
    /// until enough slots are free. Potions and the crystals for them stay. A bag that overflows would refuse every
    /// level's start.
    void makeRoomInTheBag();
    /// Turns on the bag's filter rows of these labels; false when one of them is not shown or did not turn on.
    bool showOnly(const BagPopup& bag, const std::vector<std::string_view>& filters);
    /// Turns off those of the rows that are on.
    void showAll(const BagPopup& bag, const std::vector<std::string_view>& filters);
    /// The labels of the filter rows that are on.
    std::set<std::string_view> filtersOn(const BagPopup& bag) const;
    /// Taps the mass action and answers its question with the question's own OK while the filter rows that are on are
    /// these; else it closes the question. False when it did not act.
    bool confirmBagAction(const BagPopup& bag, std::string_view action, const std::vector<std::string_view>& filters);
    /// Taps the object once the server has answered what went before and the wait's shade has gone.
    void tapWhenTheServerAnswered(const DisplayObject& object);
    /// On the talent popup: buys levels of the first talents that can be bought, sub-path after sub-path, until no
    /// point is left.
    void spendTalentPoints();

    OnlineGame& game_;
    Params params_;
    /// Where it makes its healing potions between levels.
    CampaignTown town_;
    int levelsSinceTheTown_ = 0;
};

}  // namespace drunvald
