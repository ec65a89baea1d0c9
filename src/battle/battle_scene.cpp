#include "battle/battle_scene.h"

#include <algorithm>

#include "battle/flow/level_flow.h"
#include "battle/input/battle_hud.h"
#include "battle/input/battle_input.h"
#include "battle/input/battle_zoom.h"
#include "battle/scene/battle_setup.h"
#include "battle/scene/despawn.h"
#include "battle/scene/first_level_tutorial.h"
#include "battle/scene/flow_bridge.h"
#include "battle/scene/guardian_bridge.h"
#include "battle/scene/hud_bridge.h"
#include "battle/scene/input_bridge.h"
#include "battle/scene/town_work.h"
#include "board/progress/countdown_ring.h"
#include "board/stage/board.h"
#include "campaign/ui/level_requests.h"
#include "campaign/ui/world_map_scene.h"
#include "combat/world/monster.h"
#include "content/table.h"
#include "content/ui/tiled_map.h"
#include "editor/level_editor.h"
#include "editor/palette.h"
#include "editor/timeline_controls.h"
#include "editor/wave_controls.h"
#include "engine/core/numbers.h"
#include "engine/stage/native_alert.h"
#include "frame/ui/button.h"
#include "frame/ui/click_indicator.h"
#include "frame/ui/description_popup.h"
#include "frame/ui/error_message.h"
#include "guardian/guardian.h"
#include "guardian/guardian_wheel.h"
#include "hud/infobar.h"
#include "hud/pause_sidebar.h"
#include "hud/statusbar.h"
#include "hud/upgrade_overlay.h"
#include "online/account_services.h"
#include "online/ui/navigation_overlay.h"
#include "story/town_npcs.h"
#include "talents/guardian_experience.h"
#include "town/rules/town_box.h"
#include "town/ui/building_panel.h"

namespace drunvald {
namespace {

constexpr const char* kGameTitle = "Drunvald";
constexpr double kMusicLevel = 0.75;
constexpr double kTownHintDelay = 1000;
constexpr double kMarketHintDelay = 500;
/// Of the status bar's height: the ring's diameter.
constexpr double kRingShare = 0.65;
constexpr double kStatusbarWidthShare = 0.43;
constexpr double kStatusbarHeightShare = 0.14285;
constexpr Vec2 kNoSpawnPoint{100, 100};
constexpr int kLogLines = 8;
/// Of the status bar's height.
constexpr double kInfobarShare = 0.6;
/// Cells above this id hold a town building, which the town box records.
constexpr ElementId kLowestBuildingRecordId = 1000;

}  // namespace

/// The status bar, for the board that is made before it.
class BattleScene::Counters final : public CounterSink {
public:
    explicit Counters(BattleScene& scene) : scene_(scene) {}
    void update(const CounterUpdate& change) override {
        if (scene_.statusbar_) scene_.statusbar_->update(change);
    }

private:
    BattleScene& scene_;
};

BattleScene::BattleScene(Group& parent, Frame& gameFrame, Requests& serverRequests, Services services)
    : OnlineScene(parent, gameFrame, serverRequests),
      services_(std::move(services)),
      library_(gameFrame.engine.system.resources) {}

BattleScene::~BattleScene() = default;

const WaveCursor& BattleScene::currentWave() const {
    static const WaveCursor kNone;
    return flow_ ? flow_->spawning.currentWave() : kNone;
}

GuardianWheel* BattleScene::guardianWheel() const {
    return guardianBridge_ ? guardianBridge_->wheel() : nullptr;
}

double BattleScene::zoomFactor() const {
    return zoom_ ? zoom_->zoomFactor() : 1;
}

// The build ---------------------------------------------------------------------------------------------------------

void BattleScene::create() {
    GameScene::create();
    frame.state.random.seed(static_cast<std::uint64_t>(frame.engine.system.wallClock.seconds()) +
                            static_cast<std::uint64_t>(frame.engine.clock.now()));
    gameGroup_ = &add<Group>();
    clickIndicator_ = &add<ClickIndicator>(frame);
    logOutput = add<LogOverlay>(frame, kLogLines);
    if (!readEntry() || !loadLevel()) return refuseEntry();
    isPlayable_ = true;
    isAlive_ = true;
    frame.engine.window.applicationEvents.add(playTime_, [this](ApplicationEvent event) { onApplicationEvent(event); });
    actionInterval_ = battle_setup::actionInterval(kFramesPerSecond, frame.state.globalData.speedMode);
    if (level_.board->width > 0) level_.width = level_.width.value_or(level_.board->width);
    countEntry();
    if (!isTown()) makeWaveRing();
    settings_ = {.editor_mode = frame.state.globalData.editorMode};
    blockSize_ = battle_setup::blockSize(*level_.width, *level_.height, frame.screen.size());
    makeMap();
    makeField();
    inputBridge_ = std::make_unique<InputBridge>(*this);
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
    hudBridge_ = std::make_unique<HudBridge>(*this);
    if (isTown()) townWork_ = std::make_unique<TownWork>(*this, services_.account);
    guardianBridge_ = std::make_unique<GuardianBridge>(*this);
    makeSidebar();
    makeBoard();
    levelEditor_->offerEveryBlock();
    scores_ = {.metalScraps = static_cast<double>(level_.money), .remainingLives = level_.lifes};
    makeFlow();
    makeStatusbar();
    makeInfobar();
    makeHud();
    makeEditorControls();
    makeChat();
    sidebar_->toFront();
    frameRate_ = std::make_unique<FrameRateMonitor>([this](bool fpsModeOn) {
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
        if (params) entry_.adventureID = (*params)["adventureID"].intOr(1);
        return false;
    }
    entry_ = std::move(*entry);
    frame.state.advbox.setAdvbox(entry_.adventureID);
    return true;
}

/// The level's table with the checkpoint's map and board, and the server's start data laid over it.
bool BattleScene::loadLevel() {
    try {
        const LevelTable table = library_.levelAt(entry_.checkpointID, entry_.levelId);
        if (entry_.level_table) {
            std::optional<BattleLevel> started = applyStartData(table, *entry_.level_table);
            if (!started) {
                frame.engine.system.log.info("The start data of {} cannot be played", entry_.levelId);
                return false;
            }
            level_ = std::move(*started);
        } else {
            level_ = BattleLevel{table};
        }
        musicstream_ = library_.checkpoint(entry_.checkpointID).music;
    } catch (const ContentError& error) {
        frame.engine.system.log.info("The level {} cannot be played: {}", entry_.levelId, error.what());
        return false;
    }
    if (!level_.board || level_.board->width <= 0 || level_.board->height <= 0) {
        frame.engine.system.log.info("The level {} has no board", entry_.levelId);
        return false;
    }
    level_.width = level_.board->width;
    level_.height = level_.board->height;
    return true;
}

/// Nothing of the battle is built; the alert's button leads back to the world map of the adventure.
void BattleScene::refuseEntry() {
    const AdventureId adventure = entry_.adventureID;
    alert(frame.translate("LevelStartUnreadable"), [this, adventure] { goToWorldMap(adventure); });
}

/// How often the adventure and the game were entered; a box that has never counted is saved at once.
void BattleScene::countEntry() {
    for (StorageBox* box : {&frame.state.advbox.slot(entry_.adventureID), &frame.state.databox}) {
        if (const std::optional<double> count = (*box)["count"].asNumber()) {
            box->addToBoxNoSaving("count", *count + 1);
        } else {
            box->set("count", 1);
        }
    }
}

void BattleScene::makeWaveRing() {
    const double barHeight = frame.screen.width() * kStatusbarWidthShare * kStatusbarHeightShare;
    progressRing_ = add<CountdownRing>(sprites_, roundHalfUp(barHeight * kRingShare * 0.5));
    progressRing_->setVisible(false);
}

void BattleScene::makeMap() {
    const Size screen = frame.screen.size();
    if (isTown()) level_.board->placeBuildings(battle_setup::readTownBuildings(frame.state.townbox));
    map_ = &gameGroup_->add<TiledMap>(library_.tileMap(level_.map.value_or(0)), frame.screen.relayout);
    gameGroup_->toFront();
    const Size board{*level_.width * blockSize_, *level_.height * blockSize_};
    map_->camera.low = {};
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
                if (upgradeOverlay_) upgradeOverlay_->rescale();
            },
    });
}

void BattleScene::makeField() {
    grid_ = std::make_unique<Grid>(*level_.board, blockSize_);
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
    if (musicstream_.empty()) musicstream_ = "menu_music";
    frame.state.sounds.playStream(musicstream_, true, kMusicLevel);
}

void BattleScene::makeEndLevelPopup() {
    endLevelPopup_ = add<EndLevelPopup>(frame, EndLevelServices{services_.account.levelResults, services_.items, *this},
                                        EndLevelParams{.levelId = entry_.levelId,
                                                       .adventureID = entry_.adventureID,
                                                       .difficulty = entry_.difficulty,
                                                       .checkpointID = std::to_string(entry_.checkpointID)});
    endLevelPopup_->isVisible = false;
}

void BattleScene::makeBoard() {
    counters_ = std::make_unique<Counters>(*this);
    selectionRelay_ = std::make_unique<SelectionRelay>();
    const StorageBox& adventure = frame.state.advbox.slot(entry_.adventureID);
    board_ = std::make_unique<Board>(
        Board::Services{*field_, *grid_, *this, guardianLink_, *selectionRelay_, *counters_, elementSerial_},
        Board::Params{.plan = &*level_.board,
                      .physicsGroup = &map_->physicsGroup,
                      .town = isTown(),
                      .waveCount = static_cast<int>(level_.waves.size()),
                      .settings = {.isTowerDamageOn = frame.state.databox["isTowerDamageOn"].boolOr(true),
                                   .defaultTargetingMode = storedTargetingMode(),
                                   .displayAllRangeCircles = settings_.displayAllRangeCircles},
                      .hasWon = [&adventure](const std::string& key) { return adventure[key].numberOr(0) > 0; },
                      .lockedTowers = level_.locked_towers});
    board_->boardFindPath();
}

void BattleScene::makeFlow() {
    flowBridge_ = std::make_unique<FlowBridge>(*this);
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

namespace {

int waveMaximum(const BattleLevel& level) {
    if (level.infinityMode) return 999;
    if (!level.waves.empty()) return static_cast<int>(level.waves.size());
    if (!level.wavegenerator.empty()) return static_cast<int>(level.wavegenerator.size());
    return 1;
}

}  // namespace

void BattleScene::makeStatusbar() {
    std::vector<StatusbarItem> items;
    if (isTown()) {
        const StorageBox& adventure = frame.state.advbox.slot(entry_.adventureID);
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
             .maximum = static_cast<double>(waveMaximum(level_)),
             .bgElement = Ref<DisplayObject>(progressRing_.get()),
             .onButtonPress = [this](const TouchEvent& touch) {
                 if (touch.phase != TouchPhase::Ended) return true;
                 nextWave();
                 return true;
             }}};
    }
    statusbar_ = &add<Statusbar>(frame, Statusbar::Params{.statusbar = std::move(items)});
}

/// Right below the status bar, one pixel apart; the town has none to show. When the window changes its shape, the
/// status bar scales with the screen's width, and the info bar with it.
void BattleScene::makeInfobar() {
    const Bounds bar = statusbar_->barBounds();
    const double height = bar.height() * kInfobarShare;
    infobar_ = add<Infobar>(frame, *hudBridge_,
                            Infobar::Params{.x = bar.centre().x, .y = bar.yMax + 1 + height / 2, .height = height});
    infobar_->isVisible = false;
    frame.screen.relayout.add(*infobar_, [this, builtHeight = bar.height(), height] {
        const Bounds now = statusbar_->barBounds();
        const double scale = now.height() / builtHeight;
        infobar_->setScale(scale);
        infobar_->setPosition({now.centre().x, now.yMax + 1 + scale * height / 2});
    });
}

/// As the level popup names it: the checkpoint's title and the level's button label, "Tutorial", "1", "2" ...; a boss
/// run by the title alone.
std::string BattleScene::levelName() {
    const CheckpointTable& checkpoint = library_.checkpoint(entry_.checkpointID);
    std::string name = frame.translate(checkpoint.title);
    const auto found = std::ranges::find(checkpoint.levels, entry_.levelId, &CheckpointLevel::id);
    if (found == checkpoint.levels.end()) return name;
    const std::string label = found->label.value_or(std::to_string(found - checkpoint.levels.begin() + 1));
    return name + " " + frame.state.texts.find(label).value_or(label);
}

std::string BattleScene::storedTargetingMode() const {
    return frame.state.databox["defaultTargetingMode"].stringOr("Random");
}

void BattleScene::resumeFromMenu() {
    writeLog("Sidebar hidden - End pause");
    if (board_) board_->settings.defaultTargetingMode = storedTargetingMode();  // the menu may have changed it
    setIsPaused(false, {.reason = PauseReason::Menu});
    adjustZoom();
}

/// The pause menu: closing it lets go of the player's pause.
void BattleScene::makeSidebar() {
    sidebar_ = add<PauseSidebar>(frame, hudBridge_.get(),
                                 PauseSidebar::Params{.originalEventData = entry_.params(),
                                                      .levelId = entry_.levelId,
                                                      .levelName = levelName(),
                                                      .difficulty = entry_.difficulty,
                                                      .adventureID = entry_.adventureID,
                                                      .logOutput = Ref<DisplayObject>(logOutput.get()),
                                                      .musicstream = musicstream_,
                                                      .onHide = [this] { resumeFromMenu(); }});
}

void BattleScene::makeUpgradeOverlay(double navigationWidth) {
    if (townWork_) makeBuildingPanel();
    if (settings_.editor_mode) {
        palette_ = add<Palette>(frame, *levelEditor_, *board_, navigationWidth);
        levelEditor_->paletteWidth = Palette::kWidth + navigationWidth;
        timelineControls_ = map_->physicsGroup.add<TimelineControlsView>(
            frame, TimelineControlsView::Params{.board = *board_,
                                                .waveCount = [this] { return static_cast<int>(level_.waves.size()); },
                                                .palette = palette_.get()});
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
    selectionRelay_->attach(*upgradeOverlay_, *upgradeOverlay_);
}

/// In every battle: outside the editor it only hears where touches begin.
void BattleScene::makeLevelEditor() {
    levelEditor_ = std::make_unique<LevelEditor>(
        LevelEditor::Services{.frame = frame,
                              .library = library_,
                              .board = [this] { return board_.get(); },
                              .writeLog = [this](std::string_view line) { writeLog(line); },
                              .showWave = [this](int wave) { showWave(wave); },
                              .waveCount = [this] { return static_cast<int>(level_.waves.size()); }},
        LevelEditor::Params{.levelId = entry_.levelId});
}

/// The wave counters of the editor, beneath the pause button that editor mode moves to the left. The town has no
/// waves to step, and its zoom buttons stand there.
void BattleScene::makeEditorControls() {
    Button* pause = hud_->pauseButton();
    if (!settings_.editor_mode || !pause || isTown()) return;
    waveControls_ = add<WaveControls>(frame, *levelEditor_,
                                      WaveControls::Params{.buttonSize = BattleHud::kPauseSize * frame.screen.height(),
                                                           .pauseButton = pause->position()});
}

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
                                                           if (upgradeOverlay_) upgradeOverlay_->update();
                                                       },
                                                   .deselect =
                                                       [this] {
                                                           if (board_) board_->deselectElement({}, {}, true);
                                                       },
                                                   .afterShade =
                                                       [this] {
                                                           if (navigation_) navigation_->toFront();
                                                       },
                                                   .statusbar = statusbar_,
                                                   .adventureID = entry_.adventureID});
    townWork_->onProgress = [this](GridPos) {
        if (buildingPanel_) buildingPanel_->updateProgressBar();
    };
}

void BattleScene::makeChat() {
    if (!services_.parts.chat || !frame.state.databox["showIngameChat"].boolOr(false)) return;
    chat_ = add<ChatPanel>(*services_.parts.chat,
                           ChatPanelParams{.view = *this, .adventureID = entry_.adventureID, .shownScale = kChatScale});
    chat_->initialize(kChatScale, kChatPollMs);
}

bool BattleScene::activateChatInput() {
    return chat_ && chat_->activateChatInput();
}

void BattleScene::showPauseMenu() {
    if (sidebar_) sidebar_->show();
}

void BattleScene::showInfobar(bool visible) {
    if (infobar_) infobar_->isVisible = visible;
}

void BattleScene::makeHud() {
    hud_ = add<BattleHud>(
        BattleHud::Services{.frame = frame, .controls = *inputBridge_, .zoom = *zoom_},
        BattleHud::Params{
            .statusbar = statusbar_->contentBounds(), .town = isTown(), .editorMode = settings_.editor_mode});
}

// Small methods of the scene ---------------------------------------------------------------------------------------

void BattleScene::nextWave() {
    if (tutorialOngoing_) tutorialChangeState(false);
    if (flow_ && progressRing_ && progressRing_->getIsVisible()) {
        progressRing_->setVisible(false);
        // A countdown that has run out already, or just so, brings nothing and takes nothing.
        const double bonus = std::max(0.0, flow_->spawning.skipCountdown());
        if (bonus > 0) {
            scores_.metalScraps += bonus;
            scores_.tmse += bonus;
            showMoney(bonus, CounterId::Wave);
        }
        if (StatusbarCounter* wave = statusbar_->findItemByID(CounterId::Wave)) wave->pulse.stop();
    }
    if (const std::function<void()> hook = tutorial_.onSpawnButtonPressed) hook();
    if (const std::function<void()> hook = tutorial_.onNextWave) hook();
}

void BattleScene::update() {
    if (isAlive_ && statusbar_) updateCounter(CounterId::Diamonds, diamonds());
}

/// The town's buildings become exactly the board's: every record 1 to 1000 goes first, so that one left over after a
/// gap in the numbers cannot bring back a building that has gone.
void BattleScene::saveTown() {
    if (!board_) return;
    board_->assignBlocksToBoard();
    std::vector<BuildingRecord> records;
    for (const GridPos cell : grid_->positions()) {
        const GridCell* found = grid_->find(cell);
        if (!found || found->id <= kLowestBuildingRecordId) continue;
        BuildingRecord record{.id = found->id, .cell = cell};
        if (const BoardElement* element = board_->getElementByCoordinates(cell)) {
            record.rank = element->rank;
            record.level = element->lvl;
        }
        records.push_back(record);
    }
    TownBox(frame.state.townbox).writeRecords(records, false);
}

void BattleScene::tutorialChangeState(bool ongoing) {
    tutorialOngoing_ = ongoing;
    if (!progressRing_) return;
    if (ongoing) {
        progressRing_->pause();
    } else {
        progressRing_->resume();
    }
}

bool BattleScene::externalPause() {
    if (!isPlayable_) return false;
    if (hud_) hud_->externalPause(true);
    return true;
}

std::optional<bool> BattleScene::deselectElement() {
    if (!board_) return std::nullopt;
    return board_->deselectElement();
}

bool BattleScene::gotoPreviousScene() {
    askToLeave();
    return true;
}

/// The level goes on behind the question; leaving books no result.
void BattleScene::askToLeave() {
    const AdventureId adventure = entry_.adventureID;
    frame.engine.overlay.add<NativeAlert>(NativeAlert::Params{
        .title = kGameTitle,
        .message = frame.translate("pop_exitLvl"),
        .buttons = {frame.translate("Yes"), frame.translate("Cancel")},
        .onChoice =
            [self = self(*this), adventure](int button) {
                if (button == 1 && self) self->goToWorldMap(adventure);
            },
    });
}

void BattleScene::adjustZoom() {
    if (zoom_) zoom_->adjustZoom();
}

void BattleScene::monsterSpeedChanged(double factor) {
    field_->pace.monsterSpeed = factor;
    if (flow_) flow_->spawning.setMonsterSpeed(factor);
    updateMonstersFlag_ = true;
}

// The board's, the battlefield's and the end popup's host ----------------------------------------------------------

void BattleScene::setMetalScraps(double metal) {
    scores_.metalScraps = metal;
    showMoney();
}

double BattleScene::diamonds() const {
    return frame.state.localStorage.bagTab(1)["diamonds"].numberOr(0);
}

void BattleScene::setDiamonds(double value) {
    frame.state.localStorage.bagTab(1).set("diamonds", value);
    updateCounter(CounterId::Diamonds, value);
}

double BattleScene::gameSpeed() const {
    return frame.state.globalData.speedMode;
}

void BattleScene::onTowerBought() {
    if (const std::function<void()> hook = tutorial_.onTowerBought) hook();
}

bool BattleScene::marketOnOffer() const {
    return townWork_ && townWork_->isMarketGift();
}

void BattleScene::takeMarketGift() {
    if (townWork_) townWork_->takeMarketGift();
}

void BattleScene::marketGiftBuilt() {
    if (townWork_) townWork_->marketGiftBuilt();
}

void BattleScene::makeTouchable(BoardElement& element) {
    if (input_) input_->makeTouchable(element);
}

void BattleScene::buildingPerformAction(BoardElement& building) {
    if (townWork_) townWork_->buildingPerformAction(building);
}

void BattleScene::updateBuilding(const Value& record) {
    TownBox(frame.state.townbox).updateBuilding(record, true);
}

bool BattleScene::isGuardianAlive() const {
    return guardian_ && guardian_->isAlive;
}

bool BattleScene::isOnScreen(Vec2 point) const {
    if (!map_) return false;
    const Vec2 onScreen = map_->physicsGroup.localToContent(point);
    const Size screen = frame.screen.size();
    return onScreen.x >= 0 && onScreen.y >= 0 && onScreen.x <= screen.width && onScreen.y <= screen.height;
}

void BattleScene::reportAchievement(std::string_view id) {
    auto& kills = frame.state.globalData.monsterAchievements;
    if (!kills) kills.emplace();
    kills->emplace_back(id);
}

void BattleScene::goToWorldMap(int adventureID) {
    frame.engine.scenes.gotoScene(WorldMapScene::kName, {.params = Value(adventureID)});
}

void BattleScene::restartLevel(const EndLevelParams& level) {
    restartRequests_ = std::make_unique<LevelRequests>(
        LevelRequests::Services{
            .state = frame.state, .requests = requests, .scenes = frame.engine.scenes, .library = library_},
        level.adventureID);
    restartRequests_->sendLevelStartRequest(level.levelId, std::stoi(level.checkpointID), level.difficulty);
}

std::optional<Value> BattleScene::reentryParams() const {
    if (entry_.levelId.empty()) return std::nullopt;
    return entry_.params();
}

void BattleScene::openBag(int adventureID, std::function<void()> onClose) {
    if (services_.parts.openBag) {
        services_.parts.openBag(adventureID, std::move(onClose));
    } else if (onClose) {
        onClose();
    }
}

void BattleScene::sendMonsterAchievements() {
    services_.account.achievements.sendMonsterAchs();
}

const ImageSheet* BattleScene::towerSheet(const ElementRow& row) {
    return row.sprite ? &sprites_.sheet(*row.sprite) : nullptr;
}

void BattleScene::showMoney(double gain, std::optional<CounterId> from) {
    counters_->update({.id = CounterId::Money, .value = scores_.metalScraps, .gain = gain, .sourceId = from});
}

void BattleScene::updateCounter(CounterId id, double value, bool pulse) {
    counters_->update({.id = id, .value = value, .pulse = pulse});
}

// The guardian's host -----------------------------------------------------------------------------------------------

bool BattleScene::movementShadeUp() const {
    return flow_ && flow_->movementShade.isUp();
}

bool BattleScene::immunity() const {
    return flow_ && flow_->levelEnd.immunity();
}

void BattleScene::loseAllLives() {
    scores_.remainingLives = 0;
    updateCounter(CounterId::Health, 0);
}

void BattleScene::centreCameraOn(Vec2 point) {
    const Vec2 centre = frame.screen.centre();
    map_->moveCamera({point.x - centre.x / zoomFactor(), point.y - centre.y / zoomFactor()}, true);
}

void BattleScene::updateInfobar(const Guardian& guardian) {
    if (infobar_ && guardianBridge_) infobar_->update(*guardianBridge_, guardian);
}

void BattleScene::onGuardianAttacked() {
    if (const std::function<void()> hook = tutorial_.onGuardianAttacked) hook();
}

void BattleScene::onGuardianAttacks() {
    if (const std::function<void()> hook = tutorial_.onGuardianAttacks) hook();
}

void BattleScene::onGearTotalled(const Guardian& guardian) {
    services_.account.achievements.checkWornGear(guardian.itemStats, guardian.adventureID);
}

void BattleScene::onGuardianMoved() {
    if (const std::function<void()> hook = tutorial_.onGuardianMoved) hook();
}

void BattleScene::showError(std::string_view code, AdventureId adventure) {
    showErrorMsg(frame, code, [this, adventure] { goToWorldMap(adventure); });
}

void BattleScene::writeLog(std::string_view line) {
    frame.engine.system.log.info("{}", line);
    if (logOutput) logOutput->write(line);
}

// The show phase ---------------------------------------------------------------------------------------------------

void BattleScene::willShow() {
    if (!isPlayable_) return;
    double navigationWidth = 0;
    if (isTown()) {
        NavigationOverlay& column = newNavigationOverlay(frame, {.g = *this,
                                                                 .adventureID = entry_.adventureID,
                                                                 .statusbar = statusbar_,
                                                                 .parentScene = std::string(kName),
                                                                 .bag = services_.parts.bag});
        navigation_ = column;
        navigationWidth = column.columnWidth();
    }
    makeUpgradeOverlay(navigationWidth);
    adjustZoom();
}

void BattleScene::runRing(double time) {
    if (!progressRing_) return;
    progressRing_->setVisible(true);
    progressRing_->goTo(1, std::max(0.0, time));
    if (tutorialOngoing_ || isPaused_) progressRing_->pause();
    if (StatusbarCounter* wave = statusbar_ ? statusbar_->findItemByID(CounterId::Wave) : nullptr)
        wave->pulse.start(*wave->image, {});
}

void BattleScene::hideRing() {
    if (progressRing_) progressRing_->setVisible(false);
    if (StatusbarCounter* wave = statusbar_ ? statusbar_->findItemByID(CounterId::Wave) : nullptr) wave->pulse.stop();
}

void BattleScene::pauseRing() {
    if (progressRing_) progressRing_->pause();
}

/// Past the last wave the counter stays on the last one.
void BattleScene::showWave(int index) {
    updateCounter(CounterId::Wave, std::min(index, waveMaximum(level_)), true);
}

/// Play starts: the waves and the end check, the despawn run, the guardian at its spawn point, and the tick.
void BattleScene::didShow() {
    if (!isPlayable_) return;
    field_->display = UnitDisplay::fromSettings(frame.state.databox);
    flow_->start();
    startTimers();
    placeGuardian();
    if (guardian_) centreCameraOn(guardian_->position());
    if (!isTown()) showWave(currentWave().index);
    startTownIntroduction();
    if (FirstLevelTutorial::appliesTo(entry_.levelId, entry_.difficulty)) {
        tutorial_ = {};
        firstLevelTutorial_ = std::make_unique<FirstLevelTutorial>(*this);
        firstLevelTutorial_->start();
    }
    creationTime = frame.engine.system.wallClock.seconds();
    frame.eachframe.add(playTime_, [this] { eachFrame(); });
}

/// Each handler that fails ends its own run and leaves its timer running.
void BattleScene::startTimers() {
    Timers& timers = frame.engine.timers;
    systemMessageTimer_ = timers.every(playTime_, kSystemMessageInterval, [this] {
        guarded("the system message", [this] {
            std::string& message = frame.state.globalData.lastSystemMessage;
            if (message.empty()) return;
            writeLog(message);
            message.clear();
        });
    });
    monsterSpawnTimer_ =
        timers.every(playTime_, spawnTick_, [this] { guarded("monsterSpawn", [this] { monsterSpawn(); }); });
    monsterDespawnTimer_ =
        timers.every(playTime_, kDespawnInterval, [this] { guarded("monsterDespawn", [this] { monsterDespawn(); }); });
}

/// On the first guardian spawn point, else on the first exit, else at a fixed point near the corner.
void BattleScene::placeGuardian() {
    const Pathing& pathing = grid_->pathing();
    Vec2 at = kNoSpawnPoint;
    if (!pathing.guardianSpawnPoints.empty()) {
        at = pathing.guardianSpawnPoints.front().centre;
    } else if (!pathing.exitPoints.empty()) {
        at = pathing.exitPoints.front().centre;
    }
    Guardian& guardian =
        field_->layers.units.add<Guardian>(frame, GuardianParams{.position = at,
                                                                 .board = board_.get(),
                                                                 .field = field_.get(),
                                                                 .blocksize = blockSize_,
                                                                 .host = this,
                                                                 .view = this,
                                                                 .link = &guardianLink_,
                                                                 .adventureID = entry_.adventureID,
                                                                 .actionInterval = actionInterval_,
                                                                 .castingScene = guardianBridge_.get()});
    guardian_ = guardian;
    guardianBridge_->makeWheel(guardian);
    field_->allies.insert(field_->allies.begin(), Ref<BattleUnit>(guardian));
    startLvl_ = guardian.level;
    startLvlProgress_ = guardian.nextLvlExp > 0 ? guardian.experience / guardian.nextLvlExp : 0;
}

/// The elder greets a new guardian; later the disenchanter, once the adventure has earned his introduction.
void BattleScene::startTownIntroduction() {
    if (!isTown()) return;
    const TownNpc* npc = npcToIntroduce(frame.state.npcTable, frame.state.advbox.slot(entry_.adventureID));
    if (!npc) return;
    const bool elder = npc == &elderTrabarg();
    const auto sendNpcStates = [this] { services_.account.levelResults.checkNpcTableUpdate(); };
    flow_->startTownConversation(
        elder ? "elder_trabarg" : "disenchanter_ifarihm",
        [this, elder, sendNpcStates] {
            sendNpcStates();
            if (elder) introduceTown();
        },
        elder);
}

/// After the elder: the town's hint, then the market's. They come late, so each asks first whether the town still
/// shows.
void BattleScene::introduceTown() {
    after(kTownHintDelay, [this] {
        if (!isAlive_) return;
        add<DescriptionPopup>(
            frame,
            DescriptionPopup::Params{.imagefile = "images/buttons/town.png",
                                     .noFinger = true,
                                     .alertText = frame.translate("Tutorial_town"),
                                     .onClose = [this] { after(kMarketHintDelay, [this] { introduceMarket(); }); }})
            .show();
    });
}

void BattleScene::introduceMarket() {
    if (!isAlive_) return;
    showMarketTutorial_ = true;
    add<DescriptionPopup>(frame, DescriptionPopup::Params{.imagefile = "images/blocks/paths/rectangle1_id1.png",
                                                          .imagefile2 = "images/blocks/town/market.png",
                                                          .noFinger = true,
                                                          .alertText = frame.translate("Tutorial_market")})
        .show();
}

// The frame loop ---------------------------------------------------------------------------------------------------

void BattleScene::eachFrame() {
    if (!isPaused_ && isGuardianAlive()) {
        input_->reactOnKeyState();
        if (!isTown()) sampleFrameTime();
        guarded("blocksPerformAction", [this] { blocksPerformAction(); });
        guarded("monstersPerformAction", [this] { monstersPerformAction(); });
        guarded("alliesPerformAction", [this] { alliesPerformAction(); });
        guarded("entitiesReInsert", [this] { entitiesReInsert(); });
    }
    zoom_->applyRequest();
    if ((lock_cam_to_guardian_ || input_->held.lockCamToGuardian) && isGuardianAlive()) {
        centreCameraOn(guardian_->position());
    }
}

/// A stage that fails ends where it failed, for this tick only.
void BattleScene::guarded(std::string_view name, const std::function<void()>& stage) {
    try {
        stage();
    } catch (const std::exception& error) {
        frame.engine.system.log.error("{} crashed: {}", name, error.what());
    }
}

void BattleScene::sampleFrameTime() {
    const double now = services_.parts.frameClock ? services_.parts.frameClock() : frame.engine.clock.now();
    const double frameTime = lastFrame_ ? now - *lastFrame_ : 0;
    lastFrame_ = now;
    if (skipFpsChecks_ > 0) {
        --skipFpsChecks_;
        return;
    }
    calcFPS(frameTime);
}

void BattleScene::calcFPS(double frameTime) {
    frameRate_->calcFPS(frameTime, frame.engine.system.wallClock.seconds() - creationTime.value_or(0), zoomFactor());
    field_->display.fps_mode = frameRate_->fpsMode();
}

void BattleScene::blocksPerformAction() {
    if (isPaused_) return;
    board_->performAction(guardian_ && guardian_->updateTowersFlag);
    if (isTown() && frame.state.databox["refreshTradingInputs"].boolOr(true)) {
        frame.state.databox.set("refreshTradingInputs", false);
    }
    field_->performEffects();
    if (isGuardianAlive()) guardian_->updateTowersFlag = false;
    if (upgradeOverlay_) upgradeOverlay_->toFront();
}

/// By index: a monster that spawns others appends them while it acts, and they act from the next tick on.
void BattleScene::monstersPerformAction() {
    if (isPaused_) return;
    const bool updateStats = std::exchange(updateMonstersFlag_, false);
    UnitList& monsters = field_->monsters;
    const std::size_t standing = monsters.size();
    for (std::size_t index = 0; index < standing && index < monsters.size(); ++index) {
        auto* monster = dynamic_cast<Monster*>(monsters[index].get());
        if (!monster || !monster->isStanding()) continue;
        if (updateStats) monster->updateStats();
        monster->performAction();
    }
}

void BattleScene::alliesPerformAction() {
    if (isPaused_) return;
    UnitList& allies = field_->allies;
    const std::size_t standing = allies.size();
    for (std::size_t index = 0; index < standing && index < allies.size(); ++index) {
        BattleUnit* ally = allies[index].get();
        if (!ally || !ally->isStanding()) continue;
        if (ally == guardian_.get()) {
            guardian_->performAction(field_->monsters);
        } else if (auto* summoned = dynamic_cast<Monster*>(ally)) {
            summoned->performAction();
        }
    }
}

void BattleScene::entitiesReInsert() {
    if (isPaused_) return;
    for (const UnitList* list : {&field_->monsters, &field_->allies}) {
        for (const Ref<BattleUnit>& unit : *list) {
            if (unit) depthOrder_.add(*unit, unit->y + unit->feet_offset);
        }
    }
    for (const Ref<BoardElement>& element : board_->unitBlocks()) {
        if (element) depthOrder_.add(*element, element->y + element->feet_offset);
    }
    depthOrder_.reinsert();
}

void BattleScene::monsterSpawn() {
    if (isPaused_ || tutorialOngoing_) return;
    flow_->monsterSpawn();
}

void BattleScene::monsterDespawn() {
    if (isPaused_) return;
    const DespawnTally tally = drunvald::monsterDespawn(
        field_->monsters, field_->allies, grid_->pathing().exitPoints,
        {.guardian = guardian_.get(),
         .reward = [this](const BattleUnit& monster) { return guardian_ ? guardian_->calcMetalscraps(monster) : 0.0; },
         .remainingLives = scores_.remainingLives,
         .editorMode = settings_.editor_mode});
    if (tally.reward > 0) {
        scores_.metalScraps += tally.reward;
        scores_.tmse += tally.reward;
        showMoney();
    }
    for (int life = 0; life < tally.livesLost; ++life) frame.state.sounds.play("life_lost");
    if (tally.livesLost > 0) {
        scores_.remainingLives = tally.remainingLives;
        updateCounter(CounterId::Health, scores_.remainingLives);
    }
}

// The pause --------------------------------------------------------------------------------------------------------

/// Each reason holds the pause until it lets go itself: a tour that ends, or a tutorial popup that closes, while the
/// pause menu is open leaves the battle standing still behind the menu.
void BattleScene::setIsPaused(bool paused, PauseCall call) {
    skipFpsChecks_ = kPauseFpsSkip;
    if (paused) {
        if (std::ranges::find(pauseHolds_, call.reason) == pauseHolds_.end()) pauseHolds_.push_back(call.reason);
    } else {
        std::erase(pauseHolds_, call.reason);
        if (call.reason == PauseReason::Menu && guardianBridge_) guardianBridge_->setChangeMode(false);
        if (!pauseHolds_.empty()) return;
    }
    isPaused_ = paused;
    if (paused) {
        if (upgradeOverlay_) upgradeOverlay_->hide();
        if (!isFrozen_) freeze(true);
        if (call.byUser) enterChangeMode();
        if (!call.keepAudio) frame.engine.system.audio.pauseAll();
        return;
    }
    frame.engine.system.audio.resumeAll();
    if (upgradeOverlay_) upgradeOverlay_->show();
    if (isFrozen_) freeze(false);
    if (guardianBridge_) guardianBridge_->setChangeMode(false);
}

/// The player's pause: the key labels show, and the wheel and the bar can be changed.
void BattleScene::enterChangeMode() {
    const Platform platform = frame.engine.system.platform;
    StorageBox& settings = frame.state.databox;
    if (isDesktop(platform) && settings["show_shortcut_settings"].isNull()) {
        settings.set("show_shortcut_settings", true);
    }
    if (guardianBridge_) guardianBridge_->setChangeMode(true);
}

/// Once for each change: a second pause must not halt again what is halted, or the guardian's pending casts would be
/// lost.
void BattleScene::freeze(bool paused) {
    isFrozen_ = paused;
    Transitions& transitions = frame.engine.transitions;
    for (std::string_view tag : kMovingTags) {
        if (paused) {
            transitions.pause(tag);
        } else {
            transitions.resume(tag);
        }
    }
    for (const UnitList* list : {&field_->monsters, &field_->allies}) {
        for (const Ref<BattleUnit>& unit : *list) {
            auto* monster = dynamic_cast<Monster*>(unit.get());
            if (!monster) continue;
            if (paused) {
                monster->onPause(true);
            } else {
                monster->onResume();
            }
        }
    }
    if (paused) {
        field_->pauseEffects();
    } else {
        field_->resumeEffects();
    }
    if (board_) {
        board_->pause(paused);
        board_->pauseUpgrades(paused);
    }
    if (progressRing_) {
        if (paused) {
            progressRing_->pause();
        } else if (!tutorialOngoing_) {
            progressRing_->resume();
        }
    }
    if (guardian_) {
        if (paused) {
            guardian_->pauseTimers();
        } else {
            guardian_->resumeTimers();
        }
    }
}

void BattleScene::onApplicationEvent(ApplicationEvent event) {
    if (event == ApplicationEvent::Suspend && hud_) {
        hud_->pauseWithMenu();
    } else if (event == ApplicationEvent::Resume) {
        adjustZoom();
    }
}

// The teardown -----------------------------------------------------------------------------------------------------

void BattleScene::willHide() {
    tearDown();
}

void BattleScene::didHide() {
    frame.engine.system.audio.resumeAll();
}

/// Everything that the battle started stops, and everything that it made goes, so that the next entry starts clean.
void BattleScene::tearDown() {
    isAlive_ = false;
    playTime_.cancelAll();
    if (chat_) chat_->destroy();
    if (!isPlayable_) return;
    Transitions& transitions = frame.engine.transitions;
    for (std::string_view tag : kMovingTags) transitions.cancel(tag);
    transitions.cancel(kUpgradeTag);
    for (const Ref<BattleUnit>& unit : std::exchange(field_->monsters, {})) {
        if (auto* monster = dynamic_cast<Monster*>(unit.get()); monster && monster->isAlive) monster->destroy(true);
    }
    if (guardianBridge_) guardianBridge_->dropWheel();
    if (guardian_) guardian_->destroy();
    for (const Ref<BattleUnit>& unit : std::exchange(field_->allies, {})) {
        if (auto* ally = dynamic_cast<Monster*>(unit.get()); ally && ally->isAlive) ally->destroy(true);
    }
    firstLevelTutorial_.reset();
    tutorial_ = {};
    flow_.reset();
    input_.reset();
    levelEditor_.reset();
    board_.reset();
    field_->cleanup();
    if (progressRing_) progressRing_->remove();
}

}  // namespace drunvald
