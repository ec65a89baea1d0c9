/*
 * Builds the terrain table and the table of road overlays, each once on first use. Hand-written
 * rows come first in the terrain table, and `withLandscapes` then appends the same set of tiles
 * for each entry of `kLandscapes`. The ids come from the landscape's own functions and the file
 * names from `picture`, so a new landscape needs a free run of ids and pictures named by the same
 * pattern.
 */
#include "board/grid/element_row.h"
#include "board/grid/landscape.h"

namespace drunvald {
namespace {

// Roads, pools and overlays all take their shapes and name endings from here, so a changed ending
// applies to the pictures of all three.
constexpr std::array<std::pair<RoadShape, std::string_view>, 5> kRoadPictures{{
    {RoadShape::End, "end"},
    {RoadShape::Straight, "straight"},
    {RoadShape::Bend, "bend"},
    {RoadShape::Fork, "fork"},
    {RoadShape::Crossing, "crossing"},
}};

// The lava landscape with "pool_end" gives "terrain/lava_pool_end", which `blockImagePath` turns
// into "images/blocks/terrain/lava_pool_end.png".
std::string picture(const Landscape& landscape, std::string_view tile) {
    return "terrain/" + std::string(landscape.name) + "_" + std::string(tile);
}

std::vector<ElementRow> withLandscapes(std::vector<ElementRow> rows) {
    for (const Landscape& land : kLandscapes) {
        // Road ids count downwards: the cave's run from -201 for the end to -205 for the crossing.
        // Being negative, they are walkable.
        for (const auto& [shape, name] : kRoadPictures)
            rows.push_back({.id = land.road(shape), .file_name = picture(land, name)});
        // Scenery and pool ids are positive and therefore block the way. In the cave, tall is 53,
        // rock 54, tuft 55 and the pools 56 to 60.
        rows.push_back({.id = land.scenery(Scenery::Tall), .file_name = picture(land, "tall"), .in_unit_group = true});
        rows.push_back({.id = land.scenery(Scenery::Rock), .file_name = picture(land, "rock")});
        for (const auto& [shape, name] : kRoadPictures) {
            // The reference is good only until the next row is appended, which may move the whole
            // vector.
            ElementRow& pool = rows.emplace_back(
                ElementRow{.id = land.pool(shape), .file_name = picture(land, "pool_" + std::string(name))});
            // Bubbles jump up to half a cell about, so only cells with pool on every side have them.
            if (land.boilingPools && shape == RoadShape::Crossing) pool.animation = ElementAnimation{.lava = true};
        }
        // Comes after the pools although its id precedes theirs: the row order is that of the
        // editor's palette, and lookups do not depend on it.
        rows.push_back({.id = land.scenery(Scenery::Tuft), .file_name = picture(land, "tuft")});
    }
    return rows;
}

std::vector<SubItemRow> roadOverlays() {
    std::vector<SubItemRow> rows;
    for (const Landscape& land : kLandscapes) {
        // Uses the same picture as the road tile but an id of its own, counting upwards: the
        // cave's overlays are 811 to 815.
        for (const auto& [shape, name] : kRoadPictures)
            rows.push_back({.id = land.roadOverlay(shape), .file_name = picture(land, name), .no_unit = true});
    }
    return rows;
}

}  // namespace

// The rows are never changed after the first call, so spans and row pointers into them stay valid.
// Their ids must be unique, as a lookup stops at the first match. Other tables are referred to by
// id: the building spot's cost 3001 leads through `findCostByID` to 50 metal and 1500
// milliseconds.
std::span<const ElementRow> basicItems() {
    constexpr ElementAnimation kLava = {.lava = true};
    // clang-format off
    static const std::vector<ElementRow> rows = withLandscapes({
        {.id = 1, .file_name = "paths/rectangle1_id1", .in_unit_group = true, .touch = true,
         .upgrades = {1001, 1002, 1007, 1021}, .costID = 3001, .cannot_be_sold = true},
        {.id = 2, .file_name = "paths/darkness", .feet_offset_multi = 1},
        {.id = 3, .file_name = "paths/single_wall"},
        {.id = 4, .file_name = "paths/full_wall_down"},
        {.id = 7, .file_name = "paths/full_wall_left"},
        {.id = 8, .file_name = "paths/full_wall_right"},
        {.id = 9, .file_name = "paths/full_wall_top", .feet_offset_multi = 1},
        {.id = 5, .file_name = "paths/wall_curve_left"},
        {.id = 6, .file_name = "paths/wall_curve_right"},
        {.id = 10, .file_name = "paths/wall_curve_top_left"},
        {.id = 11, .file_name = "paths/wall_curve_top_right"},
        {.id = 12, .file_name = "paths/merge_full_wall_down_and_left", .feet_offset_multi = 1},
        {.id = 13, .file_name = "paths/merge_full_wall_down_and_right", .feet_offset_multi = 1},
        {.id = 14, .file_name = "paths/merge_full_wall_top_and_left", .feet_offset_multi = 1},
        {.id = 15, .file_name = "paths/merge_full_wall_top_and_right", .feet_offset_multi = 1},
        {.id = 16, .file_name = "paths/small_tunnel_vertical_in_ground", .subanimation = {{0.4, 0.6, 0, 1}}},
        {.id = 17, .file_name = "paths/small_tunnel_vertical", .subanimation = {{0.4, 0.6, 0, 1}}},
        {.id = 18, .file_name = "paths/small_tunnel_vertical_in_ground_top_cave", .subanimation = {{0.4, 0.6, 0.5, 1}}},
        {.id = 19, .file_name = "paths/lava_curve_quadrant1", .animation = kLava},
        {.id = 20, .file_name = "paths/lava_curve_quadrant2", .animation = kLava},
        {.id = 21, .file_name = "paths/lava_curve_quadrant3", .animation = kLava},
        {.id = 22, .file_name = "paths/lava_curve_quadrant4", .animation = kLava},
        {.id = 23, .file_name = "paths/cliff_in_ground", .subanimation = {{0, 0.6, 0, 1}}},
        {.id = 501, .file_name = "town/building_spot", .touch = true,
         .upgrades = {1501, 1502, 1503, 1504, 1505, 1506, 1507, 1508}, .upgradeInTown = true, .cannot_be_sold = true},
        {.id = kBareGroundId},
        {.id = kHiddenGroundId},
        {.id = kHiddenSpawnId},
        {.id = kFirstGroupSpawnId, .file_name = "terrain/lair_violet"},
        {.id = kSecondGroupSpawnId, .file_name = "terrain/lair_red"},
        {.id = kHiddenExitId},
        {.id = kGateExitId, .file_name = "terrain/gate"},
        {.id = kGuardianMarkId, .file_name = "terrain/guardian_mark", .guardianSpawn = true},
    });
    // clang-format on
    return rows;
}

std::span<const SubItemRow> subItems() {
    static const std::vector<SubItemRow> rows = roadOverlays();
    return rows;
}

}  // namespace drunvald
