#pragma once

#include "content/tile_map_table.h"
#include "engine/stage/group.h"

namespace drunvald {

/// What of a map is in view, in map pixels.
struct MapCamera {
    /// The point at the view's top left corner.
    Vec2 position;
    /// A drift that dies away by itself, in steps of 30 pixels a frame.
    Vec2 increment;
    /// The limits of `position`. A scene may replace them at any time.
    Vec2 low;
    Vec2 high;
    Ref<DisplayObject> snappedObject;
};

/// A tile map with a camera that scrolls it, and with it whatever a scene puts into `physicsGroup`. It knows nothing
/// of zoom: a scene scales the map's parent and sets the camera's limits to match.
class TiledMap final : public Group {
public:
    /// `relayout` is the screen's, so that the map resets its limits before the scene that made it sets its own.
    TiledMap(Group& parent, TileMapTable table, Listeners<void()>& relayout);

    const TileMapTable map;
    MapCamera camera;
    Group& physicsGroup = add<Group>();
    Group& bottomTileGroup = physicsGroup.add<Group>();

    /// Builds the layers. To be called once. Where `cover` (in map pixels, from the top left corner) reaches past the
    /// table, the tile layers go on with the table's cells again from its other edge, so that a board larger than its
    /// map still stands on ground.
    void draw(Size cover = {});

    /// Without `redraw` the picture follows in the next frame.
    void moveCamera(Vec2 position, bool redraw = false);
    void moveCameraSmoothly(Vec2 target, double time = 1000, double delay = 0);
    /// Keeps `object` near the middle of the view, or with null stops doing so. Either ends a smooth move.
    void snapCameraTo(DisplayObject* object = nullptr);

    Vec2 mapXYToPixels(int column, int row) const { return {column * map.tileSize.width, row * map.tileSize.height}; }

private:
    struct DrawnLayer {
        const MapLayer* table;
        Ref<Group> group;
    };

    void drawTiles(const MapLayer& layer, Size cover);
    DisplayObject* newTile(Group& layer, std::uint32_t gid, int column, int row);
    void orient(DisplayObject& tile, std::uint32_t gid, int column, int row);
    void newObject(const MapShape& shape);

    void resetLimits();
    Vec2 clamped(Vec2 position) const;
    void eachFrame();
    void follow(Vec2 target);
    void applyCamera();
    void driftTiles(const MapLayer& layer, Group& tiles) const;

    std::vector<DrawnLayer> layers_;
    Transition smoothMovementTransition_;
};

}  // namespace drunvald
