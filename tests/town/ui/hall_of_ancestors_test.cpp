/*
 * Opens the hall window on a game scene with supporters stored as JSON text, and checks its walls,
 * the taps on them and its closing. The fixture enters the scene and fills the table first, since
 * open() builds the hall on the current scene. The callbacks passed there write into the fixture's
 * opened and closes, which is where the tests read what a tap or a close led to.
 */
#include "town/ui/hall_of_ancestors.h"

#include "engine/core/json.h"
#include "frame/ui/game_scene.h"
#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

// The rows differ on purpose: Bob has a numeric id, Dag has the id 12 as text, Edda has a name
// alone, and the last row has a null name and no id. A missing name or text is shown as "?".
constexpr std::string_view kSupporters = R"({"updateID":3,
    "legends":[["Bob","first of all",4711],["Edda"]],
    "heroes":[["Dag","held the pass","12"]],
    "defenders":[[null,"kept the gate"]]})";

class HallTest : public FrameTest {
protected:
    HallTest() {
        engine.scenes.define("probe", [this](Group& parent) -> Scene& { return parent.add<GameScene>(frame); });
        engine.scenes.gotoScene("probe");
        state.supporterTable.set("supporters", std::string(kSupporters));
        tick();
    }
    HallOfAncestors& open() {
        HallOfAncestors& hall = HallOfAncestors::openHallOfAncestors(
            *engine.scenes.current(),
            {.frame = frame,
             .supporterTable = state.supporterTable,
             .openAccount = [this](double id, HallOfAncestors&) { opened.push_back(id); }},
            [this] { ++closes; });
        hall.show();
        tick();
        return hall;
    }
    static std::vector<std::string> labels(const std::vector<Button*>& buttons) {
        std::vector<std::string> texts;
        texts.reserve(buttons.size());
        for (const Button* button : buttons) texts.push_back(button->label()->text());
        return texts;
    }

    std::vector<double> opened;
    int closes = 0;
};

TEST_F(HallTest, TheWallsFollowEachOtherWithTheirSupporters) {
    const HallOfAncestors& hall = open();
    EXPECT_EQ(labels(hall.titles()),
              (std::vector<std::string>{"Wall of Legends", "Wall of Heroes", "Wall of Defenders"}));
    EXPECT_EQ(labels(hall.entries()),
              (std::vector<std::string>{"Bob - first of all", "Edda - ?", "Dag - held the pass", "? - kept the gate"}));
    // Top to bottom: each wall's title stands above its own entries.
    EXPECT_LT(hall.titles()[1]->position().y, hall.entries()[2]->position().y);
    EXPECT_GT(hall.titles()[1]->position().y, hall.entries()[1]->position().y);
}

TEST_F(HallTest, ASupporterWithAnAccountOpensItAndOneWithoutSaysSo) {
    const HallOfAncestors& hall = open();
    click(*hall.entries()[0]);
    click(*hall.entries()[2]);
    EXPECT_EQ(opened, (std::vector<double>{4711, 12})) << "an id sent as text counts too";
    click(*hall.entries()[1]);
    EXPECT_NE(findText("This supporter has no active account listed to his name yet."), nullptr);
    EXPECT_EQ(opened.size(), 2U);
}

TEST_F(HallTest, TitlesDoNothingAndTheHallClosesOnce) {
    HallOfAncestors& hall = open();
    click(*hall.titles()[0]);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(frame.popups.closeLastPopup());
    // The count is read after a tick, which gives the closing its turn to reach the callback.
    tick();
    EXPECT_EQ(closes, 1);
}

TEST_F(HallTest, UnreadableSupportersLeaveTheWallsEmpty) {
    // Three failures are covered: text that is no JSON, a null value, and valid JSON whose legends
    // are a string instead of a list.
    for (const Value& stored : {Value("not json"), Value(), Value(R"({"legends":"Bob"})")}) {
        state.supporterTable.set("supporters", stored);
        HallOfAncestors& hall = open();
        EXPECT_EQ(hall.titles().size(), 3U);
        EXPECT_TRUE(hall.entries().empty()) << toJson(stored);
        hall.hide();
        tick();
    }
}

class HallPictures : public HallTest, public testing::WithParamInterface<const char*> {};

TEST_P(HallPictures, ThreeWallsOfSupporters) {
    // The language is set before the hall is built, and it ends the picture's name so that the two
    // runs do not share one.
    state.databox.set("language", GetParam());
    open();
    saveScreenshot(*this, std::string("hall_of_ancestors_") + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, HallPictures, testing::Values("english", "russian"));

}  // namespace
}  // namespace drunvald
