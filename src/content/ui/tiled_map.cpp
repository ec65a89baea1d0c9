/*
 * Builds a tile map out of images and scrolls it under a camera. `draw` turns the table's layers
 * into groups of tiles and its shapes into invisible bodies, all inside `physicsGroup`. After that
 * the frame listener moves the camera, by its drift or after the followed object, and then writes
 * the position into the groups. Other code may also set `camera.position` between frames, since
 * the next frame applies whatever stands there.
 */
#include "content/ui/tiled_map.h"

#include <algorithm>
#include <cmath>

#include "engine/core/numbers.h"
#include "engine/stage/engine.h"
#include "engine/stage/image.h"
#include "engine/stage/shape.h"

namespace drunvald {
namespace {

// The top three bits of a global id are flip flags and the 29 bits below them the tile id:
// 0x80000005 is tile 5, flipped horizontally.
constexpr std::uint32_t kFlippedHorizontally = 0x80000000;
constexpr std::uint32_t kFlippedVertically = 0x40000000;
constexpr std::uint32_t kFlippedDiagonally = 0x20000000;
constexpr std::uint32_t kTileIdBits = 0x1FFFFFFF;
// Stands in for cells past the end of a layer's data, so a short table is filled up with tile 1
// and not left empty.
constexpr std::uint32_t kGidOfMissingCell = 1;

constexpr double kDriftDecay = 0.98;
constexpr double kLeastDrift = 0.02;
constexpr double kPixelsPerDriftStep = 30;
/// The share of the screen within which a followed object moves without dragging the view.
constexpr double kFollowBox = 0.33;

/// On a map smaller than the screen `high` lies below `low`, which `std::clamp` does not allow.
double limit(double value, double low, double high) {
    return value < low ? low : std::min(value, high);
}

// The cut to exactly 0 ends a drift. Without it the increment would shrink for a very long time,
// and `eachFrame` would not get round to the followed object.
double decayed(double increment) {
    const double next = increment * kDriftDecay;
    return std::abs(next) < kLeastDrift ? 0 : next;
}

/// At least `tableTiles`; more where `length` reaches past them.
int tilesToCover(double length, double tile, int tableTiles) {
    // The first test also keeps a zero tile size out of the division. With 10 tiles of 64 pixels,
    // a length of 600 gives 10 and a length of 700 gives 11.
    if (tile <= 0 || length <= tableTiles * tile) return tableTiles;
    return toInt(std::ceil(length / tile));
}

// Needs a tileset with a sheet, and takes the frames to lie edge to edge: a sheet of 256 by 128
// with tiles of 64 by 64 has 4 * 2 = 8 frames.
ImageSheet sheetOf(const Tileset& tileset) {
    const int columns = toInt(tileset.sheet->size.width / tileset.tileSize.width);
    const int rows = toInt(tileset.sheet->size.height / tileset.tileSize.height);
    return {tileset.sheet->image, tileset.tileSize, columns * rows, {}};
}

}  // namespace

TiledMap::TiledMap(Group& parent, TileMapTable table, Listeners<void()>& relayout)
    : Group(parent), map(std::move(table)) {
    resetLimits();
    // A new screen size changes `camera.high`, so the old position is clamped again to the new
    // limits.
    relayout.add(*this, [this] {
        resetLimits();
        moveCamera(camera.position);
    });
    engine().enterFrame.add(*this, [this] { eachFrame(); });
    // The map has nothing left to scroll, and must not touch the group again.
    physicsGroup.onRemove(*this, [this] { remove(); });
}

void TiledMap::draw(Size cover) {
    for (const MapLayer& layer : map.layers) {
        if (layer.kind == MapLayer::Kind::Tiles) drawTiles(layer, cover);
        for (const MapShape& shape : layer.objects) newObject(shape);
    }
}

void TiledMap::drawTiles(const MapLayer& layer, Size cover) {
    Group& group = bottomTileGroup.add<Group>();
    // The pointer stays good because `map` is const and lives as long as this object. The layer is
    // listed even if the map has no cells, which the next line must rule out before the remainders
    // below divide by its size.
    layers_.push_back({&layer, &group});
    if (map.width < 1 || map.height < 1) return;
    const int rows = tilesToCover(cover.height, map.tileSize.height, map.height);
    const int columns = tilesToCover(cover.width, map.tileSize.width, map.width);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // The remainders repeat the table: on a map 10 wide and 5 high, column 12 of row 6
            // shows cell 1 * 10 + 2 = 12.
            const std::size_t cell = static_cast<std::size_t>(row % map.height) * static_cast<std::size_t>(map.width) +
                                     static_cast<std::size_t>(column % map.width);
            const std::uint32_t gid = cell < layer.data.size() ? layer.data[cell] : kGidOfMissingCell;
            if (gid == 0) continue;
            DisplayObject* tile = newTile(group, gid & kTileIdBits, column, row);
            if (!tile) {
                engine().system.log.error("tiled: no picture for tile {}", gid & kTileIdBits);
                continue;
            }
            if (layer.tint) tile->fillColor = *layer.tint;
            orient(*tile, gid, column, row);
        }
    }
}

// Searches from the back for the last tileset that starts at or below the id, so the tilesets must
// be in ascending order of `firstgid`. With tilesets from 1 and 101, id 105 is index 4 of the
// second. The id must come without its flags, which would make it larger than any `firstgid`.
DisplayObject* TiledMap::newTile(Group& layer, std::uint32_t gid, int column, int row) {
    const auto tileset = std::find_if(map.tilesets.rbegin(), map.tilesets.rend(),
                                      [gid](const Tileset& set) { return set.firstgid <= gid; });
    if (tileset == map.tilesets.rend()) return nullptr;
    const int index = static_cast<int>(gid - tileset->firstgid);
    if (tileset->sheet) {
        // Halfway between two opposite corners of the cell. A frame is drawn at the map's tile
        // size, whatever its size on the sheet.
        const Vec2 centre = (mapXYToPixels(column, row) + mapXYToPixels(column + 1, row + 1)) / 2;
        return &layer.add<Image>(sheetOf(*tileset), index + 1, map.tileSize, centre);
    }
    const auto tile = tileset->tiles.find(index);
    if (tile == tileset->tiles.end()) return nullptr;
    // A picture stands on its cell's bottom left corner, so a large one reaches up and to the right.
    const Size extent = tile->second.size;
    // For a picture of 128 by 96 in column 2, row 3 of a map with tiles of 64, the corner is (128,
    // 256) and the centre (192, 208).
    return &layer.add<Image>(tile->second.image, extent,
                             mapXYToPixels(column, row + 1) + Vec2{extent.width, -extent.height} / 2);
}

// Without the diagonal flag the tile is mirrored; with it, one more flag makes a quarter turn, 90
// for horizontal and -90 for vertical. The other two diagonal cases are logged: with both flags
// the tile turns by 90, with neither it stays as it is.
void TiledMap::orient(DisplayObject& tile, std::uint32_t gid, int column, int row) {
    const bool flipX = (gid & kFlippedHorizontally) != 0;
    const bool flipY = (gid & kFlippedVertically) != 0;
    if ((gid & kFlippedDiagonally) == 0) {
        if (flipX) tile.xScale = -1;
        if (flipY) tile.yScale = -1;
        return;
    }
    if (flipX == flipY)
        engine().system.log.info("tiled: unsupported rotation x,y: {} {} {} {}", column, row, flipX, flipY);
    if (flipX || flipY) tile.rotation = flipX ? 90 : -90;
}

void TiledMap::newObject(const MapShape& shape) {
    const bool isRectangle = shape.kind == MapShape::Kind::Rectangle;
    Shape& body = isRectangle ? static_cast<Shape&>(physicsGroup.add<Rect>(shape.position, shape.size))
                              : physicsGroup.add<Polygon>(shape.position, shape.polygon);
    // The anchors match the corner that `MapShape::position` names for each kind.
    body.setAnchor(0, isRectangle ? 0 : 1);
    body.isVisible = false;
}

// Overwrites any `high` that a scene has set, but leaves `low` alone. A map 1280 wide on a screen
// 480 wide scrolls up to x = 800.
void TiledMap::resetLimits() {
    const Size screen = engine().window.contentSize();
    camera.high = {map.pixelSize().width - screen.width, map.pixelSize().height - screen.height};
}

Vec2 TiledMap::clamped(Vec2 position) const {
    return {limit(position.x, camera.low.x, camera.high.x), limit(position.y, camera.low.y, camera.high.y)};
}

void TiledMap::moveCamera(Vec2 position, bool redraw) {
    camera.position = clamped(position);
    if (redraw) applyCamera();
}

// The start is read when the move begins, after the delay, so that the view does not jump if the
// camera moved meanwhile. The target is clamped at the call, and later changes of the limits do
// not alter it.
void TiledMap::moveCameraSmoothly(Vec2 target, double time, double delay) {
    const auto from = std::make_shared<Vec2>();
    smoothMovementTransition_ = engine().transitions.run(
        *this, {
                   .time = time,
                   .delay = delay,
                   .easing = Easing::InOutExpo,
                   .onStart = [this, from] { *from = camera.position; },
                   .onStep = [this, from,
                              to = clamped(target)](double done) { camera.position = *from * (1 - done) + to * done; },
               });
}

void TiledMap::snapCameraTo(DisplayObject* object) {
    camera.snappedObject = object;
    smoothMovementTransition_.cancel();
}

// A drift goes before following, which waits until both parts of the increment are 0.
void TiledMap::eachFrame() {
    if (camera.increment != Vec2{}) {
        camera.increment = {decayed(camera.increment.x), decayed(camera.increment.y)};
        moveCamera(camera.position + camera.increment * kPixelsPerDriftStep);
    } else if (const DisplayObject* object = camera.snappedObject.get()) {
        follow(object->position());
    }
    applyCamera();
}

// The box holds the camera positions that keep the target near the middle. On a screen 900 wide
// with the target at x = 1000 it is centred on 550 and 297 wide, so a camera at 600 stays and one
// at 300 moves to 401.5.
void TiledMap::follow(Vec2 target) {
    const Size screen = engine().window.contentSize();
    const Bounds box = Bounds::around(target - Vec2{screen.width, screen.height} / 2, screen * kFollowBox);
    moveCamera({limit(camera.position.x, box.xMin, box.xMax), limit(camera.position.y, box.yMin, box.yMax)});
}

void TiledMap::applyCamera() {
    physicsGroup.setPosition(camera.position * -1);
    for (const DrawnLayer& layer : layers_) {
        Group* tiles = layer.group.get();
        if (!tiles || !layer.table->ratio) continue;
        // The layer already moves with `physicsGroup`, so this gives part of that movement back.
        // With the camera at 200 and a ratio of 0.25 the layer stands at 150 inside a group at
        // -200, and so at -50 on the screen.
        tiles->x = camera.position.x * (1 - *layer.table->ratio);
        if (layer.table->speed) driftTiles(*layer.table, *tiles);
    }
}

// Moves the tiles by one step. With a `yFactor` of 0.5 and tiles 64 high, a tile at y = 256 has a
// slowing of 2 and goes at half speed; a slowing of 0 leaves it still.
void TiledMap::driftTiles(const MapLayer& layer, Group& tiles) const {
    const double mapWidth = map.pixelSize().width;
    for (DisplayObject& tile : tiles) {
        const double slowing = layer.yFactor ? *layer.yFactor * tile.y / map.tileSize.height : 1;
        if (slowing != 0) tile.x += *layer.speed / slowing;
        // A tile leaves fully before it comes back on the other side. On a map 1000 wide with
        // tiles of 64, one at 1065 goes to -63 and one at -65 to 999, and neither place meets the
        // opposite test.
        if (tile.x > mapWidth + tile.width()) {
            tile.x -= mapWidth + 2 * tile.width();
        } else if (tile.x < -tile.width()) {
            tile.x += mapWidth + tile.width();
        }
    }
}

}  // namespace drunvald
