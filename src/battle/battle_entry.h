#pragma once

#include <optional>
#include <string>

#include "engine/core/value.h"
#include "frame/state/storage_box.h"

namespace drunvald {

/// How a battle is entered: the loading scene hands these over from the world map, the level popup, the navigation
/// column and the pause menu's restart.
struct BattleEntry {
    /// A level table's name; the town's is "0", written as a number. Whether a level is the town, its table says.
    std::string levelId;
    int checkpointID = 0;
    AdventureId adventureID = 1;
    int difficulty = 0;
    /// The server's start data; none for the town, a checkpoint of one level and the editor.
    std::optional<Value> level_table;

    /// The same entry again, for the loading scene.
    Value params(bool town) const;
};

/// Nothing when the parameters name no level.
std::optional<BattleEntry> readBattleEntry(const Value& params);

}  // namespace drunvald
