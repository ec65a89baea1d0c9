/*
 * Reads a tile map, as a map editor writes it, into a TileMapTable: the extents, the tilesets, and
 * the tile and object layers in the order of the file. readTileMap picks a reader by each layer's
 * type, and the small helpers check sizes, points and image paths. Unlike a level, a map is not
 * checked for unknown keys, so fields that are not read here pass without an error.
 */
#include "content/tile_map_table.h"

#include "content/table.h"
#include "engine/core/numbers.h"

namespace drunvald {
namespace {

Size readSize(const TableNode& table, std::string_view widthKey, std::string_view heightKey) {
    const Size size{table.at(widthKey).as<double>(), table.at(heightKey).as<double>()};
    // Also refuses fractions below one, such as 0.5. The error points at the whole table, as
    // either side may be at fault.
    if (size.width < 1 || size.height < 1) table.fail("a size must be at least one pixel");
    return size;
}

Vec2 readPoint(const TableNode& table) {
    return {table.at("x").as<double>(), table.at("y").as<double>()};
}

/// The files give paths as seen from their own folder.
std::string readImagePath(const TableNode& node) {
    constexpr std::string_view kParentFolder = "../";
    const auto path = node.as<std::string>();
    if (!path.starts_with(kParentFolder)) node.fail("expected a path that begins with ../");
    // Cuts off the step up, so "../images/tiles.png" becomes "images/tiles.png".
    return path.substr(kParentFolder.size());
}

Tileset readTileset(const TableNode& table) {
    Tileset tileset;
    table.read("name", tileset.name);
    table.read("firstgid", tileset.firstgid);
    // A tileset can have one sheet cut into tiles of equal size, or tiles with an image each, or
    // both. The sizes of the sheet and its tiles are required only when there is a sheet.
    if (const TableNode* image = table.find("image")) {
        tileset.sheet = {readImagePath(*image), readSize(table, "imagewidth", "imageheight")};
        tileset.tileSize = readSize(table, "tilewidth", "tileheight");
    }
    if (const TableNode* tiles = table.find("tiles")) {
        for (const TableNode& tile : tiles->list()) {
            const TableNode* image = tile.find("image");
            // A tile entry without an image is skipped, and its id is not even read.
            if (image)
                tileset.tiles[tile.at("id").as<int>()] = {readImagePath(*image), readSize(tile, "width", "height")};
        }
    }
    return tileset;
}

/// Map editors write a property as a number or as a text.
std::optional<double> readProperty(const TableNode& properties, std::string_view key) {
    const TableNode* node = properties.find(key);
    if (!node) return std::nullopt;
    // A text that parseNumber cannot read counts as an absent property, while a flag or a table
    // throws.
    return node->isText() ? parseNumber(node->as<std::string>()) : node->as<double>();
}

MapLayer readTileLayer(const TableNode& table) {
    MapLayer layer;
    layer.data =
        table.each("data", [](const TableNode& gid) { return gid.as<double>() > 0 ? gid.as<std::uint32_t>() : 0; });
    // The properties table must be there even if it is empty; the single properties are optional.
    const TableNode& properties = table.at("properties");
    layer.ratio = readProperty(properties, "ratio");
    layer.speed = readProperty(properties, "speed");
    layer.yFactor = readProperty(properties, "yFactor");
    const auto red = readProperty(properties, "tintR");
    const auto green = readProperty(properties, "tintG");
    const auto blue = readProperty(properties, "tintB");
    // A tint needs all three channels; with one missing, the layer stays without.
    if (red && green && blue) layer.tint = Color{*red, *green, *blue};
    return layer;
}

MapLayer readObjectLayer(const TableNode& table) {
    MapLayer layer;
    layer.kind = MapLayer::Kind::Objects;
    for (const TableNode& object : table.at("objects").list()) {
        const auto shape = object.at("shape").as<std::string>();
        // Only rectangles and polygons are kept, and an object of another shape is dropped without
        // an error. A rectangle has a size and no points; a polygon has points and no size.
        if (shape == "rectangle") {
            layer.objects.push_back(
                {MapShape::Kind::Rectangle, readPoint(object), readSize(object, "width", "height"), {}});
        } else if (shape == "polygon") {
            layer.objects.push_back(
                {MapShape::Kind::Polygon, readPoint(object), {}, object.each("polygon", readPoint)});
        }
    }
    return layer;
}

}  // namespace

TileMapTable readTileMap(const TableNode& table) {
    TileMapTable map;
    map.width = table.at("width").asExtent();
    map.height = table.at("height").asExtent();
    map.tileSize = readSize(table, "tilewidth", "tileheight");
    map.tilesets = table.each("tilesets", readTileset);
    for (const TableNode& layer : table.at("layers").list()) {
        const auto type = layer.at("type").as<std::string>();
        // Layers of any other type are left out, so a position in map.layers can differ from the
        // one in the file.
        if (type == "tilelayer") map.layers.push_back(readTileLayer(layer));
        if (type == "objectgroup") map.layers.push_back(readObjectLayer(layer));
    }
    return map;
}

}  // namespace drunvald
