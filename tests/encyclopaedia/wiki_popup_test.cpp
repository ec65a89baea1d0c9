/*
 * Runs the encyclopaedia popup inside a whole test frame, on top of an empty scene. The tests open
 * it through the fixture, drive it by calling its press methods or by real clicks, and let ticks
 * pass before looking at the result. What they compare is the popup's own state, its texts, the
 * stack of open popups and the list of sounds played. The monster figure shown depends on the
 * chosen monster, the level and the multipliers from the server, so several tests watch when it is
 * built, kept or gone.
 */
#include "encyclopaedia/wiki_popup.h"

#include "combat/world/monster.h"
#include "engine/core/numbers.h"
#include "frame/state/texts.h"
#include "frame/ui/alert_popup.h"
#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

class WikiPopupTest : public FrameTest {
protected:
    // Even an empty update counts as having the server's tables, and without them the popup builds
    // no monster. The scene has to be current before open(), which hangs the popup on it.
    WikiPopupTest() {
        multipliers.update({});
        engine.scenes.define("probe", [](Group& parent) -> Scene& { return parent.add<Scene>(); });
        engine.scenes.gotoScene("probe");
        tick();
    }

    // The popup belongs to the frame, not to the caller, so the reference must not be used once
    // the popup has closed.
    WikiPopup& open() {
        WikiPopup& popup = newWikiPopup({.frame = frame, .multipliers = multipliers}, {.g = engine.scenes.current()});
        tick();
        return popup;
    }
    // Goes through the popup's own edit handler, so the text is read, corrected and applied as one
    // edit.
    void typeLevel(WikiPopup& popup, std::string_view text) {
        popup.levelField().setText(std::string(text));
        popup.onLevelEdited();
        tick();
    }
    // The index found here is also the monster's id in the popup and its place among the buttons.
    // The list is held in one variable so that both iterators come from the same container. An
    // unknown name throws instead of giving an index past the end.
    static size_t indexOf(std::string_view name) {
        const auto monsters = monsterItems();
        const auto found = std::ranges::find(monsters, name, &MonsterItem::name);
        if (found == monsters.end()) throw std::out_of_range(std::string(name));
        return static_cast<size_t>(found - monsters.begin());
    }

    ServerMultipliers multipliers;
};

TEST_F(WikiPopupTest, OpensAtTheFirstTowerAndStandsTheFirstMonsterAtLevelOne) {
    EXPECT_FALSE(state.databox["tutorialWikiShown"].isSet());
    WikiPopup& popup = open();
    EXPECT_TRUE(state.databox["tutorialWikiShown"].isSet()) << "the opening buttons stop shining";
    EXPECT_EQ(frame.popups.top(), &popup);
    EXPECT_EQ(popup.shownTab(), WikiPopup::Tab::Towers);
    EXPECT_EQ(popup.selectedBaseTower(), 0U);
    ASSERT_NE(popup.currentMonster(), nullptr);
    EXPECT_EQ(popup.currentMonsterId(), 0U);
    EXPECT_EQ(popup.monsterLevel(), 1);
    EXPECT_EQ(popup.monsterName().text(), monsterItems().front().name);
    EXPECT_TRUE(popup.monsterButtons().front()->isToggled());
    EXPECT_EQ(popup.monsterButtons().size(), monsterItems().size());

    popup.pressBaseTower(2);
    EXPECT_EQ(popup.selectedBaseTower(), 2U);
    // Back to the first tower, whose tree is the one clicked next.
    popup.pressBaseTower(0);
    click(*popup.treeButtons(0).front());
    auto* alert = dynamic_cast<AlertPopup*>(frame.popups.top());
    ASSERT_NE(alert, nullptr) << "a tree element tells what it is";
    EXPECT_NE(alert->text().text().find(state.texts.translate("baseDmg")), std::string::npos);
}

// The smallest spiderling and the largest statue alike stand as tall as most of their boxes, in the middle of them.
TEST_F(WikiPopupTest, EveryMonsterFillsTheSameShareOfItsBox) {
    WikiPopup& popup = open();
    popup.pressTab(WikiPopup::Tab::Monsters);
    tick();
    const Group& grid = *popup.monsterButtons().front()->parent();
    // The grid's children are put in a vector because a picture is found by its place: it is the
    // child right after its box.
    std::vector<const DisplayObject*> children;
    for (const DisplayObject& child : grid) children.push_back(&child);
    size_t checked = 0;
    for (const Ref<Button>& box : popup.monsterButtons()) {
        const auto at = std::ranges::find(children, box.get());
        ASSERT_NE(at + 1, children.end());
        const Bounds boxBounds = box->contentBounds();
        const Bounds picture = (*(at + 1))->contentBounds();
        // A box 100 high needs a picture 80 high, give or take half a unit, whatever the size of
        // the monster's own artwork.
        EXPECT_NEAR(picture.height(), 0.8 * boxBounds.height(), 0.5) << monsterItems()[checked].name;
        EXPECT_NEAR(picture.centre().x, boxBounds.centre().x, 0.5);
        ++checked;
    }
    EXPECT_EQ(checked, monsterItems().size());
}

TEST_F(WikiPopupTest, TheLevelFieldKeepsToWholeLevelsAndRebuildsTheFigureOnlyOnAChange) {
    WikiPopup& popup = open();
    popup.pressTab(WikiPopup::Tab::Monsters);
    const double hpAtOne = popup.currentMonster()->hp;
    typeLevel(popup, "40");
    EXPECT_EQ(popup.monsterLevel(), 40);
    EXPECT_GT(popup.currentMonster()->hp, hpAtOne);
    EXPECT_EQ(popup.statText("health").text(), numberText(popup.currentMonster()->hp));
    EXPECT_EQ(popup.statText("exp").text(), numberText(popup.currentMonster()->difficulty()));

    // The address is compared, not the values: a rebuilt figure with equal stats would still be a
    // new object.
    const Monster* figure = popup.currentMonster();
    typeLevel(popup, "40");
    EXPECT_EQ(popup.currentMonster(), figure) << "the same level builds no new figure";
    typeLevel(popup, "-7");
    EXPECT_EQ(popup.levelField().text(), "1");
    EXPECT_EQ(popup.monsterLevel(), 1);
    typeLevel(popup, "450");
    EXPECT_EQ(popup.levelField().text(), "300");
    EXPECT_EQ(popup.monsterLevel(), 300);
    typeLevel(popup, "12.7");
    EXPECT_EQ(popup.levelField().text(), "12");
    EXPECT_EQ(popup.monsterLevel(), 12);
    // Taken at level 12, so that 13 must give exactly one more. The text in between holds no
    // number and must leave the level alone, otherwise the difference would be off.
    const int difficulty = popup.currentMonster()->difficulty();
    typeLevel(popup, "junk");
    EXPECT_EQ(popup.monsterLevel(), 12);
    typeLevel(popup, "13");
    EXPECT_EQ(popup.currentMonster()->difficulty(), difficulty + 1) << "the level adds to the difficulty";
}

TEST_F(WikiPopupTest, OnlyThePlayersChoicePlaysTheSpawnSound) {
    const auto monsters = monsterItems();
    // The search starts at the second monster because the first is already chosen on opening, and
    // the click must bring a change. A row without a sound of its own may take the one of its
    // base.
    const auto loud = std::find_if(monsters.begin() + 1, monsters.end(), [](const MonsterItem& row) {
        return !row.spawnsound.empty() || !row.base->spawnsound.empty();
    });
    ASSERT_NE(loud, monsters.end());
    const auto general = static_cast<size_t>(loud - monsters.begin());
    WikiPopup& popup = open();
    popup.pressTab(WikiPopup::Tab::Monsters);
    const size_t atOpening = fakes.audio.played.size();
    // Passing false chooses the monster without its sound. The new level then rebuilds the figure,
    // which must be silent too.
    popup.pressMonster(general, false);
    typeLevel(popup, "20");
    EXPECT_EQ(fakes.audio.played.size(), atOpening);
    click(*popup.monsterButtons()[general]);
    EXPECT_EQ(popup.currentMonsterId(), general);
    EXPECT_GT(fakes.audio.played.size(), atOpening);
    EXPECT_EQ(popup.monsterLevel(), 20) << "the level stays for the next monster";
}

TEST_F(WikiPopupTest, TheCloseButtonInTheCornerCloses) {
    open();
    const Size screen = frame.screen.size();
    // The button is a square in the corner, with a side of 0.105 of the screen's height. On a
    // screen 1000 high that is 105, so the click lands 52.5 from both edges.
    const double side = 0.105 * screen.height;
    click(Vec2{screen.width - side / 2, screen.height - side / 2});
    tick(2);
    EXPECT_EQ(frame.popups.top(), nullptr);
}

TEST_F(WikiPopupTest, ClosingLeavesNoFigureAndTheNextOpeningStartsAfresh) {
    // This reference does not keep the monster alive; it turns empty when the figure is destroyed,
    // which is how the test sees that the popup took it along.
    Ref<Monster> figure;
    {
        WikiPopup& popup = open();
        popup.pressTab(WikiPopup::Tab::Monsters);
        popup.pressMonster(indexOf("Treasure Demon"));
        typeLevel(popup, "55");
        figure = popup.currentMonster();
        ASSERT_TRUE(figure);
        EXPECT_TRUE(frame.popups.closeLastPopup()) << "the deselect key closes it";
    }
    tick(2);
    EXPECT_FALSE(figure) << "the figure went with the popup";
    EXPECT_EQ(frame.popups.top(), nullptr);
    WikiPopup& again = open();
    EXPECT_EQ(again.shownTab(), WikiPopup::Tab::Towers);
    EXPECT_EQ(again.selectedBaseTower(), 0U);
    EXPECT_EQ(again.currentMonsterId(), 0U);
    EXPECT_EQ(again.monsterLevel(), 1);
}

TEST_F(WikiPopupTest, WithoutTheServersTablesTheBestiaryWaitsForThem) {
    // Takes back what the fixture's update() provided, and does so before opening, since the popup
    // chooses its first monster then.
    multipliers = ServerMultipliers{};
    WikiPopup& popup = open();
    popup.pressTab(WikiPopup::Tab::Monsters);
    EXPECT_EQ(popup.currentMonster(), nullptr);
    EXPECT_EQ(popup.statText("health").text(), "-");
    EXPECT_NE(findText(state.texts.translate("wikiNoMonsterTables")), nullptr);
}

TEST_F(WikiPopupTest, Pictures) {
    // A std::string rather than a plain literal, so that the file names below can be joined with
    // +. The language is set before opening, so the popup is built with its texts.
    for (const std::string language : {"english", "russian"}) {
        state.databox.set("language", language);
        WikiPopup& popup = open();
        saveScreenshot(*this, "wiki_towers_" + language);
        popup.pressBaseTower(3);
        tick(3);
        saveScreenshot(*this, "wiki_towers_fourth_" + language);
        click(*popup.treeButtons(3).back());
        saveScreenshot(*this, "wiki_tower_text_" + language);
        // Closes only the text on top; the encyclopaedia beneath stays open and is used further
        // on.
        frame.popups.closeLastPopup();
        tick(30);
        popup.pressTab(WikiPopup::Tab::Monsters);
        typeLevel(popup, "25");
        tick(10);
        saveScreenshot(*this, "wiki_monster_small_" + language);
        popup.pressMonster(indexOf("Rakui Boss"), false);
        tick(10);
        saveScreenshot(*this, "wiki_monster_boss_" + language);
        click(popup.statIcon("fire_res"));
        saveScreenshot(*this, "wiki_monster_help_" + language);
        frame.popups.closeLastPopup();
        popup.hide();
        tick(2);
    }
}

}  // namespace
}  // namespace drunvald
