#pragma once

#include <map>
#include <optional>
#include <string>

#include "board/grid/board_plan.h"
#include "board/grid/element_row.h"
#include "board/rules/tower_state.h"
#include "combat/world/battle_unit.h"
#include "engine/stage/image.h"

namespace drunvald {

class Board;
class CatalogueSprite;
class Tower;

/// Where and from what an element is made.
struct ElementParams {
    Vec2 position;
    GridPos cell;
    /// Never null: an id without a row comes with a row that holds only the id.
    const ElementRow* item = nullptr;
    const SubItemRow* subItem = nullptr;
    const SubItemRow* subItemX = nullptr;
    double rotation = 0;
    /// The authored cell, for its timeline; none for what the player builds.
    const BoardCell* cell_data = nullptr;
};

/// A timeline state as the board hands it to an element, with its rows looked up.
struct TimelineChange {
    std::optional<int> index;
    const ElementRow* item = nullptr;
    const SubItemRow* subItem = nullptr;
    const SubItemRow* subItemX = nullptr;
    double rotation = 0;
    std::optional<int> type;
};

/// A picture laid over the element's cell, and the row it came from.
struct ElementOverlay {
    Ref<DisplayObject> image;
    ElementId id = 0;
    Ref<CatalogueSprite> lava;

    explicit operator bool() const { return static_cast<bool>(image); }
};

/// What stands on one cell of the board: terrain, a path, spawn or exit tile, a building spot, a tower or a town
/// building. It draws its picture or figure with a shadow, the overlays of its cell and an ambient animation, and it
/// follows its cell's timeline. Towers add their fighting (`Tower`).
class BoardElement : public Group {
public:
    /// Makes a tower for a row with tower columns, else a plain element, in the layer that it belongs to, and enters it
    /// in the board's lists.
    static BoardElement& make(Board& board, const ElementParams& params);

    BoardElement(Group& layer, Board& board, const ElementParams& params);

    Board& board;
    const ElementRow* item;
    ElementId id;
    const GridPos cell;
    const std::string name;
    const int uniqueID;
    const double size;
    double feet_offset;
    std::map<int, CellState> timeline;
    std::optional<int> type;
    int rank = 1;
    int lvl = 1;
    bool isAlive = true;
    bool inUnitGroup = false;
    /// The battle's input layer listens to it.
    bool touchable = false;

    // Selection and building
    bool isFocused = false;
    bool isBodyActive = true;
    /// Where it stood when it was selected.
    std::optional<Vec2> start;
    /// The metal spent on this cell since its last sale: what a sale refunds from.
    double accumulatedCosts = 0;
    bool upgradeInProgress = false;

    ElementOverlay subItem;
    ElementOverlay subItemX;
    /// The remembered layer of the ambient animation, where the timeline has not replaced it.
    Ref<CatalogueSprite> animation;
    Ref<Group> animationLayer;

    virtual Tower* asTower() { return nullptr; }
    /// Shown while a tower is selected; null for other elements.
    virtual DisplayObject* rangeCircle() { return nullptr; }

    /// One tick of the battle. The battle calls it only on elements above id 10.
    virtual void performAction(const UnitList& monsters);
    virtual void pause(bool paused);
    virtual void destroy(bool silent);
    /// Without sound, puff or delay.
    void destroySilently();

    void updateForTimeline(const TimelineChange& change);
    /// Slot 2 is the second overlay; any other the first. A row without a picture only clears the slot.
    void addSubItem(const SubItemRow* row, int slot, int index = 1);
    /// Takes both overlays off the element, for one that takes its place.
    std::pair<ElementOverlay, ElementOverlay> detachOverlays();
    void adoptOverlay(ElementOverlay overlay, int slot);
    /// Heard only where the element is on screen.
    void playSound(std::string_view key) const;

protected:
    /// Taken from the settings when the element was made.
    bool isTowerDamageOn_ = true;

private:
    void dress();
    void addAnimations(bool remembered);
    CatalogueSprite& addAnimationSprite(Group& layer, const ElementAnimation& look, double timeScale);
    void removeLook();
    void buildTimeline(const BoardCell& authored, int timelineBound);
    void moveToUnits(bool intoUnits);
    void ambientStep();
    void placeSubAnimation(CatalogueSprite& lava);
    bool overlayOnGround(const CellState* variant, const SubItemRow& row) const;

    Group& tiles_;
    Group& units_;
    double remainingAnimationCooldown_ = 0;
    double animationCooldown_;
    Ref<Image> image_;
    Ref<Image> shadow_;
    Ref<CatalogueSprite> animation2_;

protected:
    Ref<CatalogueSprite> figure_;
};

}  // namespace drunvald
