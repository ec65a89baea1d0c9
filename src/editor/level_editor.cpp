/*
 * Lets blocks be placed, dragged, turned and removed on a live board, and writes the result out as
 * a level. Touches and keys work on the board's current element or on the last touched point, and
 * both placing and dropping go through `tryPositioning` with `cellTaken` as the test. The
 * timelines of the elements are what gets saved: `boardPlan` collects them and `saveLevel` joins
 * them with the level's table. The board is fetched anew for each action, as there may be none.
 */
#include "editor/level_editor.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "board/stage/board.h"
#include "content/content_library.h"
#include "content/table.h"
#include "editor/level_writer.h"
#include "engine/core/numbers.h"
#include "frame/ui/frame.h"

namespace drunvald {
namespace {

/// The battle's wave counter reaches wave 0, the state a cell shows before the first wave.
constexpr int kLowestWave = 0;
// The compared positions are rounded to whole pixels first, so a difference below this means the
// same pixel, without testing doubles for equality.
constexpr double kSameSpot = 0.5;

}  // namespace

LevelEditor::LevelEditor(Services services, Params params)
    : services_(std::move(services)), params_(std::move(params)) {}

bool LevelEditor::isEditing() const {
    return services_.frame.state.globalData.editorMode;
}

void LevelEditor::touchBegan(Vec2 mapPoint, bool closedSelection) {
    // Kept even when nothing is placed now, because `addBlock` can be called later by key and uses
    // this point.
    touchPoint_ = Vec2{roundHalfUp(mapPoint.x), roundHalfUp(mapPoint.y)};
    // A touch that only closed a selection does nothing more, as in play.
    if (!isEditing() || paletteChoice == 0 || closedSelection) return;
    placedId = paletteChoice;
    addBlock();
}

// Returns false when there is no editing to do, which leaves the touch to the caller. While
// editing it returns true even for a touch that the element does not hold.
bool LevelEditor::blockTouch(BoardElement& element, const TouchEvent& touch) {
    Board* board = services_.board();
    Group* layer = element.parent();
    if (!board || !layer || !isEditing()) return false;
    Input& input = services_.frame.engine.input;
    const bool held = input.focus(touch.id) == &element;
    switch (touch.phase) {
        case TouchPhase::Began:
            // The block keeps the touch wherever the finger goes, and the selection remembers where it stood.
            input.setFocus(element, touch.id);
            board->selectElement(element, touch.position);
            break;
        case TouchPhase::Moved:
            if (held && element.start) {
                // Both points are converted into the layer's own coordinates, so the block stays
                // under the finger when the board is scaled: at a scale of 2, a move of 40 on the
                // screen is 20 here. Adding the whole way to the start, not the last step, keeps
                // rounding errors from piling up.
                element.setPosition(*element.start + layer->contentToLocal(touch.position) -
                                    layer->contentToLocal(touch.start));
                board->currentElementMoved();
            }
            break;
        // Takes in every way a touch can end, so a cancelled touch also gives up the focus and
        // drops the block.
        default:
            if (held) {
                input.releaseFocus(touch.id);
                element.isBodyActive = true;
                dropBlock(*board, element);
            }
            break;
    }
    return true;
}

/// A cell is taken off the board, where the grid holds an element, and where another block stands.
bool LevelEditor::cellTaken(const Board& board, Vec2 point, const BoardElement* moving) const {
    // The grid is asked first, then the blocks, since one may stand on a cell that the grid shows
    // as empty. `moving` is left out of the second test only: the cell it was dragged from keeps
    // its id, and so counts as taken, until `dropBlock` empties it.
    const GridPos cell = board.grid.pixelToGridCoords(point);
    const GridCell* found = board.grid.find(cell);
    if (!found || found->id != kEmptyCellId) return true;
    const Vec2 centre = board.grid.gridToPixelCoords(cell);
    return std::ranges::any_of(board.blocks(), [&](const Ref<BoardElement>& other) {
        return other && other.get() != moving && std::abs(roundHalfUp(other->x) - roundHalfUp(centre.x)) < kSameSpot &&
               std::abs(roundHalfUp(other->y) - roundHalfUp(centre.y)) < kSameSpot;
    });
}

/// Where a dragged block lands: its grid cell follows it, or it goes back, or it is removed.
void LevelEditor::dropBlock(Board& board, BoardElement& element) {
    // A copy, because `element.start` is overwritten below while the old cell is still to be
    // found.
    const std::optional<Vec2> start = element.start;
    const std::optional<Placement> placed =
        tryPositioning(element.position(), start, board.grid.blocksize(),
                       [&](Vec2 point) { return cellTaken(board, point, &element); });
    if (!placed) {
        board.removeElement(&element, false);
        return;
    }
    element.setPosition(placed->position);
    // The grid was not touched during the drag, so a block that goes back needs no change there.
    if (placed->backToStart) {
        const GridPos cell = board.grid.pixelToGridCoords(placed->position);
        services_.writeLog(fmt::format("board element moved back to starting position {} {} / {} {}",
                                       numberText(placed->position.x), numberText(placed->position.y), cell.i, cell.j));
    } else {
        const GridPos cell = board.grid.pixelToGridCoords(placed->position);
        board.addElement(element);
        if (start) {
            const GridPos from = board.grid.pixelToGridCoords(*start);
            // The old cell is emptied only if it differs from the new one; otherwise this would
            // wipe the entry that `addElement` has just been asked to make.
            if (GridCell* old = board.grid.find(from); old && from != cell) {
                old->id = kEmptyCellId;
                old->occupant.reset();
            }
        }
        // The next drag is measured from here.
        element.start = placed->position;
    }
    board.currentElementMoved();
}

// Does nothing while an element is selected or before the first touch. There is no start to go
// back to, so a block that finds no place is simply not made.
void LevelEditor::addBlock() {
    Board* board = services_.board();
    if (!board || board->currentElement() || !touchPoint_) return;
    const std::optional<Placement> placed =
        tryPositioning(*touchPoint_, std::nullopt, board->grid.blocksize(),
                       [&](Vec2 point) { return cellTaken(*board, point, nullptr); });
    if (!placed) return;
    BoardElement& element = BoardElement::make(*board, {.position = placed->position,
                                                        .cell = board->grid.pixelToGridCoords(placed->position),
                                                        .item = board->itemOf(placedId)});
    board->addElement(element);
    // The flag goes with the call below it: `offerEveryBlock` skips elements that have it, so none
    // is handed to the host twice.
    element.touchable = true;
    board->host.makeTouchable(element);
}

// Turns the element on the screen in any case, but its timeline only if that has an entry for
// exactly the current wave. Without one the turn is seen but not saved, since `boardPlan` reads
// the timeline.
void LevelEditor::rotateBlock(Turn turn) {
    Board* board = services_.board();
    BoardElement* element = board ? board->currentElement() : nullptr;
    if (!element) return;
    element->rotation = turned(element->rotation, turn);
    if (const auto entry = element->timeline.find(wave_); entry != element->timeline.end()) {
        entry->second.rot = element->rotation;
    }
}

void LevelEditor::rotateSubBlock(Turn turn) {
    Board* board = services_.board();
    BoardElement* element = board ? board->currentElement() : nullptr;
    if (!element) return;
    ElementOverlay& overlay = overlayLayer_ == 2 ? element->subItemX : element->subItem;
    if (!overlay) return;
    const auto entry = element->timeline.find(wave_);
    CellState* state = entry == element->timeline.end() ? nullptr : &entry->second;
    // The timeline keeps the overlay's turn beyond the element's own.
    std::optional<double>* kept = nullptr;
    if (state && overlayLayer_ == 2 && state->subX) {
        kept = &state->subRotX;
    } else if (state && state->sub) {
        kept = &state->subRot;
    }
    // With no entry to keep the turn, the picture's own rotation is the basis and nothing is
    // stored.
    const double before = kept ? kept->value_or(0) : overlay.image->rotation;
    const double after = turned(before, turn);
    // The picture's rotation can include the element's, so only the difference is added. If the
    // kept turn goes from 90 to 180 while the picture stands at 180, the picture goes to 270.
    overlay.image->rotation += after - before;
    if (kept) *kept = after;
}

void LevelEditor::offerEveryBlock() {
    Board* board = services_.board();
    if (!board || !isEditing()) return;
    // Loops over a copy of the list, so the loop holds even if the board's own list changes
    // meanwhile.
    for (const Ref<BoardElement>& element : std::vector(board->blocks())) {
        if (!element || element->touchable) continue;
        element->touchable = true;
        board->host.makeTouchable(*element);
    }
}

// Gives every cell of the grid an entry, so that empty ones keep their place. Grid coordinates
// count from 1 and the rows from 0: the element at i = 3, j = 2 goes to `rows[1][2]`. Without a
// board the plan has no rows.
BoardPlan LevelEditor::boardPlan() const {
    BoardPlan plan;
    const Board* board = services_.board();
    if (!board) return plan;
    plan.width = board->grid.width();
    plan.height = board->grid.height();
    for (int j = 1; j <= plan.height; ++j) {
        std::vector<BoardCell>& row = plan.rows.emplace_back();
        for (int i = 1; i <= plan.width; ++i) {
            BoardCell& cell = row.emplace_back(BoardCell{.base = {.id = kEmptyCellId}});
            const BoardElement* element = board->getElementByCoordinates({i, j});
            if (!element) continue;
            cell.rank = element->rank;
            cell.lvl = element->lvl;
            for (const auto& [index, state] : element->timeline) {
                // The base state and the changes for single waves share one timeline but are kept
                // apart in the plan.
                if (index == kBaseTimelineIndex) {
                    cell.base = state;
                } else {
                    cell.variants[index] = state;
                }
            }
        }
    }
    return plan;
}

// The text is returned whether or not it is written, and `lastWriteSucceeded_` changes only on a
// write. If the level cannot be read, `level` keeps its default values and the board is saved all
// the same; errors other than `ContentError` pass through to the caller.
std::string LevelEditor::saveLevel(bool blank, bool write) {
    Log& log = services_.frame.engine.system.log;
    LevelTable level;
    try {
        level = services_.library.level(params_.levelId);
    } catch (const ContentError& error) {
        // A level played on its checkpoint's board may still lack a file: it gets one with the board alone.
        log.info("The level {} is written afresh: {}", params_.levelId, error.what());
    }
    std::string text = levelText(level, boardPlan(),
                                 {.levelId = params_.levelId,
                                  .blank = blank,
                                  .waveCount = waveCount(),
                                  .maxWaves = maxWaves_,
                                  .battleWaves = services_.waves ? services_.waves() : std::vector<MainWave>()});
    if (write) {
        lastWriteSucceeded_ = saveLevelFile(services_.frame.engine.system.resources, params_.levelId, text, log);
        services_.writeLog(lastWriteSucceeded_ ? "level saved" : "level could not be saved");
    }
    return text;
}

// Goes round at the ends: with 3 waves, a step down from 0 lands on 3, and a step up from 3 shows
// the base state.
void LevelEditor::stepWave(int step) {
    wave_ += step;
    if (wave_ > waveCount()) wave_ = kBaseTimelineIndex;
    if (wave_ < kLowestWave) wave_ = waveCount();
    if (Board* board = services_.board()) board->updateForTimeline(wave_);
    services_.showWave(wave_);
}

// No limit counts as 1, so the first step up gives 2. A step below 1 takes the limit away again.
void LevelEditor::stepMaxWaves(int step) {
    const int next = maxWaves_.value_or(1) + step;
    maxWaves_ = next < 1 ? std::nullopt : std::optional(next);
}

// Stops at the first and last layer and does not go round as the waves do.
void LevelEditor::stepOverlayLayer(int step) {
    overlayLayer_ = std::clamp(overlayLayer_ + step, 1, kOverlayLayers);
    services_.writeLog(fmt::format("sublevel: {}", overlayLayer_));
}

void LevelEditor::editorKey(const KeyEvent& key) {
    if (key.phase != KeyPhase::Down) return;
    const std::string& name = key.keyName;
    if (name == "z") {
        saveLevel(false);
    } else if (name == "+") {
        stepOverlayLayer(1);
    } else if (name == "-") {
        stepOverlayLayer(-1);
    }
    // The keys above work in play too; those below need the editing mode, so "b" is heeded only
    // while editing.
    if (!isEditing()) return;
    if (name == ".") {
        rotateBlock(Turn::Clockwise);
    } else if (name == ",") {
        rotateSubBlock(Turn::Clockwise);
    } else if (name == "a") {
        addBlock();
    } else if (name == "x") {
        if (Board* board = services_.board()) board->removeCurrentElem(false);
    } else if (name == "o") {
        saveLevel(true);
    } else if (name == "b") {
        switchMode();
    }
}

}  // namespace drunvald
