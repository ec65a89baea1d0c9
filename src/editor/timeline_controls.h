#pragma once

#include <functional>
#include <vector>

#include "board/grid/board_plan.h"
#include "engine/core/ref.h"
#include "engine/stage/group.h"
#include "hud/overlay_services.h"

namespace drunvald {

class Board;
class BoardElement;
class Button;
class Frame;
class Image;
class Palette;
class Text;

/// The editor's controls around the selected cell, in place of the tower ring: which of the cell's states holds from
/// which wave on. Four buttons step the wave and carry the cell's state along (the "++" pair carries a whole column
/// or row from the cell on), and three edit the state of the wave shown: its spawn type and the layers that its
/// element and overlay are drawn in. "X" deletes a later wave's state. It lies in the map's group, at the cell.
class TimelineControlsView final : public Group, public TimelineControls {
public:
    struct Params {
        Board& board;
        std::function<int()> waveCount;
        /// Shows what fits the selection; none where the battle has no palette.
        Palette* palette = nullptr;
    };

    TimelineControlsView(Group& parent, Frame& frame, Params params);

    void show(BoardElement& element, int waveIndex) override;
    void hide() override;
    void refresh() override;
    bool isButton(Vec2 touch) const override;

    int wave() const { return wave_; }

    // What the buttons do, for the tests.
    enum class Carry { Cell, Column, Row };
    void stepWave(int step, Carry carry);
    void deleteState();
    void cycleType();
    void flipMainLayer();
    void flipSubLayer();

    Button& button(std::size_t n) const { return *buttons_.at(n); }

private:
    Button& makeButton(const char* label, double side, Vec2 place, std::function<void()> onRelease);
    std::vector<BoardElement*> carried(const BoardElement& selected, Carry carry) const;
    std::string typeLabel(const CellState* state) const;
    CellState* selectedState();

    Frame& frame_;
    Params params_;
    Ref<BoardElement> selected_;
    int wave_ = 1;
    Image* waveBackdrop_ = nullptr;
    Text* waveText_ = nullptr;
    std::vector<Button*> buttons_;
    Button* deleteButton_ = nullptr;
    Button* typeButton_ = nullptr;
    Button* mainButton_ = nullptr;
    Button* subButton_ = nullptr;
};

}  // namespace drunvald
