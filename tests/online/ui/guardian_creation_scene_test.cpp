/*
 * Takes the guardian creation scene from the choice of path, gender and name to the server's
 * answer and checks what is stored. Entering the scene makes its slot active and puts up a default
 * preview; a choice replaces the preview, and Start checks the name before anything is sent. The
 * slot is filled when the server agrees, with the weapon that the reply brings, and a refusal
 * leaves it empty. Scene, requests and test share one GameState, so the stored slot can be read
 * directly. Further tests cover the preview figure, its changing sequences and the layout on
 * several window shapes.
 */
#include "online/ui/guardian_creation_scene.h"

#include <cmath>

#include "frame/state/texts.h"
#include "guardian/guardian.h"
#include "talents/talent_trees.h"
#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

// Follows the OK in the server's reply and is stored unchanged in guardianSlot13. The number after
// YD, 40417, is also expected by itself in the lookup table.
constexpr std::string_view kWeapon = "YT1;YS3;YD40417;YR1;WD12;";

struct FakeTalentPreviews final : TalentPreviews {
    struct Shown {
        AdventureId slot;
        GuardianPath path;
    };
    std::vector<Shown> shown;
    // Notes the call and claims success, so the talents button can be tested without a talent
    // view.
    bool showReadOnly(Group&, AdventureId slot, GuardianPath path, const GuardianPreview&) override {
        shown.push_back({slot, path});
        return true;
    }
};

/// The creation, entered for a slot, with the two scenes it leads to.
class CreationFixture {
protected:
    // The scene is given requests and talents, members of this fixture that are built before this
    // body runs. The scenes that follow are plain ones, and tests tell them apart by the name of
    // the current scene.
    CreationFixture(Engine& engine, GameState& state, Frame& frame) : engine_(engine), state_(state) {
        engine.scenes.define<GuardianCreationScene>("class_selection", frame, requests, talents);
        for (const char* name : {"saveFile", "level_select"}) {
            engine.scenes.define(name, [](Group& parent) -> Scene& { return parent.add<Scene>(); });
        }
    }

    // Works while class_selection is current. Once the game has moved on, current() has to be
    // used, since this cast would give null.
    GuardianCreationScene& scene() const { return *dynamic_cast<GuardianCreationScene*>(engine_.scenes.current()); }
    const Scene& current() const { return *engine_.scenes.current(); }

private:
    Engine& engine_;
    GameState& state_;

protected:
    FakeTalentPreviews talents;
    // Made from the two references above, so it has to be declared after them. The cast gives null
    // for a plain scene, which is what a reply meets after the player has left.
    Requests requests{state_, engine_.timers,
                      [this] { return dynamic_cast<RequestScreen*>(engine_.scenes.current()); }};
};

class GuardianCreationTest : public FrameTest, public CreationFixture {
protected:
    GuardianCreationTest() : CreationFixture(engine, state, frame) { state.globalData.sconString = "Anna|s3cret"; }

    GuardianCreationScene& open(AdventureId slot) {
        // The slot travels as a typed parameter; the same type reads it back from the next scene
        // with params<AdventureId>().
        engine.scenes.gotoScene("class_selection", {.params = AdventureId{slot}});
        tick();
        return scene();
    }
    void typeName(std::string_view name) {
        // The click comes first to give the field the focus, as type() names no target.
        click(scene().nameField());
        type(name);
    }
    void answer(std::string text) {
        fakes.http.answer(std::move(text));
        tick(2);
    }
    bool shows(std::string_view text) const { return findText(text) != nullptr; }
};

TEST_F(GuardianCreationTest, TheNameRulesStopAtTheFirstThatFails) {
    const Texts& texts = state.texts;
    struct Case {
        std::string name;
        std::string expected;
    };
    // Two letters are too few and three are enough; twelve pass and thirteen do not. Seven times é
    // is refused although twelve plain letters pass, so the length is not counted in letters. A_
    // is too short as well, but the punctuation message shows which rule comes first. An empty
    // name gets a message of its own instead of the one for short names.
    const std::vector<Case> cases = {
        {"Bob", "passes"},
        {"Abcdefghijkl", "passes"},
        {"Zoë", "passes"},
        {"Al", texts.translate("NameTooShort")},
        {"Bob_1", "Punctuation not allowed!"},
        {"Bob Kai", texts.translate("NoSpaceAllwd")},
        {"Abcdefghijklm", texts.translate("NameTooLong")},
        {"ééééééé", texts.translate("NameTooLong")},
        {"", texts.translate("ChooseName")},
        {"A_", "Punctuation not allowed!"},
        {"A b", texts.translate("NoSpaceAllwd")},
    };
    // An acceptable name gives an empty optional, which value_or() turns into the word used in the
    // table.
    for (const Case& c : cases) EXPECT_EQ(guardianNameProblem(c.name, texts).value_or("passes"), c.expected) << c.name;
    // If translate() gave back its key, the comparisons above would pass with any missing text.
    EXPECT_NE(texts.translate("NameTooShort"), "NameTooShort");
}

TEST_F(GuardianCreationTest, ARefusedNameSendsNothing) {
    open(1);
    typeName("Al");
    // The name is checked before a request is made, so a refused one reaches neither the server
    // nor the slot.
    click("Start");
    EXPECT_TRUE(shows(frame.translate("NameTooShort")));
    EXPECT_TRUE(fakes.http.requests.empty());
    EXPECT_TRUE(state.advbox.slot(1)["name"].isNull());
}

TEST_F(GuardianCreationTest, TheServersWeaponCompletesTheNewGuardian) {
    // Starts at 0, so that the 1 expected below has to come from the creation.
    state.advbox.slot(2).set("talentResets", 0);
    GuardianCreationScene& creation = open(2);
    EXPECT_EQ(state.advbox.getActiveID(), 2);
    click(creation.pathButton(GuardianPath::Fighter));
    click(creation.genderBox(Gender::Male));
    typeName("Zoë");
    click("Start");
    EXPECT_EQ(fakes.http.requests.back().url, "/accounts/adventure/");
    // The name goes out in its stored spelling, with ë as +235-, between the path and the gender.
    EXPECT_EQ(fakes.http.requests.back().body, "B Anna|s3cret GPATH Fighter;Zo+235-;male E");
    EXPECT_TRUE(state.advbox.slot(2)["guardianPath"].isNull()) << "nothing is written before the server agrees";

    answer("OK" + std::string(kWeapon));
    const StorageBox& box = state.advbox.slot(2);
    EXPECT_EQ(box["name"].toText(), "Zo+235-");
    EXPECT_EQ(box["guardianPath"].toText(), "Fighter");
    EXPECT_EQ(box["guardianPathTL"].toText(), frame.translate("Fighter"));
    EXPECT_EQ(box["gender"].toText(), "male");
    EXPECT_EQ(box["guardianSlot13"].toText(), kWeapon);
    // The key carries the slot: slot 2 writes a2g13, and a creation in slot 1 writes a1g13.
    EXPECT_EQ(state.lookupTable["a2g13"].toText(), "40417");
    EXPECT_EQ(box["usedTalentPoints"].intOr(-1), 0);
    EXPECT_EQ(box["talentResets"].intOr(-1), 1);
    EXPECT_TRUE(box["levelCompletion"].isObject()) << "a treasure of the first wins would find no record to go in";
    const auto tree = talentTree(GuardianPath::Fighter);
    for (const TalentSubPath& subPath : tree) {
        // The addresses can be compared because both belong to elements of the same tree. The
        // first sub path starts as the specialization and the others are stored as off.
        const bool isFirst = &subPath == &tree.front();
        EXPECT_EQ(box[std::string(subPath.name) + " Specialization"].asBool(), isFirst) << subPath.name;
        for (const TalentCell& cell : subPath.cells) {
            // An empty cell has no talent to store. For the others the fallback of -1 shows that
            // the 0 was written and is not merely missing.
            if (!cell.isEmpty()) {
                EXPECT_EQ(box[cell.name].intOr(-1), 0) << cell.name;
            }
        }
    }
    // One more frame for the scene change that follows the booking.
    tick();
    EXPECT_EQ(engine.scenes.currentName(), "level_select");
    ASSERT_NE(current().params<AdventureId>(), nullptr);
    EXPECT_EQ(*current().params<AdventureId>(), 2);
}

TEST_F(GuardianCreationTest, ARefusedCreationLeavesTheSlotEmpty) {
    open(3);
    typeName("Bob");
    click("Start");
    answer("This adventure slot holds a guardian already.");
    EXPECT_TRUE(shows("This adventure slot holds a guardian already."));
    const StorageBox& box = state.advbox.slot(3);
    // A successful creation writes all five, so one of them being set would mean that booking
    // began before the answer was known.
    for (const char* key : {"name", "guardianPath", "gender", "usedTalentPoints", "guardianSlot13"}) {
        EXPECT_TRUE(box[key].isNull()) << key;
    }
    EXPECT_TRUE(state.lookupTable["a3g13"].isNull());
    click("OK");
    wait(300);
    ASSERT_NE(scene().guardian(), nullptr) << "the preview is back for another try";
    // The name is not typed again: the field still holds it, so this Start passes the name check
    // and sends a second request.
    click("Start");
    EXPECT_EQ(fakes.http.requests.size(), 2U);
}

TEST_F(GuardianCreationTest, ACreationAnsweredAfterLeavingIsStillBooked) {
    open(1);
    typeName("Bob");
    click("Start");
    engine.scenes.gotoScene("saveFile");
    // Lets the change to the slots finish before the reply comes, so that the booking cannot
    // depend on the creation scene being current.
    tick(30);
    answer("OK" + std::string(kWeapon));
    // No path or gender was clicked, so the defaults of the scene are what gets booked: Builder
    // and, below, female.
    EXPECT_EQ(state.advbox.slot(1)["guardianPath"].toText(), "Builder") << "the server has made the guardian";
    EXPECT_EQ(state.advbox.slot(1)["gender"].toText(), "female");
    EXPECT_EQ(state.lookupTable["a1g13"].toText(), "40417");
    EXPECT_EQ(engine.scenes.currentName(), "saveFile") << "the player is not taken anywhere";
}

TEST_F(GuardianCreationTest, EachChoiceMakesANewPreview) {
    GuardianCreationScene& creation = open(1);
    ASSERT_NE(creation.guardian(), nullptr);
    EXPECT_EQ(creation.guardian()->path(), GuardianPath::Builder);
    EXPECT_EQ(creation.guardian()->gender(), Gender::Female);
    EXPECT_TRUE(creation.pathButton(GuardianPath::Builder).isToggled());
    EXPECT_TRUE(creation.genderBox(Gender::Female).isToggled());
    EXPECT_NE(creation.guardian()->sequence(), nullptr) << "a sequence plays at once";

    // This Ref does not keep the figure alive: it turns false once the figure is gone, which shows
    // that the old preview was removed and not just covered.
    const Ref<GuardianPreview> first(*creation.guardian());
    click(creation.pathButton(GuardianPath::Magician));
    tick();
    EXPECT_FALSE(first) << "one figure at a time";
    EXPECT_EQ(creation.guardian()->path(), GuardianPath::Magician);
    EXPECT_TRUE(creation.pathButton(GuardianPath::Magician).isToggled());
    EXPECT_FALSE(creation.pathButton(GuardianPath::Builder).isToggled());

    click(creation.genderBox(Gender::Male));
    EXPECT_EQ(creation.guardian()->gender(), Gender::Male);
    EXPECT_TRUE(creation.genderBox(Gender::Male).isToggled());
    EXPECT_FALSE(creation.genderBox(Gender::Female).isToggled());

    // The talents have to be those of the path chosen last, Magician, and not of the Builder that
    // the scene began with.
    click(*creation.talentsButton());
    ASSERT_EQ(talents.shown.size(), 1U);
    EXPECT_EQ(talents.shown.front().slot, 1);
    EXPECT_EQ(talents.shown.front().path, GuardianPath::Magician);
}

// The preview is the guardian's own figure in the showcase gear of the chosen path and gender: without a board, it
// takes no touch, shows no status panel and plays the sequence that the scene picked.
TEST_F(GuardianCreationTest, ThePreviewIsTheGuardiansFigureInItsShowcaseGear) {
    GuardianCreationScene& creation = open(1);
    click(creation.pathButton(GuardianPath::Fighter));
    click(creation.genderBox(Gender::Male));
    const GuardianPreview& preview = *creation.guardian();
    const Guardian& figure = preview.figure();
    EXPECT_EQ(figure.guardianPath, GuardianPath::Fighter);
    EXPECT_EQ(figure.gender, Gender::Male);
    EXPECT_TRUE(figure.spriterUseStandardItems);
    EXPECT_EQ(figure.board, nullptr);
    EXPECT_EQ(figure.actionInterval, GuardianPreview::kActionInterval);
    // Six tenths of a block, scaled from a screen height of 720 and rounded to the nearest whole
    // number by adding 0.5 before floor. At a height of 1080 that is 0.9 of kBlockSize before
    // rounding.
    EXPECT_EQ(figure.size, std::floor(0.6 * GuardianPreview::kBlockSize * frame.screen.height() / 720 + 0.5));
    EXPECT_EQ(figure.statusPanel.portrait, nullptr);
    ASSERT_NE(figure.spriter, nullptr);
    ASSERT_NE(preview.sequence(), nullptr);
    EXPECT_EQ(figure.spriter->sequence(), preview.sequence()->name);
    EXPECT_TRUE(figure.spriter->isPlaying());
    // The drawn bounds depend on pose and gear, so they may differ from the nominal size by 15
    // percent.
    EXPECT_NEAR(preview.contentBounds().height(), figure.size, 0.15 * figure.size);

    // A touch on the figure is nobody's: the guardian takes no focus.
    click(preview.contentBounds().centre());
    EXPECT_FALSE(figure.isFocused);
}

/// On a 4:3 screen the figure moves right, clear of the column of paths; on 16:9 it stands at the centre.
TEST_F(GuardianCreationTest, ThePreviewKeepsClearOfThePathsOnEveryShape) {
    for (const Size window : {Size{1280, 720}, Size{1024, 768}}) {
        // The size changes before the scene is entered, so each round measures a scene opened in
        // its own window shape.
        engine.window.reportChange(window, WindowMode::Normal);
        GuardianCreationScene& creation = open(1);
        const Bounds preview = creation.guardian()->contentBounds();
        const Bounds column = creation.pathButton(GuardianPath::Builder).contentBounds();
        const std::string at = fmt::format("at {}x{}", window.width, window.height);
        EXPECT_GT(preview.xMin, column.xMax) << at;
        EXPECT_LT(preview.xMax, frame.screen.width()) << at;
        if (window.width == 1280) {
            // The guardian stands on the centre; its weapon reaches out to one side.
            EXPECT_NEAR(creation.guardian()->localToContent({}).x, frame.screen.width() / 2, 1) << at;
        }
    }
}

TEST_F(GuardianCreationTest, TheTimerSwitchesSequencesEveryThreeSeconds) {
    GuardianCreationScene& creation = open(1);
    std::map<std::string_view, int> played;
    int repeats = 0;
    const GuardianPreview::Sequence* last = creation.guardian()->sequence();
    for (int i = 0; i < 60; ++i) {
        // One period per round lets the timer switch once between two looks at the sequence.
        wait(GuardianCreationScene::kAnimationPeriod);
        const GuardianPreview::Sequence* now = creation.guardian()->sequence();
        ++played[now->name];
        if (now == last) ++repeats;
        last = now;
    }
    EXPECT_EQ(played.size(), 3U);
    // A repeat needs two equal picks in a row, one chance in nine.
    EXPECT_LT(repeats, 15);
}

TEST_F(GuardianCreationTest, BackLeadsToTheSlots) {
    GuardianCreationScene& creation = open(1);
    EXPECT_EQ(creation.previousSceneName(), "saveFile");
    const Ref<GuardianPreview> figure(*creation.guardian());
    // The same distance from both edges, taken from the height, keeps the click on the back button
    // when the window size changes.
    const double inset = 0.075 * frame.screen.height();
    click(Vec2{inset, frame.screen.height() - inset});
    tick(30);
    EXPECT_EQ(engine.scenes.currentName(), "saveFile");
    // Leaving destroys the preview together with its scene, so no figure is left behind.
    EXPECT_FALSE(figure);
}

struct ShotCase {
    Size pixels;
    std::string_view language;
};

class GuardianCreationShots : public testing::TestWithParam<ShotCase>, public TestDriver, public CreationFixture {
protected:
    // state and frame are built after the fixture but before this body runs, so the language can
    // be set here, ahead of the first scene.
    GuardianCreationShots() : TestDriver(GetParam().pixels), CreationFixture(engine, state, frame) {
        state.databox.set("language", GetParam().language);
    }
    // Runs before frame and state are destroyed, so the engine is shut down while what its scenes
    // refer to still exists.
    ~GuardianCreationShots() override { engine.shutDown(); }

    GameState state{fakes.system};
    Frame frame{engine, state};
};

TEST_P(GuardianCreationShots, TheChoicesStayApartFromThePreview) {
    engine.scenes.gotoScene("class_selection", {.params = AdventureId{1}});
    tick();
    // Calls the scene directly instead of clicking, since the layout is under test here and not
    // the input.
    scene().choosePath(GuardianPath::Fighter);
    wait(150);
    const Bounds figure = scene().guardian()->contentBounds();
    // All paths are checked, because the length of their labels varies with the language.
    for (GuardianPath path : GuardianCreationScene::kPaths) {
        const Button& button = scene().pathButton(path);
        EXPECT_LT(button.contentBounds().xMax, figure.xMin);
        EXPECT_LE(button.label()->contentBounds().xMax, button.contentBounds().xMax);
    }
    EXPECT_LT(figure.yMax, scene().nameField().contentBounds().yMin);
    saveScreenshot(*this, "guardian_creation_" + std::to_string(static_cast<int>(GetParam().pixels.width)) + "_" +
                              std::string(GetParam().language));
}

// The last case is the 4:3 shape, on which the figure has to move aside to stay clear of the
// paths.
INSTANTIATE_TEST_SUITE_P(Windows, GuardianCreationShots,
                         testing::Values(ShotCase{{1280, 720}, "english"}, ShotCase{{1920, 1080}, "english"},
                                         ShotCase{{1280, 720}, "russian"}, ShotCase{{1920, 1080}, "german"},
                                         ShotCase{{1024, 768}, "german"}));

}  // namespace
}  // namespace drunvald
