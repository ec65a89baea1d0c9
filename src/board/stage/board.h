#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "board/grid/grid.h"
#include "board/grid/progression.h"
#include "board/progress/progress_bar.h"
#include "board/stage/board_element.h"
#include "board/stage/board_services.h"
#include "combat/sprites/sprite_pool.h"
#include "combat/world/battlefield.h"
#include "frame/state/counter_sink.h"
#include "frame/ui/pulse.h"

namespace drunvald {

class Tower;

/// A bar and a hammer that show one construction; the board keeps ten and uses them again.
struct ConstructionBar {
    ProgressBar* bar = nullptr;
    CatalogueSprite* animation = nullptr;
    bool inUse = false;
    Ref<BoardElement> baseElement;
    Timer timer;
};

/// The button on a spawn point that calls the next wave early.
struct SpawnButton {
    Ref<Group> group;
    Ref<Image> image;
    std::unique_ptr<Pulse> pulse;
};

/// The board of one battle, or of the town, on the map: an element on every cell that holds one, the selection, the
/// purchases and sales with their construction bars, the spawn buttons and the timeline. The grid beneath it keeps
/// the obstacles and the ways, and follows the elements. The battle scene owns it; monsters see only the grid.
class Board {
public:
    struct Services {
        Battlefield& field;
        /// Made from the same plan, with the town's buildings placed.
        Grid& grid;
        BoardHost& host;
        TowerOwner& guardian;
        SelectionListener& selection;
        CounterSink& counters;
        /// Counts the elements made since the game began, so that no two ever share a `uniqueID`.
        int& elementSerial;
    };
    struct Params {
        const BoardPlan* plan = nullptr;
        /// The map's group above its tiles: the selection frame and the spawn buttons go into it.
        Group* physicsGroup = nullptr;
        bool town = false;
        /// The highest timeline index that the cells are read for (`timelineBound` of the level).
        int timelineBound = 0;
        BoardSettings settings;
        /// Whether the adventure has won a level; with the level's locks it decides which rows can be built.
        Progression::WinLookup hasWon;
        std::vector<ElementId> lockedTowers;
    };

    static constexpr int kConstructionBarCount = 10;
    static constexpr int kTimelineFpsSkip = 15;

    /// The five layers of a board, bottom to top, and a hidden one for the pools, added to the map's `physicsGroup`.
    static Battlefield::Layers addLayers(Group& physicsGroup);

    Board(Services services, Params params);
    ~Board();
    Board(const Board&) = delete;

    Battlefield& field;
    Grid& grid;
    BoardHost& host;
    TowerOwner& guardian;
    SelectionListener& selection;
    CounterSink& counters;
    const bool town;
    const int timelineBound;
    BoardSettings settings;
    /// What every tower reads of the guardian and the battle.
    TowerSurroundings surroundings;
    /// Aura sprites that towers wore, by effect name.
    SpritePool auraSprites;
    Progression progression;
    /// Kept for the battle's input layer: a tap that only cleared the selection does not move the guardian.
    bool elementJustDeselected = false;

    int nextSerial() { return ++elementSerial_; }
    /// Whether the guardian has changed what it lends the towers since the last tick.
    bool guardianFlag() const { return guardianFlag_; }

    // The lists of the battle scene, each in the order of creation.
    const std::vector<Ref<BoardElement>>& blocks() const { return blocks_; }
    const std::vector<Ref<Tower>>& towers() const { return towers_; }
    const std::vector<Ref<Tower>>& supportTowers() const { return supportTowers_; }
    /// Elements that are sorted with the units; some may have gone.
    std::vector<Ref<BoardElement>>& unitBlocks() { return unitBlocks_; }
    void enlist(BoardElement& element);
    void enlistTower(Tower& tower);
    void delist(BoardElement& element);

    // Each tick, and the pause
    /// Every element above id 10, in list order. The flag is the guardian's: it changed what the towers take from it.
    void performAction(bool updateTowersFlag = false);
    void pause(bool paused);
    /// Gives the aura sprites up when the battle ends.
    void cleanup();

    // The grid
    BoardElement* getElementByCoordinates(GridPos cell) const;
    /// Works out the points and ways anew from the elements; false without a spawn point or an exit.
    bool boardFindPath();
    void updateForTimeline(int index);
    void reinsertAnimations();
    void assignBlocksToBoard();
    /// The element on each cell, for the town's save: the latest one on a cell wins.
    const std::vector<std::pair<GridPos, BoardElement*>>& assignedBlocks() const { return assigned_; }
    void removeElement(BoardElement* element, bool upgradeProcess);
    void addElement(BoardElement& element);
    void addSubItem(ElementId overlayId, int slot);

    // Spawn buttons
    SpawnButton* spawnButton(std::size_t spawnPoint);
    void restartSpawnButton(std::size_t spawnPoint, double delay);
    void hideSpawnButton(std::size_t spawnPoint);

    /// An ability of the guardian reaches the towers in its area.
    void getBuff(const TowerBuffCast& ability);

    // Selection, sale and purchase
    BoardElement* currentElement() const { return current_.get(); }
    const Image& selectionFrame() const { return *selectionFrame_; }
    /// The overlay scales it with its own controls.
    Image& selectionFrame() { return *selectionFrame_; }
    void selectElement(BoardElement& element, std::optional<Vec2> touch = {});
    /// With a point, a tap on an overlay button keeps the selection and answers false. Without a selection it only asks
    /// the overlay to close.
    bool deselectElement(std::optional<Vec2> point = {}, Vec2 touch = {}, bool force = false);
    void currentElementMoved();
    void removeCurrentElem(bool upgradeProcess);
    void sellCurrentElement();
    /// Buys the row with this id on the selected element, with a timed construction. A town building comes with the
    /// record that the server wrote when it confirmed and charged the purchase (see `placeConfirmedBuilding`).
    void upgradeCurrentElement(ElementId itemId, std::optional<std::string_view> buildingText = {});
    /// A town building that the server has confirmed and charged: it goes up at its record's cell whatever else the
    /// player has done meanwhile. `recordText` is the building record as the server wrote it.
    void placeConfirmedBuilding(ElementId itemId, std::string_view recordText);
    void pauseUpgrades(bool paused);
    const std::vector<ConstructionBar>& constructionBars() const { return bars_; }

    /// The row of an id; one that holds only the id where the tables have none.
    const ElementRow* itemOf(ElementId id);

private:
    void buildElements(const BoardPlan& plan);
    void makeConstructionBars();
    void syncSpawnButtons();
    SpawnButton makeSpawnButton(Vec2 centre);
    void setOccupant(const BoardElement& element);
    void offerTouch(BoardElement& element);
    void refreshGuardianBonuses();
    struct Order {
        const ElementRow* item = nullptr;
        double costs = 0;
        bool gift = false;
        std::optional<Value> record;  ///< The server's building record.
    };
    void startConstruction(BoardElement& target, ConstructionBar& bar, Order order);
    void finishConstruction(ConstructionBar& bar, const Order& order);
    /// Puts the ordered row in the old element's place, with its overlays, rage, target mode and costs.
    BoardElement& replaceWithBuilt(BoardElement& old, const Order& order);
    void finishBuilding(BoardElement& built, const Order& order);
    ConstructionBar* freeBar();

    Group& physicsGroup_;
    int& elementSerial_;
    std::vector<Ref<BoardElement>> blocks_;
    std::vector<Ref<Tower>> towers_;
    std::vector<Ref<Tower>> supportTowers_;
    std::vector<Ref<BoardElement>> unitBlocks_;
    std::vector<std::pair<GridPos, BoardElement*>> assigned_;
    std::vector<SpawnButton> spawnButtons_;
    std::vector<ConstructionBar> bars_;
    std::vector<std::unique_ptr<ElementRow>> bareRows_;
    Ref<Image> selectionFrame_;
    Ref<BoardElement> current_;
    bool guardianFlag_ = false;
    Lifetime lifetime_;
};

}  // namespace drunvald
