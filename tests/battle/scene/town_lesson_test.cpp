// The market lesson as a new player meets it in the town: the elder's greeting, the town's hint, the free market on a
// spot of the player's choice, and the market's own lesson when its panel first opens.

#include <fmt/core.h>

#include "battle/scene/town_work.h"
#include "hud/upgrade_overlay.h"
#include "tests/battle/scene/battle_scene_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

class TownLessonTest : public BattleSceneTest {
protected:
    TownLessonTest() {
        // No diamonds at all: the first market is the lesson's gift.
        state.localStorage.bagTab(1).set("diamonds", 0);
        fakes.http.server = [this](const HttpRequest& request) { return answer(request); };
    }

    // Gives "OK" unless the body holds one of two words. BUILD is looked at after SUCCESS, so it
    // decides when a body holds both.
    HttpReply answer(const HttpRequest& request) {
        std::string text = "OK";
        if (request.body.find(" SUCCESS ") != std::string::npos) text = "SUCCESS;";
        // The numbers are read from where the word was found, in the order id, column, row. "
        // BUILD 7|4|2" gives id 7 and cell (4, 2), and the reply carries "i":4, "id":7 and "j":2.
        // The building so comes back on the cell that the game asked for; the doubled braces in
        // the format are fmt's way to print single ones.
        if (const size_t at = request.body.find(" BUILD "); at != std::string::npos) {
            ++builds;
            int id = 0;
            GridPos cell;
            std::sscanf(request.body.c_str() + at, " BUILD %d|%d|%d", &id, &cell.i, &cell.j);
            text = fmt::format(R"(BUILT0|{{"PI":[],"i":{},"id":{},"j":{},"lvl":1,"r":1,"recipes":[]}})", cell.i, id,
                               cell.j);
        }
        return {.status = HttpReply::kOk, .text = std::move(text)};
    }

    // Looks for the translation rather than the key, so the check holds in whichever language the
    // texts are set to.
    bool shows(std::string_view key) const { return findText(state.texts.translate(key)) != nullptr; }

    // The board's list may hold empty entries, hence the test of `element` before its id. Gives
    // nullptr when no town spot is left; the element still belongs to the board.
    BoardElement* firstTownSpot(Board& board) const {
        for (const Ref<BoardElement>& element : board.blocks()) {
            if (element && element->id == kTownSpotId) return element.get();
        }
        return nullptr;
    }

    // Counts the requests with a BUILD order, so an order sent twice would show as 2.
    int builds = 0;
};

// The steps build on each other: the elder's two answers bring the town's hint, its OK brings the
// market's hint, and that OK raises the tutorial step from 0 to 1. Only then is the market taken,
// which sets the step back to 0.
TEST_F(TownLessonTest, TheElderLeadsToTheFreeMarketWhosePanelTeachesOnce) {
    BattleScene& town = enterWith(levelSceneParams("0", 0, 1, 0));
    ASSERT_TRUE(town.isTown());
    ASSERT_NE(town.townWork(), nullptr);
    EXPECT_EQ(town.townWork()->marketTutorialStep(), 0) << "the market waits for the elder";

    wait(500);
    click(frame.translate("Elder_Monsters1"));
    click(frame.translate("Elder_Promise1"));
    tick(3);
    // The value 2 marks the elder as met; the pictures further down start from it to skip this
    // talk.
    EXPECT_EQ(state.npcTable["elder1"].asInt(), 2);
    wait(1200);
    ASSERT_TRUE(shows("Tutorial_town"));
    click("OK");
    wait(800);
    ASSERT_TRUE(shows("Tutorial_market"));
    EXPECT_TRUE(showsPicture("images/blocks/town/building_spot.png")) << "the lesson shows the town's plot";
    EXPECT_FALSE(showsPicture("images/blocks/paths/rectangle1_id1.png")) << "not the battle's building spot";
    click("OK");
    wait(800);
    EXPECT_EQ(town.townWork()->marketTutorialStep(), 1);

    // The ring on a free spot offers the market for nothing, and buying it costs no diamond.
    Board& board = *town.board();
    BoardElement* spot = firstTownSpot(board);
    ASSERT_NE(spot, nullptr);
    // The cell is copied now, because the finished market is looked up by its cell and not through
    // `spot`.
    const GridPos cell = spot->cell;
    board.selectElement(*spot);
    tick(2);
    UpgradeOverlay& ring = *town.upgradeOverlay();
    const ChoiceControl* market = ring.choiceFor(kMarketId);
    ASSERT_NE(market, nullptr);
    // Buying takes two clicks, first on the choice's button and then on its toggle; the single
    // order is counted after both.
    click(*market->button);
    click(*market->toggle);
    tick(3);
    EXPECT_EQ(builds, 1);
    // With -1 as the fallback, a missing entry fails the check instead of passing for an empty
    // purse.
    EXPECT_EQ(state.localStorage.bagTab(1)["diamonds"].numberOr(-1), 0);
    EXPECT_EQ(town.townWork()->marketTutorialStep(), 0) << "the lesson's gift is given once";
    EXPECT_FALSE(shows("Tutorial_market2")) << "the market is not open while it is still being built";
    wait(6000);  // the construction
    BoardElement* built = board.getElementByCoordinates(cell);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->id, kMarketId);
    ASSERT_TRUE(shows("Tutorial_market2"));
    click("OK");
    tick(2);

    // The market's panel teaches on its first opening only.
    board.selectElement(*built);
    tick(3);
    EXPECT_TRUE(shows("Tutorial_market3"));
    // The flag is already gone while the lesson is still on view, before its OK. The second
    // opening below therefore finds nothing to show.
    EXPECT_TRUE(state.databox["showMarketTutorial2"].isNull());
    click("OK");
    tick(2);
    EXPECT_FALSE(shows("Tutorial_market3"));
    // Selecting the building again counts as a new opening only after it has been deselected.
    board.deselectElement({}, {}, true);
    tick(2);
    board.selectElement(*built);
    tick(3);
    EXPECT_FALSE(shows("Tutorial_market3"));
}

/// The town with the townsfolk met and its halls open, in English and in Russian, to be looked at.
class TownPictures : public BattleSceneTest, public testing::WithParamInterface<const char*> {};

// Language, elder and supporters are set before the town is entered, so the scene is built with
// them.
TEST_P(TownPictures, TheTownAndItsHalls) {
    state.databox.set("language", GetParam());
    state.npcTable.set("elder1", 2);
    // The entries differ in length on purpose of coverage: one has a number as its third part, and
    // one is a name alone, without a deed.
    state.supporterTable.set("supporters",
                             R"({"updateID":1,"legends":[["Merewyn","Raised the first wall of the town",7]],)"
                             R"("heroes":[["Tamsin Reed","Mapped the marshes"],["Ysolde"]],"defenders":[["Edda","Fed )"
                             R"(the archers"]]})");
    BattleScene& town = enterWith(levelSceneParams("0", 0, 1, 0));
    ASSERT_TRUE(town.isTown());
    tick(3);
    saveScreenshot(*this, std::string("town_") + GetParam());
    Board& board = *town.board();
    // Both entries are spelled as ElementId so that the braced list has one type to loop over.
    for (const ElementId hall : {kNpcHallId, ElementId{1511}}) {
        BoardElement* found = nullptr;
        for (const Ref<BoardElement>& element : board.blocks()) {
            if (element && element->id == hall) found = element.get();
        }
        ASSERT_NE(found, nullptr) << hall;
        board.selectElement(*found);
        tick(3);
        saveScreenshot(*this, fmt::format("town_hall{}_{}", hall, GetParam()));
        // Closing succeeds only if there is a popup to close, so this also checks that selecting
        // the hall opened one. It must be gone before the next hall is selected and pictured.
        EXPECT_TRUE(frame.popups.closeLastPopup());
        wait(1000);
    }
}

// Each language runs as a test of its own, and its name ends the picture's name, as in
// "town_hall1511_russian", so the two runs don't overwrite each other.
INSTANTIATE_TEST_SUITE_P(Languages, TownPictures, testing::Values("english", "russian"));

}  // namespace
}  // namespace drunvald
