/*
 * Leads the player between an adventure's places by a column of buttons whose showing place is
 * fixed at construction. The constructor measures the screen once and lays everything out in the
 * column's own space; later screen changes only scale the group and refit the background. Every
 * press except the bag's first runs `refresh`, which derives the drawn state from `parentScene`,
 * and then changes scene if the button leads elsewhere. The adventure's number travels along as
 * the new scene's params, or inside the loading scene's object for the town.
 */
#include "online/ui/navigation_overlay.h"

#include "engine/stage/image.h"
#include "frame/ui/loading_scene.h"
#include "talents/guardian_path.h"

namespace drunvald {
namespace {

constexpr const char* kBackground = "images/sidebar2.png";
constexpr const char* kBag = "images/buttons/bag.png";
constexpr const char* kBagOver = "images/buttons/bag-over.png";
constexpr const char* kGenderWhenAbsent = "female";
constexpr const char* kPathWhenUnknown = "Fighter";
/// Shares of the screen: the column's width, the free margin at its top and bottom, and a button's side.
constexpr double kWidthShare = 1.0 / 6;
// The five rows share the remaining 0.8 of the height, 0.16 each. A button's side of 1/7, about
// 0.143, therefore leaves a narrow gap between neighbours; a larger share would soon make them
// overlap.
constexpr double kMarginShare = 0.1;
constexpr double kButtonShare = 1.0 / 7;
constexpr int kRows = 5;
constexpr int kGuardianRow = 1;
constexpr int kFirstPlaceRow = 2;
constexpr int kBagRow = 5;
/// The guardian's portrait has no pressed picture of its own.
constexpr double kPressedExposure = 0.3;

// These stems are parts of picture names, not scene names: the map's scene is "level_select", but
// its files begin with "map". The return after the switch serves only a value outside the enum.
std::string_view fileStem(NavigationOverlay::Place place) {
    switch (place) {
        case NavigationOverlay::Place::Map: return "map";
        case NavigationOverlay::Place::Town: return "town";
        case NavigationOverlay::Place::Chat: return "chat";
    }
    return "";
}

// The town's pressed picture in its selected state, for example, is
// "images/buttons/town_selected-over.png".
std::string placeFile(NavigationOverlay::Place place, bool selected, bool over) {
    return "images/buttons/" + std::string(fileStem(place)) + (selected ? "_selected" : "_deselected") +
           (over ? "-over" : "") + ".png";
}

}  // namespace

// The order matters: the sizes come first, because `rowCentre` and the add methods read them.
// `refresh` needs every place row and the guardian's button, and `relayout` needs the background,
// so both wait until all are built.
NavigationOverlay::NavigationOverlay(Group& parent, Frame& frame, NavigationOverlayParams params)
    : Group(parent), frame_(frame), params_(std::move(params)) {
    const Screen& screen = frame.screen;
    width_ = screen.width() * kWidthShare;
    height_ = screen.height();
    buttonSide_ = screen.height() * kButtonShare;
    addBackground();
    addGuardianButton();
    for (Place place : kPlaces) addPlaceRow(place);
    addBagButton();
    if (params_.bag) params_.bag->prepare(*this);
    refresh();
    relayout();
    frame.screen.relayout.add(*this, [this] { relayout(); });
}

std::string_view NavigationOverlay::sceneOf(Place place) {
    switch (place) {
        case Place::Map: return navigation_places::kWorldMap;
        case Place::Town: return navigation_places::kTown;
        case Place::Chat: return navigation_places::kChat;
    }
    return "";
}

void NavigationOverlay::addBackground() {
    background_ = &add<Image>(kBackground, Size{width_, height_});
    background_->xScale = -1;
}

// The column's origin is its centre, so row 3 lies at 0. With a height of 700 the margin is 70 and
// a row 112 high: row 1 is centred at -350 + 70 + 56 = -224 and row 5 at 224.
Vec2 NavigationOverlay::rowCentre(int row) const {
    const double rowHeight = height_ * (1 - 2 * kMarginShare) / kRows;
    return {0, -height_ / 2 + height_ * kMarginShare + (row - 0.5) * rowHeight};
}

void NavigationOverlay::addGuardianButton() {
    const Value& adventure = frame_.state.advbox.slot(params_.adventureID).returnData();
    // Both name a file, so only the known paths and genders pass; a snapshot of another player may hold anything.
    std::string path = adventure["guardianPath"].asString().value_or("");
    if (!parseGuardianPath(path)) path = kPathWhenUnknown;
    // Only the exact text "male" keeps the male portrait; an absent or different value gives the
    // female one. An unknown path likewise becomes "Fighter", so the name always has the form
    // path_gender.
    std::string gender = adventure["gender"].asString().value_or(kGenderWhenAbsent);
    if (gender != "male") gender = kGenderWhenAbsent;
    guardianButton_ =
        &add<Button>(frame_, Button::Params{.position = rowCentre(kGuardianRow),
                                            .size = square(buttonSide_),
                                            .defaultFile = "images/buttons/" + path + "_" + gender + ".png",
                                            .overIntensity = kPressedExposure,
                                            .onRelease = [this] {
                                                refresh();
                                                if (params_.parentScene == navigation_places::kGuardianMenu) {
                                                    return;
                                                }
                                                frame_.engine.scenes.gotoScene(navigation_places::kGuardianMenu,
                                                                               {.params = params_.adventureID});
                                                // `parentScene` still names the old scene here, so
                                                // `refresh` would switch the toggle off again. It
                                                // therefore has to run before this line, not after
                                                // it.
                                                guardianButton_->setToggle(true);
                                            }});
}

// Map, Town and Chat have the indices 0, 1 and 2 and so take rows 2, 3 and 4; the order of the
// enum is the order on the screen. Both buttons of a row lie on the same spot, and `refresh`
// leaves one of them visible.
void NavigationOverlay::addPlaceRow(Place place) {
    const Vec2 centre = rowCentre(kFirstPlaceRow + static_cast<int>(index(place)));
    const auto button = [&](bool selected, Button::Callback onRelease) {
        return &add<Button>(frame_, Button::Params{.position = centre,
                                                   .size = square(buttonSide_),
                                                   .defaultFile = placeFile(place, selected, false),
                                                   .overFile = placeFile(place, selected, true),
                                                   .onRelease = std::move(onRelease)});
    };
    Row& row = rows_[index(place)];
    row.selected = button(true, [this] { refresh(); });
    row.deselected = button(false, [this, place] {
        refresh();
        go(place);
    });
}

void NavigationOverlay::addBagButton() {
    bagButton_ = &add<Button>(frame_, Button::Params{.position = rowCentre(kBagRow),
                                                     .size = square(buttonSide_),
                                                     .defaultFile = kBag,
                                                     .overFile = kBagOver,
                                                     .onRelease = [this] { openBag(); }});
}

// Since `parentScene` doesn't change after construction, this restores the same picture each time.
// On the guardian menu no place matches: all three rows are deselected and the guardian's button
// is toggled on.
void NavigationOverlay::refresh() {
    for (const Row& row : rows_) row.selected->isVisible = row.deselected->isVisible = false;
    for (Place place : kPlaces) {
        const bool isShowing = params_.parentScene == sceneOf(place);
        rows_[index(place)].selected->isVisible = isShowing;
        rows_[index(place)].deselected->isVisible = !isShowing;
    }
    guardianButton_->setToggle(params_.parentScene == navigation_places::kGuardianMenu);
}

// The buttons are measured by the screen's height and the column by its width, so that a 4:3 window gets a narrower
// column than a 16:9 one: the whole column scales with the height, and the background alone takes the new width.
void NavigationOverlay::relayout() {
    // `height_` keeps its value from construction and is the base of the scale. Built at a height
    // of 800 and shown at 1600 x 900, the column gets scale 1.125 and a display width of about
    // 267. The background is set to 267 / 1.125, about 237, because the group's scale enlarges it
    // again.
    const Screen& screen = frame_.screen;
    const double scale = screen.height() / height_;
    width_ = screen.width() * kWidthShare;
    setScale(scale);
    background_->setSize({width_ / scale, height_});
    // The group is placed by its centre, so half the display width is taken off to bring its right
    // side to the screen's edge.
    setPosition({screen.width() - width_ / 2, screen.height() / 2});
}

void NavigationOverlay::go(Place place) {
    Scenes& scenes = frame_.engine.scenes;
    if (place != Place::Town) {
        scenes.gotoScene(sceneOf(place), {.params = params_.adventureID});
        return;
    }
    // The town is a battle scene, which the loading scene builds in the background.
    Value town = Value::object(
        {{"levelID", 0}, {"adventureID", params_.adventureID}, {"difficulty", 0}, {"town", true}, {"checkpointID", 0}});
    scenes.gotoScene(LoadingScene::kName, {.params = std::move(town)});
}

void NavigationOverlay::openBag() {
    if (!params_.bag) {
        frame_.engine.system.log.error("The bag cannot be opened from {}", params_.parentScene);
        return;
    }
    params_.bag->openBag({.g = params_.g,
                          .statusbar = params_.statusbar,
                          .adventureID = params_.adventureID,
                          .linkfield = params_.linkfield});
}

NavigationOverlay& newNavigationOverlay(Frame& frame, NavigationOverlayParams params) {
    frame.state.advbox.setAdvbox(params.adventureID);
    // The slot is made current before the column is built. The group is taken out of the params
    // first, because the next line moves them into the column.
    Group& parent = params.g;
    return parent.add<NavigationOverlay>(frame, std::move(params));
}

}  // namespace drunvald
