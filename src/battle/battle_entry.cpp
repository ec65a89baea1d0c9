/*
 * Turns a battle's entry into loading parameters and back. Reading requires a usable level id and
 * fills in defaults for the rest, so that what params writes can be read again.
 */
#include "battle/battle_entry.h"

#include "engine/core/numbers.h"

namespace drunvald {

namespace {

/// The town's id is the number 0; a level's is its table's name.
std::optional<std::string> levelIdOf(const Value& id) {
    // An empty name is refused like a missing one.
    if (id.isString() && !id.stringOr("").empty()) return id.stringOr("");
    if (id.isNumber() && id.numberOr(-1) == 0) return "0";
    return std::nullopt;
}

}  // namespace

Value BattleEntry::params(bool town) const {
    Value params = Value::object({
        {"levelID", levelId == "0" ? Value(0) : Value(levelId)},
        {"checkpointID", checkpointID},
        {"adventureID", adventureID},
        {"difficulty", difficulty},
    });
    // The reader takes no notice of this flag; it is for whoever else receives the parameters, and
    // is left out for other levels.
    if (town) params.set("town", true);
    if (level_table) params.set("level_table", *level_table);
    return params;
}

std::optional<BattleEntry> readBattleEntry(const Value& params) {
    if (!params.isObject()) return std::nullopt;
    std::optional<std::string> levelId = levelIdOf(params["levelID"]);
    if (!levelId) return std::nullopt;
    BattleEntry entry{.levelId = std::move(*levelId),
                      .checkpointID = params["checkpointID"].intOr(0),
                      .adventureID = params["adventureID"].intOr(1),
                      .difficulty = params["difficulty"].intOr(0)};
    // Anything but an object is dropped, and the entry then stands without start data.
    if (const Value& table = params["level_table"]; table.isObject()) entry.level_table = table;
    return entry;
}

}  // namespace drunvald
