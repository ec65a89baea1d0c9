/*
 * Checks the text written for a level, both by reading it back and by comparing it piece by piece.
 * The tests share smallBoard and sampleLevel as input; levelText turns a level, a board and the
 * write options into text, and readBack parses that text without a file, so a field lost on either
 * side shows as a difference. The text comparisons cover what reading back cannot see: the short
 * form of the cells, the order of the fields and the blocks inside comments. The last test saves
 * through the fake resources, whose isFull flag makes a write fail.
 */
#include "editor/level_writer.h"

#include <gtest/gtest.h>

#include "content/table.h"
#include "engine/core/log.h"
#include "tests/fakes/fake_system.h"

namespace drunvald {
namespace {

// The cells differ in what the writer has to tell apart: a rotation set to 0, which is written as
// R3=0, against one not set at all, the sub fields, variants at index 0 and later, and an empty
// cell. The variant at 3 is the latest, so a limit of 2 drops just that one.
BoardPlan smallBoard() {
    BoardPlan board{.width = 3, .height = 2};
    board.rows = {{BoardCell{.base = {.id = 3, .rot = 90}, .variants = {{3, CellState{.id = 5, .rot = 0}}}},
                   BoardCell{.base = {.id = -10, .type = 2}},
                   BoardCell{.base = {.id = -20, .sub = 4, .subRot = 0, .mIsUnit = true}}},
                  {BoardCell{.base = {.id = 1},
                             .variants = {{0, CellState{.id = 7, .rot = 180}},
                                          {2, CellState{.id = 1001, .subX = 9, .subRotX = 90, .sIsUnit = true}}}},
                   BoardCell{.base = {.id = 1510}, .variants = {{2, CellState{.id = 4}}}},
                   BoardCell{.base = {.id = kEmptyCellId}}}};
    return board;
}

LevelTable sampleLevel() {
    // Width and height stay unset here, because the written size is taken from the board.
    LevelTable level;
    level.map = 4;
    level.blocksize = 32;
    level.money = 150;
    level.lifes = 7;
    level.avgLvl = 5;
    level.types = {{2001, 2002}, {2041}};
    // The second wave sets nothing but an id, so default values have to survive the round trip as
    // well.
    level.waves = {MainWave{.entries = {WaveEntry{.id = 2001, .number = 3, .delay = 12.5},
                                        WaveEntry{.id = 2002, .solo = false, .robustness = 2}},
                            .waveDifficulty = 2,
                            .ft = 1},
                   MainWave{.entries = {WaveEntry{.id = 2041}}}};
    // The second recipe leaves its numbers out, yet it is written with wvs = 3, totalDif = 10 and
    // delay = 20; only its waveDifficulty is omitted.
    level.wavegenerator = {WaveRecipe{.totalDif = 30, .wvs = 2, .delay = 15, .waveDifficulty = 1},
                           WaveRecipe{.boss = {2100, 2101}, .ignoreTypes = std::vector{true, false}}};
    level.startTimeLineIndex = 2;
    level.useTimelineChanges = {2, 3};
    level.useTimelineOffset = 1;
    return level;
}

LevelTable readBack(const std::string& text) {
    return readLevel(TableNode::parse(text, "levels/sample.table"));
}

TEST(LevelWriter, WhatIsWrittenIsReadBackAsItWas) {
    const LevelTable level = sampleLevel();
    // A wave count of 3 is the lowest that keeps every variant of smallBoard. With 2, the first
    // cell would come back without its state at 3 and the comparison below would fail.
    const LevelTable read = readBack(levelText(level, smallBoard(), {.levelId = "sample", .waveCount = 3}));
    ASSERT_TRUE(read.board);
    const BoardPlan written = smallBoard();
    EXPECT_EQ(std::pair(read.board->width, read.board->height), std::pair(written.width, written.height));
    for (int j = 1; j <= written.height; ++j) {
        for (int i = 1; i <= written.width; ++i) {
            // find counts cells from 1 and returns a pointer; the assertion ends the test before a
            // missing cell is dereferenced.
            ASSERT_TRUE(read.board->find({i, j})) << i << "," << j;
            EXPECT_TRUE(*read.board->find({i, j}) == *written.find({i, j})) << "cell " << i << "," << j;
        }
    }
    EXPECT_EQ(read.waves, level.waves);
    EXPECT_EQ(read.wavegenerator, level.wavegenerator);
    EXPECT_EQ(read.types, level.types);
    EXPECT_EQ(read.width, 3);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(std::tuple(read.map, read.blocksize, read.money, read.lifes, read.avgLvl),
              std::tuple(level.map, level.blocksize, level.money, level.lifes, level.avgLvl));
    EXPECT_EQ(std::tuple(read.startTimeLineIndex, read.useTimelineChanges, read.useTimelineOffset),
              std::tuple(level.startTimeLineIndex, level.useTimelineChanges, level.useTimelineOffset));
}

TEST(LevelWriter, TheTownKeepsItsFlagAndItsBoard) {
    LevelTable town;
    town.town = true;
    const LevelTable read = readBack(levelText(town, smallBoard(), {.levelId = "0", .waveCount = 1}));
    EXPECT_TRUE(read.town);
    ASSERT_TRUE(read.board);
    // Unlike find, rows counts from 0, so this is the second cell of the second row. One wave is
    // too few for its variant at 2, so just the base is checked.
    EXPECT_EQ(read.board->rows.at(1).at(1).base.id, 1510);
}

TEST(LevelWriter, CellsInTheirShortForm) {
    const std::string text = levelText(sampleLevel(), smallBoard(), {.levelId = "sample", .waveCount = 10});
    // A variant's index is appended to each of its field names: the state at 2 with id 1001 and
    // subX 9 becomes I2=1001,subX2=9. Fields of the base carry no number.
    for (const char* cell : {"{I=3,R=90,I3=5,R3=0}", "{I=-10,type=2}", "{I=-20,S=4,subR=0,mIsUnit=true}",
                             "{I=1,I0=7,R0=180,I2=1001,subX2=9,subRX2=90,sIsUnit2=true}", "{I=1510,I2=4}", "{I=0}"}) {
        EXPECT_NE(text.find(cell), std::string::npos) << cell;
    }
}

/// Splits at the line ends, so that a difference shows as the line where it lies.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
        lines.push_back(text.substr(from, end - from));
    }
    // Whatever follows the last line end is kept even if it is empty, so a text that lost its
    // final line end has one line fewer and the comparison notices.
    lines.push_back(text.substr(from));
    return lines;
}

TEST(LevelWriter, TheTextKeepsItsFormLineForLine) {
    LevelTable level = sampleLevel();
    // With no waves of its own, the level shows only battleWaves, and those are written inside a
    // block comment.
    level.waves.clear();
    LevelWriteOptions options{.levelId = "sample", .waveCount = 3};
    options.battleWaves = {MainWave{.waveDifficulty = 1}, MainWave{.waveDifficulty = 2, .waveRobustness = 3}};
    // The raw string makes every tab and comma count. The second comment block repeats the types,
    // recipes and timeline settings in Python notation, with True and False capitalised and
    // recipes numbered from 1.
    constexpr const char* kExpected = R"(return {
	map = 4,
	width = 3,
	height = 2,
	blocksize = 32,
	money = 150,
	lifes = 7,
	avgLvl = 5,
	types = {
		{ 2001, 2002 },
		{ 2041 },
	},
--[[
	waves = {
		{waveDifficulty = 1, },
		{waveDifficulty = 2, waveRobustness = 3, },
	},
--]]
	wavegenerator = {
		{waveDifficulty = 1, wvs = 2, totalDif = 30, delay = 15},
		{wvs = 3, boss = {2100,2101,}, totalDif = 10, delay = 20, ignoreTypes = { true, false, }},
	},
--[[
leveldata['sample'] = {}
leveldata['sample']['types'] = [
    [2001, 2002],
    [2041],
]
leveldata['sample']['wavegenerator'] = {
    1: {'waveDifficulty': 1, 'wvs': 2, 'totalDif': 30, 'delay': 15},
    2: {'wvs': 3, 'boss': [2100, 2101], 'totalDif': 10, 'delay': 20, 'ignoreTypes': [True, False]}
}
leveldata['sample']['startTimeLineIndex'] = 2
leveldata['sample']['useTimelineOffset'] = 1
leveldata['sample']['useTimelineChanges'] = [2, 3]
--]]
	startTimeLineIndex = 2,
	useTimelineOffset = 1,
	useTimelineChanges = {2, 3, },
	board = {
		{{I=3,R=90,I3=5,R3=0},{I=-10,type=2},{I=-20,S=4,subR=0,mIsUnit=true}},
		{{I=1,I0=7,R0=180,I2=1001,subX2=9,subRX2=90,sIsUnit2=true},{I=1510,I2=4},{I=0}}
	},
}
)";
    const std::vector<std::string> written = linesOf(levelText(level, smallBoard(), options));
    const std::vector<std::string> expected = linesOf(kExpected);
    // Runs to the end of the longer text, so a missing or surplus line is reported as (none) and
    // neither vector is read past its end.
    for (std::size_t line = 0; line < std::max(written.size(), expected.size()); ++line) {
        EXPECT_EQ(line < written.size() ? written[line] : "(none)", line < expected.size() ? expected[line] : "(none)")
            << "line " << line + 1;
    }

    // Without an offset, neither notation names one; a level's own waves stay data beside the comment.
    level.useTimelineOffset = 0;
    level.waves = sampleLevel().waves;
    const std::string plain = levelText(level, smallBoard(), options);
    EXPECT_EQ(plain.find("useTimelineOffset"), std::string::npos);
    // The options still hold two battle waves, so the text has both lists; equality with the
    // level's own shows that the reader skips the comment.
    EXPECT_EQ(readBack(plain).waves, sampleLevel().waves);
}

TEST(LevelWriter, TheWaveLimitDropsLaterVariants) {
    // The lower of waveCount and maxWaves is the bound, and the bound itself is kept: with 10 and
    // 2, index 3 goes while 2 and 0 stay.
    const std::string limited =
        levelText(sampleLevel(), smallBoard(), {.levelId = "sample", .waveCount = 10, .maxWaves = 2});
    EXPECT_EQ(limited.find("I3="), std::string::npos);
    EXPECT_NE(limited.find("I2=1001"), std::string::npos);
    EXPECT_NE(limited.find("I0=7"), std::string::npos);
    // Here waveCount alone sets the bound, with the same effect on index 3.
    const std::string fewWaves = levelText(sampleLevel(), smallBoard(), {.levelId = "sample", .waveCount = 2});
    EXPECT_EQ(fewWaves.find("I3="), std::string::npos);
}

TEST(LevelWriter, ABlankBoardKeepsTheRestOfTheLevel) {
    const LevelTable level = sampleLevel();
    const LevelTable read =
        readBack(levelText(level, smallBoard(), {.levelId = "sample", .blank = true, .waveCount = 2}));
    ASSERT_TRUE(read.board);
    for (const std::vector<BoardCell>& row : read.board->rows) {
        ASSERT_EQ(row.size(), 3u);
        // Whole cells are compared, so a rotation or variant left over from smallBoard would fail
        // too.
        for (const BoardCell& cell : row) EXPECT_EQ(cell, BoardCell{.base = {.id = kDarknessId}});
    }
    EXPECT_EQ(read.wavegenerator, level.wavegenerator);
    EXPECT_EQ(read.waves, level.waves);
}

TEST(LevelWriter, RecipesInBothNotations) {
    const std::string text = levelText(sampleLevel(), smallBoard(), {.levelId = "sample", .waveCount = 2});
    // The piece with a line end between two closing braces pins the end of the Python dictionary:
    // no comma follows its last recipe, whereas the table rows each end in one.
    for (const char* part : {"{waveDifficulty = 1, wvs = 2, totalDif = 30, delay = 15},", "boss = {2100,2101,}",
                             "ignoreTypes = { true, false, }", "leveldata['sample'] = {}",
                             "    1: {'waveDifficulty': 1, 'wvs': 2, 'totalDif': 30, 'delay': 15},",
                             "'boss': [2100, 2101]", "'ignoreTypes': [True, False]}\n}",
                             "leveldata['sample']['useTimelineChanges'] = [2, 3]", "\t\t{ 2001, 2002 },"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
}

TEST(LevelWriter, SavingReplacesTheFileOrSaysWhyNot) {
    FakeSystem fakes;
    EXPECT_TRUE(saveLevelFile(fakes.resources, "sample", "return {}\n", fakes.log));
    EXPECT_EQ(fakes.resources.files.at("levels/sample.table"), "return {}\n");

    fakes.resources.isFull = true;
    EXPECT_FALSE(saveLevelFile(fakes.resources, "sample", "return { money = 1 }\n", fakes.log));
    EXPECT_EQ(fakes.resources.files.at("levels/sample.table"), "return {}\n");
    // takeErrors also empties the log, so the count further down starts afresh: four refused ids
    // give 4 there, not 5.
    EXPECT_EQ(fakes.log.takeErrors().size(), 1u);

    // With room again, a refusal can come only from the id. The single file left at the end shows
    // that none of these ids was written under another name.
    fakes.resources.isFull = false;
    for (const char* id : {"../settings", "", "a/b", "x.table"}) {
        EXPECT_FALSE(saveLevelFile(fakes.resources, id, "return {}\n", fakes.log)) << id;
    }
    EXPECT_EQ(fakes.log.takeErrors().size(), 4u);
    EXPECT_EQ(fakes.resources.files.size(), 1u);
}

}  // namespace
}  // namespace drunvald
