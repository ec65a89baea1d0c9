/*
 * Runs what a player does with a board element: selecting it, selling it and buying its successor.
 * A purchase takes a free construction bar, waits out the build time on the bar's timer, and only
 * then swaps the old element for the built one; a building already confirmed by the server can
 * skip the wait. The steps share `current_` and the bars, and each step that removes an element
 * first reads whatever must outlive it. Deselection comes before removal, and checks come before
 * payment.
 */
#include "board/rules/purchase.h"
#include "board/stage/board.h"
#include "board/stage/tower.h"
#include "combat/sprites/sprite_catalogue.h"
#include "engine/core/json.h"
#include "engine/core/numbers.h"

namespace drunvald {
namespace {

constexpr std::string_view kUpgradeTag = "upgradeElement";
constexpr double kHammerLift = 0.3;  // Of the hammer's own height, up and to the left.

}  // namespace

// `current_` is set before the listeners are told, so a listener that asks the board finds the new
// element. The guardian gives up its own selection here and gets it back in `deselectElement`, so
// the two calls must stay paired.
void Board::selectElement(BoardElement& element, std::optional<Vec2> touch) {
    element.isFocused = true;
    element.isBodyActive = false;
    element.start = element.position();
    element.toFront();
    // The town shows no selection frame; hiding it again on deselection is harmless there.
    if (!town) {
        selectionFrame_->setPosition(element.position());
        selectionFrame_->isVisible = true;
        selectionFrame_->toFront();
    }
    if (DisplayObject* circle = element.rangeCircle()) {
        circle->isVisible = true;
        circle->toFront();
    }
    if (element.animation && element.parent()) element.parent()->insert(*element.animation);
    current_ = element;
    selection.elementSelected(element, touch);
    guardian.deselect();
    selection.showInfo(&element);
}

// Returns whether anything was closed. With no current element the answer is the overlay's own, so
// it can be true even then.
bool Board::deselectElement(std::optional<Vec2> point, Vec2 touch, bool force) {
    BoardElement* element = current_.get();
    if (!element) return selection.elementDeselected();
    // A tap on one of the overlay's buttons must not close the overlay under it, so the selection
    // stays. `force`, or a call without a point, skips this test.
    if (point && !force && selection.isButton(*point, touch)) return false;
    if (DisplayObject* circle = element->rangeCircle(); circle && !settings.displayAllRangeCircles) {
        circle->isVisible = false;
    }
    element->isFocused = false;
    element->isBodyActive = true;
    // Cleared before the listeners run, so none of them can still reach the element through the
    // board.
    current_ = {};
    selectionFrame_->isVisible = false;
    selection.showInfo(nullptr);
    guardian.select();
    selection.elementDeselected();
    return true;
}

void Board::currentElementMoved() {
    if (current_) selectionFrame_->setPosition(current_->position());
}

// The pointer is kept in a local because `deselectElement` empties `current_`.
void Board::removeCurrentElem(bool upgradeProcess) {
    BoardElement* removed = current_.get();
    if (!removed) return;
    deselectElement();  // while the element and its circle still stand
    removeElement(removed, upgradeProcess);
}

void Board::sellCurrentElement() {
    BoardElement* sold = current_.get();
    // Nothing is paid out once the scene is closing, or for a row marked as not for sale.
    if (!host.isAlive() || !sold || sold->item->cannot_be_sold) return;
    const double metal = host.metalScraps() + refundFor(sold->accumulatedCosts, guardian.refundMultiplier());
    host.setMetalScraps(metal);
    counters.update({.id = CounterId::Money, .value = metal});

    // The effects of a sold support tower would otherwise linger on its neighbours. The wipe takes
    // every aura of each acting tower, not just the sold one's; support towers that remain put
    // theirs back with their next pulse.
    if (sold->item->isSupportTower() && !sold->item->tower->auraIDs.empty()) {
        for (const Ref<BoardElement>& element : blocks_) {
            if (Tower* tower = element ? element->asTower() : nullptr; tower && isActingId(tower->id)) {
                tower->wipeAuras();
            }
        }
    }
    // Copied out now, since `sold` must not be read after `removeElement`.
    const std::optional<ElementId> subId = sold->subItem ? std::optional(sold->subItem.id) : std::nullopt;
    const std::optional<ElementId> subXId = sold->subItemX ? std::optional(sold->subItemX.id) : std::nullopt;
    const Vec2 position = sold->position();
    const GridPos cell = sold->cell;
    deselectElement();  // while the tower and its circle still stand
    removeElement(sold, true);

    // The cell never stays empty: a bare spot takes the place of what was sold. It keeps the sold
    // element's sub-items and uses those of its own row only where there were none.
    const ElementRow& spot = *itemOf(town ? kTownSpotId : kBuildingSpotId);
    BoardElement& replacement = BoardElement::make(*this, {.position = position,
                                                           .cell = cell,
                                                           .item = &spot,
                                                           .subItem = findSubItemByID(subId ? subId : spot.sub),
                                                           .subItemX = findSubItemByID(subXId ? subXId : spot.subX),
                                                           .rotation = spot.rot});
    addElement(replacement);
    if (town) host.saveTown();
}

// Null when all bars are busy; the number of bars is thus the limit on constructions running at
// once.
ConstructionBar* Board::freeBar() {
    const auto found = std::ranges::find(bars_, false, &ConstructionBar::inUse);
    return found == bars_.end() ? nullptr : &*found;
}

// With `buildingText` the purchase is already settled elsewhere and nothing is charged here.
// Otherwise every condition, the free bar included, is tested before the first change to a
// balance, so a refusal costs nothing.
void Board::upgradeCurrentElement(ElementId itemId, std::optional<std::string_view> buildingText) {
    if (buildingText) {
        placeConfirmedBuilding(itemId, *buildingText);
        return;
    }
    BoardElement* target = current_.get();
    const ElementRow* item = findItemByID(itemId);
    if (!target || !item) return;
    const ElementPrice price = priceOf(*item, guardian.costMultiplier(), host.marketOnOffer());
    if (!price.affordable(host.metalScraps(), host.diamonds())) return;
    ConstructionBar* bar = freeBar();
    if (!bar) return;
    // Taken only now, so that a purchase that does not go ahead leaves the gift on offer.
    if (price.gift) host.takeMarketGift();

    // Only metal counts towards the costs that a sale later refunds; diamonds do not. With 100
    // spent so far and a price of 50 metal, the built element carries 150.
    const double costs = target->accumulatedCosts + price.metal;
    if (price.metal > 0) {
        // The balance is rounded before the price comes off: 120.4 less 50 leaves 70.
        const double metal = roundHalfUp(host.metalScraps()) - price.metal;
        host.setMetalScraps(metal);
        counters.update({.id = CounterId::Money, .value = metal});
    }
    if (price.diamonds > 0) {
        const double diamonds = host.diamonds() - price.diamonds;
        host.setDiamonds(diamonds);
        counters.update({.id = CounterId::Diamonds, .value = diamonds});
    }
    startConstruction(*target, *bar, {.item = item, .costs = costs, .gift = price.gift});
}

void Board::placeConfirmedBuilding(ElementId itemId, std::string_view recordText) {
    const ElementRow* item = findItemByID(itemId);
    if (!item) return;
    std::optional<Value> record = parseJson(recordText);
    BoardElement* target = current_.get();
    // The record's cell outranks the current selection, because the player may have selected
    // something else before the reply came. Without a readable record the current element is the
    // target.
    if (record) {
        const std::optional<double> i = (*record)["i"].toNumber();
        const std::optional<double> j = (*record)["j"].toNumber();
        const GridPos cell = i && j ? GridPos{roundToInt(*i), roundToInt(*j)} : GridPos{};
        if (grid.contains(cell)) target = getElementByCoordinates(cell);
    }
    if (!target) return;
    // The server has charged for it already, and the town sets the balance from its reply.
    const ElementPrice price = priceOf(*item, guardian.costMultiplier(), host.marketOnOffer());
    if (price.gift) host.takeMarketGift();
    // The costs carry over unchanged, as this path adds no price to them.
    Order order{.item = item, .costs = target->accumulatedCosts, .gift = price.gift, .record = std::move(record)};
    // A paid building must not be lost for want of a bar, so with no free bar, or with the target
    // already under construction, it is built at once. A construction still running on the old
    // element then ends in `finishConstruction` without building anything.
    if (ConstructionBar* bar = freeBar(); bar && !target->upgradeInProgress) {
        startConstruction(*target, *bar, std::move(order));
        return;
    }
    if (target == current_.get()) deselectElement();
    BoardElement& built = replaceWithBuilt(*target, order);
    finishBuilding(built, order);
}

// The caller has settled the payment and found the bar free. The bar's fill and the timer get the
// same `time`, so the bar is full when the building appears.
void Board::startConstruction(BoardElement& target, ConstructionBar& bar, Order order) {
    bar.baseElement = target;
    target.upgradeInProgress = true;
    bar.inUse = true;
    bar.bar->setPosition(target.position());
    bar.bar->setVisible(true);
    if (&target == current_.get()) deselectElement();

    const double time = buildTimeOf(*order.item, guardian.constructionSpeed(), host.gameSpeed());
    bar.bar->goTo(1, time);
    CatalogueSprite& hammer = *bar.animation;
    // A hammer 40 high sits 12 to the left of the target's position and 12 above it.
    const double lift = kHammerLift * hammer.height();
    hammer.setPosition(target.position() - Vec2{lift, lift});
    hammer.toFront();
    hammer.isVisible = true;
    hammer.play();
    host.onTowerBought();
    // The callback holds the bar by reference, so the bars must keep their addresses while a timer
    // runs. The order is moved in and lives as long as the callback.
    bar.timer = field.timers().after(lifetime_, time,
                                     [this, &bar, order = std::move(order)] { finishConstruction(bar, order); });
}

void Board::finishConstruction(ConstructionBar& bar, const Order& order) {
    BoardElement* old = bar.baseElement.get();
    bar.bar->setVisible(false);
    bar.bar->reset();
    bar.animation->pause();
    bar.animation->isVisible = false;
    // The bar is released before the element is looked at, so it becomes free even when the
    // element has gone in the meantime.
    bar.inUse = false;
    bar.baseElement = {};
    if (!old || !old->isAlive) return;
    BoardElement& built = replaceWithBuilt(*old, order);
    finishBuilding(built, order);
}

// `old` is gone after `removeElement`, so its rage, target mode, overlays and place are taken
// first. The overlays are detached so that they pass to the successor instead of going with the
// old element.
BoardElement& Board::replaceWithBuilt(BoardElement& old, const Order& order) {
    const ElementRow& item = *order.item;
    Tower* oldTower = old.asTower();
    const std::optional<double> rage =
        oldTower && oldTower->columns.allowRageDump ? std::optional(oldTower->rage) : std::nullopt;
    const std::optional<TargetingMode> mode = oldTower ? oldTower->targetingMode : std::nullopt;
    auto [first, second] = old.detachOverlays();
    const Vec2 position = old.position();
    const GridPos cell = old.cell;
    removeElement(&old, true);

    BoardElement& built = BoardElement::make(*this, {.position = position,
                                                     .cell = cell,
                                                     .item = &item,
                                                     .subItem = findSubItemByID(item.sub),
                                                     .rotation = item.rot});
    built.adoptOverlay(std::move(first), 1);
    built.adoptOverlay(std::move(second), 2);
    if (Tower* tower = built.asTower()) {
        if (rage) tower->rage = *rage;
        // Without a mode to inherit, the new tower keeps the one its constructor chose.
        if (mode) tower->targetingMode = mode;
    }
    addElement(built);
    built.accumulatedCosts = order.costs;
    return built;
}

// Does nothing in a battle. In the town the server's record is stored before the save, and the
// gift is reported last.
void Board::finishBuilding(BoardElement& built, const Order& order) {
    if (!town) return;
    if (order.item->building && !order.item->building->recipeSpecifications.empty() && order.record) {
        host.updateBuilding(*order.record);
    }
    host.saveTown();
    if (order.gift) host.marketGiftBuilt();
    (void)built;
}

void Board::pauseUpgrades(bool paused) {
    if (paused) {
        field.transitions().pause(kUpgradeTag);
    } else {
        field.transitions().resume(kUpgradeTag);
    }
    // Timer and hammer stop and start together. Idle bars are skipped, since resuming them would
    // start a hidden hammer and touch a timer that has no work left.
    for (ConstructionBar& bar : bars_) {
        if (!bar.inUse) continue;
        if (paused) {
            bar.timer.pause();
            bar.animation->pause();
        } else {
            bar.timer.resume();
            bar.animation->play();
        }
    }
}

}  // namespace drunvald
