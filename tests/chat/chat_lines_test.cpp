/*
 * Checks the functions that turn raw chat text into what is shown: reading a line into its fields,
 * decoding its text, cutting out item links, and working out the hours between server and local
 * time. They are called directly, without a session or a server. Much of the input is malformed on
 * purpose, because a bad field must fall back to a default, a bad line be skipped and a bad link
 * stay text.
 */
#include "chat/chat_lines.h"

#include <gtest/gtest.h>

#include "items/item_string.h"

namespace drunvald {
namespace {

// The link tests need an item string that can be read, since only such a link is cut out of the
// text.
constexpr std::string_view kSword = "YD817;YT1;YS1;YR3;YA2;YV10;YU2;ST4;HP12;YL1;";

TEST(ChatLines, ReadsTimeSenderColoursAndUser) {
    struct Case {
        std::string_view line;
        std::string shown;
        int colour;
        std::optional<int> shadow;
        int userId;
    };
    // Underscores split the sender into account, colour, shadow and coded shown name. In
    // "+1050+1080-" the numbers are the code points of "Ки", which replaces the shown name but not
    // the account name. An unreadable colour becomes 1, an empty or unreadable shadow is left out,
    // and a missing or unreadable user id becomes -1.
    for (const Case& c : {
             Case{"2024-05-01 23:40&&Korrin_3&&hello&&88", "Korrin", 3, std::nullopt, 88},
             Case{"2024-05-01 23:40&&Korrin&&hello&&88", "Korrin", 1, std::nullopt, 88},
             Case{"2024-05-01 23:40&&Korrin_2_7&&hello", "Korrin", 2, 7, -1},
             Case{"2024-05-01 23:40&&Korrin_2_7_&&hello&&5", "Korrin", 2, 7, 5},
             Case{"2024-05-01 23:40&&Korrin_2__+1050+1080-&&hello&&5", "Ки", 2, std::nullopt, 5},
             Case{"2024-05-01 23:40&&Korrin_x_y&&hello&&id", "Korrin", 1, std::nullopt, -1},
         }) {
        const auto line = parseChatLine(c.line, "Me");
        ASSERT_TRUE(line) << c.line;
        EXPECT_EQ(line->hour, 23);
        EXPECT_EQ(line->minute, 40);
        EXPECT_EQ(line->accountName, "Korrin");
        EXPECT_EQ(line->shownName, c.shown) << c.line;
        EXPECT_EQ(line->colour, c.colour) << c.line;
        EXPECT_EQ(line->shadow, c.shadow) << c.line;
        EXPECT_EQ(line->userId, c.userId) << c.line;
        EXPECT_EQ(line->text, "hello");
    }
}

TEST(ChatLines, TheTimeStampFollowsTheOffsetAroundTheClock) {
    // Hours wrap at both ends: 23 + 2 is 25 and becomes 01, and 1 - 3 is -2 and becomes 22.
    EXPECT_EQ(chatTimeStamp(23, 40, 2), "[01:40] ");
    EXPECT_EQ(chatTimeStamp(1, 5, -3), "[22:05] ");
    EXPECT_EQ(chatTimeStamp(9, 5, 0), "[09:05] ");
    EXPECT_FALSE(chatColour(11));
    EXPECT_FALSE(chatColour(-1));
    EXPECT_EQ(chatColour(10)->r, 0.5);
}

// Lines come from other players: whatever lacks a readable time or a sender is skipped, nothing crashes.
TEST(ChatLines, SkipsMalformedLines) {
    for (std::string_view line :
         {"", "hello", "23:40&&Korrin&&hi", "2024-05-01 2340&&Korrin&&hi", "2024-05-01 ab:cd&&Korrin&&hi",
          "2024-05-01 25:10&&Korrin&&hi", "2024-05-01 10:61&&Korrin&&hi", "2024-05-01 10:10", "2024-05-01 10:10&&&&hi",
          "2024-05-01 10:10&&_3&&hi", "\xff\xfe 1:\xff&&\x01&&", "a b:c&&d"}) {
        EXPECT_FALSE(parseChatLine(line, "Me")) << line;
    }
    // The least that passes: the date is not checked, single digits do for the time, and text and
    // user id may be missing.
    EXPECT_TRUE(parseChatLine("d 0:0&&x", "Me"));
}

TEST(ChatLines, TextLosesTheOwnAddressAndIsDecoded) {
    struct Case {
        std::string_view text, shown;
    };
    // The address is dropped wherever it stands as a whole word, so "@Mee" stays. An ending "@U8"
    // selects the decoding of "+252-" as a code point, and escapes such as \xc3 then stay as
    // typed; without it the escapes are decoded. The raw strings hold those backslashes as
    // characters, not as bytes.
    for (const Case& c : {
             Case{"@Me hi", "hi"},
             Case{"@Me hi @Me there", "hi there"},
             Case{"@Mee hi", "@Mee hi"},
             Case{"Gr+252-n@U8", "Grün"},
             Case{R"(Gr\xc3\xbcn)", "Grün"},
             Case{R"(\xc3\x9f\xc3\x84\xc3\xa4)", "ßÄä"},
             Case{R"(Gr\xc3\xbcn+252-@U8)", R"(Gr\xc3\xbcnü)"},
             Case{"+1055+1088+1080+1074+1077+1090-@U8", "Привет"},
         }) {
        EXPECT_EQ(readableChatText(std::string(c.text), "Me"), c.shown) << c.text;
    }
}

TEST(ChatLines, CutsTextAtReadableItemLinks) {
    const std::string link = "IT<" + std::string(kSword) + ">";
    const auto twice = splitItemLinks("look " + link + " and " + link);
    // An item piece holds only what stands between the brackets, and no empty piece follows a link
    // at the end.
    ASSERT_EQ(twice.size(), 4u);
    EXPECT_EQ(twice[0].text, "look ");
    EXPECT_TRUE(twice[1].item);
    EXPECT_EQ(twice[1].text, kSword);
    EXPECT_EQ(twice[2].text, " and ");
    EXPECT_FALSE(twice[2].item);
    EXPECT_TRUE(twice[3].item);

    const auto alone = splitItemLinks(link);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_TRUE(alone[0].item);
}

// A typed "IT<junk>" or an unclosed link is shown as the text it is.
TEST(ChatLines, UnreadableLinksStayText) {
    for (std::string_view text :
         {"IT<junk>", "see IT<YT16;YR1;YA1;> here", "IT<", "IT<YD817;YT1;", "IT<>", ">IT<<>>"}) {
        const auto pieces = splitItemLinks(text);
        ASSERT_EQ(pieces.size(), 1u) << text;
        EXPECT_FALSE(pieces[0].item);
        EXPECT_EQ(pieces[0].text, text);
    }
    const auto mixed = splitItemLinks("IT<junk> IT<" + std::string(kSword) + ">");
    // The junk link joins the plain text around it instead of becoming a piece of its own.
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].text, "IT<junk> ");
    EXPECT_TRUE(mixed[1].item);
}

TEST(ChatLines, TheOffsetComesFromTheReferenceLine) {
    struct Case {
        std::string_view reference;
        TimeOfDay local;
        int offset;
    };
    // The difference is rounded to whole hours, the short way round midnight: 14:31 to 16:30 is
    // 119 minutes and gives 2, and 23:50 to 0:48 is 58 minutes and gives 1. A reference that
    // cannot be read gives 0.
    for (const Case& c : {
             Case{"2024-05-01 14:31&&System&&now", {16, 30}, 2},
             Case{"2024-05-01 14:31", {14, 30}, 0},
             Case{"2024-05-01 23:50&&System", {0, 48}, 1},
             Case{"2024-05-01 08:01&&System", {2, 0}, -6},
             Case{"junk", {16, 30}, 0},
         }) {
        EXPECT_EQ(chatTimeOffset(c.reference, c.local), c.offset) << c.reference;
    }
}

}  // namespace
}  // namespace drunvald
