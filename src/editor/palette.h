#pragma once

#include <vector>

#include "board/grid/element_row.h"
#include "engine/stage/group.h"

namespace drunvald {

class Board;
class BoardElement;
class Button;
class Frame;
class LevelEditor;

/// The editor's palette at the right edge of the battle: a button for each basic element that placing puts down, and
/// while an element is selected a button for each overlay that can be laid on it. At a later wave a press gives the
/// selected element its state for that wave instead.
class Palette final : public Group {
public:
    static constexpr double kWidth = 160;
    static constexpr double kHeight = 640;

    /// `rightInset` keeps it clear of what stands at the right edge already.
    Palette(Group& parent, Frame& frame, LevelEditor& editor, Board& board, double rightInset = 0);

    /// Counted from 0 in the order of the rows.
    void selectedBasicItem(std::size_t n, bool on);
    void selectedSubItem(std::size_t n);
    void elementSelected(BoardElement& element);
    void elementDeselected();
    /// The battle's pause puts the palette behind everything, and its end brings it back to the front.
    void show() { toFront(); }
    void hide() { toBack(); }

    /// The basic element that a touch on a free cell places; 0 for none.
    ElementId selectedItem() const { return selectedItem_; }
    Button& basicButton(std::size_t n) const { return *basic_.at(n).notoggle; }
    Button& pressedButton(std::size_t n) const { return *basic_.at(n).toggle; }
    Button& subButton(std::size_t n) const { return *sub_.at(n); }

private:
    struct BasicButtons {
        const ElementRow* row = nullptr;
        Button* notoggle = nullptr;
        Button* toggle = nullptr;
    };
    void makeBasicButtons(Group& content);
    void makeSubButtons(Group& content);
    void showBasic();
    void hideAll();
    void choose(ElementId id);

    Frame& frame_;
    LevelEditor& editor_;
    Board& board_;
    std::vector<BasicButtons> basic_;
    std::vector<Button*> sub_;
    ElementId selectedItem_ = 0;
};

}  // namespace drunvald
