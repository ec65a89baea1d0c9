/*
 * Builds, drives and clears the map screen of one adventure. The create method settles the
 * adventure, stacks the map and its groups, adds the buttons and status bar, and then sizes and
 * places the view, each step leaning on members set by the ones before. Buttons, wheel and window
 * changes write only the wanted zoom and raise adjustZoomFlag_; the per-frame hook from didShow
 * turns that into one adjustZoom call. Drags move the camera directly. On hiding, the hooks stop
 * first, then the marks and the popup go.
 */
#include "campaign/ui/world_map_scene.h"

#include <cmath>

#include <fmt/format.h>

#include "campaign/ui/level_popup.h"
#include "engine/core/numbers.h"
#include "engine/stage/shape.h"
#include "frame/ui/description_popup.h"
#include "frame/ui/loading_scene.h"
#include "frame/ui/standard_buttons.h"
#include "talents/guardian_experience.h"
#include "talents/guardian_path.h"

namespace drunvald {
namespace {

constexpr int kWorldMap = 0;
// The level popup is added only after this delay, so levelPopup() gives null until then and
// willHide tests the reference before destroying it.
constexpr double kPopupDelay = 10;
/// The drag surface covers the screen at the least zoom that the buttons reach, with room to spare.
constexpr double kTouchRectShare = 1.5 * (1 / WorldMapScene::kLeastButtonZoom);
/// Of the screen's height.
constexpr double kCornerButton = 0.09;
// Also a share of the screen's height: on a screen 1000 high the encyclopaedia button measures 120
// and the corner buttons 90.
constexpr double kBottomButton = 0.12;

}  // namespace

WorldMapScene::WorldMapScene(Group& parent, Frame& gameFrame, Requests& serverRequests, WorldMapMenus& menus)
    : OnlineScene(parent, gameFrame, serverRequests), menus_(menus), library_(gameFrame.engine.system.resources) {}

// The result points into flags_, so it must not be kept past a clear of that map, as willHide
// does.
const WorldMapScene::CheckpointMarks* WorldMapScene::marks(int checkpoint) const {
    const auto found = flags_.find(checkpoint);
    return found == flags_.end() ? nullptr : &found->second;
}

Button* WorldMapScene::flag(int checkpoint) const {
    const CheckpointMarks* found = marks(checkpoint);
    return found ? found->flag.get() : nullptr;
}

bool WorldMapScene::showsEveryCheckpoint() const {
    return frame.state.globalData.editorMode || frame.state.globalData.testMode;
}

void WorldMapScene::create() {
    GameScene::create();
    // Everything below that calls adventure() reads the slot of adventureID_, so the id has to be
    // settled first.
    takeAdventure();
    frame.state.sounds.playStream("menu_music");
    settings_.zoomFactor = 1;
    addMap();
    if (const Platform platform = frame.engine.system.platform;
        platform == Platform::Win || platform == Platform::Android) {
        // The listener captures this scene and is bound to frameHook_, whose cancelAll in willHide
        // ends it.
        frame.engine.input.everyMouse.add(frameHook_, [this](const MouseEvent& event) { onWheel(event); });
    }
    addButtons();
    after(kPopupDelay, [this] {
        levelSelectionPopup_ = add<LevelPopup>(LevelPopup::Params{.frame = frame,
                                                                  .requests = requests,
                                                                  .library = library_,
                                                                  .sprites = sprites_,
                                                                  .menus = menus_,
                                                                  .scene = this,
                                                                  .adventureID = adventureID_});
        levelSelectionPopup_->toBack();
    });
    difficulty_ = adventure()["SelDifficulty"].intOr(0);
    update();
    addStatusbar();
    // The zoom comes before the camera: adjustZoom raises the factor to at least the one at which
    // the map covers the screen and sets the matching camera limits. Placing the camera first
    // would divide by a factor that may still change.
    adjustZoom();
    placeCamera();
    reportUsedItems();
    // A resize only raises the flag. The new shape is applied by the frame hook, so several
    // resizes within one frame cost one adjustment.
    frame.screen.relayout.add(static_cast<Group&>(*this), [this] { adjustZoomFlag_ = true; });
}

// A plain number sets the id. A table sets it through its adventureID entry, and a table without
// that entry keeps the id already held, which is 1 on a new scene.
void WorldMapScene::takeAdventure() {
    if (const int* number = params<int>()) adventureID_ = *number;
    if (const Value* table = params<Value>()) adventureID_ = (*table)["adventureID"].intOr(adventureID_);
    frame.state.advbox.setAdvbox(adventureID_);
}

void WorldMapScene::addMap() {
    gameGroup_ = &add<Group>();
    addTouchRect();
    map_ = &gameGroup_->add<TiledMap>(library_.tileMap(kWorldMap), frame.screen.relayout);
    mapSize_ = map_->map.pixelSize();
    map_->draw();
    // Dots and objects are children of the map's own group, apart from the map picture, so
    // willHide can empty both without touching the map.
    dotsGroup_ = &map_->physicsGroup.add<Group>();
    objectGroup_ = &map_->physicsGroup.add<Group>();
    const Size screen = frame.screen.size();
    map_->camera.low = {};
    // These limits hold for a zoom of 1. With a map 2000 wide and a screen 800 wide the camera may
    // go to 1200; at zoom 0.5 the screen shows 1600 of the map, and adjustZoom lowers the limit to
    // 400.
    map_->camera.high = {mapSize_.width - screen.width, mapSize_.height - screen.height};
}

void WorldMapScene::addTouchRect() {
    const Size screen = frame.screen.size();
    // The share works out as 1.5 * (1 / 0.25) = 6 screens each way. The rectangle sits in
    // gameGroup_ and shrinks with it, so at zoom 0.25 it still spans one and a half screens.
    touchRect_ = &gameGroup_->add<Rect>(
        frame.screen.centre(), Size{kTouchRectShare * screen.width, kTouchRectShare * screen.height}, kTransparent);
    touchRect_->onTouch([this](const TouchEvent& touch) { return onDrag(touch); });
    touchRect_->swallowTouches();
}

// Each move is reckoned from the camera's place at the start of the touch, not from the previous
// move, so rounding does not add up. Dividing by the zoom turns screen distance into map distance:
// a finger that goes 100 to the left at zoom 0.5 moves the camera 200 to the right.
bool WorldMapScene::onDrag(const TouchEvent& touch) {
    Input& input = frame.engine.input;
    switch (touch.phase) {
        case TouchPhase::Began:
            // The focus is taken by touch id and given back under the same id in the default
            // branch, which handles each phase other than Began and Moved.
            input.setFocus(*touchRect_, touch.id);
            dragStart_ = map_->camera.position;
            break;
        case TouchPhase::Moved:
            map_->snapCameraTo(nullptr);
            map_->moveCamera(dragStart_ + (touch.start - touch.position) / settings_.zoomFactor);
            break;
        default: input.releaseFocus(touch.id);
    }
    return true;
}

void WorldMapScene::addButtons() {
    const double h = frame.screen.height();
    const ButtonPlace place{.group = *this, .screenHeight = h};
    backButton_ = newBackButton(frame, place, [this] { gotoPreviousScene(); });
    const double side = kBottomButton * h;
    // Its place is measured from the back button's width, so the back button must exist by now.
    Button& encyclopaedia = add<Button>(
        frame, {.position = backButton_->position() + Vec2{1.2 * backButton_->contentBounds().size().width, 0},
                .size = square(side),
                .defaultFile = "images/buttons/dictionary.png",
                .overIntensity = 0.3,
                .onRelease = [this] { menus_.openEncyclopaedia(*this); }});
    // The button shines as long as tutorialWikiShown is not set in the databox.
    encyclopaedia.setShine(!frame.state.databox["tutorialWikiShown"].isSet());
    const double corner = kCornerButton * h;
    if (menus_.offersSettings()) {
        add<Button>(frame, {.position = {0.6 * corner, 0.6 * corner},
                            .size = square(corner),
                            .defaultFile = "images/buttons/settings.png",
                            .overFile = "images/buttons/settings-over.png",
                            .onRelease = [this] { menus_.openSettings(*this); }});
    }
    addZoomButtons(corner);
}

// With a side of 90 the two buttons stand at heights 162 and 261, below the settings button at 54.
// The steps of 108 and 99 exceed the side, so the squares do not overlap. Their places stay the
// same when no settings button is offered.
void WorldMapScene::addZoomButtons(double side) {
    const double x = 0.6 * side;
    add<Button>(frame, {.position = {x, 1.8 * side},
                        .size = square(side),
                        .defaultFile = "images/buttons/button_up.png",
                        .overFile = "images/buttons/button_up-over.png",
                        .onRelease = [this] { zoomBy(kZoomStep); }});
    add<Button>(frame, {.position = {x, 2.9 * side},
                        .size = square(side),
                        .defaultFile = "images/buttons/button_down.png",
                        .overFile = "images/buttons/button_down-over.png",
                        .onRelease = [this] { zoomBy(-kZoomStep); }});
}

void WorldMapScene::addStatusbar() {
    const StorageBox& box = adventure();
    const double level = box["guardianLevel"].numberOr(1);
    // The experience counter's maximum follows from the current level; an adventure without a
    // stored level counts as level 1.
    const double nextLevel = calculateGuardianExp(toInt(level));
    statusbar_ = &add<Statusbar>(
        frame, Statusbar::Params{.statusbar = {
                                     {.id = CounterId::Experience,
                                      .value = box["guardianExperience"].numberOr(0),
                                      .fileName = "icons/experience",
                                      .maximum = nextLevel},
                                     {.id = CounterId::Level, .value = level, .fileName = "icons/level"},
                                     {.id = CounterId::Diamonds,
                                      .value = frame.state.localStorage.bagTab(1)["diamonds"].numberOr(0),
                                      .fileName = "icons/diamond"},
                                 }});
    // The navigation column takes the status bar by reference, so the bar has to be created first.
    menus_.addNavigationColumn(*this, adventureID_, *statusbar_);
}

// The camera's position is the map point at the screen's corner, so half a screen, converted to
// map units, is taken off the target. With a centre of (400, 300), zoom 0.5 and target (1000,
// 900), the camera goes to (200, 300).
void WorldMapScene::placeCamera() {
    const Vec2 centre = frame.screen.centre();
    map_->moveCamera(cameraTarget_ - centre / settings_.zoomFactor, true);
}

void WorldMapScene::reportUsedItems() {
    StorageBox& settings = frame.state.databox;
    const std::string uses = settings["lastUsedItemsString"].stringOr("");
    if (uses.empty()) return;
    menus_.reportUsedItems(uses);
}

void WorldMapScene::didShow() {
    isAlive_ = true;
    showTutorial();
    creationTime = frame.engine.system.wallClock.seconds();
    frame.eachframe.add(frameHook_, [this] {
        if (!adjustZoomFlag_) return;
        // The flag is lowered before the work, so a request raised while adjustZoom runs is kept
        // for the next frame.
        adjustZoomFlag_ = false;
        adjustZoom();
    });
    menus_.checkAchievements(adventure());
}

// Shows at most one popup per visit. The checkpoint hint returns on each visit until the first
// level has a value above 0; the other two are shown once, remembered in the databox and not in
// the adventure's own box.
void WorldMapScene::showTutorial() {
    StorageBox& box = adventure();
    StorageBox& settings = frame.state.databox;
    const auto tutorial = [this](std::string image, std::string text, std::optional<std::string> title = {}) {
        std::optional<std::string> translatedTitle;
        if (title) translatedTitle = frame.translate(*title);
        add<DescriptionPopup>(frame, DescriptionPopup::Params{.imagefile = std::move(image),
                                                              .title = translatedTitle,
                                                              .alertText = frame.translate(text)})
            .show();
    };
    const bool firstWon = box["spidercaves1d0"].numberOr(0) > 0;
    const bool thirdWon = box["spidercaves3d0"].numberOr(0) > 0;
    if (!firstWon) {
        tutorial("images/buttons/redflag.png", "Tutorial_checkpoints");
    } else if (!box["spidercaves3d0"].isSet() && !settings["tut_items1_shown"].isSet()) {
        // Marked before the popup is built, so the hint counts as shown however the player leaves
        // it.
        settings.set("tut_items1_shown", true);
        // Only a known path and gender name a portrait; any other guardian is shown by the adventure's picture.
        const auto path = parseGuardianPath(box["guardianPath"].toText());
        const std::string gender = box["gender"].stringOr("female");
        // Path and gender become part of a file name, so only values that match the known names
        // are let through.
        const bool known = path && (gender == genderName(Gender::Female) || gender == genderName(Gender::Male));
        std::string portrait = known ? fmt::format("images/buttons/{}_{}.png", guardianPathName(*path), gender)
                                     : "images/buttons/adventure.png";
        // A known pair may still have no picture among the resources; the general picture stands
        // in for it.
        if (!frame.engine.system.resources.exists(portrait)) portrait = "images/buttons/adventure.png";
        tutorial(portrait, "Tutorial_items1");
    } else if (thirdWon && box["icypath1d0"].isNull() && !settings["tut_checkp2_shown"].isSet()) {
        settings.set("tut_checkp2_shown", true);
        tutorial("images/buttons/redflag.png", "Tutorial_checkpoints2", "Tutorial_checkpoints2_title");
    }
}

void WorldMapScene::willHide() {
    isAlive_ = false;
    // The wheel and frame callbacks use the map and its groups, so they are ended before anything
    // is taken down.
    frameHook_.cancelAll();
    for (auto& [number, drawn] : flags_) {
        if (drawn.flag) drawn.flag->remove();
    }
    flags_.clear();
    if (backButton_) backButton_->remove();
    objectGroup_->removeChildren();
    dotsGroup_->removeChildren();
    if (levelSelectionPopup_) levelSelectionPopup_->destroy();
}

bool WorldMapScene::gotoPreviousScene() {
    frame.engine.scenes.gotoScene("saveFile");
    return true;
}

}  // namespace drunvald
