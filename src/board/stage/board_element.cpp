/*
 * Builds the element of one board cell, swaps its look when the timeline changes, runs its ambient
 * animation tick by tick and takes it off the board again. The look has two kinds of parts:
 * children of the element, which move and turn with it, and siblings in the board's layers, which
 * need its position and rotation copied and have to be removed separately. Construction therefore
 * sets rotation and timeline before it lays animations and overlays, which read them. A timeline
 * change first strips the old look, then lays the new one from the given row and the stored cell
 * state.
 */
#include "board/stage/board_element.h"

#include <algorithm>
#include <cmath>

#include "board/stage/board.h"
#include "board/stage/tower.h"
#include "combat/sprites/sprite_catalogue.h"

namespace drunvald {
namespace {

// For rows without a `feet_offset_multi`: a cell of size 40 then gets a feet offset of 18.
constexpr double kFeetShare = 0.45;
constexpr double kAnimationCooldownMs = 5000;
// In ticks, unlike the milliseconds above, which the constructor divides by the action interval:
// an interval of 50 gives an upper bound of 100 ticks.
constexpr int kShortestAnimationCooldown = 10;
constexpr double kLavaSize = 0.5;
constexpr double kSecondAnimationSpeed = 1.4;
constexpr double kRemovalDelay = 5;
constexpr int kLowestWaveIndex = 0;

// Compares exactly, so a rotation has to be stored as 90 or 270 to count; 450 or -90 would be
// taken as upright.
bool isTurnedSideways(double rotation) {
    return rotation == 90 || rotation == 270;
}

}  // namespace

BoardElement& BoardElement::make(Board& board, const ElementParams& params) {
    const Battlefield::Layers& layers = board.field.layers;
    const bool unitLook =
        params.item->tower || params.item->in_unit_group || (params.cell_data && params.cell_data->base.mIsUnit);
    Group& layer = unitLook ? layers.units : layers.tiles;
    BoardElement& element = params.item->tower ? static_cast<BoardElement&>(layer.add<Tower>(board, params))
                                               : layer.add<BoardElement>(board, params);
    // Entered only once the object is complete: while the base constructor runs, virtual calls
    // such as `asTower` would still answer for a plain element.
    board.enlist(element);
    return element;
}

BoardElement::BoardElement(Group& layer, Board& owner, const ElementParams& params)
    : Group(layer, params.position),
      board(owner),
      item(params.item),
      id(params.item->id),
      cell(params.cell),
      name("block_" + std::to_string(params.cell.i) + "_" + std::to_string(params.cell.j)),
      uniqueID(owner.nextSerial()),
      size(owner.grid.blocksize()),
      feet_offset(size * params.item->feet_offset_multi.value_or(kFeetShare)),
      isTowerDamageOn_(owner.settings.isTowerDamageOn),
      tiles_(owner.field.layers.tiles),
      units_(owner.field.layers.units),
      animationCooldown_(kAnimationCooldownMs / owner.field.actionInterval) {
    rotation = params.rotation;
    dress();
    if (params.cell_data) {
        buildTimeline(*params.cell_data, owner.timelineBound);
        rank = params.cell_data->rank;
        lvl = params.cell_data->lvl;
    } else {
        // Without an authored cell the timeline holds just this base state, made from the row and
        // the overlay ids, and `rank` and `lvl` stay at 1.
        timeline[kBaseTimelineIndex] = {.id = id,
                                        .rot = item->rot,
                                        .sub = params.subItem ? std::optional(params.subItem->id) : std::nullopt,
                                        .subX = params.subItemX ? std::optional(params.subItemX->id) : std::nullopt};
    }
    if (isInvisibleId(id)) isVisible = false;
    // A tower sits in the units layer too but keeps this flag false; the flag marks only the plain
    // elements there.
    inUnitGroup = parent() == &units_ && !item->tower;
    // Has to come before the overlays are laid, because their choice of layer reads `mIsUnit` from
    // this state.
    if (inUnitGroup) timeline[kBaseTimelineIndex].mIsUnit = true;
    addAnimations(true);
    const CellState& base = timeline[kBaseTimelineIndex];
    addSubItem(params.subItem, 1, kBaseTimelineIndex);
    // Adds to the counter-rotation that `addSubItem` set. With the element at 90 and `subRot` 180,
    // an overlay inside the element gets -90 + 180 = 90 and shows at 180 on the board.
    if (subItem) subItem.image->rotation += base.subRot;
    addSubItem(params.subItemX, 2, kBaseTimelineIndex);
    if (subItemX) subItemX.image->rotation += base.subRotX;
}

void BoardElement::dress() {
    const Size cellSize = square(size);
    // A catalogue sprite takes precedence over a picture file; a row with neither leaves the
    // element without a body.
    if (item->sprite) {
        figure_ = board.field.services.sprites.make(*item->sprite, *this, {.size = size});
    } else if (!item->file_name.empty()) {
        image_ = add<Image>(blockImagePath(item->file_name), cellSize);
    }
    if (!item->shadow.empty()) {
        shadow_ = add<Image>(blockImagePath(item->shadow), cellSize);
        shadow_->toBack();
    }
}

void BoardElement::buildTimeline(const BoardCell& authored, int timelineBound) {
    timeline[kBaseTimelineIndex] = authored.base;
    type = authored.base.type;
    for (const auto& [index, state] : authored.variants) {
        // Variants outside the level's range are dropped, and one under the base index cannot
        // overwrite the base state set above.
        if (index >= kLowestWaveIndex && index <= timelineBound && index != kBaseTimelineIndex) timeline[index] = state;
    }
}

CatalogueSprite& BoardElement::addAnimationSprite(Group& layer, const ElementAnimation& look, double timeScale) {
    // The offsets are shares of the cell: 0.25 on a cell of size 40 moves the sprite by 10. They
    // are not turned with the element.
    const Vec2 at = position() + Vec2{look.x_p_offset, look.y_p_offset} * size;
    CatalogueSprite& sprite =
        board.field.services.sprites.make(*look.sprite, layer, {.position = at, .size = look.sizeMulti * size});
    sprite.rotation = rotation;
    sprite.timeScale = timeScale;
    return sprite;
}

// The constructor passes true, a timeline change false. Only a remembered animation keeps its
// layer and gets the row's colours, the bloom and the faster second sprite.
void BoardElement::addAnimations(bool remembered) {
    if (!item->animation) return;
    const ElementAnimation& look = *item->animation;
    SpriteCatalogue& sprites = board.field.services.sprites;
    if (look.lava) {
        animation = sprites.make(SpriteKind::Lavablob, tiles_, {.position = position(), .size = kLavaSize * size});
        animation->rotation = rotation;
        return;
    }
    if (!look.sprite) return;
    Group& layer = look.topAnimation ? board.field.layers.topAnimation : tiles_;
    CatalogueSprite& first = addAnimationSprite(layer, look, 1);
    animation = first;
    animationLayer = remembered ? Ref<Group>(&layer) : Ref<Group>();
    if (!remembered) return;
    if (look.color) first.fillColor = *look.color;
    first.bloom = true;
    if (look.color2) {
        CatalogueSprite& second = addAnimationSprite(layer, look, kSecondAnimationSpeed);
        second.fillColor = *look.color2;
        second.bloom = true;
        animation2_ = second;
    }
}

// A unit or tower leaves its overlay on the ground beneath it, unless the cell state keeps it
// inside with `sIsUnit`. A row with `no_unit` overrides both and goes to the ground.
bool BoardElement::overlayOnGround(const CellState* variant, const SubItemRow& row) const {
    const bool unitVariant = variant && variant->mIsUnit;
    const bool keptInside = variant && variant->sIsUnit;
    return ((unitVariant || item->tower) && !keptInside) || row.no_unit;
}

void BoardElement::addSubItem(const SubItemRow* row, int slot, int index) {
    const bool second = slot == 2;
    ElementOverlay& overlay = second ? subItemX : subItem;
    // The old overlay goes, with a puff, before the new row is looked at, so a null row still
    // empties the slot.
    if (overlay) {
        overlay.image->remove();
        if (overlay.lava) overlay.lava->remove();
        overlay = {};
        board.field.puffs.newPuff(*this, {.size = size});
    }
    if (!row || row->file_name.empty()) return;
    const auto found = timeline.find(index);
    CellState* variant = found == timeline.end() ? nullptr : &found->second;
    // The first slot needs a timeline state at this index; the second is laid without one, inside
    // the element.
    if (!second && !variant) return;

    const bool ground = second ? (variant && variant->mIsUnit) : overlayOnGround(variant, *row);
    Group& layer = ground ? tiles_ : static_cast<Group&>(*this);
    // On the ground the picture needs the element's own position; inside the element, zero is
    // already its centre.
    Image& picture = layer.add<Image>(blockImagePath(row->file_name), square(size), ground ? position() : Vec2{});
    picture.toBack();
    picture.rotation = -rotation;
    overlay = {.image = &picture, .id = row->id};
    // Writes the id back, so that the timeline state names the overlay now shown.
    if (variant) (second ? variant->subX : variant->sub) = row->id;
    if (row->lava && item->subanimation) {
        CatalogueSprite& lava = board.field.services.sprites.make(SpriteKind::Lavablob, tiles_,
                                                                  {.position = position(), .size = kLavaSize * size});
        lava.rotation = rotation;
        overlay.lava = lava;
    }
}

std::pair<ElementOverlay, ElementOverlay> BoardElement::detachOverlays() {
    // Emptying the slots hands the pictures over: a later `removeLook` on this element no longer
    // finds them. Call it before the old element is destroyed.
    return {std::exchange(subItem, {}), std::exchange(subItemX, {})};
}

void BoardElement::adoptOverlay(ElementOverlay overlay, int slot) {
    if (!overlay) return;
    ElementOverlay& own = slot == 2 ? subItemX : subItem;
    // An overlay that this element already has wins, and the incoming one is taken off the stage.
    if (own) {
        overlay.image->remove();
        if (overlay.lava) overlay.lava->remove();
        return;
    }
    tiles_.insertAtBottom(*overlay.image);
    overlay.image->setPosition(position());
    own = std::move(overlay);
}

void BoardElement::removeLook() {
    for (Ref<Image>* picture : {&shadow_, &image_}) {
        if (*picture) (*picture)->remove();
    }
    for (ElementOverlay* overlay : {&subItem, &subItemX}) {
        if (overlay->image) overlay->image->remove();
        if (overlay->lava) overlay->lava->remove();
        *overlay = {};
    }
    if (animation) animation->remove();
}

void BoardElement::moveToUnits(bool intoUnits) {
    std::vector<Ref<BoardElement>>& unitBlocks = board.unitBlocks();
    // The flag guards both directions, so repeated calls neither list the element twice nor move
    // it again.
    if (intoUnits && !inUnitGroup) {
        units_.insert(*this);
        unitBlocks.emplace_back(*this);
        inUnitGroup = true;
    } else if (!intoUnits && inUnitGroup) {
        const auto found =
            std::ranges::find_if(unitBlocks, [this](const Ref<BoardElement>& entry) { return entry.get() == this; });
        if (found != unitBlocks.end()) unitBlocks.erase(found);
        inUnitGroup = false;
        tiles_.insert(*this);
    }
}

void BoardElement::updateForTimeline(const TimelineChange& change) {
    removeLook();
    // A change without a row keeps the current one, and one without an index reads the base state
    // and leaves the layer alone.
    const ElementRow& next = change.item ? *change.item : *item;
    const Size cellSize = square(size);
    if (!next.file_name.empty()) image_ = add<Image>(blockImagePath(next.file_name), cellSize);
    if (next.feet_offset_multi) feet_offset = size * *next.feet_offset_multi;
    if (!next.shadow.empty()) {
        shadow_ = add<Image>(blockImagePath(next.shadow), cellSize);
        shadow_->toBack();
    }
    const int index = change.index.value_or(kBaseTimelineIndex);
    const auto found = timeline.find(index);
    const CellState* variant = found == timeline.end() ? nullptr : &found->second;
    // A tower keeps its place among the units, whatever its cell says.
    if (change.index && !asTower()) moveToUnits((variant && variant->mIsUnit) || next.in_unit_group);

    const ElementRow* previous = item;
    item = &next;  // The overlays below are laid as the new row wants them, at the old rotation.
    addSubItem(change.subItem, 1, index);
    if (subItem && variant) subItem.image->rotation += variant->subRot;
    // The row's own feet offset comes first, then the first overlay's; if neither has one, the
    // previous offset stays.
    if (!next.feet_offset_multi && change.subItem && change.subItem->feet_offset_multi) {
        feet_offset = size * *change.subItem->feet_offset_multi;
    }
    addSubItem(change.subItemX, 2, index);
    if (subItemX && variant) subItemX.image->rotation += variant->subRotX;
    type = change.type;
    addAnimations(false);
    (void)previous;

    rotation = change.rotation;
    id = next.id;
    isVisible = !isInvisibleId(id);
}

void BoardElement::performAction(const UnitList& /*monsters*/) {
    if (isTownBuildingId(id) && isAlive) board.host.buildingPerformAction(*this);
    ambientStep();
}

void BoardElement::ambientStep() {
    const bool hasLava = subItem.lava || subItemX.lava;
    if (!animation && !hasLava) return;
    // The counter starts at 0, so the first tick already acts. After a draw of 10, the tenth
    // following tick acts.
    if (--remainingAnimationCooldown_ > 0) return;
    Random& random = board.field.services.random;
    if (item->subanimation) {
        for (ElementOverlay* overlay : {&subItem, &subItemX}) {
            if (overlay->lava) placeSubAnimation(*overlay->lava);
        }
    }
    if (animation && item->animation) {
        const ElementAnimation& look = *item->animation;
        animation->toFront();
        if (!look.noRestart) animation->play();
        if (!look.centered) {
            const double half = size / 2;
            // Scatters the sprite around the centre by up to half a cell each way: -20 to 20 for
            // size 40.
            animation->setPosition(position() + Vec2{static_cast<double>(random.whole(-half, half)),
                                                     static_cast<double>(random.whole(-half, half))});
        }
        if (look.incRotation != 0) animation->rotation = std::fmod(animation->rotation + look.incRotation, 360);
    }
    remainingAnimationCooldown_ = random.whole(kShortestAnimationCooldown, animationCooldown_);
}

void BoardElement::placeSubAnimation(CatalogueSprite& lava) {
    SubAnimationArea area = *item->subanimation;
    if (isTurnedSideways(rotation)) area = {area.y1, area.y2, area.x1, area.x2};
    Random& random = board.field.services.random;
    const double h = size;
    lava.toFront();
    lava.play();
    // The area is given in shares of the cell with 0.5 as its centre: for size 40, `x1` 0.2 and
    // `x2` 0.6 give -12 to 4.
    const double dx = random.whole(-h * (0.5 - area.x1), h * (area.x2 - 0.5));
    const double dy = random.whole(-h * (0.5 - area.y1), h * (area.y2 - 0.5));
    // Together with the swapped area this turns the offset with the element: at 90 an offset (a,
    // b) becomes (-b, a), at 180 (-a, -b), at 270 (b, -a).
    lava.x = x + ((rotation == 90 || rotation == 180) ? -dx : dx);
    lava.y = y + ((rotation == 180 || rotation == 270) ? -dy : dy);
}

void BoardElement::pause(bool paused) {
    for (const Ref<CatalogueSprite>& look : {animation, animation2_}) {
        if (!look) continue;
        if (paused) {
            look->pause();
        } else {
            look->play();
        }
    }
}

void BoardElement::playSound(std::string_view key) const {
    board.field.playSound(key, position());
}

void BoardElement::destroy(bool silent) {
    if (!silent) {
        board.field.services.sounds.play("poof");
        // The puff goes into the tiles layer rather than into the element, so it does not depend
        // on the element's own removal.
        board.field.puffs.newPuff(tiles_, {.position = position(), .size = size});
    }
    // From here the element is dead and off the board's lists, but the object lasts until the
    // delay ends; whoever still holds it has to check `isAlive`.
    isAlive = false;
    board.delist(*this);
    removeLook();
    if (animation2_) animation2_->remove();
    after(kRemovalDelay, [this] { remove(); });
}

void BoardElement::destroySilently() {
    isAlive = false;
    board.delist(*this);
    // Comes last, since the element leaves the stage within this call and not after a delay as in
    // `destroy`.
    remove();
}

}  // namespace drunvald
