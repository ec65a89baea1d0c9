#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "board/stage/board.h"
#include "engine/stage/shape.h"
#include "engine/stage/text.h"
#include "frame/ui/button.h"
#include "hud/overlay_services.h"

namespace drunvald {

class Infobar;

/// The button of one row in the ring round a selected element: the row's picture, its price, a padlock while it is
/// locked and the check mark that confirms it. Made once for every row that can be chosen.
struct ChoiceControl {
    const ElementRow* row = nullptr;
    Group* group = nullptr;
    Button* button = nullptr;
    Text* priceText = nullptr;
    Image* priceBadge = nullptr;
    Button* toggle = nullptr;
    /// Made on the first layout that finds the row locked by the adventure's progress.
    Image* lock = nullptr;
};

/// The controls beside the ring of a support tower: the rage it holds, and the guardian's rage and ammunition.
struct RageBar {
    Group* group = nullptr;
    Image* fill = nullptr;
    Text* text = nullptr;
    double width = 0;
};

/// The box that describes a chosen row: its name, its numbers and its text.
struct DescriptionBox {
    Group* group = nullptr;
    Image* background = nullptr;
    Text* title = nullptr;
    Text* text = nullptr;
    Text* names = nullptr;
    Text* values = nullptr;
};

/// The board is made before the overlay that listens to it: it is handed this relay, which the overlay joins once it
/// stands. Until then, and after it has gone, selections open nothing.
class SelectionRelay final : public SelectionListener {
public:
    void attach(SelectionListener& target, const Mortal& keeper) { target_ = Ref<SelectionListener>(target, keeper); }

    void elementSelected(BoardElement& element, std::optional<Vec2> touch) override {
        if (SelectionListener* target = target_.get()) target->elementSelected(element, touch);
    }
    bool elementDeselected() override {
        SelectionListener* target = target_.get();
        return target && target->elementDeselected();
    }
    bool isButton(Vec2 point, Vec2 touch) const override {
        const SelectionListener* target = target_.get();
        return target && target->isButton(point, touch);
    }
    void showInfo(const BoardElement* element) override {
        if (SelectionListener* target = target_.get()) target->showInfo(element);
    }

private:
    Ref<SelectionListener> target_;
};

/// What the player can do with the board element that is selected, drawn round it on the map: the ring of towers or
/// buildings that it can become, with prices, locks and a description of the chosen one; the sell control; the target
/// mode; and at a support tower the guardian's rage and ammunition. A town building opens its panel instead, the
/// town's halls their popups, and the level editor shows its wave controls. One overlay serves a scene for its whole
/// life: its controls are made once and each selection only lays them out.
class UpgradeOverlay final : public Group, public SelectionListener {
public:
    static constexpr ElementId kNoChoice = 0;

    struct Services {
        Frame& frame;
        Board& board;
        OverlayScene& scene;
        OverlayGuardian& guardian;
        /// Told of every element that gains or loses the focus.
        Infobar* infobar = nullptr;
        /// The town's panel; a scene without one shows nothing for a town building.
        BuildingPanel* buildings = nullptr;
        /// The level editor's wave controls, in editor mode only.
        TimelineControls* timeline = nullptr;
    };
    struct Params {
        /// The scene's view, above the map: the popups that the overlay opens go into it.
        Group* sceneGroup = nullptr;
        /// The navigation column's width, where the scene shows one.
        std::optional<double> navigationWidth;
    };
    using InfoBoxParams = OverlayInfoBox;

    /// `g` is the map's group above its tiles, so that the overlay pans and zooms with the map.
    UpgradeOverlay(Group& g, Services services, Params params);

    void elementSelected(BoardElement& element, std::optional<Vec2> touch) override;
    bool elementDeselected() override;
    bool isButton(Vec2 point, Vec2 touch) const override;
    void showInfo(const BoardElement* element) override;

    /// Refreshes what depends on changing state: the editor's labels, the rage bar and the building panel.
    void update();
    /// The battle resumes: the overlay comes to the front of the map.
    void show() { toFront(); }
    /// The battle pauses: the building's shade goes and the overlay goes behind the map's layers.
    void hide();
    /// Counter-scales the overlay and the selection frame to the map's zoom.
    void rescale();
    /// A short text that fades out.
    void infoBox(InfoBoxParams params);
    void hideAllButtons();
    /// Describes a chosen row and shows its reach.
    void selectedAdvancedItem(const ElementRow& row);
    /// Builds the chosen row on the selected element.
    void confirmedAdvancedItem(const ElementRow& row);

    BoardElement* selectedItem() const { return selectedItem_.get(); }
    const ElementRow* selection() const { return selection_; }
    bool isBuilding() const { return isBuilding_; }
    Vec2 eventPosition() const { return event_; }
    const ChoiceControl* choiceFor(ElementId id) const;
    Group& sellControl() const { return *sellGroup_; }
    Button& sellButton() const { return *sellIcon_; }
    Button& sellCheck() const { return *sellCheck_; }
    const Text& sellPrice() const { return *sellPrice_; }
    Button& targetingButton() const { return *targetingButton_; }
    Button& rageButton() const { return *rageButton_; }
    Button& ammunitionButton() const { return *ammoButton_; }
    const RageBar& rageBar() const { return rageBar_; }
    const DescriptionBox& descriptionBox() const { return description_; }
    const Circle* rangeCircle() const { return rangeCircle_.get(); }
    const Group* infoBoxGroup() const { return infoBox_.get(); }
    const Text* infoBoxText() const { return infoBoxText_; }

private:
    double block() const { return board_.field.blockSize; }
    void dispatch(BoardElement& element);
    void openBuilding(BoardElement& element);
    void deselectFromPopup();
    void keepRingInView();

    // The ring (upgrade_ring.cpp)
    void makeChoices();
    void makeChoice(const ElementRow& row);
    void makeSideControls();
    void makeSellControl();
    void makeRageBar();
    Button& makeSideButton(std::string label, double fontSize, Button::Callback onRelease);
    void layoutRing();
    void placeChoice(ChoiceControl& choice, std::size_t index, std::size_t count);
    void showPrice(ChoiceControl& choice);
    void showLock(ChoiceControl& choice);
    std::string lockText(const ElementRow& row) const;
    void layoutSideButtons();
    void layoutSellControl();
    void choose(ChoiceControl& choice);
    void armSale();
    void changeTargeting();
    void transferRage();
    void refillAmmunition();
    void updateRageBar();
    double guardianDistance() const;
    Tower* selectedTower() const;

    // The description (choice_description.cpp)
    void makeDescriptionBox();
    void describeNumbers(const ElementRow& row, std::vector<std::string>& names, std::vector<std::string>& values);
    void showRangeCircle(double blocks);
    void removeRangeCircle();
    void layoutDescription();

    // The info box
    void makeInfoBox(Size size);

    Frame& frame_;
    Board& board_;
    OverlayScene& scene_;
    OverlayGuardian& guardian_;
    Infobar* infobar_;
    BuildingPanel* buildings_;
    TimelineControls* timeline_;
    Group* sceneGroup_;
    std::optional<double> navigationWidth_;

    Ref<BoardElement> element_;
    Ref<BoardElement> selectedItem_;
    const ElementRow* selection_ = nullptr;
    bool isBuilding_ = false;
    Vec2 event_;
    int timelineIndex_ = 1;
    /// The right edge of the ring's choices, from the element's centre.
    double largestX_ = 0;
    /// From the element's centre to the description box.
    double descriptionOffset_ = 0;

    /// Stable addresses: the buttons' callbacks hold them.
    std::deque<ChoiceControl> choices_;
    Group* sellGroup_ = nullptr;
    Button* sellIcon_ = nullptr;
    Button* sellCheck_ = nullptr;
    Text* sellPrice_ = nullptr;
    Button* targetingButton_ = nullptr;
    Button* rageButton_ = nullptr;
    Button* ammoButton_ = nullptr;
    RageBar rageBar_;
    DescriptionBox description_;
    Ref<Circle> rangeCircle_;
    /// The controls that `isButton` tests, in order.
    std::vector<DisplayObject*> hitList_;

    Ref<Group> infoBox_;
    Image* infoBoxBackground_ = nullptr;
    Text* infoBoxText_ = nullptr;
    std::optional<Size> infoBoxSize_;
    Transition infoBoxFade_;
};

}  // namespace drunvald
