/*
 * Lays out two sets of buttons in one scroll view and swaps between them as the board's selection
 * changes. A release lands in selectedBasicItem or selectedSubItem, which ask the editor for the
 * wave and the board for the selected element, then either set the choice for placing or write
 * into that element's timeline. The choice is held here and in the editor, and choose() keeps the
 * two equal.
 */
#include "editor/palette.h"

#include "board/stage/board.h"
#include "editor/level_editor.h"
#include "engine/stage/image.h"
#include "engine/stage/scroll_view.h"
#include "frame/ui/button.h"
#include "frame/ui/frame.h"
#include "frame/ui/wheel_scroll_view.h"

namespace drunvald {
namespace {

constexpr int kColumns = 4;
/// Four columns in five shares of the width.
constexpr double kPitch = Palette::kWidth / (kColumns + 1);
// The pitch is 160 / 5 = 32, so buttons of 26 leave a gap of 6 between neighbours.
constexpr double kButtonSide = 26;
constexpr double kScrollHeight = 1280;
constexpr double kMarkShare = 0.6;
constexpr double kPressedMarkSize = 25;
constexpr Color kMarkColor{1, 0.1, 0.1};
constexpr Color kPressedColor{0, 0.1, 1};

// The column wraps, so callers can pass a running index, but they work out the row themselves.
// Index 5 in row 1 gives x = 32 * (1 + 1) = 64 and y = 32 + 32 = 64.
Vec2 slot(std::size_t column, std::size_t row) {
    return {kPitch * static_cast<double>(column % kColumns + 1), kPitch + kPitch * static_cast<double>(row)};
}

/// Rows drawn without a picture of their own (empty and hidden ground) show the plain backdrop.
std::string pictureOf(const std::string& fileName) {
    return fileName.empty() ? "images/icons/icon_background.png" : blockImagePath(fileName);
}

/// What a basic tile's button is marked with: spawn, exit and the guardian's start.
std::string markOf(const ElementRow& row) {
    if (row.guardianSpawn) return "GS";
    if (isSpawnId(row.id)) return "S";
    if (isExitId(row.id)) return "D";
    return "";
}

}  // namespace

Palette::Palette(Group& parent, Frame& frame, LevelEditor& editor, Board& board, double rightInset)
    : Group(parent, Vec2{frame.screen.width() - rightInset - kWidth / 2, frame.screen.centre().y}),
      frame_(frame),
      editor_(editor),
      board_(board) {
    add<Image>("images/sidebar2.png", Size{kWidth, kHeight});
    ScrollView& view = add<WheelScrollView>(
        ScrollView::Params{.size = {kWidth, kHeight}, .scrollHeight = kScrollHeight, .horizontalScrollDisabled = true});
    // The basic buttons must be made first, because the overlays' columns are counted on from
    // basic_.size(). The closing elementDeselected() needs both sets: it hides the overlays and
    // the pressed buttons and clears the editor's choice.
    makeBasicButtons(view.content());
    makeSubButtons(view.content());
    elementDeselected();
}

// Each row gets two buttons in the same place, of which at most one is shown: releasing the plain
// one selects, releasing the pressed one clears. The palette keeps pointers to the rows, so the
// table behind basicItems() must stay in place as long as the palette lives.
void Palette::makeBasicButtons(Group& content) {
    const std::span<const ElementRow> rows = basicItems();
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const ElementRow& row = rows[n];
        const Vec2 at = slot(n, n / kColumns);
        const std::string picture = pictureOf(row.file_name);
        const auto make = [&](std::string label, double fontSize, Color color, bool on) {
            return &content.add<Button>(frame_,
                                        Button::Params{.position = at,
                                                       .size = square(kButtonSide),
                                                       .defaultFile = picture,
                                                       .overIntensity = -0.5,
                                                       .label = std::move(label),
                                                       .labelColor = color,
                                                       .fontSize = fontSize,
                                                       .isRound = true,
                                                       .onRelease = [this, n, on] { selectedBasicItem(n, on); }});
        };
        basic_.push_back({.row = &row,
                          .notoggle = make(markOf(row), kMarkShare * kButtonSide, kMarkColor, true),
                          .toggle = make("o", kPressedMarkSize, kPressedColor, false)});
    }
}

/// The overlays go on in the slots after the basic rows, from the first line: the two sets are never shown together.
void Palette::makeSubButtons(Group& content) {
    const std::span<const SubItemRow> rows = subItems();
    for (std::size_t n = 0; n < rows.size(); ++n) {
        // Only the column continues from the basic buttons; the row starts at 0 again. After 6
        // basic buttons overlay 0 stands in column 6 % 4 = 2 and overlay 2 in column 0, both in
        // the first row. Four overlays in a row never share a column, so no two of them overlap.
        sub_.push_back(&content.add<Button>(frame_, Button::Params{.position = slot(basic_.size() + n, n / kColumns),
                                                                   .size = square(kButtonSide),
                                                                   .defaultFile = pictureOf(rows[n].file_name),
                                                                   .isRound = true,
                                                                   .onRelease = [this, n] { selectedSubItem(n); }}));
    }
}

// The editor reads its own copy when a cell is touched, so a change to `selectedItem_` alone would
// leave it placing the old element.
void Palette::choose(ElementId id) {
    selectedItem_ = id;
    editor_.paletteChoice = id;
}

// This resets the pressed look but leaves the overlays as they are; callers that switch sets run
// hideAll() first.
void Palette::showBasic() {
    for (BasicButtons& buttons : basic_) {
        buttons.notoggle->isVisible = true;
        buttons.toggle->isVisible = false;
    }
}

void Palette::hideAll() {
    for (BasicButtons& buttons : basic_) buttons.notoggle->isVisible = buttons.toggle->isVisible = false;
    for (Button* button : sub_) button->isVisible = false;
}

void Palette::selectedBasicItem(std::size_t n, bool on) {
    // Every button is reset before one is marked, so no more than one looks pressed.
    showBasic();
    BasicButtons& buttons = basic_.at(n);
    if (!on) return choose(0);
    buttons.notoggle->isVisible = false;
    buttons.toggle->isVisible = true;
    BoardElement* selected = board_.currentElement();
    // At the base wave, or with nothing selected, the press picks what to place. Otherwise it goes
    // into the selected element's timeline and the choice for placing stays untouched.
    if (editor_.wave() == kBaseTimelineIndex || !selected) return choose(buttons.row->id);
    // A later wave of the selected element starts as the pressed element; one it has already stays as it is.
    selected->timeline.try_emplace(editor_.wave(), CellState{.id = buttons.row->id});
}

void Palette::selectedSubItem(std::size_t n) {
    const SubItemRow& row = subItems()[n];
    BoardElement* selected = board_.currentElement();
    if (!selected) return;
    // Layer 2 is stored in subX, any other value in sub.
    const bool second = editor_.overlayLayer() == 2;
    const auto entry = selected->timeline.find(editor_.wave());
    // At the base wave the board is changed at once, even if the timeline has no entry for it. At
    // another wave only the timeline entry changes, and without one the press does nothing.
    if (editor_.wave() == kBaseTimelineIndex) {
        board_.addSubItem(row.id, editor_.overlayLayer());
        // The file is written from the timeline, so the base state takes the overlay too.
        if (entry == selected->timeline.end()) return;
    } else if (entry == selected->timeline.end()) {
        return;
    }
    (second ? entry->second.subX : entry->second.sub) = row.id;
}

void Palette::elementSelected(BoardElement& element) {
    hideAll();
    // Clearing the choice keeps a touch on a free cell from placing something while an element is
    // selected.
    choose(0);
    const int wave = editor_.wave();
    // An overlay needs a state to lie on. Where the wave has none yet, the basic buttons are shown
    // instead, so that a press can create it through selectedBasicItem.
    if (findItemByID(element.id) && (wave == kBaseTimelineIndex || element.timeline.contains(wave))) {
        for (Button* button : sub_) button->isVisible = true;
    } else {
        showBasic();
    }
}

void Palette::elementDeselected() {
    hideAll();
    showBasic();
    choose(0);
}

}  // namespace drunvald
