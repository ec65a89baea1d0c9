/*
 * Bakes small recipes and scores given as text and checks what is made again, how faults are named
 * and how the decoded result sounds. Text goes in through source(), bake() makes the files, and
 * baked() reads one back as samples, so it can be called only after a bake that made the file. The
 * last test goes around the bakery and compares the notes that parseScore() gives.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <span>

#include <gmock/gmock.h>
#include <unistd.h>

#include "bake/bakery.h"
#include "bake/sound/recipe.h"
#include "bake/sound/score.h"
#include "bake/text.h"
#include "sound_support.h"

namespace drunvald::bake {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

class SoundRecipes : public testing::Test {
protected:
    void SetUp() override { writeFile(root_ + "/sources/library/ink.svg", R"(<svg><palette ink="#000000"/></svg>)"); }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void source(const std::string& name, const std::string& text) { writeFile(root_ + "/sources/" + name, text); }
    BakeReport bake() { return bakeAll({root_ + "/sources", root_ + "/out", ""}); }
    // Files lie directly under sounds by the name in their recipe: loop.ogg is found here though
    // its score lies in sounds/music.
    Decoded baked(const std::string& name) { return decode(readFile(root_ + "/out/sounds/" + name)); }

    const std::string root_ = testing::TempDir() + "sound_recipes" + std::to_string(getpid());
};

TEST_F(SoundRecipes, RemakesOnlyTheSoundWhoseLinesChanged) {
    const std::string beep = "sound beep.wav\n  sine pitch 440 env 0.01 0.1\n";
    source("sounds/a.sounds", beep + "sound click.wav\n  noise band 3000 env 0.001 0.02\n");
    EXPECT_EQ(bake().made, 2);
    EXPECT_EQ(bake().made, 0);

    // The comment moves every line down by one, yet nothing is made again, so it is the recipe
    // that counts and not the text of the file.
    source("sounds/a.sounds", "# now with a comment\n" + beep + "sound click.wav\n  noise band 3000 env 0.001 0.02\n");
    EXPECT_EQ(bake().made, 0);
    source("sounds/a.sounds", beep + "sound click.wav\n  noise band 4000 env 0.001 0.02\n");
    EXPECT_EQ(bake().made, 1);
    // A default of the file changes every sound of it.
    source("sounds/a.sounds", "loud -30\n" + beep + "sound click.wav\n  noise band 4000 env 0.001 0.02\n");
    EXPECT_EQ(bake().made, 2);
}

TEST_F(SoundRecipes, NamesTheLineOfAFault) {
    source("sounds/a.sounds", "loud -20\nsound a.wav\n  sine pitch 440\n  sine pitch 440 wobble 3\n");
    source("sounds/b.sounds", "sound b.flac\n  sine\n");
    // This stops the whole bake with an exception, while the other faults of this test are
    // gathered in the report.
    EXPECT_THROW(bake(), BakeError);  // no file can be made as .flac

    source("sounds/b.sounds", "sound b.wav\n  sine pitch x2\n");
    source("sounds/music/c.score",
           "music c.ogg\ninstrument pad\n  sine sustain\ninstrument lead\n  sine\n"
           "section A\n  pad c4:4\n  pad e4:2\n  lead chords C:4 Dm:4\nform A A\n");
    // One bake reports all three faults, in the order of the sources. In the score the two pad
    // lines follow each other and give 4 + 2 = 6 beats, against 4 + 4 = 8 for the lead.
    EXPECT_THAT(bake().errors, ElementsAre(AllOf(HasSubstr("a.sounds"), HasSubstr("line 4"), HasSubstr("wobble")),
                                           AllOf(HasSubstr("b.sounds"), HasSubstr("line 2"), HasSubstr("multiple")),
                                           AllOf(HasSubstr("c.score"), HasSubstr("6 beats"), HasSubstr("8 beats"))));
}

// A gain of 40 would drive the square far past full scale, so only the ceiling can hold its peak.
// A gain of 0.001 lies 60 dB down, so the soft sine must be raised to reach its loudness.
TEST_F(SoundRecipes, PeaksStayBelowTheCeilingAndQuietSoundsAreBroughtUp) {
    source("sounds/a.sounds",
           "sound loud.wav\n  loud 0\n  square pitch 100 env 0.01 0.5 0.1 gain 40 drive 5\n"
           "sound soft.wav\n  loud -20\n  sine pitch 440 env 0.01 0.3 0.05 gain 0.001\n");
    ASSERT_THAT(bake().errors, ElementsAre());
    EXPECT_NEAR(baked("loud.wav").peakDb(), kPeakDb, 0.1);
    // A sine's loudest 50 ms at -20 dB peak 3 dB higher.
    EXPECT_NEAR(baked("soft.wav").peakDb(), -17, 0.5);
}

TEST_F(SoundRecipes, MusicThatRingsPastTheEndSoundsAtTheStart) {
    // The last note is held over the end, and the room rings on: both must come round to the start.
    source("sounds/music/_band.score", "instrument organ\n  triangle env 0.01 0 0.3 sustain\n");
    // The organ is defined in _band.score alone, so the loop also needs instruments to carry over
    // from one score to another.
    source("sounds/music/loop.score",
           "music loop.ogg\ntempo 120\nreverb 0.5 0.8\nsection A\n  organ r:4 c4:2\nform A\n");
    ASSERT_THAT(bake().errors, ElementsAre());
    const Decoded loop = baked("loop.ogg");
    // At 120 beats a minute a beat lasts half a second, so 4 + 2 beats make 3 seconds. The release
    // and the reverb must not make the file longer.
    EXPECT_NEAR(loop.seconds(), 3.0, 0.001);
    EXPECT_LE(loop.seamJump(), 3 * loop.usualStepNearSeam());
    // The section opens with a rest of four beats, so whatever is heard this early can only be the
    // tail of the end.
    const auto start = std::span(loop.samples).first(2000);
    EXPECT_TRUE(std::ranges::any_of(start, [](float value) { return std::abs(value) > 0.01; }))
        << "the start is silent";
}

TEST(Scores, TurnChordsArpsHitsAndRepeatsIntoNotes) {
    // The harp's written line begins where its arpeggio ends: a4 at beat 4 for 1.5 beats, c#5 and
    // e5 together at 5.5, a rest from 6 to 7, and bb3 at 7.
    const std::string text =
        "music m.ogg\nbeats 4\n"
        "instrument pad octave 3\n  sine sustain\n"
        "instrument harp octave 4\n  sine\n"
        "instrument drum octave 2\n  sine pitch 60\n"
        "section A\n  pad chords Am:4 F#m7:4\n  harp arp 1 C:4\n  drum hits x...o...\n"
        "  harp a4:1.5 c#5+e5:0.5! r:1 bb3:1?\nform A A\n";
    const Score score = parseScore({{"m.score", text}});
    // The parts fill a section of 8 beats, and the form plays it twice.
    EXPECT_EQ(score.totalBeats, 16);
    const auto notesOf = [&](std::size_t instrument) {
        std::vector<std::pair<double, double>> notes;  // beat, frequency
        // Only the first of the two rounds is compared, with frequencies rounded to whole hertz.
        for (const NoteEvent& event : score.events) {
            if (event.instrument == instrument && event.beat < 8) notes.emplace_back(event.beat, std::round(event.hz));
        }
        // Sorted by beat and then by frequency, so the test does not depend on the order of notes
        // that sound together.
        std::ranges::sort(notes);
        return notes;
    };
    using Notes = std::vector<std::pair<double, double>>;
    // Am from octave 3 is A3, C4 and E4. F#m7 follows at beat 4 with four notes from F#3 upwards.
    EXPECT_EQ(notesOf(0), (Notes{{0, 220}, {0, 262}, {0, 330}, {4, 185}, {4, 220}, {4, 277}, {4, 330}}));
    // Up and down the chord, once a beat, the first four beats; a written part follows in the same section.
    EXPECT_EQ(notesOf(1), (Notes{{0, 262}, {1, 330}, {2, 392}, {3, 523}, {4, 440}, {5.5, 554}, {5.5, 659}, {7, 233}}));
    // Four rounds of a pattern of two beats fill the section.
    EXPECT_EQ(notesOf(2), (Notes{{0, 65}, {1, 65}, {2, 65}, {3, 65}, {4, 65}, {5, 65}, {6, 65}, {7, 65}}));
    // One round has 7 notes of the pad, 8 of the harp and 8 of the drum; two rounds make 46.
    EXPECT_THAT(score.events, SizeIs(2 * (7 + 8 + 8)));
    const auto accented = std::ranges::find(score.events, 5.5, &NoteEvent::beat);
    const auto ghost = std::ranges::find(score.events, 7.0, &NoteEvent::beat);
    ASSERT_NE(ghost, score.events.end());
    EXPECT_GT(accented->velocity, ghost->velocity);
}

}  // namespace
}  // namespace drunvald::bake
