#pragma once

#include <map>

#include "content/checkpoint_table.h"
#include "content/cutscene_table.h"
#include "content/level_table.h"
#include "content/story_table.h"
#include "content/tile_map_table.h"

namespace drunvald {

class Folder;

/// The campaign's tables, read from the resource folder. A checkpoint is read once and shared; levels and tile maps
/// are read afresh, since the editor rewrites levels. A missing or broken file throws a `ContentError`.
class ContentLibrary {
public:
    explicit ContentLibrary(const Folder& resources) : resources_(resources) {}

    const CheckpointTable& checkpoint(int number);
    LevelTable level(std::string_view levelId) const;
    /// The level as it is played at a checkpoint: with that one's tile map, and its board unless it has its own.
    LevelTable levelAt(int checkpointNumber, std::string_view levelId);
    TileMapTable tileMap(int number) const;
    /// The walks of the cut-scene that a won level plays; none for a level without one.
    std::optional<CutsceneTable> cutscene(std::string_view levelId) const;
    /// Read once: the latest cut-scene, the town's introductions and its people.
    const StoryTable& story() const;

private:
    TableNode load(const std::string& fileName) const;

    const Folder& resources_;
    std::map<int, CheckpointTable> checkpoints_;
    /// Read at the first call.
    mutable std::optional<StoryTable> story_;
};

}  // namespace drunvald
