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
    /// The battle's main waves, whose difficulty and robustness are listed for the designer.
    std::vector<MainWave> battleWaves;
};

/// The level as a table file that the loader reads back as it stands: metadata, groups, a level's own waves, the
/// recipes, timeline settings and the board, cell by cell. The battle's waves and the recipes in the server's
/// notation stand inside block comments, which the loader passes over, for the designer to copy across. The board is
/// data, not a comment, so that the file plays as edited.
std::string levelText(const LevelTable& level, const BoardPlan& board, const LevelWriteOptions& options);

/// Replaces the level's file in the resource folder as a whole; after a failure it keeps its old content. A failure
/// is logged and answered false.
bool saveLevelFile(Folder& resources, std::string_view levelId, std::string_view text, Log& log);

}  // namespace drunvald
