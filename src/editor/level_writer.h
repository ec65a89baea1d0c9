#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "content/level_table.h"

namespace drunvald {

class Folder;
class Log;

struct LevelWriteOptions {
    std::string levelId;
    /// Every cell becomes darkness: a clean sheet with the level's metadata and recipes kept.
    bool blank = false;
    /// The number of waves whose cell variants are written.
    int waveCount = 0;
    /// The editor's limit on `waveCount`, when it has one.
    std::optional<int> maxWaves;
};

/// The level as a table file that the loader reads back as it stands: metadata, groups, waves, recipes, timeline
/// settings and the board, cell by cell. The recipes are repeated in the server's notation inside a block comment,
/// for the designer to copy across.
std::string levelText(const LevelTable& level, const BoardPlan& board, const LevelWriteOptions& options);

/// Replaces the level's file in the resource folder as a whole; after a failure it keeps its old content. A failure
/// is logged and answered false.
bool saveLevelFile(Folder& resources, std::string_view levelId, std::string_view text, Log& log);

}  // namespace drunvald
