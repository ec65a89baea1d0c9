#pragma once

#include "board/grid/progression.h"
#include "board/progress/progress_bar.h"
#include "engine/stage/sprite.h"
#include "frame/ui/celebration_popup.h"
#include "items/item.h"
#include "items/item_requests.h"
#include "online/level_results.h"
#include "online/level_success_message.h"

namespace drunvald {

/// The level that the popup closes, as the battle knew it when it began.
struct EndLevelParams {
    std::string levelId;
    int adventureID = 1;
    /// As the server confirmed it at the start.
    int difficulty = 0;
    std::string checkpointID;
};

/// What the battle hands the popup once the outcome is decided. A loss needs only `isWin` and `saveLevelText`.
struct BattleOutcome {
    bool isWin = false;
    std::optional<EndlessProgress> infinityStructure;
    /// The guardian's level and the filled share of its level bar when the level began.
    std::optional<int> startLvl;
    std::optional<double> startExpProgress;
    std::vector<Item> drops;
    double receivedExp = 0;
    /// The level id, "d" and the difficulty: the key of the win counter.
    std::string saveLevelText;
    /// The battle board's rows, asked which towers this win unlocks. None: nothing to celebrate.
    Progression* progression = nullptr;
};

/// What only the battle scene and the screens above it can do for the popup.
class EndLevelHost {
public:
    virtual ~EndLevelHost() = default;
    virtual void goToWorldMap(int adventureID) = 0;
    /// Asks the server to start the same level again, as the level selection does.
    virtual void restartLevel(const EndLevelParams& level) = 0;
    virtual void openBag(int adventureID, std::function<void()> onClose) = 0;
    virtual void sendMonsterAchievements() = 0;
    /// The sheet that shows a tower row's figure, when it has one.
    virtual const ImageSheet* towerSheet(const ElementRow& row) = 0;
};

struct EndLevelServices {
    LevelResults& levelResults;
    ItemRequests& itemRequests;
    EndLevelHost& host;
};

/// Closes every battle: books the win or loss, puts the drops into the bag, reports a win to the server and, once it
/// is confirmed, fills the level bar with the server's figures. It stays until the scene is left.
class EndLevelPopup final : public Group {
public:
    EndLevelPopup(Group& parent, Frame& frame, EndLevelServices services, EndLevelParams params);

    void show(BattleOutcome outcome);
    /// Forgets the drops that have left the bag since they were shown. Called when the bag closes.
    void update();

    /// The confirmation of a win: the bar runs from the start of the level to the server's figures.
    void confirm(const LevelReward& reward);

    const ProgressBar& levelBar() const { return *progressBar_; }
    const Text& startLevelText() const { return *numberStartLvl_; }
    const Text& endLevelText() const { return *numberEndLvl_; }
    const Text& experienceText() const { return *experienceCounter_; }
    const Text& diamondText() const { return *diamondCounter_; }
    const std::vector<Ref<Sprite>>& fireworks() const { return fireworks_; }
    /// The drops still shown, in drop order.
    int shownDropCount() const;

private:
    struct DropSlot {
        std::optional<Item> item;
        Ref<Image> background;
        Ref<Group> picture;
        Ref<Image> frame;
    };

    void build();
    void addIconRow(double iconSize);
    struct WordPlace {
        double y = 0;  ///< Below the picture's centre.
        double fontSize = 0;
        Size room;
    };
    void addWord(Group& picture, std::string_view key, WordPlace place);
    void addFireworks(Vec2 centre, double iconSize);
    void addButtons();
    void showWin(const BattleOutcome& outcome);
    void showLoss(const BattleOutcome& outcome);
    void setWinPartsVisible(bool shown);
    void bookCounter(const std::string& key);
    std::vector<CelebrationIcon> unlockedTowers(const BattleOutcome& outcome);
    void placeDrops(const std::vector<Item>& drops);
    void showDrops(const std::vector<Item>& drops);
    /// Writes the level-success message into the settings, before anything of the win is booked here.
    void storeResult(const BattleOutcome& outcome);
    void sendResult();
    void levelUp(int level, int endLevel, double endFraction);
    void restart();

    Frame& frame_;
    EndLevelServices services_;
    EndLevelParams creationParams_;
    Size screenSize_;
    Image* background_ = nullptr;
    Group* title_ = nullptr;
    Group* defeatTag_ = nullptr;
    std::vector<DisplayObject*> winParts_;
    ProgressBar* progressBar_ = nullptr;
    Text* numberStartLvl_ = nullptr;
    Text* numberEndLvl_ = nullptr;
    Text* experienceCounter_ = nullptr;
    Text* diamondCounter_ = nullptr;
    std::vector<Ref<Sprite>> fireworks_;
    std::vector<DropSlot> dropSlots_;
    std::vector<CelebrationIcon> unlocked_;
    std::optional<BattleOutcome> outcome_;
    Ref<DisplayObject> shade_;
};

}  // namespace drunvald
