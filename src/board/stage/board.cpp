#include "board/stage/board.h"

#include <algorithm>
#include <cmath>

#include "board/stage/tower.h"
#include "combat/sprites/sprite_catalogue.h"

namespace drunvald {
namespace {

constexpr double kSpawnButtonShare = 0.45;
constexpr double kSpawnPulseTime = 1000;
constexpr double kSpawnPulseFactor = 1.2;
constexpr double kSelectionFrameCells = 3;
constexpr double kSameSpot = 0.1;

}  // namespace

Battlefield::Layers Board::addLayers(Group& physicsGroup) {
    Group& tiles = physicsGroup.add<Group>();
    Group& groundEffects = physicsGroup.add<Group>();
    Group& units = physicsGroup.add<Group>();
    Group& topAnimation = physicsGroup.add<Group>();
    Group& projectiles = physicsGroup.add<Group>();
    Group& pools = physicsGroup.add<Group>();
    pools.isVisible = false;
    return {tiles, groundEffects, units, topAnimation, projectiles, pools};
}

Board::Board(Services services, Params params)
    : field(services.field),
      grid(services.grid),
      host(services.host),
      guardian(services.guardian),
      selection(services.selection),
      counters(services.counters),
      town(params.town),
      timelineBound(params.timelineBound),
      settings(params.settings),
      surroundings{.guardian = services.guardian.towerBonuses(),
                   .blocksize = services.grid.blocksize(),
                   .actionInterval = services.field.actionInterval},
      auraSprites(services.field.layers.pools),
      physicsGroup_(*params.physicsGroup),
      elementSerial_(services.elementSerial) {
    if (params.hasWon) progression.updateForProgression(params.hasWon, params.lockedTowers);
    buildElements(*params.plan);
    reinsertAnimations();
    Image& frame =
        physicsGroup_.add<Image>("images/blocks/selection_frame.png", square(kSelectionFrameCells * grid.blocksize()));
    frame.isVisible = false;
    selectionFrame_ = frame;
    makeConstructionBars();
    boardFindPath();
}

Board::~Board() {
    for (ConstructionBar& bar : bars_) bar.timer.cancel();
    // Elements and buttons call back into the board, so none may outlive it.
    for (const Ref<BoardElement>& element : std::vector(blocks_)) {
        if (element) element->destroySilently();
    }
    for (SpawnButton& button : spawnButtons_) {
        if (button.group) button.group->remove();
    }
}

const ElementRow* Board::itemOf(ElementId id) {
    if (const ElementRow* row = findItemByID(id)) return row;
    const auto bare = std::ranges::find(bareRows_, id, [](const auto& row) { return row->id; });
    if (bare != bareRows_.end()) return bare->get();
    return bareRows_.emplace_back(std::make_unique<ElementRow>(ElementRow{.id = id})).get();
}

void Board::buildElements(const BoardPlan& plan) {
    for (const GridPos position : grid.positions()) {
        const BoardCell* planned = plan.find(position);
        if (!planned || planned->base.id == kEmptyCellId) continue;
        const CellState& base = planned->base;
        const bool known = findItemByID(base.id) != nullptr;
        const ElementRow* row = itemOf(base.id);
        BoardElement& element = BoardElement::make(*this, {.position = grid.gridToPixelCoords(position),
                                                           .cell = position,
                                                           .item = row,
                                                           .subItem = known ? findSubItemByID(base.sub) : nullptr,
                                                           .subItemX = known ? findSubItemByID(base.subX) : nullptr,
                                                           .rotation = base.rot,
                                                           .cell_data = planned});
        setOccupant(element);
    }
}

void Board::makeConstructionBars() {
    constexpr Vec2 kParked{200, 200};
    constexpr double kHammerShare = 0.6;
    const double block = grid.blocksize();
    bars_.reserve(kConstructionBarCount);
    for (int count = 0; count < kConstructionBarCount; ++count) {
        ProgressBar& bar = field.layers.groundEffects.add<ProgressBar>(
            {.width = block, .fgColor = {0, 1, 0, 1}, .bgColor = {1, 0, 0, 1}, .tag = "upgradeElement"});
        bar.setPosition(kParked);
        bar.setVisible(false);
        CatalogueSprite& hammer = field.services.sprites.make(SpriteKind::Construction, field.layers.projectiles,
                                                              {.position = kParked, .size = kHammerShare * block});
        hammer.isVisible = false;
        hammer.pause();
        bars_.push_back({.bar = &bar, .animation = &hammer});
    }
}

void Board::enlist(BoardElement& element) {
    blocks_.emplace_back(element);
    if (element.inUnitGroup || element.asTower()) unitBlocks_.emplace_back(element);
    if (isBuiltId(element.id) || element.item->touch) offerTouch(element);
}

void Board::offerTouch(BoardElement& element) {
    if (element.touchable) return;
    element.touchable = true;
    host.makeTouchable(element);
}

void Board::getBuff(const TowerBuffCast& ability) {
    for (const Ref<BoardElement>& element : std::vector(blocks_)) {
        if (Tower* tower = element ? element->asTower() : nullptr) tower->getBuff(ability);
    }
}

void Board::enlistTower(Tower& tower) {
    towers_.emplace_back(tower);
    if (tower.columns.allowRageDump) supportTowers_.emplace_back(tower);
}

void Board::delist(BoardElement& element) {
    const auto isThis = [&element](const Ref<Tower>& tower) { return tower.get() == &element; };
    std::erase_if(towers_, isThis);
    if (element.item->tower && element.item->tower->allowRageDump) std::erase_if(supportTowers_, isThis);
}

void Board::performAction(bool updateTowersFlag) {
    if (updateTowersFlag) refreshGuardianBonuses();
    guardianFlag_ = updateTowersFlag;
    std::erase_if(blocks_, [](const Ref<BoardElement>& element) { return !element; });
    for (const Ref<BoardElement>& element : std::vector(blocks_)) {
        if (element && isActingId(element->id)) element->performAction(field.monsters);
    }
    guardianFlag_ = false;
}

void Board::refreshGuardianBonuses() {
    surroundings.guardian = guardian.towerBonuses();
}

void Board::pause(bool paused) {
    for (const Ref<BoardElement>& element : blocks_) {
        if (element) element->pause(paused);
    }
}

void Board::cleanup() {
    auraSprites.cleanup();
}

BoardElement* Board::getElementByCoordinates(GridPos cell) const {
    const Vec2 centre = grid.gridToPixelCoords(cell);
    const Vec2 rounded{std::round(centre.x), std::round(centre.y)};
    for (const Ref<BoardElement>& element : blocks_) {
        if (element && std::abs(element->x - rounded.x) <= kSameSpot && std::abs(element->y - rounded.y) <= kSameSpot) {
            return element.get();
        }
    }
    return nullptr;
}

void Board::setOccupant(const BoardElement& element) {
    if (GridCell* cell = grid.find(grid.pixelToGridCoords(element.position()))) {
        cell->occupant = CellOccupant{element.id, element.type};
    }
}

bool Board::boardFindPath() {
    const bool found = grid.boardFindPath();
    syncSpawnButtons();
    return found;
}

void Board::updateForTimeline(int index) {
    host.skipFpsChecks(kTimelineFpsSkip);
    for (const Ref<BoardElement>& element : std::vector(blocks_)) {
        if (!element) continue;
        const auto found = element->timeline.find(index);
        if (found == element->timeline.end()) continue;
        const CellState& variant = found->second;
        element->updateForTimeline({.index = index,
                                    .item = itemOf(variant.id),
                                    .subItem = findSubItemByID(variant.sub),
                                    .subItemX = findSubItemByID(variant.subX),
                                    .rotation = variant.rot,
                                    .type = variant.type});
        setOccupant(*element);
        if (element->item->touch) offerTouch(*element);
    }
    reinsertAnimations();
    boardFindPath();
}

void Board::reinsertAnimations() {
    for (const Ref<BoardElement>& element : blocks_) {
        if (!element || !element->animation) continue;
        Group& layer = element->animationLayer ? *element->animationLayer : field.layers.tiles;
        layer.insert(*element->animation);
    }
}

void Board::assignBlocksToBoard() {
    assigned_.clear();
    for (const Ref<BoardElement>& element : blocks_) {
        if (!element) continue;
        const GridPos cell = grid.pixelToGridCoords(element->position());
        const auto found = std::ranges::find(assigned_, cell, &std::pair<GridPos, BoardElement*>::first);
        if (found != assigned_.end()) {
            found->second = element.get();
        } else {
            assigned_.emplace_back(cell, element.get());
        }
    }
}

void Board::removeElement(BoardElement* element, bool upgradeProcess) {
    if (!element) return;
    std::erase_if(blocks_, [element](const Ref<BoardElement>& entry) { return entry.get() == element; });
    if (GridCell* cell = grid.find(grid.pixelToGridCoords(element->start.value_or(element->position())))) {
        cell->id = kEmptyCellId;
        cell->occupant.reset();
    }
    element->destroy(upgradeProcess);
    if (upgradeProcess) return;
    selectionFrame_->isVisible = false;
    selection.elementDeselected();
}

void Board::addElement(BoardElement& element) {
    if (GridCell* cell = grid.find(grid.pixelToGridCoords(element.position()))) cell->id = element.id;
    setOccupant(element);
}

void Board::addSubItem(ElementId overlayId, int slot) {
    const SubItemRow* row = findSubItemByID(overlayId);
    if (!row || !current_) return;
    current_->addSubItem(row, slot);
    selectElement(*current_);
}

SpawnButton Board::makeSpawnButton(Vec2 centre) {
    Group& group = physicsGroup_.add<Group>(centre);
    Image& image = group.add<Image>("images/buttons/spawnbutton.png", square(kSpawnButtonShare * grid.blocksize()));
    auto pulse = std::make_unique<Pulse>();
    pulse->start(image, {.time = kSpawnPulseTime, .factor = kSpawnPulseFactor});
    group.touchListeners().add(lifetime_, [this, &group](const TouchEvent&) {
        field.services.sounds.play("tap");
        host.nextWave();
        group.isVisible = false;
        return true;
    });
    return {.group = group, .image = image, .pulse = std::move(pulse)};
}

void Board::syncSpawnButtons() {
    // The town calls no waves, so its spawn points offer no button.
    if (town) return;
    const std::vector<SpawnPoint>& points = grid.pathing().spawnPoints;
    for (std::size_t index = 0; index < points.size(); ++index) {
        if (index < spawnButtons_.size() && spawnButtons_[index].group) {
            spawnButtons_[index].group->setPosition(points[index].centre);
        } else if (index < spawnButtons_.size()) {
            spawnButtons_[index] = makeSpawnButton(points[index].centre);
        } else {
            spawnButtons_.push_back(makeSpawnButton(points[index].centre));
        }
    }
    // A button that no spawn point has taken over would call waves from a plain cell.
    for (std::size_t index = points.size(); index < spawnButtons_.size(); ++index) {
        hideSpawnButton(index);
    }
}

SpawnButton* Board::spawnButton(std::size_t spawnPoint) {
    return spawnPoint < spawnButtons_.size() ? &spawnButtons_[spawnPoint] : nullptr;
}

void Board::restartSpawnButton(std::size_t spawnPoint, double /*delay*/) {
    SpawnButton* button = spawnButton(spawnPoint);
    if (!button || !button->group) return;
    button->image->isVisible = true;
    button->group->isVisible = true;
    button->group->toFront();
    button->image->toFront();
}

void Board::hideSpawnButton(std::size_t spawnPoint) {
    SpawnButton* button = spawnButton(spawnPoint);
    if (button && button->image) button->image->isVisible = false;
}

}  // namespace drunvald
