/*
 * Puts a ring of buttons around the selected element and edits that element's timeline at one
 * wave. show() takes the element and the wave, the buttons' callbacks change the timeline through
 * the helpers of timeline_edit, and refresh() brings labels and visibility into line with the
 * result. The wave is kept here as a copy: stepping it does not change the wave of the editor,
 * which the palette reads. hide() ends the selection, and after it the callbacks find nothing to
 * edit.
 */
#include "editor/timeline_controls.h"

#include "board/stage/board.h"
#include "editor/palette.h"
#include "editor/timeline_edit.h"
#include "engine/stage/image.h"
#include "engine/stage/text.h"
#include "frame/ui/button.h"
#include "frame/ui/frame.h"

namespace drunvald {
namespace {

// Distances and sizes here are shares of the block size: with blocks of 50 the near ring lies 55
// from the element's centre and the far buttons 85.
constexpr double kNear = 1.1;
constexpr double kFar = 1.7;
constexpr double kWaveButtonShare = 0.5;
constexpr double kWaveBackdropShare = 0.9;
constexpr double kLabelShare = 0.25;
constexpr double kWaveFontShare = 0.5;
constexpr const char* kBackdrop = "images/icons/icon_background.png";

}  // namespace

TimelineControlsView::TimelineControlsView(Group& parent, Frame& frame, Params params)
    : Group(parent), frame_(frame), params_(params) {
    // The block size is read once, so the layout is fixed from here on and show() only has to move
    // the group.
    const double b = params_.board.grid.blocksize();
    waveBackdrop_ = &add<Image>(kBackdrop, square(kWaveBackdropShare * b), Vec2{-kNear * b, 0});
    waveText_ = &add<Text>({.text = "1",
                            .position = {-kNear * b, 0},
                            .font = kButtonFont,
                            .fontSize = kWaveFontShare * b,
                            .color = kFontColor,
                            .align = TextAlign::Center});
    const double small = kWaveButtonShare * b;
    // These four must be made before the other buttons, because show() reveals the first four of
    // `buttons_` by index.
    makeButton("++", small, {0, -kFar * b}, [this] { stepWave(1, Carry::Column); });
    makeButton("++", small, {kFar * b, 0}, [this] { stepWave(1, Carry::Row); });
    makeButton("+", small, {0, -kNear * b}, [this] { stepWave(1, Carry::Cell); });
    makeButton("-", small, {0, kNear * b}, [this] { stepWave(-1, Carry::Cell); });
    deleteButton_ = &makeButton("X", b, {kNear * b, 0}, [this] { deleteState(); });
    typeButton_ = &makeButton("", b, {-kNear * b, -kNear * b}, [this] { cycleType(); });
    typeButton_->setLabel(typeLabel(nullptr));
    mainButton_ = &makeButton("", b, {kNear * b, -kNear * b}, [this] { flipMainLayer(); });
    mainButton_->setLabel(frame_.translate("EditorMainBlock"));
    subButton_ = &makeButton("", b, {kNear * b, kNear * b}, [this] { flipSubLayer(); });
    subButton_->setLabel(frame_.translate("EditorSubBlock"));
    hide();
}

// Buttons made here join `buttons_`, which hide() and isButton() go through. One added to the
// group directly would stay visible after hiding and would not be recognised as a control.
Button& TimelineControlsView::makeButton(const char* label, double side, Vec2 place, std::function<void()> onRelease) {
    const double b = params_.board.grid.blocksize();
    Button& button =
        add<Button>(frame_, Button::Params{.position = place,
                                           .size = square(side),
                                           .defaultFile = kBackdrop,
                                           .label = std::string(label),
                                           .fontSize = kLabelShare * b,
                                           .onRelease = [this, onRelease = std::move(onRelease)] { onRelease(); }});
    buttons_.push_back(&button);
    return button;
}

void TimelineControlsView::show(BoardElement& element, int waveIndex) {
    selected_ = element;
    wave_ = waveIndex;
    setPosition(element.position());
    isVisible = true;
    waveBackdrop_->isVisible = true;
    waveText_->isVisible = true;
    // Only the step buttons appear now. The delete, type and layer buttons, and the number of the
    // wave, are left to refresh(), which a step runs.
    for (std::size_t n = 0; n < 4; ++n) buttons_[n]->isVisible = true;
    toFront();
    if (params_.palette) params_.palette->elementSelected(element);
}

// The parts are hidden one by one and the group itself is not, so each part's own visibility has
// to be set again when the controls return.
void TimelineControlsView::hide() {
    for (DisplayObject* part : std::initializer_list<DisplayObject*>{waveBackdrop_, waveText_}) part->isVisible = false;
    for (Button* button : buttons_) button->isVisible = false;
    // The selection is tested before it is cleared. Without a selection the palette is not told,
    // since elementDeselected() would drop the element chosen for placing.
    if (selected_ && params_.palette) params_.palette->elementDeselected();
    selected_ = {};
}

// Hidden buttons do not count, so a touch where one would stand is free for the board.
bool TimelineControlsView::isButton(Vec2 touch) const {
    return std::ranges::any_of(buttons_, [touch](const Button* button) {
        return button->isVisible && button->contentBounds().contains(touch);
    });
}

// Null means that nothing is selected or that the element has no state at this wave. The pointer
// leads into the timeline itself, so fetch it anew after an edit that may remove the entry.
CellState* TimelineControlsView::selectedState() {
    if (!selected_) return nullptr;
    const auto entry = selected_->timeline.find(wave_);
    return entry == selected_->timeline.end() ? nullptr : &entry->second;
}

std::string TimelineControlsView::typeLabel(const CellState* state) const {
    // A missing state and a state without a type read the same on the button.
    const std::optional<int> type = state ? state->type : std::nullopt;
    return frame_.translate("EditorType", {.val = type ? Value(*type) : Value(frame_.translate("EditorTypeNone"))});
}

void TimelineControlsView::refresh() {
    if (!selected_) return;
    waveText_->setText(std::to_string(wave_));
    // The delete button is offered only above the base wave, so the base state cannot be deleted
    // with it.
    deleteButton_->isVisible = wave_ > kBaseTimelineIndex;
    for (Button* button : {typeButton_, mainButton_, subButton_}) button->isVisible = true;
    const CellState* state = selectedState();
    if (state) typeButton_->setLabel(typeLabel(state));
    // A wave without a state is labelled as a block on both layers.
    mainButton_->setLabel(frame_.translate(state && state->mIsUnit ? "EditorMainUnit" : "EditorMainBlock"));
    subButton_->setLabel(frame_.translate(state && state->sIsUnit ? "EditorSubUnit" : "EditorSubBlock"));
}

/// The cell itself, or the column below it or the row right of it, where their states at the wave shown are more
/// than darkness.
std::vector<BoardElement*> TimelineControlsView::carried(const BoardElement& selected, Carry carry) const {
    const GridPos from = params_.board.grid.pixelToGridCoords(selected.position());
    std::vector<BoardElement*> found;
    // Cells without an element, without a state at `wave_` or with darkness there are passed over.
    // `wave_` must still be the wave being left, which is why stepWave collects the elements
    // before it changes it.
    const auto take = [&](GridPos cell) {
        BoardElement* element = params_.board.getElementByCoordinates(cell);
        if (!element) return;
        const auto entry = element->timeline.find(wave_);
        if (entry != element->timeline.end() && entry->second.id != kDarknessId) found.push_back(element);
    };
    // The run starts at the selected cell and ends at the edge of the grid: from row 3 of 5 it
    // looks at rows 3, 4 and 5. The selected cell passes the same test as the others.
    if (carry == Carry::Column && params_.board.grid.contains(from)) {
        for (int j = from.j; j <= params_.board.grid.height(); ++j) take({from.i, j});
    } else if (carry == Carry::Row && params_.board.grid.contains(from)) {
        for (int i = from.i; i <= params_.board.grid.width(); ++i) take({i, from.j});
    } else {
        // Also reached for a column or row when the element stands outside the grid. The element
        // is taken without a look at its state.
        found.push_back(selected_.get());
    }
    return found;
}

void TimelineControlsView::stepWave(int step, Carry carry) {
    if (!selected_) return;
    const int from = wave_;
    const std::vector<BoardElement*> elements = carried(*selected_, carry);
    // The wave changes even when no element was collected, so an empty cell can be stepped through
    // too.
    wave_ = steppedWave(wave_, step, params_.waveCount());
    // Each cell pushes its own later states on, so that a column's move loses none of them.
    for (BoardElement* element : elements) moveEntry(element->timeline, from, wave_);
    refresh();
}

void TimelineControlsView::deleteState() {
    // The order of the test matters: `selected_` is checked before its timeline is used. The wave
    // stays where it is, and refresh() runs only if deleteEntry reports a change.
    if (selected_ && deleteEntry(selected_->timeline, wave_)) refresh();
}

void TimelineControlsView::cycleType() {
    if (!selected_) return;
    // The namespace has to be spelled out, because inside the class the plain name means this
    // method and hides the free function.
    if (drunvald::cycleType(selected_->timeline, wave_)) typeButton_->setLabel(typeLabel(selectedState()));
}

void TimelineControlsView::flipMainLayer() {
    if (!selected_) return;
    // The condition asks whether flipLayer gave an answer, not what it was: a result of false
    // still enters the branch and sets the block label. With no answer the label stays.
    if (const std::optional<bool> unit = flipLayer(selected_->timeline, wave_, DrawLayer::Main)) {
        mainButton_->setLabel(frame_.translate(*unit ? "EditorMainUnit" : "EditorMainBlock"));
    }
}

void TimelineControlsView::flipSubLayer() {
    if (!selected_) return;
    // As in flipMainLayer, an empty result leaves the label alone; only the layer and its pair of
    // labels differ.
    if (const std::optional<bool> unit = flipLayer(selected_->timeline, wave_, DrawLayer::Sub)) {
        subButton_->setLabel(frame_.translate(*unit ? "EditorSubUnit" : "EditorSubBlock"));
    }
}

}  // namespace drunvald
