/*
 * Builds a battle or the town from its entry parameters and joins the parts that run it. create()
 * reads the entry, loads the level and then makes the parts in a fixed order: map and zoom,
 * battlefield, input, board, level flow, and the displays over them. Bridges such as FlowBridge
 * and HudBridge stand between those parts and the scene. Parts that need something made later get
 * a callback or a relay that copes with its absence. An entry that cannot be played ends in an
 * alert before any of this is built.
 */
#include "battle/battle_scene.h"

#include <algorithm>

#include "battle/flow/level_flow.h"
#include "battle/flow/wave_announcements.h"
#include "battle/input/battle_hud.h"
#include "battle/input/battle_input.h"
#include "battle/input/battle_zoom.h"
#include "battle/scene/battle_setup.h"
#include "battle/scene/first_level_tutorial.h"
#include "battle/scene/flow_bridge.h"
#include "battle/scene/guardian_bridge.h"
#include "battle/scene/hud_bridge.h"
#include "battle/scene/input_bridge.h"
#include "battle/scene/town_work.h"
#include "board/progress/countdown_ring.h"
#include "board/stage/board.h"
#include "campaign/ui/level_requests.h"
#include "combat/rows/monster_items.h"
#include "content/table.h"
#include "content/ui/tiled_map.h"
#include "content/wave_generator.h"
#include "editor/level_editor.h"
#include "editor/palette.h"
#include "editor/timeline_controls.h"
#include "editor/wave_controls.h"
#include "engine/core/numbers.h"
#include "frame/ui/button.h"
#include "frame/ui/click_indicator.h"
#include "frame/ui/description_popup.h"
#include "guardian/guardian_wheel.h"
#include "hud/infobar.h"
#include "hud/pause_sidebar.h"
#include "hud/statusbar.h"
#include "hud/upgrade_overlay.h"
#include "online/account_services.h"
#include "talents/guardian_experience.h"
#include "town/ui/building_panel.h"

namespace drunvald {
namespace {

constexpr double kMusicLevel = 0.75;
/// Of the status bar's height: the ring's diameter.
constexpr double kRingShare = 0.65;
// This share and the next size the wave ring, which is made before there is a status bar to
// measure.
constexpr double kStatusbarWidthShare = 0.43;
// Of the bar's width, not of the screen's height.
constexpr double kStatusbarHeightShare = 0.14285;
constexpr int kLogLines = 8;
/// Of the status bar's height.
constexpr double kInfobarShare = 0.6;

}  // namespace

/// The status bar, for the board that is made before it.
class BattleScene::Counters final : public CounterSink {
public:
    // Holds the scene and not the status bar, since the bar is looked up anew at each update.
    explicit Counters(BattleScene& scene) : scene_(scene) {}
    void update(const CounterUpdate& change) override {
        // Changes that arrive before the bar exists are dropped. Nothing is lost by that, because
        // makeStatusbar reads the current values itself.
        if (scene_.statusbar_) scene_.statusbar_->update(change);
    }

private:
    BattleScene& scene_;
};

// The amount shown comes from scores_, so a gain has to be booked there before the call; the gain
// passed along is not added here. The counters exist from makeBoard on.
void BattleScene::showMoney(double gain, std::optional<CounterId> from) {
    counters_->update({.id = CounterId::Money, .value = scores_.metalScraps, .gain = gain, .sourceId = from});
}

// Shows the value it is given and leaves scores_ as it is.
void BattleScene::updateCounter(CounterId id, double value, bool pulse) {
    counters_->update({.id = id, .value = value, .pulse = pulse});
}

// Stores the services and opens the level library only; the battle itself is built in create(),
// where an unreadable entry can still be refused.
BattleScene::BattleScene(Group& parent, Frame& gameFrame, Requests& serverRequests, Services services)
    : OnlineScene(parent, gameFrame, serverRequests),
      services_(std::move(services)),
      library_(gameFrame.engine.system.resources) {}

// Defined here, where the classes of the scene's parts are complete, as deleting them through a
// unique_ptr requires.
BattleScene::~BattleScene() = default;

// The result is a reference, so the answer for the time before the flow exists has to be a static
// object and not a temporary.
const WaveCursor& BattleScene::currentWave() const {
    static const WaveCursor kNone;
    return flow_ ? flow_->spawning.currentWave() : kNone;
}

GuardianWheel* BattleScene::guardianWheel() const {
    return guardianBridge_ ? guardianBridge_->wheel() : nullptr;
}

// Until makeMap has made the zoom, the scene counts as unscaled.
double BattleScene::zoomFactor() const {
    return zoom_ ? zoom_->zoomFactor() : 1;
}

// The build ---------------------------------------------------------------------------------------------------------

void BattleScene::create() {
    GameScene::create();
    // Seeded before the level is loaded, because the editor's waves are drawn from this generator
    // during loading. The running clock is added so that two entries within the same second of
    // wall time can still differ.
    frame.state.random.seed(static_cast<std::uint64_t>(frame.engine.system.wallClock.seconds()) +
                            static_cast<std::uint64_t>(frame.engine.clock.now()));
    gameGroup_ = &add<Group>();
    clickIndicator_ = &add<ClickIndicator>(frame);
    logOutput = add<LogOverlay>(frame, kLogLines);
    // The order matters, since loadLevel looks the level up by what readEntry has stored.
    // Everything below may rely on a level with a board of positive size.
    if (!readEntry() || !loadLevel()) return refuseEntry();
    isPlayable_ = true;
    isAlive_ = true;
    // Registered after the refusal, so a battle that was not built hears no application events.
    frame.engine.window.applicationEvents.add(playTime_, [this](ApplicationEvent event) { onApplicationEvent(event); });
    actionInterval_ = battle_setup::actionInterval(kFramesPerSecond, frame.state.globalData.speedMode);
    if (level_.board->width > 0) level_.width = level_.width.value_or(level_.board->width);
    // A refused entry has left before this and is not counted.
    countEntry();
    if (!isTown()) makeWaveRing();
    settings_ = {.editor_mode = frame.state.globalData.editorMode};
    // Follows loadLevel, which settles width and height, and comes before the map, the field and
    // the input, which all measure in blocks of this size.
    blockSize_ = battle_setup::blockSize(*level_.width, *level_.height, frame.screen.size());
    makeMap();
    makeField();
    // Both the input and the HUD take this bridge by reference, so it precedes them.
    inputBridge_ = std::make_unique<InputBridge>(*this);
    // Must precede the input, which is given the editor's pointer. The board does not exist yet,
    // which is why the editor gets it through a callback.
    makeLevelEditor();
    input_ = std::make_unique<BattleInput>(
        BattleInput::Services{.frame = frame,
                              .controls = *inputBridge_,
                              .zoom = *zoom_,
                              .map = *map_,
                              .clickIndicator = clickIndicator_,
                              .editor = levelEditor_.get()},
        BattleInput::Params{.view = *this, .gameGroup = *gameGroup_, .blockSize = blockSize_});
    playMusic();
    makeEndLevelPopup();
    // Needed from here on: the sidebar takes its pointer, and the info bar a reference to it.
    hudBridge_ = std::make_unique<HudBridge>(*this);
    if (isTown()) townWork_ = std::make_unique<TownWork>(*this, services_.account);
    guardianBridge_ = std::make_unique<GuardianBridge>(*this);
    makeSidebar();
    makeBoard();
    // Stays behind makeBoard, because until then the editor's board callback gives null.
    levelEditor_->offerEveryBlock();
    // The starting money and lives must be in place before makeStatusbar, which copies them into
    // its first counters.
    scores_ = {.metalScraps = static_cast<double>(level_.money), .remainingLives = level_.lifes};
    // Before the status bar, whose wave counter starts from the flow's current wave.
    makeFlow();
    // The announcements, the info bar and the HUD are all laid out by this bar's bounds, so it has
    // to stand first.
    makeStatusbar();
    makeAnnouncements();
    makeInfobar();
    makeHud();
    // After makeHud, since the wave counters are placed by the HUD's pause button.
    makeEditorControls();
    makeChat();
    // The sidebar was made before the board and the displays, and is raised here so that the menu
    // lies above what was added since.
    sidebar_->toFront();
    frameRate_ = std::make_unique<FrameRateMonitor>([this](bool fpsModeOn) {
        // The monitor may report at a time when there is no HUD or no notice to write into; the
        // change then goes unannounced.
        if (DescriptionPopup* notice = hud_ ? hud_->notificationText() : nullptr) {
            notice->setTitle(frame.translate(fpsModeOn ? "FPS Mode ON!" : "FPS Mode OFF!"));
            notice->setText(frame.translate(fpsModeOn ? "Turning off unnecessary display elements to maintain FPS rate!"
                                                      : "Turning additional display elements on!"));
            notice->showFading();
        }
    });
}

bool BattleScene::readEntry() {
    const Value* params = this->params<Value>();
    std::optional<BattleEntry> entry = params ? readBattleEntry(*params) : std::nullopt;
    if (!entry) {
        frame.engine.system.log.info("The battle was entered without a level");
        // Keeps the adventure even though the level is unusable, so that refuseEntry leads back to
        // the right world map. Without one it is adventure 1.
        if (params) entry_.adventureID = (*params)["adventureID"].intOr(1);
        return false;
    }
    entry_ = std::move(*entry);
    // Makes the entry's adventure the active one, for code that asks the box for the active
    // adventure and not for a numbered slot.
    frame.state.advbox.setAdvbox(entry_.adventureID);
    return true;
}

/// The level's table with the checkpoint's map and board, and the server's start data laid over it.
bool BattleScene::loadLevel() {
    // The try block also covers the generated waves and the checkpoint's music, so a content error
    // in any of them refuses the entry instead of leaving the scene half built.
    try {
        const LevelTable table = library_.levelAt(entry_.checkpointID, entry_.levelId);
        if (entry_.level_table) {
            // An empty result means that the server's data does not fit a playable level. The
            // entry is refused then, and the plain table is not used in its place.
            std::optional<BattleLevel> started = applyStartData(table, *entry_.level_table);
            if (!started) {
                frame.engine.system.log.info("The start data of {} cannot be played", entry_.levelId);
                return false;
            }
            level_ = std::move(*started);
        } else {
            level_ = BattleLevel{table};
        }
        if (frame.state.globalData.editorMode) generateEditorWaves();
        musicstream_ = library_.checkpoint(entry_.checkpointID).music;
    } catch (const ContentError& error) {
        frame.engine.system.log.info("The level {} cannot be played: {}", entry_.levelId, error.what());
        return false;
    }
    // The rest of the build dereferences the board, the width and the height without asking, and
    // this check with the two assignments below is what permits that.
    if (!level_.board || level_.board->width <= 0 || level_.board->height <= 0) {
        frame.engine.system.log.info("The level {} has no board", entry_.levelId);
        return false;
    }
    // The board's size replaces whatever size the level's table named, so the block size, the
    // camera and the grid agree.
    level_.width = level_.board->width;
    level_.height = level_.board->height;
    return true;
}

/// The editor is entered without the server's waves: it makes them from the level's recipes, before the board reads
/// its cells' later states and the spawner its first countdown, so that everything counts the same waves.
void BattleScene::generateEditorWaves() {
    // Replaces all waves that the level had so far, and draws from the shared generator, so the
    // same level gives other waves when the seed differs.
    level_.waves = generateWaves(level_.types, level_.wavegenerator, monsterWaveCost, frame.state.random);
}

/// Nothing of the battle is built; the alert's button leads back to the world map of the adventure.
void BattleScene::refuseEntry() {
    // Copied for the callback, which runs when the player presses the alert's button.
    const AdventureId adventure = entry_.adventureID;
    alert(frame.translate("LevelStartUnreadable"), [this, adventure] { goToWorldMap(adventure); });
}

/// How often the adventure and the game were entered; a box that has never counted is saved at once.
void BattleScene::countEntry() {
    // The adventure's slot and the general box count separately: the second battle of a new
    // adventure has 2 in the slot, while the general box also counts the battles of other
    // adventures.
    for (StorageBox* box : {&frame.state.advbox.slot(entry_.adventureID), &frame.state.databox}) {
        if (const std::optional<double> count = (*box)["count"].asNumber()) {
            // Raised without a save of its own, so the new count reaches the disk with a later
            // save of the box.
            box->addToBoxNoSaving("count", *count + 1);
        } else {
            box->set("count", 1);
        }
    }
}

void BattleScene::makeWaveRing() {
    // On a screen 1280 wide the bar is 550.4 wide and about 78.6 high.
    const double barHeight = frame.screen.width() * kStatusbarWidthShare * kStatusbarHeightShare;
    // The half turns the diameter into a radius. With the bar about 78.6 high, 78.6 * 0.65 * 0.5
    // is about 25.6, which rounds to 26.
    progressRing_ = add<CountdownRing>(sprites_, roundHalfUp(barHeight * kRingShare * 0.5));
    // The status bar takes the ring as the background of its wave counter; until something shows
    // it, it stays unseen.
    progressRing_->setVisible(false);
}

void BattleScene::makeMap() {
    const Size screen = frame.screen.size();
    // The stored buildings go into the board's plan before makeField builds the grid from it.
    // Placed later, they would be missing from the grid.
    if (isTown()) level_.board->placeBuildings(battle_setup::readTownBuildings(frame.state.townbox));
    map_ = &gameGroup_->add<TiledMap>(library_.tileMap(level_.map.value_or(0)), frame.screen.relayout);
    gameGroup_->toFront();
    // In pixels, with the map unscaled: 20 by 12 blocks of 64 make 1280 by 768.
    const Size board{*level_.width * blockSize_, *level_.height * blockSize_};
    map_->camera.low = {};
    // The furthest the camera may go before the board's far edge would leave the screen's. With a
    // board of 1280 by 768 on a screen of 1280 by 720 that is 0 across and 48 down.
    map_->camera.high = {board.width - screen.width, board.height - screen.height};
    map_->draw(board);
    zoom_ = std::make_unique<BattleZoom>(BattleZoom::Params{
        .gameGroup = *gameGroup_,
        .map = *map_,
        .screen = frame.screen,
        .blockSize = blockSize_,
        .boardWidth = *level_.width,
        .boardHeight = *level_.height,
        .zoomValue = frame.state.databox["zoomValue"].asNumber(),
        .rescaleOverlay =
            [this] {
                // The zoom is made long before the overlay, so a change of zoom can come while
                // there is nothing to rescale.
                if (upgradeOverlay_) upgradeOverlay_->rescale();
            },
    });
}

void BattleScene::makeField() {
    // The battlefield keeps a pointer to this grid, and the board later takes a reference to it,
    // so it is made first and must not be replaced while they live.
    grid_ = std::make_unique<Grid>(*level_.board, blockSize_);
    // The unit layers are added to the map's own group, so units move and scale together with the
    // map beneath them.
    field_ = std::make_unique<Battlefield>(
        Battlefield::Services{frame.engine, sprites_, frame.state.sounds, frame.state.random,
                              services_.account.multipliers},
        Board::addLayers(map_->physicsGroup),
        Battlefield::Params{
            .blockSize = blockSize_, .actionInterval = actionInterval_, .host = this, .board = grid_.get()});
    field_->display = UnitDisplay::fromSettings(frame.state.databox);
    field_->pace = {.speedMode = frame.state.globalData.speedMode, .monsterSpeed = 1};
}

void BattleScene::playMusic() {
    // The fallback is written back and not just played, because the pause menu is later handed the
    // same name.
    if (musicstream_.empty()) musicstream_ = "menu_music";
    frame.state.sounds.playStream(musicstream_, true, kMusicLevel);
}

void BattleScene::makeEndLevelPopup() {
    // Made at the start and kept hidden, so it is there whenever the level ends. The popup takes
    // the checkpoint as text, hence the conversion.
    endLevelPopup_ = add<EndLevelPopup>(frame, EndLevelServices{services_.account.levelResults, services_.items, *this},
                                        EndLevelParams{.levelId = entry_.levelId,
                                                       .adventureID = entry_.adventureID,
                                                       .difficulty = entry_.difficulty,
                                                       .checkpointID = std::to_string(entry_.checkpointID)});
    endLevelPopup_->isVisible = false;
}

void BattleScene::makeBoard() {
    // The counters and the relay stand in for the status bar and the upgrade overlay, which are
    // made after the board and need it or its surroundings. The board can hold references to them
    // from the start.
    counters_ = std::make_unique<Counters>(*this);
    selectionRelay_ = std::make_unique<SelectionRelay>();
    // Taken by the entry's number, so the board sees the wins of the adventure being played. The
    // targeting mode and the tower damage setting come from the general box, which all adventures
    // share.
    const StorageBox& adventure = frame.state.advbox.slot(entry_.adventureID);
    board_ = std::make_unique<Board>(
        Board::Services{*field_, *grid_, *this, guardianLink_, *selectionRelay_, *counters_,
                        frame.state.globalData.boardElementsMade},
        Board::Params{.plan = &*level_.board,
                      .physicsGroup = &map_->physicsGroup,
                      .town = isTown(),
                      .timelineBound = timelineBound(level_),
                      .settings = {.isTowerDamageOn = frame.state.databox["isTowerDamageOn"].boolOr(true),
                                   .defaultTargetingMode = storedTargetingMode(),
                                   .displayAllRangeCircles = settings_.displayAllRangeCircles},
                      .hasWon = Progression::winsIn(adventure.returnData()),
                      .lockedTowers = level_.locked_towers});
    board_->boardFindPath();
}

void BattleScene::makeFlow() {
    // One bridge plays four roles for the flow: scene, camera, display and popup. It is made first
    // and must live as long as the flow, which holds references to it.
    flowBridge_ = std::make_unique<FlowBridge>(*this);
    // The flow is also given the board's own progression by pointer, so both work on one state and
    // the board has to outlive the flow.
    flow_ = std::make_unique<LevelFlow>(LevelFlow::Services{.scene = *flowBridge_,
                                                            .camera = *flowBridge_,
                                                            .display = *flowBridge_,
                                                            .popup = *flowBridge_,
                                                            .frame = frame,
                                                            .view = *this,
                                                            .field = *field_,
                                                            .board = *board_,
                                                            .library = library_,
                                                            .log = frame.engine.system.log,
                                                            .progression = &board_->progression},
                                        LevelFlow::Params{.level = level_,
                                                          .levelId = entry_.levelId,
                                                          .difficulty = entry_.difficulty,
                                                          .adventureID = entry_.adventureID,
                                                          .monsterSpeed = 1});
}

void BattleScene::makeStatusbar() {
    std::vector<StatusbarItem> items;
    if (isTown()) {
        const StorageBox& adventure = frame.state.advbox.slot(entry_.adventureID);
        // An adventure without a stored level counts as level 1. The experience counter's maximum
        // is calculated from the same number, so the two counters cannot disagree.
        const int level = adventure["guardianLevel"].intOr(1);
        items = {{.id = CounterId::Experience,
                  .value = adventure["guardianExperience"].numberOr(0),
                  .fileName = "icons/experience",
                  .maximum = calculateGuardianExp(level)},
                 {.id = CounterId::Level, .value = static_cast<double>(level), .fileName = "icons/level"},
                 {.id = CounterId::Diamonds, .value = diamonds(), .fileName = "icons/diamond"}};
    } else {
        items = {
            {.id = CounterId::Health, .value = static_cast<double>(scores_.remainingLives), .fileName = "icons/health"},
            {.id = CounterId::Money, .value = scores_.metalScraps, .fileName = "icons/coin"},
            {.id = CounterId::Wave,
             .value = static_cast<double>(currentWave().index),
             .fileName = "buttons/spawnbutton",
             .maximum = static_cast<double>(waveCount(level_)),
             .bgElement = Ref<DisplayObject>(progressRing_.get()),
             .onButtonPress = [this](const TouchEvent& touch) {
                 // Acts at the end of the touch alone. Reacting to each phase would call several
                 // waves for one press.
                 if (touch.phase != TouchPhase::Ended) return true;
                 nextWave();
                 return true;
             }}};
    }
    statusbar_ = &add<Statusbar>(frame, Statusbar::Params{.statusbar = std::move(items)});
}

/// The horde's banner hangs under the status bar, as wide as it.
void BattleScene::makeAnnouncements() {
    // The town leaves announcements_ null.
    if (isTown()) return;
    announcements_ = std::make_unique<WaveAnnouncements>(
        WaveAnnouncements::Services{.frame = frame, .view = *this, .sprites = sprites_}, statusbar_->barBounds());
}

/// Right below the status bar, one pixel apart; the town has none to show. When the window changes its shape, the
/// status bar scales with the screen's width, and the info bar with it.
void BattleScene::makeInfobar() {
    const Bounds bar = statusbar_->barBounds();
    // A bar 80 high gives an info bar of 48. Since it is placed by its centre, its y is the bar's
    // lower edge plus 1 plus 24.
    const double height = bar.height() * kInfobarShare;
    infobar_ = add<Infobar>(frame, *hudBridge_,
                            Infobar::Params{.x = bar.centre().x, .y = bar.yMax + 1 + height / 2, .height = height});
    infobar_->isVisible = false;
    // The built height is captured because the scale is measured against it each time, not against
    // the last layout; repeated changes of the window therefore do not add up.
    frame.screen.relayout.add(*infobar_, [this, builtHeight = bar.height(), height] {
        const Bounds now = statusbar_->barBounds();
        const double scale = now.height() / builtHeight;
        infobar_->setScale(scale);
        // The gap of one pixel is not scaled, but the half height is: from 80 to 120 the scale is
        // 1.5, and the centre lies 1 + 36 below the bar.
        infobar_->setPosition({now.centre().x, now.yMax + 1 + scale * height / 2});
    });
}

/// As the level popup names it: the checkpoint's title and the level's button label, "Tutorial", "1", "2" ...; a boss
/// run by the title alone.
std::string BattleScene::levelName() {
    const CheckpointTable& checkpoint = library_.checkpoint(entry_.checkpointID);
    std::string name = frame.translate(checkpoint.title);
    const auto found = std::ranges::find(checkpoint.levels, entry_.levelId, &CheckpointLevel::id);
    // A level that the checkpoint does not list has no position to number it by, so the title
    // stands alone.
    if (found == checkpoint.levels.end()) return name;
    // Without a label of its own the level is named by its place, counted from 1: the third in the
    // list is "3".
    const std::string label = found->label.value_or(std::to_string(found - checkpoint.levels.begin() + 1));
    // A label that the texts do not know, such as a bare number, is shown as it is.
    return name + " " + frame.state.texts.find(label).value_or(label);
}

// Read from the box at each call, so a change made in the menu is found; "Random" holds until the
// player has chosen.
std::string BattleScene::storedTargetingMode() const {
    return frame.state.databox["defaultTargetingMode"].stringOr("Random");
}

void BattleScene::resumeFromMenu() {
    writeLog("Sidebar hidden - End pause");
    // The sidebar is made before the board, hence the question whether there is one.
    if (board_) board_->settings.defaultTargetingMode = storedTargetingMode();  // the menu may have changed it
    setIsPaused(false, {.reason = PauseReason::Menu});
    adjustZoom();
}

/// The pause menu: closing it lets go of the player's pause.
void BattleScene::makeSidebar() {
    // The entry is turned back into loading parameters here, start data included, so the menu can
    // enter the same level again. The music must have been settled by playMusic before this.
    sidebar_ = add<PauseSidebar>(frame, hudBridge_.get(),
                                 PauseSidebar::Params{.originalEventData = entry_.params(isTown()),
                                                      .levelId = entry_.levelId,
                                                      .levelName = levelName(),
                                                      .difficulty = entry_.difficulty,
                                                      .adventureID = entry_.adventureID,
                                                      .logOutput = Ref<DisplayObject>(logOutput.get()),
                                                      .musicstream = musicstream_,
                                                      .onHide = [this] { resumeFromMenu(); }});
}

// The building panel, the palette and the timeline controls come first, because the overlay takes
// pointers to them. Outside the town there is no panel and outside the editor no timeline, and the
// overlay is then given null. The board and the HUD bridge must exist.
void BattleScene::makeUpgradeOverlay(double navigationWidth) {
    if (townWork_) makeBuildingPanel();
    if (settings_.editor_mode) {
        palette_ = add<Palette>(frame, *levelEditor_, *board_, navigationWidth);
        // The editor counts the navigation column as part of the palette's width, since the two
        // stand side by side.
        levelEditor_->paletteWidth = Palette::kWidth + navigationWidth;
        // Placed in the map's group so that it moves with the board. The wave count is a callback
        // because editing can change it.
        timelineControls_ = map_->physicsGroup.add<TimelineControlsView>(
            frame, TimelineControlsView::Params{
                       .board = *board_, .waveCount = [this] { return waveCount(level_); }, .palette = palette_.get()});
    }
    upgradeOverlay_ =
        map_->physicsGroup.add<UpgradeOverlay>(UpgradeOverlay::Services{.frame = frame,
                                                                        .board = *board_,
                                                                        .scene = *hudBridge_,
                                                                        .guardian = hudBridge_->guardian(),
                                                                        .infobar = infobar_.get(),
                                                                        .buildings = buildingPanel_.get(),
                                                                        .timeline = timelineControls_.get()},
                                               UpgradeOverlay::Params{.sceneGroup = this});
    // The overlay fills both roles that the relay passes on, hence the same argument twice. From
    // here on the board's selections reach it.
    selectionRelay_->attach(*upgradeOverlay_, *upgradeOverlay_);
}

/// In every battle: outside the editor it only hears where touches begin.
void BattleScene::makeLevelEditor() {
    // What the editor needs from the scene goes through callbacks that look it up at the time of
    // the call, so the editor can be made before the board.
    levelEditor_ = std::make_unique<LevelEditor>(
        LevelEditor::Services{.frame = frame,
                              .library = library_,
                              .board = [this] { return board_.get(); },
                              .writeLog = [this](std::string_view line) { writeLog(line); },
                              .showWave = [this](int wave) { showWave(wave); },
                              .waveCount = [this] { return waveCount(level_); }},
        LevelEditor::Params{.levelId = entry_.levelId});
}

/// The wave counters of the editor, beneath the pause button that editor mode moves to the left. The town has no
/// waves to step, and its zoom buttons stand there.
void BattleScene::makeEditorControls() {
    Button* pause = hud_->pauseButton();
    // The HUD may have no pause button, and then there is no place to derive the controls'
    // position from.
    if (!settings_.editor_mode || !pause || isTown()) return;
    // The button size is a share of the screen's height, the same share that the HUD names for its
    // pause button.
    waveControls_ = add<WaveControls>(frame, *levelEditor_,
                                      WaveControls::Params{.buttonSize = BattleHud::kPauseSize * frame.screen.height(),
                                                           .pauseButton = pause->position()});
}

// Requires townWork_, which exists in the town alone; makeUpgradeOverlay asks for it before
// calling.
void BattleScene::makeBuildingPanel() {
    buildingPanel_ =
        add<BuildingPanelView>(BuildingPanelServices{.frame = frame,
                                                     .town = townWork_->requests(),
                                                     .production = townWork_->production(),
                                                     .mirror = services_.account.mirror,
                                                     .items = services_.items,
                                                     .upload = services_.account.upload},
                               BuildingPanelParams{.view = *this,
                                                   .host = [this] { return static_cast<TownHost*>(townWork_.get()); },
                                                   .refresh =
                                                       [this] {
                                                           // The panel is made before the overlay that it
                                                           // refreshes, so the overlay may still be missing.
                                                           if (upgradeOverlay_) upgradeOverlay_->update();
                                                       },
                                                   .deselect =
                                                       [this] {
                                                           if (board_) board_->deselectElement({}, {}, true);
                                                       },
                                                   .afterShade =
                                                       [this] {
                                                           // The panel's shade would otherwise cover the
                                                           // navigation column, which is to stay above it.
                                                           if (navigation_) navigation_->toFront();
                                                       },
                                                   .statusbar = statusbar_,
                                                   .adventureID = entry_.adventureID});
    // The position is ignored: the panel brings its own progress bar up to date, whichever
    // building made progress.
    townWork_->onProgress = [this](GridPos) {
        if (buildingPanel_) buildingPanel_->updateProgressBar();
    };
}

void BattleScene::makeChat() {
    // The chat is off unless the player's settings turn it on, and chat_ then stays null.
    if (!services_.parts.chat || !frame.state.databox["showIngameChat"].boolOr(false)) return;
    chat_ = add<ChatPanel>(*services_.parts.chat,
                           ChatPanelParams{.view = *this, .adventureID = entry_.adventureID, .shownScale = kChatScale});
    chat_->initialize(kChatScale, kChatPollMs);
}

// False tells the caller that no chat took the input, which includes a battle without a chat
// panel.
bool BattleScene::activateChatInput() {
    return chat_ && chat_->activateChatInput();
}

void BattleScene::showPauseMenu() {
    if (sidebar_) sidebar_->show();
}

// Does nothing before makeInfobar has run, and is what brings up the bar that was built hidden.
void BattleScene::showInfobar(bool visible) {
    if (infobar_) infobar_->isVisible = visible;
}

// Needs the input bridge, the zoom and the finished status bar, whose content bounds tell the HUD
// which space is taken.
void BattleScene::makeHud() {
    hud_ = add<BattleHud>(
        BattleHud::Services{.frame = frame, .controls = *inputBridge_, .zoom = *zoom_},
        BattleHud::Params{
            .statusbar = statusbar_->contentBounds(), .town = isTown(), .editorMode = settings_.editor_mode});
}

}  // namespace drunvald
