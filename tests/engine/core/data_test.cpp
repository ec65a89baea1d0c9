/*
 * Covers the engine's basic data tools: the loose Value type, JSON and XML parsing, the log,
 * random numbers and UTF-8. The common thread is bad input: readers fall back to a default,
 * parsers return nothing, and broken bytes become the replacement character.
 */
#include <cmath>
#include <set>

#include <gmock/gmock.h>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/utf8.h"
#include "engine/core/xml.h"

namespace drunvald {
namespace {

using testing::ElementsAre;

// A wrong path or type never fails: a missing index gives an empty value that can be indexed
// further, until the fallback applies. Fractions are cut and huge numbers held at the int limit.
// The as readers want the exact type, while the to readers convert, so "12" is a number only for
// toNumber().
TEST(Value, ReadersSurviveAnyShape) {
    const Value reply = *parseJson(R"({"waves":[{"n":3.9}],"name":7,"huge":1e300,"count":"12","off":false,"z":0})");
    EXPECT_EQ(reply["waves"][0]["n"].intOr(1), 3);
    EXPECT_EQ(reply["waves"][5]["n"]["deeper"][0].intOr(1), 1);
    EXPECT_EQ(reply["name"].stringOr("?"), "?");
    EXPECT_EQ(reply["name"].toText(), "7");
    EXPECT_EQ(reply["huge"].asInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(reply["count"].asNumber(), std::nullopt);
    EXPECT_EQ(reply["count"].toNumber(), 12);
    EXPECT_TRUE(reply.has("off"));
    EXPECT_FALSE(reply["off"].isSet());
    EXPECT_TRUE(reply["z"].isSet());
}

TEST(Value, EditsMakeTheirContainersAndNullRemoves) {
    Value box = "not a table";
    // Editing replaces the plain string by a table, as chats needs a container to live in.
    box.edit("chats").edit("Ann").push("hello");
    box.set("gone", 1);
    box.set("gone", std::optional<int>());
    EXPECT_EQ(toJson(box), R"({"chats":{"Ann":["hello"]}})");
    // The new value comes from inside the box itself, so it must survive the old content being
    // replaced.
    box = box["chats"];
    EXPECT_EQ(box, Value::object({{"Ann", Value::array({"hello"})}}));
}

TEST(Json, WhatIsWrittenReadsBack) {
    // The length is given because the text contains a zero byte; the six bytes are a, newline,
    // tab, zero and two for the Cyrillic letter.
    const Value value = Value::object({{"quote\"\\", std::string("a\n\t\0ж", 6)},
                                       {"numbers", Value::array({0.1 + 0.2, -5, 1e21, 1234567890123456.0})},
                                       {"rest", Value::array({true, nullptr, Value::object(), Value::array()})}});
    EXPECT_EQ(parseJson(toJson(value)), std::optional(value));
    EXPECT_EQ(toJson(Value::array({40, NAN, "a\xFF"})), "[40,null,\"a\uFFFD\"]");
}

TEST(Json, RefusesMalformedAndBottomlessText) {
    // Nested deeply enough to exhaust the stack of a parser that recurses without a limit.
    const std::string bottomless = std::string(100'000, '[') + std::string(100'000, ']');
    for (const std::string& text : std::vector<std::string>{"", "{", "[1,]", "{} x", "1e999", "\"\xFF\"", bottomless}) {
        EXPECT_FALSE(parseJson(text).has_value()) << text.substr(0, 10);
    }
}

TEST(Xml, ReadsATree) {
    const auto root = parseXml(R"(<?xml version="1.0"?><a><b x="1.5" y="no">hi &amp; ho</b><c/><b/></a>)");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->childrenLabelled("b").size(), 2u);
    EXPECT_EQ(root->child("b")->number("x"), 1.5);
    EXPECT_EQ(root->child("b")->number("y"), std::nullopt);
    EXPECT_EQ(root->child("b")->text, "hi & ho");
    EXPECT_EQ(root->child("d"), nullptr);
}

TEST(Xml, RefusesMalformedAndBottomlessText) {
    std::string bottomless;
    for (int i = 0; i < 200'000; ++i) bottomless += i < 100'000 ? "<a>" : "</a>";
    for (const std::string& text : std::vector<std::string>{"", "text", "<a><b></a>", bottomless}) {
        EXPECT_FALSE(parseXml(text)) << text.substr(0, 10);
    }
}

TEST(Log, ReportsARecurringErrorOnce) {
    std::vector<std::string> lines;
    Log log([&](std::string_view line) { lines.emplace_back(line); });
    log.info("started");
    log.error("cannot read {}", "a.png");
    log.error("cannot read {}", "a.png");
    // The prefix goes to the output only; the collected error is kept without it.
    EXPECT_THAT(lines, ElementsAre("started", "error: cannot read a.png"));
    EXPECT_THAT(log.takeErrors(), ElementsAre("cannot read a.png"));
    EXPECT_TRUE(log.errors().empty());
}

TEST(Random, FollowsThePublishedSequence) {
    // The upper 53 bits of the first 64-bit number, scaled by 2 to the power -53, fill a double's
    // precision and stay below 1.
    EXPECT_EQ(Random(0).real(), static_cast<double>(0xe220a8397b1dcdaf >> 11) * 0x1p-53);
}

TEST(Random, WholeNumbersCoverTheTruncatedBounds) {
    Random random;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(random.whole(-1.9, 2.9));
    // Both bounds are cut towards zero and included: -1.9 becomes -1 and 2.9 becomes 2. With 200
    // draws, missing one of four values is practically impossible.
    EXPECT_THAT(seen, ElementsAre(-1, 0, 1, 2));
}

TEST(Utf8, InvalidBytesReadAsTheReplacementCharacter) {
    // The cut-off euro sign at the end gives one replacement for each of its two bytes.
    EXPECT_EQ(codePoints("aж\xFF€\xE2\x82"), U"aж\uFFFD€\uFFFD\uFFFD");
    EXPECT_EQ(toUtf8(char32_t{0xD800}), "\uFFFD");
}

TEST(Utf8, CutsOnlyBetweenCodePoints) {
    // The characters take 1, 2 and 3 bytes. Five bytes would split the last one, so only the first
    // three bytes remain.
    EXPECT_EQ(utf8Prefix("aж€", 5), "aж");
    EXPECT_EQ(utf8Prefix("aж€", 3), "aж");
    EXPECT_EQ(utf8Prefix("жa", 1), "");
    EXPECT_EQ(previousCodePointStart("aж€", 6), 3u);
}

}  // namespace
}  // namespace drunvald
