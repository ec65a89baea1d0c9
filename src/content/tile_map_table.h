#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/geometry.h"

namespace drunvald {

class TableNode;

/// A tile with a picture of its own.
struct TileImage {
    std::string image;
    Size size;
};

/// The tiles from `firstgid` up to the next tileset's: the equal frames of one sheet, or separate pictures.
struct Tileset {
    std::string name;
    std::uint32_t firstgid = 1;
    /// The sheet, if the tiles are cut from one.
    std::optional<TileImage> sheet;
    Size tileSize;
    /// By index within the tileset, from 0.
    std::map<int, TileImage> tiles;
};

/// An outline in an object layer, in map pixels.
struct MapShape {
    enum class Kind { Rectangle, Polygon };

    Kind kind = Kind::Rectangle;
    /// A rectangle's top left corner; the bottom left corner of the box round a polygon.
    Vec2 position;
    Size size;
    std::vector<Vec2> polygon;
};

/// A layer of tiles or of shapes.
struct MapLayer {
    enum class Kind { Tiles, Objects };

    Kind kind = Kind::Tiles;
    /// Global tile ids with their flip flags, row by row; 0 is an empty cell.
    std::vector<std::uint32_t> data;
    /// How much of the camera's horizontal movement the layer follows.
    std::optional<double> ratio;
    /// The drift of its tiles, in pixels a frame. Needs a `ratio`.
    std::optional<double> speed;
    /// Slows the drift of the lower tiles.
    std::optional<double> yFactor;
    std::optional<Color> tint;
    std::vector<MapShape> objects;
};

/// The picture of the world map, or the ground under a board. Image paths are relative to the resource folder.
struct TileMapTable {
    /// In tiles.
    int width = 0;
    int height = 0;
    Size tileSize;
    std::vector<Tileset> tilesets;
    /// The lowest first.
    std::vector<MapLayer> layers;

    Size pixelSize() const { return {width * tileSize.width, height * tileSize.height}; }
};

/// Keys that only a map editor cares for are passed over, and so are layers and shapes of other kinds.
TileMapTable readTileMap(const TableNode& table);

}  // namespace drunvald
