/*
 * Checks the saved boxes, sounds, texts and text helpers of a game state on top of an in-memory
 * system. A second GameState over the same FakeSystem plays the next start of the game: what it
 * knows must have come through the files or the cloud. The text tests either read the real content
 * folder through the fake resources or supply one small translation file of their own.
 */
#include <gtest/gtest.h>

#include "frame/state/game_state.h"
#include "frame/state/key_captions.h"
#include "frame/state/string_operations.h"
#include "tests/fakes/fake_system.h"

namespace drunvald {
namespace {

TEST(StorageBoxTest, StoredKeysSurviveAndDamagedFilesGiveTheDefaults) {
    // An array and a bare number are valid JSON but no object with keys, and the third text breaks
    // off before its value.
    for (const char* damaged : {"", "[1]", "{\"language\":", "7"}) {
        FakeSystem fake;
        fake.documents.files["databox.json"] = damaged;
        // This state is gone at the end of the statement, so the value must be in the file before
        // the next state reads it.
        GameState(fake.system).databox.set("language", "german");
        const GameState restarted(fake.system);
        EXPECT_EQ(restarted.databox["language"].toText(), "german");
        EXPECT_EQ(restarted.databox["zoomValue"].toText(), "40");
    }
}

/// A box file that cannot be read keeps its content beside the box, and what the run writes is saved as usual: a won
/// level's journal written that run is there at the next start.
TEST(StorageBoxTest, AnUnreadableFileIsSetAsideAndTheRunIsSaved) {
    const std::string old = R"({"language":"russian","msg_lvlSuccess":"unsent"})";
    FakeSystem fake;
    fake.documents.files["databox.json"] = old;
    // The first name for setting a file aside is already taken, so the box has to move on to the
    // suffix -2 and leave this content alone.
    fake.documents.files["databox.json.unreadable"] = "an earlier run's";
    fake.documents.unreadable.insert("databox.json");
    GameState state(fake.system);
    EXPECT_EQ(state.databox["zoomValue"].toText(), "40");
    state.databox.set("msg_lvlSuccess", "won 3");
    EXPECT_EQ(fake.documents.files["databox.json.unreadable"], "an earlier run's");
    // Looks into the map directly, because the unreadable mark moved along with the file and read
    // would give nothing.
    EXPECT_EQ(fake.documents.files["databox.json.unreadable-2"], old);
    // Taking the errors also empties the log, so the check after the restart sees only what the
    // second start adds.
    EXPECT_EQ(fake.log.takeErrors().size(), 1U);

    const GameState restarted(fake.system);
    EXPECT_EQ(restarted.databox["msg_lvlSuccess"].toText(), "won 3");
    EXPECT_TRUE(fake.log.takeErrors().empty());
}

TEST(StorageBoxTest, AnUnreadableFileThatCannotBeSetAsideIsNeverOverwritten) {
    const std::string old = R"({"language":"russian","msg_lvlSuccess":"unsent"})";
    FakeSystem fake;
    fake.documents.files["databox.json"] = old;
    fake.documents.unreadable.insert("databox.json");
    fake.documents.refusesRenames = true;
    GameState state(fake.system);
    state.databox.set("language", "german");
    // The run goes on with its values in memory although none of them may reach the file.
    EXPECT_EQ(state.databox["language"].toText(), "german");
    // Deleting the box is one more way to lose the old content, so it too must leave the file as
    // it was.
    state.databox.deleteBox();
    EXPECT_EQ(fake.documents.files["databox.json"], old);
    EXPECT_EQ(fake.log.takeErrors().size(), 1U);
}

TEST(StorageBoxTest, AFailedSaveIsLoggedAndTheCloudCopyWinsOnAppleDevices) {
    FakeSystem fake;
    fake.system.platform = Platform::MacOs;
    fake.system.cloud = &fake.cloud;
    GameState state(fake.system);
    // The folder becomes full only after the state is built, so the single error belongs to the
    // save that follows.
    fake.documents.isFull = true;
    state.advbox->set("level", 9);
    EXPECT_EQ(fake.log.takeErrors().size(), 1U);
    // The write was refused, so the 9 cannot come from the file; the new state has it from the
    // cloud.
    EXPECT_EQ(GameState(fake.system).advbox["level"].intOr(0), 9);
}

TEST(SoundsTest, ATrackGoesOnAndCrowdedEffectsAreDropped) {
    FakeSystem fake;
    GameState state(fake.system);
    state.sounds.playStream("map_lava_music");
    state.sounds.playStream("map_cave_with_lava_music");
    // The second request found its track already running, so only one start is recorded.
    EXPECT_EQ(fake.audio.played.size(), 1U);
    for (int death = 0; death < 15; ++death) state.sounds.play("orc_death_1");
    // One music track and 14 of the 15 deaths make 15, so the last death was dropped.
    EXPECT_EQ(fake.audio.played.size(), 15U);
    EXPECT_EQ(fake.audio.channels[16].volume, 0.6);
    state.sounds.play("coins");
    EXPECT_TRUE(fake.audio.isActive(17));
}

TEST(TextsTest, EveryShippedKeyIsDefinedOnceInFourLanguages) {
    const DiskFolder content(DRUNVALD_CONTENT);
    FakeSystem fake;
    fake.resources.beneath = &content;
    const GameState state(fake.system);
    // Without this check an empty text table would pass, as it would have no errors to log.
    EXPECT_TRUE(state.texts.find("gender_his"));
    for (const std::string& error : fake.log.errors()) ADD_FAILURE() << error;
}

TEST(TextsTest, FallsBackToEnglishAndFillsPlaceholders) {
    FakeSystem fake;
    // The file holds a backslash and an n, which the translation turns into a line break. It has
    // only an English line, so German has to fall back.
    fake.resources.files["translations/a.txt"] = "[hail]\nen: XXnameXX\\nXXhis_herXX XXvalXX\n";
    GameState state(fake.system);
    state.databox.set("language", "german");
    // The name is kept in its encoded form; 235 is the code point of ë.
    state.advbox->set("name", "Zo+235-");
    state.advbox->set("gender", "female");
    EXPECT_EQ(state.texts.translate("hail", {.val = 3}), "Zoë\nher 3");
    // The number after the d is the power level, and its line is left out when it is 0, as the
    // next case shows. Words are parted at capitals and digits.
    EXPECT_EQ(state.texts.getReqLevelText("passBossd2"), "pass Boss\nPower Level: 2");
    EXPECT_EQ(state.texts.getReqLevelText("caves1d0"), "caves 1");
}

TEST(TextsTest, KeyNamesReadAsThePlayerKnowsThemInEachLanguage) {
    const DiskFolder content(DRUNVALD_CONTENT);
    FakeSystem fake;
    fake.resources.beneath = &content;
    GameState state(fake.system);
    struct Case {
        std::string_view key, english, russian;
    };
    for (const Case& row : {Case{"left", "Left", "Влево"},
                            {"space", "Space", "Пробел"},
                            {"escape", "Esc", "Esc"},
                            {"leftShift", "Left Shift", "Левый Shift"},
                            {"deleteBack", "Backspace", "Backspace"},
                            {"q", "Q", "Q"},
                            {"7", "7", "7"},
                            {"/", "/", "/"},
                            {"f10", "F10", "F10"},
                            {"numPad4", "Num 4", "Num 4"},
                            {"buttonX", "buttonX", "buttonX"},
                            {"", "", ""}}) {
        // The language changes twice in each row, so a caption remembered from the language before
        // would show up as a mismatch.
        state.databox.set("language", "english");
        EXPECT_EQ(keyCaption(state.texts, row.key), row.english) << row.key;
        state.databox.set("language", "russian");
        EXPECT_EQ(keyCaption(state.texts, row.key), row.russian) << row.key;
    }
    state.databox.set("language", "german");
    EXPECT_EQ(keyCaption(state.texts, "down"), "Runter");
}

TEST(StringOperationsTest, SurvivesHostileText) {
    // The hyphen is written as its code 45, since a bare one ends a run of codes.
    EXPECT_EQ(utf8Encode("ä-ö"), "+228+45+246-");
    for (const char* text : {"a+b", "+-+", "+43-", "Тролль 1"}) EXPECT_EQ(utf8Decode(utf8Encode(text)), text);
    // Zero, the surrogate half 55296, a number out of range and a negative one all vanish, while
    // the unfinished +12 at the end keeps its digits.
    EXPECT_EQ(utf8Decode("+0-+55296-+1e99-+-5-x+12"), "x12");
    // The long name finds the value stored under the short key DM.
    EXPECT_EQ(findKeyInteger("YD1;DM7;", "Damage"), 7);
    // A key without digits gives no value, which is not the same as 0.
    EXPECT_FALSE(findKeyInteger("DM;", "DM"));
    // 999 separators make 1000 parts, which is still accepted; one more separator gives an empty
    // result instead of a shortened one.
    EXPECT_EQ(splitString(std::string(999, '|'), "|").size(), 1000U);
    EXPECT_TRUE(splitString(std::string(1000, '|'), "|").empty());
}

}  // namespace
}  // namespace drunvald
