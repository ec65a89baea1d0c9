#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_entry.h"
#include "battle/rules/battle_level.h"
#include "battle/rules/wave_spawner.h"
#include "battle/scene/depth_order.h"
#include "battle/scene/frame_rate_monitor.h"
#include "board/grid/board_plan.h"
#include "board/stage/board_services.h"
#include "chat/ui/chat_panel.h"
#include "combat/sprites/sprite_catalogue.h"
#include "combat/world/battlefield.h"
#include "content/content_library.h"
#include "engine/stage/window.h"
#include "engine/time/timers.h"
#include "frame/state/counter_sink.h"
#include "guardian/guardian_host.h"
#include "guardian/guardian_link.h"
#include "online/ui/end_level_popup.h"
#include "online/ui/online_scene.h"

namespace drunvald {

class BattleHud;
class BattleInput;
class BattleZoom;
class Board;
class ClickIndicator;
class CountdownRing;
class FirstLevelTutorial;
class FlowBridge;
class GuardianBridge;
class Grid;
class Guardian;
class GuardianWheel;
class HudBridge;
class Infobar;
class InputBridge;
class PauseSidebar;
class SelectionRelay;
class UpgradeOverlay;
class WaveAnnouncements;
class BuildingPanelView;
class TownWork;
class BagOpener;
class ItemRequests;
class LevelEditor;
class LevelFlow;
class LevelRequests;
class Palette;
class Statusbar;
class TiledMap;
class TimelineControlsView;
class WaveControls;
struct AccountServices;

/// Why the battle stands still. Each reason holds the pause until the same reason lets go, and the battle moves again
/// only once no reason holds it: a camera tour or a tutorial popup that ends while the pause menu is open leaves the
/// battle standing behind the menu.
enum class PauseReason { Menu, Tutorial, Tour, CutScene, LevelEnd };

struct PauseCall {
    bool keepAudio = false;
    /// The player paused: the key labels show and the wheel and the bar go into change mode.
    bool byUser = false;
    PauseReason reason = PauseReason::Menu;
};

/// The zoom and display switches of one battle; the zoom itself is the input's.
struct BattleSettings {
    bool displayAllRangeCircles = false;
    bool editor_mode = false;
    bool selectGuardianOnElementDeselection = true;
};

/// The level's money, lives and what was earned in it; the wave cursor is the spawner's.
struct BattleScores {
    double metalScraps = 20;
    int remainingLives = 3;
    /// Money earned in the level, by kills and skipped countdowns.
    double tmse = 0;
    std::optional<int> cur_monster_lvl;
};

/// The first level's tutorial listens here. Each hook may be unset, and clears itself once its step has run.
struct TutorialHooks {
    /// A paid build or upgrade has started its construction.
    std::function<void()> onTowerBought;
    /// A move order by tap, right click or joystick step has succeeded.
    std::function<void()> onGuardianMoved;
    std::function<void()> onGuardianAttacks;
    std::function<void()> onGuardianAttacked;
    std::function<void()> onSpawnButtonPressed;
    std::function<void()> onNextWave;
};

/// "game": the one scene in which a level, or the town (level 0), is played. It is a hub: it builds the map, the board,
/// the battlefield and the status bar from the entry, runs the frame loop, the despawn run and the spawn tick, holds
/// the pause, and joins the units that do the rest: the level's course (waves, end, cut-scenes and conversations), the
/// input with the controls over the map, and the guardian. Everything it started is stopped when it hides, so that the
/// next entry starts clean.
class BattleScene final : public OnlineScene,
                          public BoardHost,
                          public BattleHost,
                          public EndLevelHost,
                          public GuardianHost,
                          public PlacementScreen {
public:
    static constexpr const char* kName = "game";
    static constexpr double kDefaultSpawnTick = 250;
    static constexpr double kSkipBonusBase = 30;
    static constexpr double kSystemMessageInterval = 2000;
    static constexpr double kDespawnInterval = 1000;
    static constexpr int kPauseFpsSkip = 30;
    /// What moves in a battle, and stands still with it.
    static constexpr std::array<std::string_view, 3> kMovingTags{"moveMonster", "moveGuardian", "moveProjectile"};
    /// The in-game chat: a small panel that asks for news less often than the chat screen.
    static constexpr double kChatScale = 0.4;
    static constexpr double kChatPollMs = 10000;

    /// What other subsystems do for the battle, handed in by the application. Each may be unset in a test.
    struct Parts {
        std::function<void(int adventureID, std::function<void()> onClose)> openBag;
        /// The town's settings popup.
        std::function<void(Group& view)> openSettings;
        /// Milliseconds of real time, by which the frame rate is judged; the game's clock when unset.
        std::function<double()> frameClock;
        /// For the town's navigation column.
        BagOpener* bag = nullptr;
        /// Opens the character of a game account, for the hall of ancestors.
        std::function<void(double accountId)> lookAtAccount;
        /// The chat that the battle shows small and faded when the player wants it; no chat without it.
        std::optional<ChatServices> chat;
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
    /// The monsters take the new pace from the next tick on.
    void monsterSpeedChanged(double factor);
    /// Ends the running countdown early with a bonus in metal; the wave icon, the spawn buttons and the key call it.
    /// The player asked for the wave, so it also ends the first level's hold on the waves.
    void nextWave() override;
    bool externalPause() override;
    /// The deselect key: closes the board's selection or its overlay.
    std::optional<bool> deselectElement() override;
    void update() override;
    void saveTown() override;
    void tutorialChangeState(bool ongoing);
    void calcFPS(double frameTime);
    void eachFrame();
    void monsterSpawn();
    void monsterDespawn();
    void blocksPerformAction();
    void monstersPerformAction();
    void alliesPerformAction();
    void entitiesReInsert();
    void setIsPaused(bool paused, PauseCall call = {});
    bool gotoPreviousScene() override;
    bool activateChatInput() override;
    /// Asks whether to leave for the world map; the level goes on meanwhile.
    void askToLeave();

    // What the other parts of the battle read.
    bool isPlayable() const { return isPlayable_; }
    bool isAlive() const override { return isAlive_; }
    bool isPaused() const override { return isPaused_; }
    bool tutorialOngoing() const { return tutorialOngoing_; }
    /// As the level's table says: the town's has `town` set.
    bool isTown() const override { return level_.town; }
    const BattleEntry& entry() const { return entry_; }
    std::optional<int> adventureID() const override { return entry_.adventureID; }
    /// The market's tutorial carries on from the town's introduction.
    bool showMarketTutorial() const { return showMarketTutorial_; }
    /// The free market is bought: the ring shows its price again.
    void endMarketTutorial() { showMarketTutorial_ = false; }
    /// A rebuild in another language enters the same level, or the same town, again.
    std::optional<Value> reentryParams() const override;
    bool followsWindowShape() const override { return true; }
    BattleLevel& level() { return level_; }
    BattleSettings& settings() { return settings_; }
    BattleScores& scores() { return scores_; }
    double blockSize() const { return blockSize_; }
    double actionInterval() const { return actionInterval_; }
    double zoomFactor() const;
    TiledMap& map() const { return *map_; }
    Board* board() const { return board_.get(); }
    Battlefield& field() const { return *field_; }
    Statusbar& statusbar() const { return *statusbar_; }
    /// The horde's banner and the treasure demon's sign; none in the town.
    WaveAnnouncements* announcements() const { return announcements_.get(); }
    /// Null in the town.
    CountdownRing* progressRing() const { return progressRing_.get(); }
    /// Null before the show phase and after the hide phase.
    Guardian* guardian() const { return guardian_.get(); }
    /// The guardian's wheel and bar; null before the show phase and after the hide phase.
    GuardianWheel* guardianWheel() const;
    LevelFlow* flow() const { return flow_.get(); }
    BattleInput* input() const { return input_.get(); }
    BattleHud* hud() const { return hud_.get(); }
    /// The town's navigation column; none in a level.
    const Group* navigationColumn() const { return navigation_.get(); }
    /// Made in every battle; it edits only with the editor's build switch on.
    LevelEditor* levelEditor() const { return levelEditor_.get(); }
    /// Null unless the settings ask for the chat in battle.
    ChatPanel* chat() const { return chat_.get(); }
    /// The editor's palette, in editor mode once the battle is shown.
    Palette* palette() const { return palette_.get(); }
    EndLevelPopup* endLevelPopup() const { return endLevelPopup_.get(); }
    const WaveCursor& currentWave() const;
    TutorialHooks& tutorialHooks() { return tutorial_; }
    FirstLevelTutorial* firstLevelTutorial() const { return firstLevelTutorial_.get(); }
    bool fpsMode() const { return field_ && field_->display.fps_mode; }
    /// The reasons that hold the pause now.
    const std::vector<PauseReason>& pauseHolds() const { return pauseHolds_; }
    /// The guardian's level and the filled share of its bar when the level began.
    std::optional<int> startLvl() const { return startLvl_; }
    std::optional<double> startLvlProgress() const { return startLvlProgress_; }
    Frame& gameFrame() const { return frame; }
    Services& services() { return services_; }
    ContentLibrary& library() { return library_; }

    // The pause menu and the info bar, for the input.
    void showPauseMenu();
    void showInfobar(bool visible);
    PauseSidebar* sidebar() const { return sidebar_.get(); }
    UpgradeOverlay* upgradeOverlay() const { return upgradeOverlay_.get(); }
    /// The town's requests and production; null outside the town.
    TownWork* townWork() const { return townWork_.get(); }
    AccountServices& account() const { return services_.account; }
    const Parts& parts() const { return services_.parts; }
    Infobar* infobar() const { return infobar_.get(); }

    // The wave ring and counter, and the camera, for the level's course.
    void runRing(double time);
    void hideRing();
    void pauseRing();
    void showWave(int index);
    void setLockCamToGuardian(bool locked) { lock_cam_to_guardian_ = locked; }
    void writeLog(std::string_view line);

    // The board's host.
    double metalScraps() const override { return scores_.metalScraps; }
    void setMetalScraps(double metal) override;
    double diamonds() const override;
    void setDiamonds(double diamonds) override;
    double gameSpeed() const override;
    void skipFpsChecks(int frames) override { skipFpsChecks_ = frames; }
    void onTowerBought() override;
    void updateBuilding(const Value& record) override;
    void buildingPerformAction(BoardElement& building) override;
    void makeTouchable(BoardElement& element) override;
    bool marketOnOffer() const override;
    void takeMarketGift() override;
    void marketGiftBuilt() override;

    // The battlefield's host.
    bool isGuardianAlive() const override;
    bool isOnScreen(Vec2 point) const override;
    /// Only what lies strictly inside the screen counts: a point on its very edge is out.
    static bool isInsideScreen(Vec2 onScreen, Size screen) {
        return onScreen.x > 0 && onScreen.y > 0 && onScreen.x < screen.width && onScreen.y < screen.height;
    }
    void reportAchievement(std::string_view id) override;

    // The end-of-level popup's host.
    void goToWorldMap(int adventureID) override;
    void restartLevel(const EndLevelParams& level) override;
    void openBag(int adventureID, std::function<void()> onClose) override;
    void sendMonsterAchievements() override;
    const ImageSheet* towerSheet(const ElementRow& row) override;

    // The guardian's host.
    bool isSceneAlive() const override { return isAlive_; }
    bool movementShadeUp() const override;
    bool editorMode() const override { return settings_.editor_mode; }
    bool immunity() const override;
    void loseAllLives() override;
    void centreCameraOn(Vec2 point) override;
    void updateInfobar(const Guardian& guardian) override;
    void onGuardianAttacked() override;
    void onGuardianAttacks() override;
    void onGuardianMoved() override;
    void onGearTotalled(const Guardian& guardian) override;
    void showError(std::string_view code, AdventureId adventure) override;

protected:
    void create() override;
    void willShow() override;
    void didShow() override;
    void willHide() override;
    void didHide() override;

private:
    class Counters;

    // Built by `create`, in its order.
    bool readEntry();
    bool loadLevel();
    void generateEditorWaves();
    /// Shows why the battle cannot be played, and leads back to the world map.
    void refuseEntry();
    void countEntry();
    void makeWaveRing();
    void makeMap();
    void makeField();
    void playMusic();
    void makeEndLevelPopup();
    void makeBoard();
    void makeFlow();
    void makeStatusbar();
    void makeAnnouncements();
    void makeInfobar();
    /// The aim that the pause menu chose for new towers.
    std::string storedTargetingMode() const;
    /// Closing the pause menu lets go of the player's pause.
    void resumeFromMenu();
    void makeHud();
    std::string levelName();
    void makeSidebar();
    /// The editor's palette keeps clear of the town's navigation column.
    void makeUpgradeOverlay(double navigationWidth);
    void makeLevelEditor();
    void makeEditorControls();
    void makeChat();
    /// The town's building panel, handed to the element overlay.
    void makeBuildingPanel();
    void startTownIntroduction();
    void introduceTown();
    void introduceMarket();
    // The show phase.
    void startTimers();
    void placeGuardian();
    // The frame loop.
    void sampleFrameTime();
    void guarded(std::string_view name, const std::function<void()>& stage);
    // The pause.
    /// Freezes or thaws everything that moves, once for each change.
    void freeze(bool paused);
    void enterChangeMode();
    void onApplicationEvent(ApplicationEvent event);
    // The teardown.
    void tearDown();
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
    double blockSize_ = 80;
    double actionInterval_ = 1000.0 / 30;
    double spawnTick_ = kDefaultSpawnTick;

    // The world: the map, the grid and board on it, and the battlefield of the units.
    Group* gameGroup_ = nullptr;
    TiledMap* map_ = nullptr;
    ClickIndicator* clickIndicator_ = nullptr;
    std::unique_ptr<Grid> grid_;
    std::unique_ptr<Battlefield> field_;
    std::unique_ptr<Board> board_;
    std::unique_ptr<Counters> counters_;
    /// The board's selections reach the element overlay once the show phase has made it.
    std::unique_ptr<SelectionRelay> selectionRelay_;
    /// The end popup's restart asks the server again, as the level popup does.
    std::unique_ptr<LevelRequests> restartRequests_;

    // The guardian, made by the show phase, the board's link to it, and where it stood when the level began.
    GuardianLink guardianLink_;
    Ref<Guardian> guardian_;
    std::optional<int> startLvl_;
    std::optional<double> startLvlProgress_;

    // The level's course.
    BattleScores scores_;
    std::unique_ptr<FlowBridge> flowBridge_;
    std::unique_ptr<LevelFlow> flow_;

    // The input and the heads-up display.
    std::unique_ptr<InputBridge> inputBridge_;
    std::unique_ptr<BattleZoom> zoom_;
    std::unique_ptr<BattleInput> input_;
    std::unique_ptr<LevelEditor> levelEditor_;
    Ref<TimelineControlsView> timelineControls_;
    Ref<Palette> palette_;
    Ref<WaveControls> waveControls_;
    Ref<BattleHud> hud_;
    std::unique_ptr<HudBridge> hudBridge_;
    /// Kept after the scene hides, so that an answer on its way still finds the town's requests.
    std::unique_ptr<TownWork> townWork_;
    /// The guardian's casting scene, its wheel and bar, and its face on the info bar.
    std::unique_ptr<GuardianBridge> guardianBridge_;
    Ref<UpgradeOverlay> upgradeOverlay_;
    Ref<BuildingPanelView> buildingPanel_;
    /// The town's navigation column, which stays above the building panel's shade.
    Ref<Group> navigation_;
    Ref<Infobar> infobar_;
    Ref<PauseSidebar> sidebar_;
    Statusbar* statusbar_ = nullptr;
    std::unique_ptr<WaveAnnouncements> announcements_;
    Ref<CountdownRing> progressRing_;
    Ref<EndLevelPopup> endLevelPopup_;
    Ref<ChatPanel> chat_;

    // The frame loop and the pause.
    bool isAlive_ = false;
    bool isPaused_ = false;
    std::vector<PauseReason> pauseHolds_;
    bool isFrozen_ = false;
    bool tutorialOngoing_ = false;
    TutorialHooks tutorial_;
    std::unique_ptr<FirstLevelTutorial> firstLevelTutorial_;
    bool showMarketTutorial_ = false;
    bool updateMonstersFlag_ = false;
    bool lock_cam_to_guardian_ = false;
    int skipFpsChecks_ = 0;
    std::optional<double> lastFrame_;
    std::unique_ptr<FrameRateMonitor> frameRate_;
    DepthOrder depthOrder_;
    Timer systemMessageTimer_;
    Timer monsterSpawnTimer_;
    Timer monsterDespawnTimer_;
    /// Owns the timers and the listeners of play: all of them end with the hide phase.
    Lifetime playTime_;
};

}  // namespace drunvald
