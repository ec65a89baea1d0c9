/*
 * Runs the controls around the selected board element: choosing one hides the former controls,
 * moves the overlay onto the element and then opens a town popup, a building panel or the ring,
 * depending on the element's id. What stays selected is kept in selectedItem_, element_ and
 * selection_, while isBuilding_ tells update() and isButton() that the building panel is in use.
 * update() may be called repeatedly to refresh whatever is open, and elementDeselected() takes it
 * down. A short notice, infoBox(), runs beside all this with a fade of its own.
 */
#include "hud/upgrade_overlay.h"

#include <algorithm>
#include <cmath>

#include "board/stage/tower.h"
#include "hud/infobar.h"

namespace drunvald {
namespace {

// The smallest divisor in rescale(), reached at a zoom of 0.01: the overlay is never scaled up
// more than tenfold.
constexpr double kLeastZoomRoot = 0.1;

constexpr double kInfoBoxWidthShare = 0.4;
constexpr double kInfoBoxHeightShare = 0.25;
constexpr double kInfoTextWidthShare = 0.8;
constexpr double kInfoFontShare = 0.065;
constexpr double kInfoBoxFadeTime = 1000;

/// Both edges count as inside.
bool coversPoint(const DisplayObject& control, Vec2 point) {
    if (!control.isVisible) return false;
    // hideAllButtons hides some controls only through their group, so a control can be marked
    // visible and still not be seen. Only the direct parent is looked at.
    if (const Group* parent = control.parent(); parent && !parent->isVisible) return false;
    return control.contentBounds().contains(point);
}

}  // namespace

UpgradeOverlay::UpgradeOverlay(Group& g, Services services, Params params)
    : Group(g),
      frame_(services.frame),
      board_(services.board),
      scene_(services.scene),
      guardian_(services.guardian),
      infobar_(services.infobar),
      buildings_(services.buildings),
      timeline_(services.timeline),
      sceneGroup_(params.sceneGroup),
      navigationWidth_(params.navigationWidth) {
    // Made in the editor too, like the description box, because hideAllButtons uses both without a
    // check.
    makeSellControl();
    if (!scene_.editorMode()) {
        makeChoices();
        makeSideControls();
    } else if (timeline_) {
        timeline_->hide();
    }
    makeDescriptionBox();
    hideAllButtons();
}

// Null when the ring has no choice for the id. The pointer leads into choices_ and lasts only as
// long as that list is unchanged.
const ChoiceControl* UpgradeOverlay::choiceFor(ElementId id) const {
    const auto found =
        std::ranges::find_if(choices_, [id](const ChoiceControl& choice) { return choice.row->id == id; });
    return found == choices_.end() ? nullptr : &*found;
}

// The steps build on each other: the old controls go first, the overlay moves to the element
// before anything is laid out, and the ring is measured only when all its parts are in place. An
// empty cell is remembered as the selected item and goes to the editor's wave controls, but the
// ring and the former element_ are left as they are.
void UpgradeOverlay::elementSelected(BoardElement& element, std::optional<Vec2> touch) {
    selectedItem_ = element;
    timelineIndex_ = scene_.currentWaveIndex();
    if (element.id != kEmptyCellId) {
        scene_.setChatVisible(false);
        hideAllButtons();
        largestX_ = 0;
        selection_ = findItemByID(element.id);
        element_ = element;
        setPosition(element.position());
        if (touch) event_ = *touch;
        dispatch(element);
        layoutSellControl();
        keepRingInView();
    }
    if (scene_.editorMode() && timeline_) timeline_->show(element, timelineIndex_);
    // For a town building this fills the panel a second time, after dispatch; buildingSelected
    // takes that as a refresh.
    update();
    if (Group* layer = parent()) layer->insert(*this);
}

void UpgradeOverlay::dispatch(BoardElement& element) {
    // Cleared first, so that only openBuilding can set it again and the other branches leave the
    // panel out of update() and isButton().
    isBuilding_ = false;
    // A popup can close after the overlay has gone, so the reference is tested before `this` is
    // used.
    const auto onClose = [this, self = Ref<UpgradeOverlay>(this)] {
        if (self) deselectFromPopup();
    };
    if (element.id == kNpcHallId) {
        scene_.openNpcList(onClose);
    } else if (isAncestorHallId(element.id)) {
        scene_.openHallOfAncestors(element.id, onClose);
    } else if (isTownBuildingId(element.id)) {
        openBuilding(element);
    } else {
        rescale();
        layoutRing();
        layoutSideButtons();
    }
}

/// A cell near an edge of the view, or under the status bar, would show part of its ring off screen or under the bar:
/// the map moves to show it whole, and where the map can go no further the ring moves off its centre.
void UpgradeOverlay::keepRingInView() {
    std::optional<Bounds> ring;
    // Widens the box by each visible control, in screen coordinates. If none is visible the box
    // stays empty and the map is not moved.
    const auto take = [&ring](const DisplayObject* control) {
        if (!control || !control->isVisible) return;
        const Bounds at = control->contentBounds();
        ring = ring ? Bounds{.xMin = std::min(ring->xMin, at.xMin),
                             .yMin = std::min(ring->yMin, at.yMin),
                             .xMax = std::max(ring->xMax, at.xMax),
                             .yMax = std::max(ring->yMax, at.yMax)}
                    : at;
    };
    for (const ChoiceControl& choice : choices_) take(choice.group);
    take(sellGroup_);
    for (const Button* button : {targetingButton_, rageButton_, ammoButton_}) take(button);
    if (!ring) return;
    const Vec2 wanting = scene_.bringIntoView(*ring);
    if (wanting == Vec2{} || !parent()) return;
    const Vec2 from = parent()->contentToLocal(ring->centre());
    // The shift is on screen but the position is in the parent's space. Converting two points and
    // subtracting drops the parent's offset and keeps its scale: with the map at zoom 2, a missing
    // 20 on screen becomes 10 here. For the same reason it does not matter that the ring was
    // measured before the map moved.
    setPosition(position() + parent()->contentToLocal(ring->centre() + wanting) - from);
}

void UpgradeOverlay::deselectFromPopup() {
    board_.deselectElement({}, {}, true);
}

void UpgradeOverlay::openBuilding(BoardElement& element) {
    if (!buildings_ || !selection_) return;
    const StorageBox& town = frame_.state.townbox;
    // The last choice is stored under the building's name plus the suffix, so an element named
    // "forge" is looked up as "forge_selectedRecipe". A missing entry gives none rather than an
    // empty text.
    const auto choice = [&town, &element](std::string_view suffix) -> std::optional<std::string> {
        const Value& stored = town[element.name + std::string(suffix)];
        if (stored.isNull()) return std::nullopt;
        return stored.toText();
    };
    isBuilding_ = true;
    buildings_->buildingSelected({.element = element,
                                  .row = *selection_,
                                  .selectedRecipe = choice("_selectedRecipe"),
                                  .selectedSubRecipe = choice("_selectedSubRecipe"),
                                  .infoBox = [self = Ref<UpgradeOverlay>(*this)](OverlayInfoBox box) {
                                      if (self) self->infoBox(std::move(box));
                                  }});
}

// The answer tells whether there was anything to close: a selected element or the panel's shade.
bool UpgradeOverlay::elementDeselected() {
    hideAllButtons();
    bool closed = false;
    if (selectedItem_) {
        selectedItem_ = {};
        closed = true;
    }
    isBuilding_ = false;
    // Tested apart from the selection, so that the shade is released in either case;
    // hideAllButtons hides the panel but leaves the shade.
    if (buildings_ && buildings_->releaseShade()) closed = true;
    scene_.setChatVisible(true);
    return closed;
}

void UpgradeOverlay::update() {
    if (scene_.editorMode() && timeline_) timeline_->refresh();
    const BoardElement* selected = selectedItem_.get();
    const ElementRow* row = selected ? findItemByID(selected->id) : nullptr;
    // `rage()` is tested for being there, not for its amount: a guardian with a rage of 0 still
    // gets the bar updated.
    if (row && row->tower && row->tower->allowRageDump && guardian_.rage() && guardian_.maxRage() > 0) updateRageBar();
    if (isBuilding_ && buildings_ && element_ && selection_) {
        // The diamonds go to the status bar before the panel is refreshed.
        board_.counters.update({.id = CounterId::Diamonds, .value = board_.host.diamonds()});
        openBuilding(*element_);
    }
}

// The selection is kept, and the shade is only hidden, so a later update() can refresh the same
// panel.
void UpgradeOverlay::hide() {
    if (buildings_) buildings_->hideShade();
    toBack();
}

void UpgradeOverlay::rescale() {
    const double zoom = scene_.zoomFactor();
    // Without a zoom the former scale stays; written this way round, the test also turns away a
    // NaN.
    if (!(zoom > 0)) return;
    const double scale = zoom < 1 ? 1 / std::max(kLeastZoomRoot, std::sqrt(zoom)) : 1 / zoom;
    setScale(scale);
    board_.selectionFrame().setScale(scale);
}

bool UpgradeOverlay::isButton(Vec2 /*point*/, Vec2 touch) const {
    if (scene_.editorMode() && timeline_ && timeline_->isButton(touch)) return true;
    for (const DisplayObject* control : hitList_) {
        if (coversPoint(*control, touch)) return true;
    }
    return isBuilding_ && buildings_ && buildings_->contains(touch);
}

void UpgradeOverlay::showInfo(const BoardElement* element) {
    if (infobar_) infobar_->update(element);
}

void UpgradeOverlay::hideAllButtons() {
    if (buildings_) buildings_->hide();
    for (ChoiceControl& choice : choices_) {
        choice.toggle->isVisible = false;
        choice.toggle->setShine(false);
        choice.button->isVisible = false;
        choice.group->isVisible = false;
    }
    sellGroup_->isVisible = false;
    if (targetingButton_) {
        for (Button* button : {targetingButton_, rageButton_, ammoButton_}) button->isVisible = false;
        rageBar_.group->isVisible = false;
    }
    description_.group->isVisible = false;
    // The wave controls are taken down as well; elementSelected shows them again afterwards.
    if (scene_.editorMode() && timeline_) timeline_->hide();
    removeRangeCircle();
}

// The text and background pointers belong to the newest box, so they may be used only while
// infoBox_ is set. A box 400 wide wraps its text at 320 and uses a font size of 26.
void UpgradeOverlay::makeInfoBox(Size size) {
    Group& box = add<Group>();
    infoBoxBackground_ = &box.add<Image>("images/background/npcBG.png", size);
    infoBoxText_ = &box.add<Text>({.font = kInfotextFont,
                                   .fontSize = kInfoFontShare * size.width,
                                   .color = kFontColor,
                                   .width = kInfoTextWidthShare * size.width,
                                   .align = TextAlign::Center});
    infoBox_ = box;
}

void UpgradeOverlay::infoBox(InfoBoxParams params) {
    // The box is kept only when the same explicit size is asked for again. A notice without a size
    // gets a new box each time, measured from the screen as it is now.
    if (Group* box = infoBox_.get(); box && (!params.size || params.size != infoBoxSize_)) {
        infoBoxFade_.cancel();
        box->remove();
        infoBox_ = {};
    }
    if (!infoBox_) {
        const Size screen = frame_.screen.size();
        makeInfoBox(params.size.value_or(Size{kInfoBoxWidthShare * screen.width, kInfoBoxHeightShare * screen.height}));
        infoBoxSize_ = params.size;
    }
    Group& box = *infoBox_;
    // A kept box may be half faded or already hidden, so the old fade is stopped before the alpha
    // and visibility are set back.
    infoBoxFade_.cancel();
    infoBoxText_->setText(params.text.value_or(""));
    box.isVisible = true;
    box.alpha = 1;
    box.setPosition(params.position.value_or(Vec2{}));
    (params.group ? *params.group : static_cast<Group&>(*this)).insert(box);
    // The notice stands for `fadeouttime` and then fades for another second: with the default of
    // 1000 it is gone after 2000 ms.
    infoBoxFade_ = box.transitionTo({.time = kInfoBoxFadeTime,
                                     .delay = params.fadeouttime,
                                     .alpha = 0,
                                     .onComplete = [this, onComplete = std::move(params.onComplete)] {
                                         if (onComplete) onComplete();
                                         if (Group* faded = infoBox_.get()) faded->isVisible = false;
                                     }});
}

}  // namespace drunvald
