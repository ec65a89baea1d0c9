/*
 * Enters whole battle scenes and checks that the guardian, its ability wheel and quick bar, the
 * pause menu and the info bar act on one another. The tests write the settings they depend on into
 * the shared `state` before entering a scene, then act through clicks, key presses and direct
 * calls. Results are read back from the scene's objects and from `state`. A click or key press is
 * followed by a tick or a wait before its effect is checked.
 */
#include "battle/flow/level_flow.h"
#include "battle/input/battle_hud.h"
#include "engine/core/numbers.h"
#include "guardian/guardian_casting.h"
#include "guardian/guardian_wheel.h"
#include "guardian/ui/consumable_bar.h"
#include "hud/infobar.h"
#include "hud/pause_sidebar.h"
#include "tests/battle/scene/battle_scene_fixture.h"

namespace drunvald {
namespace {

class GuardianWiringTest : public BattleSceneTest {
protected:
    /// The first slot of the wheel that holds an ability.
    int firstUsedSlot(const AbilityWheel& wheel) const {
        // Slots are numbered from 1, which leaves 0 free to mean that no slot holds an ability.
        // Callers must rule out 0 before building a key name from the result.
        for (int slot = 1; slot <= wheel.slotCount(); ++slot) {
            if (wheel.abilityInSlot(slot)) return slot;
        }
        return 0;
    }
    // Clicks are given in screen coordinates, so a map position has to pass through the map's
    // current shift and scale first.
    Vec2 onScreen(Vec2 mapPoint) const { return scene().map().physicsGroup.localToContent(mapPoint); }
};

TEST_F(GuardianWiringTest, TheStandingGuardianGetsItsWheelBarAndCastingAndAKeyCasts) {
    for (const std::string_view path : {"Magician", "Fighter", "Builder"}) {
        SCOPED_TRACE(path);
        state.advbox.slot(1).set("guardianPath", std::string(path));
        BattleScene& battle = enter();
        Guardian& guardian = *battle.guardian();
        GuardianWheel* wheel = battle.guardianWheel();
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(guardian.abilityOverlay, wheel);
        EXPECT_EQ(guardian.itemAbilityOverlay, wheel);
        ASSERT_NE(guardian.spells(), nullptr) << "a battle guardian must cast";
        EXPECT_TRUE(wheel->wheel()->isVisible) << "the focused guardian shows its wheel";

        const int slot = firstUsedSlot(*wheel->wheel());
        ASSERT_GT(slot, 0);
        // All three resources are filled, so the cast cannot fail for want of whichever one the
        // path's ability costs.
        guardian.mana = guardian.stats.maxMana;
        guardian.energy = guardian.stats.maxEnergy;
        guardian.rage = guardian.stats.maxRage;
        wait(3000);  // the first wave comes near
        // The key is read from the settings under the slot's own name, slot 2 giving
        // `key_ability2`, so the test follows the configured binding and not a fixed key.
        pressKey(state.databox["key_ability" + std::to_string(slot)].stringOr(""));
        tick();
        // Some abilities wait on the cursor for a target and others are cast by the key alone. A
        // waiting one is placed on the first monster, or on the guardian's own position if no
        // monster has come.
        if (guardian.itemOnCursor()) {
            const std::vector<Monster*> near = monsters();
            click(onScreen(near.empty() ? guardian.position() : near.front()->position()));
            tick();
        }
        // An empty cursor alone could also mean that the key did nothing; the running cooldown
        // proves the cast.
        EXPECT_EQ(guardian.itemOnCursor(), nullptr);
        EXPECT_TRUE(wheel->wheel()->isCooldownVisible(slot)) << "the key's ability was not cast";
    }
}

// The first level's opening view asks the player to tap a building spot: none that shows may lie under the wheel or the
// quick bar, where the tap takes the control instead. (On a 4:3 screen the wheel covers the exit itself, and the spots
// beside it, until the map is moved.)
TEST_F(GuardianWiringTest, NoBuildingSpotOfTheFirstLevelsOpeningViewLiesUnderTheWheelOrTheBar) {
    for (const Size window : {Size{1280, 720}, Size{1920, 1080}}) {
        // The size is reported before the scene is entered, so wheel, bar and map are laid out for
        // it from the start.
        engine.window.reportChange(window, WindowMode::Normal);
        BattleScene& battle = enter("spidercaves1");
        const GuardianWheel& controls = *battle.guardianWheel();
        const std::vector<BoardElement*> spots = blocksInView(kBuildingSpotId);
        for (const BoardElement* block : spots) {
            const Bounds spot = block->contentBounds();
            const std::string at = std::to_string(int(window.width)) + "x" + std::to_string(int(window.height)) +
                                   ", spot at " + std::to_string(int(spot.centre().x)) + "," +
                                   std::to_string(int(spot.centre().y));
            EXPECT_FALSE(overlap(spot, controls.wheel()->contentBounds())) << at;
            EXPECT_FALSE(overlap(spot, controls.bar()->contentBounds())) << at;
        }
        // Without this check the loop above would pass on an empty list of spots.
        EXPECT_GT(spots.size(), 3U);
    }
}

TEST_F(GuardianWiringTest, ThePauseMenuChangesTheWheelAndBarAndClosingItDropsACapture) {
    BattleScene& battle = enter();
    GuardianWheel& wheel = *battle.guardianWheel();
    click(*battle.hud()->pauseButton());
    tick();
    ASSERT_TRUE(battle.isPaused());
    EXPECT_TRUE(wheel.wheel()->changeMode());
    EXPECT_TRUE(wheel.bar()->changeMode());
    // Stands for a player who has begun to rebind a key and closes the menu before pressing one.
    // The pending request must go, or the next key pressed in battle could be taken as the new
    // binding.
    state.globalData.nextKeyPressSetTo = "key_ability3";

    click(*battle.sidebar()->resumeButton());
    // Resuming is given a second of game time before the state is checked, where opening the menu
    // needed one tick.
    wait(1000);
    EXPECT_FALSE(battle.isPaused());
    EXPECT_FALSE(wheel.wheel()->changeMode());
    EXPECT_FALSE(wheel.bar()->changeMode());
    EXPECT_FALSE(state.globalData.nextKeyPressSetTo.has_value());
}

// The pause menu's controls of the corner and of the shortcut panel neither cover one another nor leave the screen, and
// the menu names the level as the world map does.
TEST_F(GuardianWiringTest, ThePauseMenuKeepsItsControlsApartAndNamesTheLevel) {
    BattleScene& battle = enter("spidercaves2");
    click(*battle.hud()->pauseButton());
    tick();
    const Button& gear = battle.guardianWheel()->bar()->settingsButton();
    ASSERT_TRUE(gear.isVisible);
    const Bounds gearAt = gear.contentBounds();
    const Size screen = frame.screen.size();
    // A control that touches the screen's border still counts as inside.
    EXPECT_TRUE(gearAt.xMin >= 0 && gearAt.yMin >= 0 && gearAt.xMax <= screen.width && gearAt.yMax <= screen.height);
    const BattleHud& hud = *battle.hud();
    for (const Button* button : {hud.pauseButton(), hud.speedButton(), hud.zoomInButton(), hud.zoomOutButton()}) {
        EXPECT_FALSE(overlap(gearAt, button->contentBounds())) << "the settings button covers a corner button";
    }
    // The level with the id `spidercaves2` is titled "Spider Caves 1", so the number in the title
    // cannot be taken from the id.
    EXPECT_NE(findText("Spider Caves 1, Difficulty: 0"), nullptr);
}

TEST_F(GuardianWiringTest, AnEmptyQuickSlotTakesAConsumableFromTheBag) {
    // The bag is filled before the scene is entered, and this item is what the "Equip" click below
    // puts into the slot.
    state.localStorage.bagTab(1).set("bS2", "YD71;YT12;YS1;YR7;YA1;YC5;");
    BattleScene& battle = enter();
    ConsumableBar& bar = *battle.guardianWheel()->bar();
    ASSERT_NE(bar.addButton(1), nullptr);
    click(*bar.addButton(1));
    tick();
    click("Equip");
    tick();
    ASSERT_NE(bar.itemIn(1), nullptr);
    EXPECT_EQ(bar.itemIn(1)->count, 5);
    // The item is moved and not copied: its place in the bag must be empty afterwards, or the
    // player would own it twice.
    EXPECT_TRUE(state.localStorage.bagTab(1)["bS2"].isNull());
}

TEST_F(GuardianWiringTest, TheSelectedGuardianShowsItsBlowAndPaceOnTheInfoBar) {
    state.databox.set("infobar_isVisible", true);
    BattleScene& battle = enter();
    Guardian& guardian = *battle.guardian();
    // Deselecting first makes sure that `select()` starts from an unselected guardian, whatever
    // state entering the scene left it in.
    guardian.deselect();
    guardian.select();
    const auto text = [](const Infobar::Field& field) { return std::string(field.text->text()); };
    const Infobar* bar = battle.infobar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible);
    // The damage is rounded to a whole number and then printed with one decimal, so 7.6 reads
    // "8.0".
    EXPECT_EQ(text(bar->attack()), fmt::format("{:.1f}-{:.1f}", roundHalfUp(guardian.stats.minDamage),
                                               roundHalfUp(guardian.stats.maxDamage)));
    // The stat is the time per blow, while the bar shows blows per unit of time: 0.8 becomes
    // "1.25".
    EXPECT_EQ(text(bar->attackSpeed()), fmt::format("{:.2f}", 1 / guardian.stats.Attackspeed));

    // With no lives left the check ends the level at once, so the test need not play on to a
    // defeat. The bar is read through the same pointer afterwards: it is hidden, not destroyed.
    battle.scores().remainingLives = 0;
    battle.flow()->levelEnd.endLevelCheck();
    EXPECT_FALSE(bar->isVisible) << "the end of the level takes the bar away";
}

}  // namespace
}  // namespace drunvald
