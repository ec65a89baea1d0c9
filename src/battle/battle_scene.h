#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_entry.h"
#include "battle/battle_units.h"
#include "battle/rules/battle_level.h"
#include "battle/scene/depth_order.h"
#include "battle/scene/frame_rate_monitor.h"
#include "board/grid/board_plan.h"
#include "board/stage/board_services.h"
#include "combat/sprites/sprite_catalogue.h"
#include "combat/world/battlefield.h"
#include "content/content_library.h"
#include "engine/stage/window.h"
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
class ItemRequests;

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
    /// What moves in a battle, and what stands still with it.
    static constexpr std::array<std::string_view, 3> kMovingTags{"moveMonster", "moveGuardian", "moveProjectile"};
    static constexpr std::string_view kUpgradeTag = "upgradeElement";
    static constexpr double kMonsterSpeedStep = 0.5;
    static constexpr double kMostMonsterSpeed = 2;
    /// Map units per frame that a held key scrolls the camera, and how near the edge the pointer does so.
    static constexpr double kKeyScroll = 10;
    static constexpr double kEdgeScroll = 3;
    /// Of a block: how far ahead the keys steer the guardian.
    static constexpr double kKeySteer = 0.35;

    /// The parts of the battle that other libraries build, handed in by the application. A part that is not handed in
    /// is missing from the battle: a test leaves out what it does not look at.
    struct Parts {
        std::function<std::unique_ptr<BattleGuardian>(BattleScene&, Vec2 at)> guardian;
        std::function<std::unique_ptr<UpgradeOverlay>(BattleScene&)> overlay;
        std::function<std::unique_ptr<PauseMenu>(BattleScene&)> pauseMenu;
        std::function<std::unique_ptr<BattleControls>(BattleScene&)> controls;
        /// The scene's own spawner serves where none is handed in.
        std::function<std::unique_ptr<BattleWaves>(BattleScene&)> waves;
        std::function<std::unique_ptr<LevelEnd>(BattleScene&)> levelEnd;
        std::function<std::unique_ptr<BattleStory>(BattleScene&)> story;
        /// Asks the server to start the level again.
        std::function<void(const EndLevelParams&)> restartLevel;
        std::function<void(int adventureID, std::function<void()> onClose)> openBag;
        /// Milliseconds of the real time, by which the frame rate is judged; the game's clock when unset.
        std::function<double()> frameClock;
    };

    struct Services {
        AccountServices& account;
        ItemRequests& items;
        Parts parts;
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
    TutorialHooks& tutorialHooks() { return tutorial_; }
    double monsterSpeed() const { return monsterSpeed_; }
    bool showMarketTutorial() const { return showMarketTutorial_; }
    bool fpsMode() const { return field_ && field_->display.fps_mode; }
    /// The reasons that hold the pause now.
    const std::vector<PauseReason>& pauseHolds() const { return pauseHolds_; }
    /// The countdown of a main wave: the ring shows and runs over so many spawn ticks.
    void showWaveCountdown(double ticks);
    void hideWaveCountdown();
    /// The wave counter shows a new main wave, with a pulse.
    void showWave(int index);
    /// Centres the camera on a map point smoothly, or back on the guardian.
    void lookAt(Vec2 point);
    void returnCameraToGuardian();
    /// Asks whether to leave for the world map; the level goes on meanwhile.
    void askToLeave();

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
    class Counters;
    class NoOverlay;
    class TowerOwnerStandIn;

    // Built by `create`, in its order.
    bool readEntry();
    bool loadLevel();
    void countEntry();
    void makeWaveRing();
    void makeMap();
    void makeField();
    void playMusic();
    void makeEndLevelPopup();
    void makeBoard();
    void makeStatusbar();
    /// Shows why the battle cannot be played, and leads back to the world map.
    void refuseEntry(const std::string& text);
    // The show phase.
    void startTimers();
    void placeGuardian();
    void centreCameraOnGuardian();
    void startTownIntroduction();
    void introduceTown();
    void introduceMarket();
    // The teardown.
    void tearDown();
    /// Freezes or thaws everything that moves.
    void freeze(bool paused);
    void enterChangeMode();
    void sampleFrameTime();
    void scrollCamera(const HeldKeys& keys);
    void onApplicationEvent(ApplicationEvent event);
    void showMoney(double gain = 0, std::optional<CounterId> from = {});
    void updateCounter(CounterId id, double value, bool pulse = false);

    Services services_;
    ContentLibrary library_;
    SpriteCatalogue sprites_;

    // The entry and its tables.
    BattleEntry entry_;
    BattleLevel level_;
    bool isPlayable_ = false;
    std::string musicstream_;
    BattleSettings settings_;
    double blockSize_ = kStartBlockSize;
    double actionInterval_ = 1000.0 / 30;
    double spawnTick_ = kDefaultSpawnTick;
    std::vector<TownBuildingRecord> buildings_;

    // The world: the map, the grid and board on it, and the battlefield of the units.
    Group* gameGroup_ = nullptr;
    TiledMap* map_ = nullptr;
    std::unique_ptr<Grid> grid_;
    std::unique_ptr<Battlefield> field_;
    std::unique_ptr<Board> board_;
    int elementSerial_ = 0;
    /// The board's guardian: the real one once it stands.
    std::unique_ptr<TowerOwnerStandIn> towerOwner_;
    std::unique_ptr<Counters> counters_;

    // The guardian, made by the show phase, and where it stood when the level began.
    std::unique_ptr<BattleGuardian> guardian_;
    std::optional<int> startLvl_;
    std::optional<double> startLvlProgress_;

    // The level's course.
    BattleScores scores_;
    std::unique_ptr<BattleWaves> waves_;
    std::unique_ptr<LevelEnd> levelEnd_;
    std::unique_ptr<BattleStory> story_;

    // The heads-up display and the input.
    Statusbar* statusbar_ = nullptr;
    Ref<CountdownRing> progressRing_;
    Ref<EndLevelPopup> endLevelPopup_;
    std::unique_ptr<UpgradeOverlay> upgradeOverlay_;
    std::unique_ptr<NoOverlay> noOverlay_;
    std::unique_ptr<PauseMenu> sidebar_;
    std::unique_ptr<BattleControls> controls_;

    // The frame loop and the pause.
    bool isAlive_ = false;
    bool isPaused_ = false;
    /// The reasons that hold the pause, each once.
    std::vector<PauseReason> pauseHolds_;
    bool isFrozen_ = false;
    bool tutorialOngoing_ = false;
    TutorialHooks tutorial_;
    /// The market's tutorial carries on from the town's introduction.
    bool showMarketTutorial_ = false;
    double monsterSpeed_ = 1;
    bool updateMonstersFlag_ = false;
    /// The towers take the guardian's bonuses on the first tick after it stands.
    bool towersTakeGuardian_ = false;
    bool adjustZoomFlag_ = false;
    bool lock_cam_to_guardian_ = false;
    int skipFpsChecks_ = 0;
    std::optional<double> lastFrame_;
    double creationTime_ = 0;
    std::unique_ptr<FrameRateMonitor> frameRate_;
    DepthOrder depthOrder_;
    Timer endLevelCheckTimer_;
    Timer monsterSpawnTimer_;
    Timer monsterDespawnTimer_;
    /// Owns the timers, the frame listener and the system listener: all end with the hide phase.
    Lifetime playTime_;
};

}  // namespace drunvald
