/*
 * Turns a level and its board into the text of a Lua table and, as a separate step, stores such a
 * text through a Folder. The section writers append to one shared string, so the order of the
 * calls in levelText is the order in the file. Optional values are written only when they are set.
 * The board closes the table: each cell becomes a small table of its own, made from a list of keys
 * for its base state followed by numbered keys for its later waves.
 */
#include "editor/level_writer.h"

#include <algorithm>

#include <fmt/format.h>

#include "content/table.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/system/folder.h"

namespace drunvald {
namespace {

/// Timeline variants below this wave are never played, so they are not written.
constexpr int kLowestWaveIndex = 0;

// The separator goes in front of a value once the text is no longer empty, so 4, 7 and 9 with ", "
// give "4, 7, 9", and an empty range gives an empty string. The test looks at the text and not at
// a position, so `format` must return something for the first value, or the separator after it is
// lost.
std::string joined(const auto& values, std::string_view separator, auto format) {
    std::string text;
    for (const auto& value : values) {
        if (!text.empty()) text += separator;
        text += format(value);
    }
    return text;
}

std::string number(double value) {
    return numberText(value);
}

// Width and height come from the board plan and not from the level, so that they agree with the
// rows and cells that writeBoard counts out from the same plan. The `line` helper takes a double,
// so whole numbers go through number() as well.
void writeMetadata(std::string& out, const LevelTable& level, const BoardPlan& board) {
    const auto line = [&out](std::string_view name, double value) {
        out += fmt::format("\t{} = {},\n", name, number(value));
    };
    if (level.map) line("map", *level.map);
    if (level.map_level) line("map_level", *level.map_level);
    line("width", board.width);
    line("height", board.height);
    if (level.blocksize) line("blocksize", *level.blocksize);
    line("money", level.money);
    line("lifes", level.lifes);
    if (level.avgLvl) line("avgLvl", *level.avgLvl);
    if (level.town) out += "\ttown = true,\n";
}

void writeTypes(std::string& out, const LevelTable& level) {
    if (level.types.empty()) return;
    out += "\ttypes = {\n";
    for (const std::vector<int>& group : level.types) {
        out += "\t\t{";
        // The comma belongs to the front of each later id: a group of 1 and 2 becomes "{ 1, 2 },"
        // and an empty group "{ },", which keeps its place among the groups.
        for (std::size_t n = 0; n < group.size(); ++n) out += fmt::format("{} {}", n ? "," : "", group[n]);
        out += " },\n";
    }
    out += "\t},\n";
}

// An entry with id 3, number 5 and solo false, without a delay and with robustness 0, gives "{ id
// = 3, number = 5, solo = false }". A delay of 0 is still written when it is set, whereas a
// robustness of 0 is left out.
std::string waveEntryText(const WaveEntry& entry) {
    std::string text = fmt::format("{{ id = {}, number = {}", entry.id, entry.number);
    if (entry.delay) text += fmt::format(", delay = {}", number(*entry.delay));
    if (!entry.solo) text += ", solo = false";
    if (entry.robustness != 0) text += fmt::format(", robustness = {}", entry.robustness);
    return text + " }";
}

/// A level that brings a wave table of its own, as the town does, keeps it.
void writeOwnWaves(std::string& out, const LevelTable& level) {
    if (level.waves.empty()) return;
    out += "\twaves = {\n";
    for (const MainWave& wave : level.waves) {
        out += "\t\t{ ";
        // Entries have no key and so take the positions 1, 2 and on in the Lua table, while the
        // wave's own values follow under their names. Lua accepts the comma left after the last
        // item.
        for (const WaveEntry& entry : wave.entries) out += waveEntryText(entry) + ", ";
        if (wave.waveDifficulty) out += fmt::format("waveDifficulty = {}, ", *wave.waveDifficulty);
        if (wave.waveRobustness) out += fmt::format("waveRobustness = {}, ", *wave.waveRobustness);
        if (wave.ft) out += fmt::format("ft = {}, ", *wave.ft);
        out += "},\n";
    }
    out += "\t},\n";
}

// The waves' entries are left out here, and an empty list still writes its frame. The closing mark
// must stay paired with the opening one, or Lua would read the rest of the file as a comment.
void writeBattleWaves(std::string& out, const std::vector<MainWave>& waves) {
    out += "--[[\n\twaves = {\n";
    for (const MainWave& wave : waves) {
        out += "\t\t{";
        if (wave.waveDifficulty) out += fmt::format("waveDifficulty = {}, ", *wave.waveDifficulty);
        if (wave.waveRobustness) out += fmt::format("waveRobustness = {}, ", *wave.waveRobustness);
        out += "},\n";
    }
    out += "\t},\n--]]\n";
}

void writeRecipes(std::string& out, const LevelTable& level) {
    if (level.wavegenerator.empty()) return;
    out += "\twavegenerator = {\n";
    for (const WaveRecipe& recipe : level.wavegenerator) {
        out += "\t\t{";
        if (recipe.waveDifficulty) out += fmt::format("waveDifficulty = {}, ", *recipe.waveDifficulty);
        if (recipe.waveRobustness) out += fmt::format("waveRobustness = {}, ", *recipe.waveRobustness);
        out += fmt::format("wvs = {}", recipe.wvs);
        // The separator is empty because each id brings its own comma: bosses 3 and 7 give "boss =
        // {3,7,}".
        if (!recipe.boss.empty())
            out +=
                fmt::format(", boss = {{{}}}", joined(recipe.boss, "", [](int id) { return fmt::format("{},", id); }));
        out += fmt::format(", totalDif = {}, delay = {}", number(recipe.totalDif), number(recipe.delay));
        // The flags are told apart by position alone, so false ones are written too. A list that
        // is set but empty still gives the key.
        if (recipe.ignoreTypes) {
            out += ", ignoreTypes = { ";
            for (const bool ignored : *recipe.ignoreTypes) out += ignored ? "true, " : "false, ";
            out += "}";
        }
        out += "},\n";
    }
    out += "\t},\n";
}

// Mirrors the fields and the order of writeRecipes, with quoted keys, square brackets for lists
// and capitalised booleans. A field added to one has to be added to the other, or the two
// notations drift apart. With wvs 3 and boss 7 the text begins "'wvs': 3, 'boss': [7]".
std::string serverRecipe(const WaveRecipe& recipe) {
    std::string text;
    if (recipe.waveDifficulty) text += fmt::format("'waveDifficulty': {}, ", *recipe.waveDifficulty);
    if (recipe.waveRobustness) text += fmt::format("'waveRobustness': {}, ", *recipe.waveRobustness);
    text += fmt::format("'wvs': {}", recipe.wvs);
    if (!recipe.boss.empty())
        text += fmt::format(", 'boss': [{}]", joined(recipe.boss, ", ", [](int id) { return fmt::format("{}", id); }));
    text += fmt::format(", 'totalDif': {}, 'delay': {}", number(recipe.totalDif), number(recipe.delay));
    if (recipe.ignoreTypes) {
        text += fmt::format(", 'ignoreTypes': [{}]",
                            joined(*recipe.ignoreTypes, ", ", [](bool ignored) { return ignored ? "True" : "False"; }));
    }
    return text;
}

/// The same data in the server's notation, inside a comment: the loader passes over it.
void writeServerBlock(std::string& out, const LevelTable& level, std::string_view levelId) {
    // Without recipes the whole block is dropped, and with it the copy of the types and timeline
    // settings; the table's own copies of those are written elsewhere and stay.
    if (level.wavegenerator.empty()) return;
    const std::string prefix = fmt::format("leveldata['{}']", levelId);
    out += "--[[\n" + prefix + " = {}\n";
    if (!level.types.empty()) {
        out += prefix + "['types'] = [\n";
        for (const std::vector<int>& group : level.types) {
            // Each group ends in "]," on a line of its own. Two closing brackets side by side
            // would end the Lua comment early, and the loader would then meet the rest of the
            // block as code.
            out += fmt::format("    [{}],\n", joined(group, ", ", [](int id) { return fmt::format("{}", id); }));
        }
        out += "]\n";
    }
    out += prefix + "['wavegenerator'] = {\n";
    // Recipes are numbered from 1, as their positions in the Lua table are, and the last one goes
    // without a comma.
    for (std::size_t n = 0; n < level.wavegenerator.size(); ++n) {
        const bool last = n + 1 == level.wavegenerator.size();
        out += fmt::format("    {}: {{{}}}{}\n", n + 1, serverRecipe(level.wavegenerator[n]), last ? "" : ",");
    }
    out += "}\n";
    if (level.startTimeLineIndex)
        out += fmt::format("{}['startTimeLineIndex'] = {}\n", prefix, *level.startTimeLineIndex);
    if (level.useTimelineOffset != 0)
        out += fmt::format("{}['useTimelineOffset'] = {}\n", prefix, level.useTimelineOffset);
    if (!level.useTimelineChanges.empty()) {
        out += fmt::format("{}['useTimelineChanges'] = [{}]\n", prefix,
                           joined(level.useTimelineChanges, ", ", [](int wave) { return fmt::format("{}", wave); }));
    }
    out += "--]]\n";
}

// An offset of 0 and an empty list of changes are left out, but a start index that is set is
// written even when it is 0. These are the settings the loader reads; writeServerBlock repeats
// them only inside its comment.
void writeTimelineSettings(std::string& out, const LevelTable& level) {
    if (level.startTimeLineIndex) out += fmt::format("\tstartTimeLineIndex = {},\n", *level.startTimeLineIndex);
    if (level.useTimelineOffset != 0) out += fmt::format("\tuseTimelineOffset = {},\n", level.useTimelineOffset);
    if (!level.useTimelineChanges.empty()) {
        out += "\tuseTimelineChanges = {";
        for (const int wave : level.useTimelineChanges) out += fmt::format("{}, ", wave);
        out += "},\n";
    }
}

// The id comes first and is present in every cell. An overlay's turn is written only together with
// its overlay, so subR never stands without S, nor subRX without subX. A main turn of 0 is left
// out, and the flags appear only when true.
std::vector<std::string> baseKeys(const CellState& base) {
    std::vector<std::string> keys{fmt::format("I={}", base.id)};
    if (base.rot && *base.rot != 0) keys.push_back("R=" + number(*base.rot));
    if (base.sub) {
        keys.push_back(fmt::format("S={}", *base.sub));
        if (base.subRot) keys.push_back("subR=" + number(*base.subRot));
    }
    if (base.subX) {
        keys.push_back(fmt::format("subX={}", *base.subX));
        if (base.subRotX) keys.push_back("subRX=" + number(*base.subRotX));
    }
    if (base.type) keys.push_back(fmt::format("type={}", *base.type));
    if (base.mIsUnit) keys.emplace_back("mIsUnit=true");
    if (base.sIsUnit) keys.emplace_back("sIsUnit=true");
    return keys;
}

// The wave number is part of each key, which lets all waves share one flat table: at wave 3, id 5
// with overlay 12 gives "I3=5" and "S3=12". Unlike in baseKeys, a main turn of 0 is written when
// it is set, while an overlay's turn of 0 is left out.
void addVariantKeys(std::vector<std::string>& keys, int k, const CellState& state) {
    keys.push_back(fmt::format("I{}={}", k, state.id));
    if (state.rot) keys.push_back(fmt::format("R{}={}", k, number(*state.rot)));
    if (state.sub) {
        keys.push_back(fmt::format("S{}={}", k, *state.sub));
        if (state.subRot && *state.subRot != 0) keys.push_back(fmt::format("subR{}={}", k, number(*state.subRot)));
    }
    if (state.subX) {
        keys.push_back(fmt::format("subX{}={}", k, *state.subX));
        if (state.subRotX && *state.subRotX != 0) keys.push_back(fmt::format("subRX{}={}", k, number(*state.subRotX)));
    }
    if (state.type) keys.push_back(fmt::format("type{}={}", k, *state.type));
    if (state.mIsUnit) keys.push_back(fmt::format("mIsUnit{}=true", k));
    if (state.sIsUnit) keys.push_back(fmt::format("sIsUnit{}=true", k));
}

std::string cellText(const BoardCell* cell, int lastWave) {
    if (!cell) return fmt::format("{{I={}}}", kEmptyCellId);
    std::vector<std::string> keys = baseKeys(cell->base);
    for (const auto& [k, state] : cell->variants) {
        // The base wave is passed over because its state was already written from `cell->base`
        // without a number. Both bounds are inclusive: with `lastWave` 4 a variant at wave 4 is
        // kept and one at wave 7 dropped.
        if (k >= kLowestWaveIndex && k <= lastWave && k != kBaseTimelineIndex) addVariantKeys(keys, k, state);
    }
    return "{" + joined(keys, ",", [](const std::string& key) { return key; }) + "}";
}

void writeBoard(std::string& out, const BoardPlan& board, const LevelWriteOptions& options) {
    // The limit can only lower the count: 10 waves with a limit of 4 give 4, and a limit of 20
    // leaves 10.
    const int lastWave = options.maxWaves ? std::min(options.waveCount, *options.maxWaves) : options.waveCount;
    out += "\tboard = {\n";
    // Cells are addressed from 1, row by row. A position the plan has no cell for still gets an
    // entry from cellText, since a skipped one would shift the rest of its row to the left.
    for (int j = 1; j <= board.height; ++j) {
        std::vector<std::string> cells;
        for (int i = 1; i <= board.width; ++i) {
            cells.push_back(options.blank ? fmt::format("{{I={}}}", kDarknessId)
                                          : cellText(board.find({i, j}), lastWave));
        }
        out += "\t\t{" + joined(cells, ",", [](const std::string& cell) { return cell; }) +
               (j < board.height ? "},\n" : "}\n");
    }
    out += "\t},\n";
}

}  // namespace

// Table sections end in their own comma and the comment blocks stand between complete entries, so
// a section that writes nothing leaves the table well formed. `blank` reaches only the board.
std::string levelText(const LevelTable& level, const BoardPlan& board, const LevelWriteOptions& options) {
    std::string out = "return {\n";
    writeMetadata(out, level, board);
    writeTypes(out, level);
    writeOwnWaves(out, level);
    writeBattleWaves(out, options.battleWaves);
    writeRecipes(out, level);
    writeServerBlock(out, level, options.levelId);
    writeTimelineSettings(out, level);
    writeBoard(out, board, options);
    out += "}\n";
    return out;
}

// Both the making of the path and the write lie inside the try, so a ContentError from either ends
// as a log entry and false. Exceptions of other types pass through to the caller.
bool saveLevelFile(Folder& resources, std::string_view levelId, std::string_view text, Log& log) {
    try {
        const std::string path = levelFileName(levelId);
        if (resources.write(path, text)) return true;
        log.error("The level file {} could not be written", path);
    } catch (const ContentError& error) {
        log.error("The level cannot be written: {}", error.what());
    }
    return false;
}

}  // namespace drunvald
