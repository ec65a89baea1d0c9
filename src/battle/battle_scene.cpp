#include "battle/battle_scene.h"

#include <algorithm>

#include "battle/scene/battle_setup.h"
#include "battle/scene/despawn.h"
#include "battle/scene/scene_waves.h"
#include "board/progress/countdown_ring.h"
#include "board/stage/board.h"
#include "campaign/ui/world_map_scene.h"
#include "combat/world/monster.h"
#include "content/table.h"
#include "content/ui/tiled_map.h"
#include "engine/core/numbers.h"
#include "engine/stage/native_alert.h"
#include "frame/ui/description_popup.h"
#include "hud/statusbar.h"
#include "online/account_services.h"
#include "online/ui/navigation_overlay.h"
#include "talents/guardian_experience.h"
#include "town/rules/town_box.h"

namespace drunvald {
namespace {

constexpr const char* kGameTitle = "Drunvald";
constexpr double kMusicLevel = 0.75;
constexpr std::string_view kElderIntroduction = "elder_trabarg";
constexpr std::string_view kDisenchanterIntroduction = "disenchanter_ifarihm";
constexpr double kTownHintDelay = 1000;
constexpr double kMarketHintDelay = 500;
/// Of the status bar's height: the ring's diameter.
constexpr double kRingShare = 0.65;
constexpr double kStatusbarWidthShare = 0.43;
constexpr double kStatusbarHeightShare = 0.14285;
constexpr double kDefaultFrameRate = 30;
constexpr Vec2 kNoSpawnPoint{100, 100};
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

/// The guardian as the board sees it. The board is built before the guardian stands, so until then it lends nothing.
/// Where the battle has no element overlay, a selection opens nothing.
class BattleScene::NoOverlay final : public SelectionListener {
public:
    void elementSelected(BoardElement&, std::optional<Vec2>) override {}
    bool elementDeselected() override { return false; }
    bool isButton(Vec2, Vec2) const override { return false; }
    void showInfo(const BoardElement*) override {}
};

class BattleScene::TowerOwnerStandIn final : public TowerOwner {
public:
    TowerOwner* guardian = nullptr;

    bool isAlive() const override { return guardian && guardian->isAlive(); }
    TowerBonuses towerBonuses() const override { return guardian ? guardian->towerBonuses() : TowerBonuses{}; }
    double refundMultiplier() const override { return guardian ? guardian->refundMultiplier() : kPlainRefund; }
    double costMultiplier() const override { return guardian ? guardian->costMultiplier() : 1; }
    double constructionSpeed() const override { return guardian ? guardian->constructionSpeed() : 0; }
    double maxRage() const override { return guardian ? guardian->maxRage() : 0; }
    void countTowerProjectiles(int shots) override {
        if (guardian) guardian->countTowerProjectiles(shots);
    }
    void castArmageddon(Vec2 tower, Vec2 target) override {
        if (guardian) guardian->castArmageddon(tower, target);
    }
    void select() override {
        if (guardian) guardian->select();
    }
    void deselect() override {
        if (guardian) guardian->deselect();
    }

private:
    static constexpr double kPlainRefund = 0.5;
};

BattleScene::BattleScene(Group& parent, Frame& gameFrame, Requests& serverRequests, Services services)
    : OnlineScene(parent, gameFrame, serverRequests),
      services_(std::move(services)),
      library_(gameFrame.engine.system.resources) {}

BattleScene::~BattleScene() = default;

const WaveCursor& BattleScene::currentWave() const {
    static const WaveCursor kNone;
    return waves_ ? waves_->currentWave() : kNone;
}

// The build ---------------------------------------------------------------------------------------------------------

void BattleScene::create() {
    GameScene::create();
    frame.state.random.seed(static_cast<std::uint64_t>(frame.engine.system.wallClock.seconds()) +
                            static_cast<std::uint64_t>(frame.engine.clock.now()));
    gameGroup_ = &add<Group>();
    if (!readEntry() || !loadLevel()) return;
    isPlayable_ = true;
    isAlive_ = true;
    frame.engine.window.applicationEvents.add(playTime_, [this](ApplicationEvent event) { onApplicationEvent(event); });
    countEntry();
    if (!isTown()) makeWaveRing();
    settings_ = {.zoomFactor = battle_setup::zoomFactor(frame.state.databox["zoomValue"].asNumber()),
                 .editor_mode = frame.state.globalData.editorMode};
    const Size screen = frame.screen.size();
    blockSize_ = battle_setup::blockSize(level_.width.value_or(0), level_.height.value_or(0), screen);
    makeMap();
    makeField();
    if (services_.parts.controls) controls_ = services_.parts.controls(*this);
    playMusic();
    makeEndLevelPopup();
    if (services_.parts.pauseMenu) sidebar_ = services_.parts.pauseMenu(*this);
    makeBoard();
    scores_ = {.metalScraps = static_cast<double>(level_.money), .remainingLives = level_.lifes};
    waves_ = services_.parts.waves ? services_.parts.waves(*this) : std::make_unique<SceneWaves>(*this);
    if (services_.parts.levelEnd) levelEnd_ = services_.parts.levelEnd(*this);
    if (services_.parts.story) story_ = services_.parts.story(*this);
    makeStatusbar();
    frameRate_ = std::make_unique<FrameRateMonitor>([this](std::string_view title, std::string_view text) {
        if (logOutput) logOutput->write(fmt::format("{} {}", title, text));
    });
}

bool BattleScene::readEntry() {
    const Value* params = this->params<Value>();
    std::optional<BattleEntry> entry = params ? readBattleEntry(*params) : std::nullopt;
    if (!entry) {
        refuseEntry(frame.translate("LevelStartUnreadable"));
        return false;
    }
    entry_ = std::move(*entry);
    frame.state.advbox.slot(entry_.adventureID);
    return true;
}

/// The level's table with the checkpoint's map and board, and the server's start data laid over it. A table that is
/// missing or broken, or start data that no battle can be played from, leads back to the world map.
bool BattleScene::loadLevel() {
    try {
        const LevelTable table = library_.levelAt(entry_.checkpointID, entry_.levelId);
        if (entry_.level_table) {
            std::optional<BattleLevel> started = applyStartData(table, *entry_.level_table);
            if (!started) {
                refuseEntry(frame.translate("LevelStartUnreadable"));
                return false;
            }
            level_ = std::move(*started);
        } else {
            level_ = BattleLevel{table};
        }
        musicstream_ = library_.checkpoint(entry_.checkpointID).music;
    } catch (const ContentError& error) {
        frame.engine.system.log.error("The level {} cannot be played: {}", entry_.levelId, error.what());
        refuseEntry(frame.translate("LevelStartUnreadable"));
        return false;
    }
    if (!level_.board || !level_.width || !level_.height) {
        frame.engine.system.log.error("The level {} has no board", entry_.levelId);
        refuseEntry(frame.translate("LevelStartUnreadable"));
        return false;
    }
    return true;
}

void BattleScene::refuseEntry(const std::string& text) {
    const AdventureId adventure = entry_.adventureID;
    alert(text, [this, adventure] { goToWorldMap(adventure); });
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
    const int mapNumber = level_.map.value_or(0);
    if (isTown()) {
        buildings_ = battle_setup::readTownBuildings(frame.state.townbox);
        level_.board->placeBuildings(buildings_);
    }
    map_ = &gameGroup_->add<TiledMap>(library_.tileMap(mapNumber), frame.screen.relayout);
    gameGroup_->toFront();
    const Size board{*level_.width * blockSize_, *level_.height * blockSize_};
    map_->camera.low = {};
    map_->camera.high = {board.width - screen.width, board.height - screen.height};
    map_->draw(board);
    gameGroup_->setScale(settings_.zoomFactor);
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
    towerOwner_ = std::make_unique<TowerOwnerStandIn>();
    counters_ = std::make_unique<Counters>(*this);
    if (services_.parts.overlay) upgradeOverlay_ = services_.parts.overlay(*this);
    noOverlay_ = std::make_unique<NoOverlay>();
    SelectionListener& selection = upgradeOverlay_ ? static_cast<SelectionListener&>(*upgradeOverlay_)
                                                   : static_cast<SelectionListener&>(*noOverlay_);
    const StorageBox& adventure = frame.state.advbox.slot(entry_.adventureID);
    board_ = std::make_unique<Board>(
        Board::Services{*field_, *grid_, *this, *towerOwner_, selection, *counters_, elementSerial_},
        Board::Params{.plan = &*level_.board,
                      .physicsGroup = &map_->physicsGroup,
                      .town = isTown(),
                      .waveCount = static_cast<int>(level_.waves.size()),
                      .settings = {.isTowerDamageOn = frame.state.databox["isTowerDamageOn"].boolOr(true),
                                   .displayAllRangeCircles = settings_.displayAllRangeCircles},
                      .hasWon = [&adventure](const std::string& key) { return adventure[key].numberOr(0) > 0; },
                      .lockedTowers = level_.locked_towers});
    board_->boardFindPath();
}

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
             .maximum = static_cast<double>(waves_->waveCount()),
             .bgElement = progressRing_.get(),
             .onButtonPress = [this](const TouchEvent& touch) {
                 if (touch.phase != TouchPhase::Ended) return true;
                 tutorialChangeState(false);
                 nextWave();
                 return true;
             }}};
    }
    statusbar_ = &add<Statusbar>(frame, Statusbar::Params{.statusbar = std::move(items)});
}

// Small methods of the scene ---------------------------------------------------------------------------------------

void BattleScene::nextWave() {
    if (waves_ && progressRing_ && progressRing_->getIsVisible()) {
        progressRing_->setVisible(false);
        // A countdown that has run out already, or just so, brings nothing and takes nothing.
        const double bonus = std::max(0.0, waves_->skipCountdown());
        if (bonus > 0) {
            scores_.metalScraps += bonus;
            scores_.tmse += bonus;
            showMoney(bonus, CounterId::Wave);
        }
        if (StatusbarCounter* wave = statusbar_->findItemByID(CounterId::Wave)) wave->pulse.stop();
    }
    if (tutorial_.onSpawnButtonPressed) tutorial_.onSpawnButtonPressed();
    if (tutorial_.onNextWave) tutorial_.onNextWave();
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

void BattleScene::changeMonsterSpeed() {
    monsterSpeed_ = monsterSpeed_ + kMonsterSpeedStep > kMostMonsterSpeed ? 1 : monsterSpeed_ + kMonsterSpeedStep;
    field_->pace.monsterSpeed = monsterSpeed_;
    updateMonstersFlag_ = true;
}

bool BattleScene::externalPause() {
    if (!isPlayable_) return false;
    if (isPaused_ && sidebar_ && sidebar_->isShown()) {
        askToLeave();
        return true;
    }
    if (sidebar_) sidebar_->show();
    setIsPaused(true, {.keepAudio = true, .byUser = true, .reason = PauseReason::Menu});
    return true;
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
    if (!map_) return;
    const Size screen = frame.screen.size();
    const int width = level_.width.value_or(1);
    const int height = level_.height.value_or(1);
    double& zoom = settings_.zoomFactor;
    zoom = std::clamp(zoom, battle_setup::leastZoom(width, height, blockSize_, screen), battle_setup::kMostZoom);
    gameGroup_->setScale(zoom);
    MapCamera& camera = map_->camera;
    camera.low = {};
    camera.high = {width * blockSize_ - screen.width / zoom, height * blockSize_ - screen.height / zoom};
    Vec2 target = camera.position;
    if (const std::optional<double> last = std::exchange(settings_.lastZoomFactor, std::nullopt)) {
        const Vec2 centre = frame.screen.centre();
        target = {camera.position.x + centre.x / *last - centre.x / zoom,
                  camera.position.y + centre.y / *last - centre.y / zoom};
        if (settings_.zoomPoint && settings_.lastZoomEvent) {
            target = {settings_.zoomPoint->x - settings_.lastZoomEvent->x / zoom,
                      settings_.zoomPoint->y - settings_.lastZoomEvent->y / zoom};
            settings_.zoomPoint.reset();
        }
    }
    map_->moveCamera(target, true);
    if (upgradeOverlay_) upgradeOverlay_->rescale(zoom);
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
    if (tutorial_.onTowerBought) tutorial_.onTowerBought();
}

void BattleScene::updateBuilding(const Value& record) {
    TownBox(frame.state.townbox).updateBuilding(record, true);
}

bool BattleScene::isGuardianAlive() const {
    return guardian_ && guardian_->isAlive();
}

bool BattleScene::isOnScreen(Vec2 point) const {
    if (!map_) return false;
    const Vec2 onScreen = map_->physicsGroup.localToContent(point);
    const Size screen = frame.screen.size();
    return onScreen.x >= 0 && onScreen.y >= 0 && onScreen.x <= screen.width && onScreen.y <= screen.height;
}

void BattleScene::reportAchievement(std::string_view id) {
    frame.engine.system.log.info("Achievement reached: {}", id);
}

void BattleScene::goToWorldMap(int adventureID) {
    frame.engine.scenes.gotoScene(WorldMapScene::kName, {.params = Value(adventureID)});
}

void BattleScene::restartLevel(const EndLevelParams& level) {
    if (services_.parts.restartLevel) services_.parts.restartLevel(level);
}

void BattleScene::openBag(int adventureID, std::function<void()> onClose) {
    if (services_.parts.openBag) {
        services_.parts.openBag(adventureID, std::move(onClose));
    } else if (onClose) {
        onClose();
    }
}

void BattleScene::sendMonsterAchievements() {}

const ImageSheet* BattleScene::towerSheet(const ElementRow& /*row*/) {
    return nullptr;
}

void BattleScene::showMoney(double gain, std::optional<CounterId> from) {
    counters_->update({.id = CounterId::Money, .value = scores_.metalScraps, .gain = gain, .sourceId = from});
}

void BattleScene::updateCounter(CounterId id, double value, bool pulse) {
    counters_->update({.id = id, .value = value, .pulse = pulse});
}

// The show phase ---------------------------------------------------------------------------------------------------

void BattleScene::willShow() {
    if (!isPlayable_) return;
    waves_->startWaves();
    if (isTown()) {
        newNavigationOverlay(frame, {.g = *this,
                                     .adventureID = entry_.adventureID,
                                     .statusbar = statusbar_,
                                     .parentScene = std::string(kName)});
    }
    if (progressRing_ && waves_->countdownRunning()) showWaveCountdown(currentWave().delayRemaining);
    adjustZoom();
}

void BattleScene::showWaveCountdown(double ticks) {
    if (!progressRing_) return;
    progressRing_->setVisible(true);
    progressRing_->goTo(1, std::max(0.0, ticks) * spawnTick_);
    if (tutorialOngoing_ || isPaused_) progressRing_->pause();
}

void BattleScene::hideWaveCountdown() {
    if (progressRing_) progressRing_->setVisible(false);
}

void BattleScene::showWave(int index) {
    updateCounter(CounterId::Wave, index, true);
}

void BattleScene::lookAt(Vec2 point) {
    const Vec2 centre = frame.screen.centre();
    map_->moveCameraSmoothly({point.x - centre.x / settings_.zoomFactor, point.y - centre.y / settings_.zoomFactor});
}

void BattleScene::returnCameraToGuardian() {
    if (guardian_) lookAt(guardian_->position());
}

void BattleScene::didShow() {
    if (!isPlayable_) return;
    field_->display = UnitDisplay::fromSettings(frame.state.databox);
    startTimers();
    placeGuardian();
    centreCameraOnGuardian();
    if (!isTown()) updateCounter(CounterId::Wave, currentWave().index, true);
    startTownIntroduction();
    creationTime_ = frame.engine.system.wallClock.seconds();
    frame.eachframe.add(playTime_, [this] { eachFrame(); });
}

/// Each handler that fails ends its own run and leaves the timer running.
void BattleScene::startTimers() {
    Timers& timers = frame.engine.timers;
    const auto guarded = [this](std::string_view name, auto handler) {
        return [this, name, handler] {
            try {
                handler();
            } catch (const std::exception& error) {
                frame.engine.system.log.error("{} crashed: {}", name, error.what());
            }
        };
    };
    endLevelCheckTimer_ = timers.every(playTime_, kEndCheckInterval, [this, guarded] {
        endLevelCheck();
        guarded("the system message", [this] {
            std::string& message = frame.state.globalData.lastSystemMessage;
            if (message.empty()) return;
            if (logOutput) logOutput->write(message);
            message.clear();
        })();
    });
    monsterSpawnTimer_ = timers.every(playTime_, spawnTick_, guarded("monsterSpawn", [this] { monsterSpawn(); }));
    monsterDespawnTimer_ =
        timers.every(playTime_, kDespawnInterval, guarded("monsterDespawn", [this] { monsterDespawn(); }));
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
    if (!services_.parts.guardian) return;
    guardian_ = services_.parts.guardian(*this, at);
    if (!guardian_) return;
    field_->allies.insert(field_->allies.begin(), Ref<BattleUnit>(guardian_->unit()));
    towerOwner_->guardian = &guardian_->towerOwner();
    towersTakeGuardian_ = true;
    startLvl_ = guardian_->level();
    startLvlProgress_ = guardian_->levelProgress();
}

void BattleScene::centreCameraOnGuardian() {
    if (!guardian_) return;
    const Vec2 centre = frame.screen.centre();
    const Vec2 at = guardian_->position();
    map_->moveCamera({at.x - centre.x / settings_.zoomFactor, at.y - centre.y / settings_.zoomFactor}, true);
}

/// The elder greets a new guardian; later the disenchanter, once the adventure has reached what his conversation
/// asks for.
void BattleScene::startTownIntroduction() {
    if (!isTown() || !story_) return;
    const StorageBox& npcs = frame.state.npcTable;
    const StorageBox& adventure = frame.state.advbox.slot(entry_.adventureID);
    const auto sendNpcStates = [this] { services_.account.levelResults.checkNpcTableUpdate(); };
    if (npcs["elder1"].numberOr(0) < 2) {
        story_->startNewConversation({.id = kElderIntroduction,
                                      .onComplete =
                                          [this, sendNpcStates] {
                                              sendNpcStates();
                                              introduceTown();
                                          },
                                      .withShade = true});
        return;
    }
    const std::optional<std::string> mapRequirement = story_->mapRequirement(kDisenchanterIntroduction);
    if (npcs["d_wizard1"].numberOr(0) < 1 && mapRequirement && adventure[*mapRequirement].numberOr(0) > 0) {
        story_->startNewConversation({.id = kDisenchanterIntroduction, .onComplete = sendNpcStates});
    }
}

/// After the elder: the town's hint, then the market's. They come late, so each asks first whether the town still
/// shows.
void BattleScene::introduceTown() {
    after(kTownHintDelay, [this] {
        if (!isAlive_) return;
        add<DescriptionPopup>(frame, DescriptionPopup::Params{.imagefile = "images/buttons/town.png",
                                                              .noFinger = true,
                                                              .alertText = frame.translate("Tutorial_town"),
                                                              .onClose =
                                                                  [this] {
                                                                      after(kMarketHintDelay, [this] {
                                                                          if (isAlive_) introduceMarket();
                                                                      });
                                                                  }})
            .show();
    });
}

void BattleScene::introduceMarket() {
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
        reactOnKeyState();
        if (!isTown()) sampleFrameTime();
        const auto guarded = [this](std::string_view name, auto stage) {
            try {
                stage();
            } catch (const std::exception& error) {
                frame.engine.system.log.error("{} crashed: {}", name, error.what());
            }
        };
        guarded("blocksPerformAction", [this] { blocksPerformAction(); });
        guarded("monstersPerformAction", [this] { monstersPerformAction(); });
        guarded("alliesPerformAction", [this] { alliesPerformAction(); });
        guarded("entitiesReInsert", [this] { entitiesReInsert(); });
    }
    if (std::exchange(adjustZoomFlag_, false)) adjustZoom();
    if (lock_cam_to_guardian_ && isGuardianAlive()) centreCameraOnGuardian();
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
    frameRate_->calcFPS(frameTime, frame.engine.system.wallClock.seconds() - creationTime_, settings_.zoomFactor);
    field_->display.fps_mode = frameRate_->fpsMode();
}

void BattleScene::reactOnKeyState() {
    if (!isAlive_ || !controls_ || !isGuardianAlive()) return;
    const HeldKeys* keys = controls_->pressedKeys();
    if (!keys) return;
    scrollCamera(*keys);
    const double dx = keys->g_right ? 1 : keys->g_left ? -1 : 0;
    const double dy = keys->g_down ? 1 : keys->g_up ? -1 : 0;
    if (dx != 0 || dy != 0) {
        const double reach = kKeySteer * blockSize_;
        guardian_->setJoystickDirection(Vec2{dx * reach, dy * reach});
    } else if (!controls_->movementPadFocus()) {
        guardian_->setJoystickDirection(std::nullopt);
    }
    lock_cam_to_guardian_ =
        frame.state.databox["lockCameraJoystick"].boolOr(false) && guardian_->hasJoystickDirection();
}

/// The held keys, or the pointer at an edge of the screen when the player wants that, scroll the camera.
void BattleScene::scrollCamera(const HeldKeys& keys) {
    const bool withMouse = frame.state.databox["moveCamWithMouse"].boolOr(false);
    const std::optional<Vec2> pointer = withMouse && controls_ ? controls_->pointer() : std::nullopt;
    const Size screen = frame.screen.size();
    Vec2 step;
    if (keys.up || (pointer && pointer->y < kEdgeScroll)) step.y -= kKeyScroll;
    if (keys.left || (pointer && pointer->x < kEdgeScroll)) step.x -= kKeyScroll;
    if (keys.right || (pointer && pointer->x > screen.width - kEdgeScroll)) step.x += kKeyScroll;
    if (keys.down || (pointer && pointer->y > screen.height - kEdgeScroll)) step.y += kKeyScroll;
    if (step.x != 0 || step.y != 0) map_->moveCamera(map_->camera.position + step);
}

void BattleScene::blocksPerformAction() {
    if (isPaused_) return;
    const bool towersFlag = std::exchange(towersTakeGuardian_, false) || (guardian_ && guardian_->updateTowersFlag());
    board_->performAction(towersFlag);
    if (isTown() && frame.state.databox["refreshTradingInputs"].boolOr(true)) {
        frame.state.databox.set("refreshTradingInputs", false);
    }
    field_->performEffects();
    if (isGuardianAlive()) guardian_->clearUpdateTowersFlag();
    if (upgradeOverlay_) upgradeOverlay_->toTop();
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
        if (guardian_ && ally == &guardian_->unit()) {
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
    waves_->monsterSpawn();
}

void BattleScene::monsterDespawn() {
    if (isPaused_) return;
    const DespawnTally tally = drunvald::monsterDespawn(
        field_->monsters, field_->allies, grid_->pathing().exitPoints,
        {.guardian = guardian_ ? &guardian_->unit() : nullptr,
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

void BattleScene::endLevelCheck() {
    if (levelEnd_) levelEnd_->endLevelCheck();
}

void BattleScene::endLevelWin() {
    if (levelEnd_) levelEnd_->endLevelWin();
}

void BattleScene::moveToNewSpawnpoints(const std::vector<SpawnPoint>& points, bool keepRunning) {
    if (waves_) waves_->moveToNewSpawnpoints(points, keepRunning);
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
    if (guardian_) guardian_->setChangeMode(false);
}

/// The player's pause: the key labels show, and the wheel and the bar can be changed.
void BattleScene::enterChangeMode() {
    const Platform platform = frame.engine.system.platform;
    StorageBox& settings = frame.state.databox;
    if (isDesktop(platform) && settings["show_shortcut_settings"].isNull()) {
        settings.set("show_shortcut_settings", true);
    }
    if (guardian_) guardian_->setChangeMode(true);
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
    if (guardian_) guardian_->pauseTimers(paused);
}

void BattleScene::onApplicationEvent(ApplicationEvent event) {
    if (event == ApplicationEvent::Suspend && sidebar_) {
        sidebar_->show();
        setIsPaused(true, {.byUser = true, .reason = PauseReason::Menu});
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
    if (!isPlayable_) return;
    if (controls_) controls_->stop();
    Transitions& transitions = frame.engine.transitions;
    for (std::string_view tag : kMovingTags) transitions.cancel(tag);
    transitions.cancel(kUpgradeTag);
    for (const Ref<BattleUnit>& unit : std::exchange(field_->monsters, {})) {
        if (auto* monster = dynamic_cast<Monster*>(unit.get()); monster && monster->isAlive) monster->destroy(true);
    }
    if (guardian_) guardian_->destroy();
    for (const Ref<BattleUnit>& unit : std::exchange(field_->allies, {})) {
        if (auto* ally = dynamic_cast<Monster*>(unit.get()); ally && ally->isAlive) ally->destroy(true);
    }
    upgradeOverlay_.reset();
    board_.reset();
    towerOwner_->guardian = nullptr;
    guardian_.reset();
    field_->cleanup();
    waves_.reset();
    if (progressRing_) progressRing_->remove();
}

}  // namespace drunvald
