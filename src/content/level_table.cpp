/*
 * Turns the parsed tree of a level file into a LevelTable, and stops with a ContentError that
 * names the line where a key or value does not fit. readLevel checks the level's own keys first,
 * then passes the board to readBoard and every main wave and recipe to a reader of its own. A
 * board comes in one of two notations, a drawn plan or a list of rows with one table per cell, and
 * both end as the same BoardPlan. No state is kept between calls; an absent optional field leaves
 * the default of its struct.
 */
#include "content/level_table.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "content/table.h"
#include "content/text_plan.h"
#include "engine/core/numbers.h"

namespace drunvald {
namespace {

// The names without their timeline index, long and short spellings side by side. A key that
// readCell is to accept has to stand here as well as in readCellState, or the cell is refused.
constexpr std::array<std::string_view, 17> kCellKeys{"I",    "id",      "R",       "rot",  "S",     "sub",
                                                     "subR", "subRot",  "SX",      "subX", "subRX", "subRotX",
                                                     "type", "mIsUnit", "sIsUnit", "rank", "lvl"};

/// A recipe's budget is spent one monster at a time, so it must stay a count that a wave can hold: far above any wave
/// of the campaign, far below one that would never end.
constexpr double kMostWaveDifficulty = 100'000;
// Both limits are inclusive: a recipe with exactly 100 sub-waves is still read.
constexpr int kMostSubWaves = 100;

/// The keys of a later state carry its timeline index: "I3", "R3".
CellState readCellState(const TableNode& table, const std::string& index) {
    CellState state;
    // The long key wins when a cell gives both. When it gives neither, the short key is looked up,
    // found absent, and the target stays unset or at its default.
    const auto readEither = [&](const char* longKey, const char* shortKey, auto& target) {
        table.read((table.find(longKey + index) ? longKey : shortKey) + index, target);
    };
    readEither("id", "I", state.id);
    readEither("rot", "R", state.rot);
    readEither("sub", "S", state.sub);
    readEither("subRot", "subR", state.subRot);
    readEither("subX", "SX", state.subX);
    readEither("subRotX", "subRX", state.subRotX);
    table.read("type" + index, state.type);
    table.read("mIsUnit" + index, state.mIsUnit);
    table.read("sIsUnit" + index, state.sIsUnit);
    return state;
}

BoardCell readCell(const TableNode& table) {
    BoardCell cell;
    // The empty index makes the lookups use the bare keys, so the base state goes through the same
    // code as the later ones.
    cell.base = readCellState(table, "");
    table.read("rank", cell.rank);
    table.read("lvl", cell.lvl);
    for (const TableNode& field : table.fields()) {
        // Splits the key after its last character that is not a digit: "subRot12" gives the name
        // "subRot" and the index "12", while "rank" gives an empty index.
        const size_t nameLength = field.key().find_last_not_of("0123456789") + 1;
        const std::string name = field.key().substr(0, nameLength);
        const std::string index = field.key().substr(nameLength);
        if (std::ranges::find(kCellKeys, name) == kCellKeys.end()) field.fail("unknown key");
        // Only the id key of a state creates a variant, and it reads all keys of that index at
        // once: "I3" with "R3" fills variants[3] in one go. The other indexed keys just pass the
        // name check here, so a state that has no id of its own adds no variant.
        const std::optional<double> number = parseNumber(index);
        if (number && (name == "I" || name == "id")) cell.variants[toInt(*number)] = readCellState(table, index);
    }
    return cell;
}

WaveEntry readWaveEntry(const TableNode& table) {
    WaveEntry entry;
    // A bare number is short for a table that holds just the id, so 7 and { id = 7 } give the same
    // entry.
    if (table.isNumber()) {
        entry.id = table.as<int>();
        return entry;
    }
    table.allowOnly({"id", "number", "delay", "solo", "robustness"});
    entry.id = table.at("id").as<int>();
    table.read("number", entry.number);
    table.read("delay", entry.delay);
    table.read("solo", entry.solo);
    table.read("robustness", entry.robustness);
    return entry;
}

MainWave readMainWave(const TableNode& table) {
    table.allowOnly({"waveDifficulty", "waveRobustness", "ft"});
    MainWave wave;
    // The entries are the unnamed values of the table and the settings are its named ones.
    // allowOnly looks at the named ones alone, so the entries pass it.
    for (const TableNode& entry : table.list()) wave.entries.push_back(readWaveEntry(entry));
    table.read("waveDifficulty", wave.waveDifficulty);
    table.read("waveRobustness", wave.waveRobustness);
    table.read("ft", wave.ft);
    return wave;
}

WaveRecipe readRecipe(const TableNode& table) {
    table.allowOnly({"totalDif", "wvs", "delay", "waveDifficulty", "waveRobustness", "boss", "ignoreTypes"});
    WaveRecipe recipe;
    table.read("totalDif", recipe.totalDif);
    // Written as a negated range so that NaN, for which every comparison is false, is refused too.
    // The error is raised on the field itself and so carries its line instead of the recipe's.
    if (!(recipe.totalDif >= 0 && recipe.totalDif <= kMostWaveDifficulty)) {
        table.at("totalDif").fail(fmt::format("a recipe's difficulty lies between 0 and {}", kMostWaveDifficulty));
    }
    table.read("wvs", recipe.wvs);
    if (recipe.wvs < 0 || recipe.wvs > kMostSubWaves) {
        table.at("wvs").fail(fmt::format("a recipe has between 0 and {} sub-waves", kMostSubWaves));
    }
    table.read("delay", recipe.delay);
    table.read("waveDifficulty", recipe.waveDifficulty);
    table.read("waveRobustness", recipe.waveRobustness);
    table.read("boss", recipe.boss);
    table.read("ignoreTypes", recipe.ignoreTypes);
    return recipe;
}

}  // namespace

BoardPlan readBoard(const TableNode& table) {
    BoardPlan plan;
    // Both sides are required here and lie between 1 and 1000, which bounds the memory that a
    // drawn plan can claim.
    plan.width = table.at("width").asExtent();
    plan.height = table.at("height").asExtent();
    const TableNode& board = table.at("board");
    // The key "plan" alone decides the notation; with it, readTextPlan takes over and the rows
    // below are not looked at.
    if (board.find("plan")) return readTextPlan(board, plan.width, plan.height);
    for (const TableNode& row : board.list()) {
        std::vector<BoardCell>& cells = plan.rows.emplace_back();
        for (const TableNode& cell : row.list()) cells.push_back(readCell(cell));
    }
    return plan;
}

int timelineBound(const LevelTable& level) {
    // A single recipe is enough to make the recipes count: 5 recipes beside 12 main waves give 5,
    // no recipes and 12 waves give 12, and neither gives 0.
    return static_cast<int>(level.wavegenerator.empty() ? level.waves.size() : level.wavegenerator.size());
}

LevelTable readLevel(const TableNode& table) {
    table.allowOnly({"map", "board", "width", "height", "money", "lifes", "town", "types", "waves", "wavegenerator",
                     "startTimeLineIndex", "useTimelineChanges", "useTimelineOffset", "map_level", "blocksize",
                     "avgLvl"});
    LevelTable level;
    // A level with a board must also give width and height, since readBoard demands them; without
    // one they stay optional.
    if (table.find("board")) level.board = readBoard(table);
    level.waves = table.each("waves", readMainWave);
    level.wavegenerator = table.each("wavegenerator", readRecipe);
    table.read("map", level.map);
    table.read("width", level.width);
    table.read("height", level.height);
    table.read("money", level.money);
    table.read("lifes", level.lifes);
    table.read("town", level.town);
    table.read("types", level.types);
    table.read("startTimeLineIndex", level.startTimeLineIndex);
    table.read("useTimelineChanges", level.useTimelineChanges);
    table.read("useTimelineOffset", level.useTimelineOffset);
    table.read("map_level", level.map_level);
    table.read("blocksize", level.blocksize);
    table.read("avgLvl", level.avgLvl);
    return level;
}

std::string levelFileName(std::string_view levelId) {
    // With neither a dot nor a slash allowed, an id cannot climb out of the levels folder or
    // choose another extension: "icypath1" becomes "levels/icypath1.table", and "../x" throws.
    constexpr std::string_view kAllowed = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    if (levelId.empty() || levelId.find_first_not_of(kAllowed) != std::string_view::npos) {
        throw ContentError(fmt::format("'{}' is not a level id", levelId));
    }
    return fmt::format("levels/{}.table", levelId);
}

}  // namespace drunvald
