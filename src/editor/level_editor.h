#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "battle/input/input_services.h"
#include "board/grid/board_plan.h"
#include "content/waves.h"
#include "editor/timeline_edit.h"

namespace drunvald {

class Board;
class ContentLibrary;
class Frame;

/// The level editor of a battle: it turns the battle into a tool for building the level's board. The battle makes
/// one in every battle; its editing acts only when the build switches the editor or the test mode on, and outside
/// them it only remembers where the last touch began. It places, drags, turns and removes blocks, keeps the wave
/// being edited and its limit, and writes the level file. Its keys and touches come through `LevelEditorHooks`.
class LevelEditor final : public LevelEditorHooks {
public:
    /// The overlay layers that the overlay keys address.
    static constexpr int kOverlayLayers = 2;
    static constexpr std::string_view kBlockMode = "block";

    struct Services {
        Frame& frame;
        /// The level as its file holds it is read from here, so that only the board comes from the battle.
        ContentLibrary& library;
        /// Null before the board is made and after the battle has gone.
        std::function<Board*()> board;
        /// The battle's on-screen log.
        std::function<void(std::string_view)> writeLog;
        /// Tells the status bar of the wave now edited.
        std::function<void(int wave)> showWave;
        /// What the battle's wave counter counts up to.
        std::function<int()> waveCount;
        /// The battle's main waves, which in the editor come from the wave generator.
        std::function<const std::vector<MainWave>&()> waves;
    };
    struct Params {
        std::string levelId;
    };

    LevelEditor(Services services, Params params);

    // The battle's input.
    void touchBegan(Vec2 mapPoint, bool closedSelection) override;
    double sidebarWidth() const override { return paletteWidth; }
    bool blockTouch(BoardElement& element, const TouchEvent& touch) override;
    void editorKey(const KeyEvent& key) override;

    /// The map point of the last touch start, rounded; none before the first.
    std::optional<Vec2> touchPoint() const { return touchPoint_; }
    /// The element that placing puts down.
    ElementId placedId = 1;
    /// The palette's choice, 0 for none: while it has one, a touch on a free cell places it.
    ElementId paletteChoice = 0;
    /// Where the battle shows the palette, its width at the right edge.
    double paletteWidth = 0;
    int overlayLayer() const { return overlayLayer_; }

    // The editor's operations.
    /// Puts a block of `placedId` on the free cell at the last touch start, unless an element is selected.
    void addBlock();
    void rotateBlock(Turn turn);
    void rotateSubBlock(Turn turn);
    /// The level as a file, with every cell darkness when `blank`; written over the level's file when `write`.
    std::string saveLevel(bool blank, bool write = true);
    /// What the editor edits: "block", its only mode, which the "b" key sets.
    const std::string& mode() const { return mode_; }
    void switchMode() { mode_ = kBlockMode; }
    /// Whether the last written file reached the disk.
    bool lastWriteSucceeded() const { return lastWriteSucceeded_; }

    // The wave controls of the battle.
    int wave() const { return wave_; }
    int waveCount() const { return services_.waveCount(); }
    /// Steps the wave through all of them, the base state's wave 1 and wave 0 included, and shows the board there.
    void stepWave(int step);
    /// How many waves the file gets cell variants for; none writes every wave.
    std::optional<int> maxWaves() const { return maxWaves_; }
    void stepMaxWaves(int step);

    /// In editor mode every block can be picked up, not only those that play lets the player touch.
    void offerEveryBlock();

    /// The board as it stands, each cell with its timeline.
    BoardPlan boardPlan() const;

private:
    bool isEditing() const;
    void dropBlock(Board& board, BoardElement& element);
    bool cellTaken(const Board& board, Vec2 point, const BoardElement* moving) const;
    void stepOverlayLayer(int step);

    Services services_;
    Params params_;
    std::optional<Vec2> touchPoint_;
    int overlayLayer_ = 1;
    int wave_ = kBaseTimelineIndex;
    std::optional<int> maxWaves_;
    bool lastWriteSucceeded_ = false;
    std::string mode_{kBlockMode};
};

}  // namespace drunvald
