#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_entry.h"
#include "battle/battle_units.h"
#include "battle/rules/battle_level.h"
#include "board/stage/board_services.h"
#include "combat/sprites/sprite_catalogue.h"
#include "combat/world/battlefield.h"
#include "content/content_library.h"
#include "engine/time/timers.h"
#include "frame/state/counter_sink.h"
#include "online/ui/end_level_popup.h"
#include "online/ui/online_scene.h"

namespace drunvald {

class Board;
class CountdownRing;
class Grid;
class Statusbar;
class TiledMap;
struct AccountServices;

/// Why the battle stands still. A pause is held by its reason until the same reason lets go; the battle moves again
/// only once no reason holds it.
enum class PauseReason { Menu, Tour, Tutorial, CutScene, LevelEnd };

struct PauseCall {
    bool keepAudio = false;
    /// The player paused: the key labels show and the wheel and the bar go into change mode.
    bool byUser = false;
    PauseReason reason = PauseReason::Menu;
};

/// The zoom state and the display switches of one battle.
struct BattleSettings {
    double zoomFactor = 1.5;
    std::optional<double> lastZoomFactor;
    std::optional<Vec2> lastZoomEvent;
    std::optional<Vec2> zoomPoint;
    bool displayAllRangeCircles = false;
    bool editor_mode = false;
    bool selectGuardianOnElementDeselection = true;
};

/// The level's money, lives and what was earned in it; the wave cursor is the waves' own.
struct BattleScores {
    double metalScraps = 20;
    int remainingLives = 3;
    /// Money earned in the level, by kills and skipped countdowns.
    double tmse = 0;
    std::optional<int> cur_monster_lvl;
};

/// "game": the one scene in which a level, or the town (level 0), is played. It is a hub: it builds the map, the board,
/// the battlefield and the heads-up display from the entry, runs the frame loop and the three timers, and joins the
/// units that do the rest (waves, end of level, story, pause, tutorial, input). Everything it made is undone when it
/// hides, so the next entry starts clean.
class BattleScene final : public OnlineScene, public BoardHost, public BattleHost, public EndLevelHost {
public:
    static constexpr const char* kName = "game";
    static constexpr double kStartBlockSize = 80;
    static constexpr double kTouchLayerDelay = 1000;
    static constexpr double kDefaultSpawnTick = 250;
    static constexpr double kSkipBonusBase = 30;
    static constexpr double kEndCheckInterval = 2000;
    static constexpr double kDespawnInterval = 1000;
    static constexpr int kPauseFpsSkip = 30;

    struct Services {
        AccountServices& account;
        ContentLibrary& library;
        SpriteCatalogue& sprites;
    };

    BattleScene(Group& parent, Frame& frame, Requests& requests, Services services);
    ~BattleScene() override;

    // The scene's methods, in the order of their definition.
    void adjustZoom();
    /// Ends the running countdown early with a bonus in metal; the wave icon, the spawn buttons and the key call it.
    void nextWave() override;
    bool externalPause() override;
    void changeMonsterSpeed();
    void update();
    void saveTown() override;
    void tutorialChangeState(bool ongoing);
    void reactOnKeyState();
    void calcFPS(double frameTime);
    void eachFrame();
    void moveToNewSpawnpoints(const std::vector<SpawnPoint>& points, bool keepRunning);
    void monsterSpawn();
    void monsterDespawn();
    void blocksPerformAction();
    void monstersPerformAction();
    void alliesPerformAction();
    void entitiesReInsert();
    void setIsPaused(bool paused, PauseCall call = {});
    void endLevelWin();
    void endLevelCheck();
    bool gotoPreviousScene() override;

    // What the other parts of the battle read.
    bool isAlive() const override { return isAlive_; }
    bool isPaused() const { return isPaused_; }
    bool tutorialOngoing() const { return tutorialOngoing_; }
    bool isTown() const { return entry_.isTown(); }
    const BattleEntry& entry() const { return entry_; }
    std::optional<int> adventureID() const override { return entry_.adventureID; }
    const BattleLevel& level() const { return level_; }
    BattleSettings& settings() { return settings_; }
    BattleScores& scores() { return scores_; }
    double blockSize() const { return blockSize_; }
    double actionInterval() const { return actionInterval_; }
    TiledMap& map() const { return *map_; }
    Board& board() const { return *board_; }
    Battlefield& field() const { return *field_; }
    Statusbar& statusbar() const { return *statusbar_; }
    /// Null in the town.
    CountdownRing* progressRing() const { return progressRing_.get(); }
    BattleGuardian* guardian() const { return guardian_.get(); }
    const WaveCursor& currentWave() const;

    // The board's host.
    double metalScraps() const override { return scores_.metalScraps; }
    void setMetalScraps(double metal) override;
    double diamonds() const override;
    void setDiamonds(double diamonds) override;
    double gameSpeed() const override;
    void skipFpsChecks(int frames) override { skipFpsChecks_ = frames; }
    void onTowerBought() override;
    void updateBuilding(const Value& record) override;

    // The battlefield's host.
    bool isGuardianAlive() const override;
    bool isOnScreen(Vec2 point) const override;
    void reportAchievement(std::string_view id) override;

    // The end-of-level popup's host.
    void goToWorldMap(int adventureID) override;
    void restartLevel(const EndLevelParams& level) override;
    void openBag(int adventureID, std::function<void()> onClose) override;
    void sendMonsterAchievements() override;
    const ImageSheet* towerSheet(const ElementRow& row) override;

protected:
    void create() override;
    void willShow() override;
    void didShow() override;
    void willHide() override;
    void didHide() override;

private:
    // Built by `create`, in its order.
    void readEntry();
    void loadLevel();
    void countEntry();
    void makeWaveRing();
    void makeMap();
    void makeField();
    void makeEndLevelPopup();
    void makeBoard();
    void makeStatusbar();
    void makeHudControls();
    // The show phase.
    void startTimers();
    void placeGuardian();
    void startTownIntroduction();
    // The teardown.
    void tearDown();
    /// Freezes or thaws everything that moves; called only when the pause really changes.
    void freeze(bool paused, const PauseCall& call);
    void showMoney(double gain = 0, std::optional<CounterId> from = {});

    Services services_;

    // The entry and its tables.
    BattleEntry entry_;
    BattleLevel level_;
    const CheckpointTable* checkpoint_ = nullptr;
    std::string musicstream_;
    BattleSettings settings_;
    double blockSize_ = kStartBlockSize;
    double actionInterval_ = 1000.0 / 30;
    double spawnTick_ = kDefaultSpawnTick;

    // The world: the map, the grid and board on it, and the battlefield of the units.
    Group* gameGroup_ = nullptr;
    TiledMap* map_ = nullptr;
    std::unique_ptr<Grid> grid_;
    std::unique_ptr<Battlefield> field_;
    std::unique_ptr<Board> board_;
    int elementSerial_ = 0;
    /// The board's guardian until the real one stands, and then its stand-in.
    std::unique_ptr<TowerOwner> towerOwner_;
    std::unique_ptr<SelectionListener> selection_;

    // The guardian, made by the show phase.
    std::unique_ptr<BattleGuardian> guardian_;

    // The level's course.
    BattleScores scores_;
    std::unique_ptr<BattleWaves> waves_;
    std::unique_ptr<LevelEnd> levelEnd_;
    std::unique_ptr<BattleStory> story_;

    // The heads-up display.
    Statusbar* statusbar_ = nullptr;
    Ref<CountdownRing> progressRing_;
    Ref<EndLevelPopup> endLevelPopup_;

    // The frame loop and the pause.
    bool isAlive_ = false;
    bool isPaused_ = false;
    std::vector<PauseReason> pauseHolds_;
    bool tutorialOngoing_ = false;
    bool updateMonstersFlag_ = false;
    bool adjustZoomFlag_ = false;
    bool lock_cam_to_guardian_ = false;
    int skipFpsChecks_ = 0;
    double lastFrame_ = 0;
    double creationTime_ = 0;
    Timer endLevelCheckTimer_;
    Timer monsterSpawnTimer_;
    Timer monsterDespawnTimer_;
    Lifetime frameHook_;
};

}  // namespace drunvald
