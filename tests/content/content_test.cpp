/*
 * Feeds short tables, written inline, to the content readers and compares what comes out.
 * TableNode::parse() turns text into nodes, a read function turns those into a level, cut-scene or
 * tile map, and generateWaves() goes on from a level's recipes to its waves. Tables that cannot be
 * used must end in a ContentError, whether the parser or the reader notices; several tests also
 * want the file and line at the front of its message.
 */
#include <map>

#include <gtest/gtest.h>

#include "content/cutscene_table.h"
#include "content/level_table.h"
#include "content/table.h"
#include "content/tile_map_table.h"
#include "content/wave_generator.h"

namespace drunvald {
namespace {

// Fixed costs keep the expected waves independent of the real monster tables. Ids not listed, such
// as 2009 and 2010, have no cost.
std::optional<int> costOf(int id) {
    static const std::map<int, int> kCosts{{2001, 1}, {2002, 1}, {2003, 4}, {2011, 3}, {2012, 7}, {2015, 5}};
    return kCosts.contains(id) ? std::optional(kCosts.at(id)) : std::nullopt;
}

/// Each main wave as "id@delay" entries.
std::vector<std::string> wavesOf(const std::string& fields) {
    const LevelTable level = readLevel(TableNode::parse("return {" + fields + "}", "level"));
    // The generator is left at its default seed. The groups used below hold one monster each, so a
    // draw has just one possible outcome.
    Random random;
    std::vector<std::string> texts;
    for (const MainWave& wave : generateWaves(level.types, level.wavegenerator, costOf, random)) {
        std::string& text = texts.emplace_back();
        for (const WaveEntry& entry : wave.entries)
            text += testing::PrintToString(entry.id) + "@" + testing::PrintToString(entry.delay.value()) + " ";
    }
    return texts;
}

TEST(WaveGenerator, CheaperMonstersWeighMoreAndThoseWithoutACostAreLeftOut) {
    // Each entry is id, cost and weight, dearest first. The weights match 7 / cost + 1, rounded,
    // with 7 as the highest cost: 7 / 4 + 1 = 2.75 gives 3 and 7 / 1 + 1 gives 8. 2009 has no cost
    // and drops out.
    const std::vector<MonsterDraw> expected{{2012, 7, 2}, {2015, 5, 2}, {2003, 4, 3},
                                            {2011, 3, 3}, {2001, 1, 8}, {2002, 1, 8}};
    EXPECT_EQ(drawTable({2001, 2002, 2003, 2009, 2011, 2012, 2015}, costOf), expected);
}

TEST(WaveGenerator, SpendsBudgetsAndSetsCountdowns) {
    const std::vector<std::string> expected{
        "2010@720 ",                                     // a boss alone
        "2003@200 2003@0 2001@0 2001@0 2001@0 2001@0 ",  // the first group overspends its 6 by 2
        "2003@200 2003@40 ",                             // the second group is ignored
    };
    // Each recipe gives one main wave. In the second, 12 is split into 6 for each group: two 2003
    // at 4 each cost 8, which leaves 4 for four 2001 at 1 each. In the third, 8 buys two 2003, and
    // with wvs = 2 the second of them gets a delay of its own. The boss appears although it has no
    // cost.
    EXPECT_EQ(wavesOf(R"(types = {{2003}, {2001}}, wavegenerator = {
        {wvs = 1, boss = {2010,}, totalDif = 0, delay = 15},
        {wvs = 1, totalDif = 12, delay = 20},
        {wvs = 2, totalDif = 8, delay = 20, ignoreTypes = { false, true, }}})"),
              expected);
    // A wave for which no monster can be bought stays in the list as an empty one.
    EXPECT_EQ(wavesOf("types = {{2009}}, wavegenerator = {{totalDif = 9}}"), std::vector<std::string>{""});
}

TEST(LevelTable, ReadsCellsWithTheirTimelineAndSkipsComments) {
    // A number at the end of a key is the timeline index, so I3 and type3 describe the cell's
    // state 3. The money stands inside a comment, which leaves the default of 20, and the empty
    // cell falls back to darkness.
    const LevelTable level = readLevel(TableNode::parse(
        "return { width = 2, height = 1, --[[ money = 5, --]]\n board = {{{I=3,R=90,I3=-10,type3=2}, {}}} }", "level"));
    EXPECT_EQ(level.money, 20);
    const std::vector<BoardCell>& row = level.board.value().rows.at(0);
    EXPECT_EQ(row.at(0).base.rot, 90);
    EXPECT_EQ(row.at(0).variants.at(3).id, -10);
    EXPECT_EQ(row.at(0).variants.at(3).type, 2);
    EXPECT_EQ(row.at(1).base.id, kDarknessId);
}

TEST(LevelTable, ABrokenTableNamesItsFileAndLine) {
    // The cases cover a misspelt key, wrong or unclosed values, a call, a missing brace, a key
    // given twice, an open comment, nesting 100,000 deep, and numbers that are too large or
    // negative. The deep nesting must end in an error too and not exhaust the stack.
    const std::vector<std::string> broken{"mony = 1 }",
                                          "money = 1.5 }",
                                          "money = \"1 }",
                                          "money = run() }",
                                          "money = 1",
                                          "map = 1, map = 2 }",
                                          "--[[ }",
                                          "types = " + std::string(100000, '{'),
                                          "wavegenerator = { { totalDif = 1e300 } } }",
                                          "wavegenerator = { { totalDif = -1 } } }",
                                          "wavegenerator = { { wvs = 1000000000 } } }"};
    for (const std::string& rest : broken) {
        try {
            readLevel(TableNode::parse("return {\n" + rest, "a.table"));
            ADD_FAILURE() << rest;
        } catch (const ContentError& error) {
            EXPECT_TRUE(std::string_view(error.what()).starts_with("a.table:2: ")) << error.what();
        }
    }
}

TEST(LevelTable, AnIdCannotLeaveTheFolder) {
    EXPECT_EQ(levelFileName("21_1"), "levels/21_1.table");
    EXPECT_EQ(cutsceneFileName("mountainpeak4"), "cutscenes/mountainpeak4.table");
    // The id becomes part of a file name, so an empty one and those with a slash or backslash are
    // refused, for levels and cut-scenes alike.
    for (const char* id : {"", "../x", "/x", "a\\b"}) {
        EXPECT_THROW(levelFileName(id), ContentError);
        EXPECT_THROW(cutsceneFileName(id), ContentError);
    }
}

TEST(CutsceneTable, ReadsWalksAndRefusesWhatCannotBeWalked) {
    const CutsceneTable read = readCutscene(TableNode::parse(
        R"(return { guardianPath = {{{x = 2, y = 3}}, {{x = 4, y = 1, dir = -1, conversationID = "c1"},
        req = {id = "marble1", states = {1, 2}}}} })",
        "a.table"));
    ASSERT_EQ(read.guardianPath.size(), 2U);
    EXPECT_EQ(read.guardianPath[0].points.at(0).cell, (GridPos{2, 3}));
    // The first walk needs no requirement; a later one has to say in which states it is taken.
    EXPECT_FALSE(read.guardianPath[0].req);
    const CutscenePoint& last = read.guardianPath[1].points.at(0);
    EXPECT_EQ(last.dir, -1);
    EXPECT_EQ(last.conversationID, "c1");
    EXPECT_EQ(read.guardianPath[1].req->states, (std::vector<int>{1, 2}));

    const std::vector<std::string> broken{
        "{{x = 1, y = 1}}, {{x = 1, y = 1}}",  // the second walk names no state
        "{{}}",                                // a walk without points
        "{{{x = 0, y = 1}}}",                  // off the board's numbering
        "{{{x = 1, y = 1, dir = 0}}}",         // neither left nor right
    };
    for (const std::string& walks : broken) {
        try {
            readCutscene(TableNode::parse("return {\n guardianPath = {" + walks + "} }", "a.table"));
            ADD_FAILURE() << walks;
        } catch (const ContentError& error) {
            EXPECT_TRUE(std::string_view(error.what()).starts_with("a.table:2: ")) << error.what();
        }
    }
}

TEST(CutsceneTable, ReadsItsConversationsAndTheirSharedSteps) {
    const CutsceneTable read = readCutscene(TableNode::parse(
        R"(return { guardianPath = {{{x = 2, y = 3, conversationID = "c1"}}},
        commonTexts = { End2 = { answers = { { "Keep1", "", 2 }, { "Leave1" } }, partner_image = "keeper.png" } },
        c1 = { conversationID = "marble1", start = { text = "Hello", answers = { { "Who1", "Who2" }, { "End1", "End2" } } },
               Who2 = { answers = { { "End1", "End2" } } } } })",
        "a.table"));
    ASSERT_EQ(read.conversations.size(), 1U);
    // Conversations are filed under the key that the walk's point names, here c1. The
    // conversationID inside the table is a separate value, marble1.
    const Conversation& c1 = read.conversations.at("c1");
    EXPECT_EQ(c1.conversationID, "marble1");
    EXPECT_EQ(c1.partnerImage, "images/npc/unknown.png");
    EXPECT_EQ(c1.startText, "Hello");
    ASSERT_EQ(c1.start.answers.size(), 2U);
    // An answer's second value names the next step and an optional third one a state. With one
    // value, as in "Leave1", next is empty.
    EXPECT_EQ(c1.start.answers[0].next, "Who2");
    EXPECT_FALSE(c1.start.answers[0].state);
    EXPECT_EQ(c1.steps.at("Who2").answers.size(), 1U);
    const ConversationStep& end = read.commonTexts.at("End2");
    EXPECT_EQ(end.partnerImage, "keeper.png");
    EXPECT_EQ(end.answers[0].state, 2);
    EXPECT_EQ(end.answers[1].next, "");

    const std::vector<std::string> broken{
        "c1 = { conversationID = \"m\" }",                                          // no start
        "c1 = { start = { answers = {} } }",                                        // a start without its text
        "c1 = { start = { text = \"T\", answers = { { \"A\", \"B\", 1, 2 } } } }",  // four values
        "c1 = { start = { text = \"T\", answers = { {}, {}, {}, {} } } }",          // empty answers
        "c1 = { start = { text = \"T\" }, Step2 = 5 }",                             // a step that is no table
        "commonTexts = { End2 = { answer = {} } }",                                 // a misspelt key
    };
    for (const std::string& rest : broken) {
        EXPECT_THROW(
            readCutscene(TableNode::parse("return { guardianPath = {{{x = 1, y = 1}}},\n" + rest + " }", "a.table")),
            ContentError)
            << rest;
    }
}

TEST(TileMapTable, KeepsFlipFlagsAndReadsPropertiesGivenAsText) {
    const TileMapTable map =
        readTileMap(TableNode::parse(R"(return { width = 2, height = 1, tilewidth = 8, tileheight = 4,
        tilesets = {{ tiles = {{ id = 0, image = "../images/a.png", width = 8, height = 4 }} }},
        layers = {{ type = "tilelayer", properties = { ratio = "0.5" }, data = { 0, 2147483649 } }} })",
                                     "map"));
    EXPECT_EQ(map.tilesets.at(0).tiles.at(0).image, "images/a.png");
    // 2147483649 is 0x80000001, a flag in the top bit plus tile 1. It does not fit a signed 32-bit
    // number, so the data must be kept unsigned and unmasked.
    EXPECT_EQ(map.layers.at(0).data.at(1), 0x80000001U);
    EXPECT_EQ(map.layers.at(0).ratio, 0.5);
}

}  // namespace
}  // namespace drunvald
