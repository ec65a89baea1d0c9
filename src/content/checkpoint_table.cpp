/*
 * Turns a parsed checkpoint table into a `CheckpointTable` and checks its shape on the way.
 * `readCheckpoint` first refuses unknown keys, then reads the required title and levels, each
 * level through `readLevelEntry`, and then the optional entries. The board goes to the reader that
 * the level tables use.
 */
#include "content/checkpoint_table.h"

#include "content/level_table.h"
#include "content/table.h"

namespace drunvald {
namespace {

CheckpointLevel readLevelEntry(const TableNode& table) {
    table.allowOnly({"id", "label", "noshadow", "min_lvl", "max_lvl"});
    CheckpointLevel level;
    const TableNode& id = table.at("id");
    // An id may be written as a number or as text and is kept as text either way, so 0 and "0"
    // give the same id.
    level.id = id.isNumber() ? std::to_string(id.as<int>()) : id.as<std::string>();
    table.read("label", level.label);
    table.read("noshadow", level.noshadow);
    table.read("min_lvl", level.min_lvl);
    table.read("max_lvl", level.max_lvl);
    return level;
}

}  // namespace

CheckpointTable readCheckpoint(const TableNode& table) {
    // A new key must be added to this list as well as read below, or tables that use it are
    // refused.
    table.allowOnly(
        {"title",   "levels", "bossrun", "width",    "height",        "board",         "description", "x_p",
         "y_p",     "x",      "y",       "group",    "requirements",  "special_reqs",  "connections", "music",
         "map",     "town",   "flag",    "flagfile", "flagSizeMulti", "fontSizeMulti", "scoreboard",  "unlocked_levels",
         "version", "blocked"});
    CheckpointTable checkpoint;
    checkpoint.title = table.at("title").as<std::string>();
    checkpoint.levels = table.each("levels", readLevelEntry);
    // An entry that is present but holds no levels is refused too.
    if (checkpoint.levels.empty()) table.fail("a checkpoint needs a level");
    if (const TableNode* bossrun = table.find("bossrun")) checkpoint.bossrun = bossrun->get<std::string>("id");
    // `readBoard` gets the whole checkpoint table, not the "board" entry, whose presence only
    // decides whether there is a board.
    if (table.find("board")) checkpoint.board = readBoard(table);
    table.read("description", checkpoint.description);
    table.read("x_p", checkpoint.x_p);
    table.read("y_p", checkpoint.y_p);
    table.read("x", checkpoint.x);
    table.read("y", checkpoint.y);
    table.read("group", checkpoint.group);
    table.read("requirements", checkpoint.requirements);
    table.read("special_reqs", checkpoint.special_reqs);
    table.read("connections", checkpoint.connections);
    table.read("music", checkpoint.music);
    table.read("map", checkpoint.map);
    table.read("town", checkpoint.town);
    table.read("flag", checkpoint.flag);
    table.read("flagfile", checkpoint.flagfile);
    table.read("flagSizeMulti", checkpoint.flagSizeMulti);
    table.read("fontSizeMulti", checkpoint.fontSizeMulti);
    table.read("scoreboard", checkpoint.scoreboard);
    table.read("unlocked_levels", checkpoint.unlocked_levels);
    table.read("version", checkpoint.version);
    return checkpoint;
}

}  // namespace drunvald
