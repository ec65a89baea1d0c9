/*
 * Tests the bar of usable items: stacks are written into the active adventure's storage, the bar
 * is built over them, and taps, keys and simulated time drive it. A use that works lowers the
 * stored stack, adds to the journal in the databox and starts a cooldown in the slots that hold
 * the same subtype. Change mode turns taps into item popups and brings up the shortcut panel and,
 * with its switch on, the key labels. The plain tests share one fixture with two scene tests in
 * several languages, the second of which puts an ability wheel beside the bar.
 */
#include "guardian/ui/consumable_bar.h"

#include <array>

#include "guardian/ui/ability_wheel.h"
#include "items/item_string.h"
#include "tests/guardian/ui/wheel_doubles.h"
#include "tests/support/battlefield_backdrop.h"
#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

// The first two share a subtype and so a cooldown, while the mana potion has its own. The first is
// a stack of two, the others are single items, so one use empties their slots.
constexpr const char* kHealthPotions = "YD_C070;YT12;YS1;YR7;YA1;YC2;";
constexpr const char* kStrongHealthPotion = "YD_C170;YT12;YS1;YR7;YA2;YC1;";
constexpr const char* kManaPotion = "YD_C171;YT12;YS2;YR7;YA2;YC1;";

/// A bar over the active adventure, with the fakes of the guardian, the keyboard and the bag.
class ConsumableBarFixture : public TestDriver {
protected:
    // Writes the stacks before it builds the bar, so that the bar starts out with them; tests that
    // change the storage or the bag later call update(). Slots count from 1, so {1, text} lands in
    // "itemAbilityOverlaySlot1". Slots left out keep what the adventure already holds.
    ConsumableBar& makeBar(std::initializer_list<std::pair<int, const char*>> stacks = {}) {
        for (auto [slot, text] : stacks) adventure().set("itemAbilityOverlaySlot" + std::to_string(slot), text);
        ConsumableBar& bar = engine.root.add<ConsumableBar>(
            frame,
            ConsumableBar::Services{
                .owner = owner, .keys = keys, .picker = picker, .adventure = adventure(), .refreshWheelKeys = [this] {
                    ++wheelRefreshes;
                }});
        tick();
        return bar;
    }
    StorageBox& adventure() { return state.advbox.active(); }
    std::string stored(int slot) { return adventure()["itemAbilityOverlaySlot" + std::to_string(slot)].stringOr(""); }
    void tap(const ConsumableBar& bar, int slot) { click(bar.slotTarget(slot)); }

    GameState state{fakes.system};
    Frame frame{engine, state};
    FakeWheelOwner owner;
    FakeKeyCapture keys;
    FakePicker picker;
    int wheelRefreshes = 0;
};

class ConsumableBarTest : public testing::Test, public ConsumableBarFixture {
protected:
    // Each class built on this fixture shuts the engine down in its own destructor, which runs
    // before the fixture's state, frame and doubles are destroyed.
    ~ConsumableBarTest() override { engine.shutDown(); }
};

TEST_F(ConsumableBarTest, SlotsShowTheAdventuresStacksAndAddButtonsForTheRest) {
    // Three ways to be empty: the word nil, an empty text and, in slot 4, no entry at all. Each
    // must give an add button.
    ConsumableBar& bar = makeBar({{1, kHealthPotions}, {2, "nil"}, {3, ""}});
    ASSERT_NE(bar.itemIn(1), nullptr);
    EXPECT_EQ(bar.itemIn(1)->subType()->name, "Health potion");
    EXPECT_TRUE(findText("2"));
    for (int slot : {2, 3, 4}) {
        EXPECT_EQ(bar.itemIn(slot), nullptr);
        ASSERT_NE(bar.addButton(slot), nullptr);
    }
    click(*bar.addButton(2));
    EXPECT_EQ(picker.chosen, std::vector<std::string>{"itemAbilityOverlaySlot2"});

    picker.available = false;  // nothing usable in the bag: the slots are locked and open nothing
    // The bag's change reaches the bar through this call, so the click below meets a locked slot
    // and the list of choices stays at one.
    bar.update();
    tick();
    click(*bar.addButton(3));
    EXPECT_EQ(picker.chosen.size(), 1u);
    // The bar stands left of the wheel, on the bottom edge.
    EXPECT_LT(bar.contentBounds().xMax, frame.screen.width() - 0.2 * frame.screen.height());
    // The allowance is 1.5 % of the screen's height, for instance 10.8 on a height of 720.
    EXPECT_NEAR(bar.slotTarget(1).contentBounds().yMax, frame.screen.height(), 0.2 * frame.screen.height() * 0.075);
}

TEST_F(ConsumableBarTest, AStackWearsTheItemsCountBadgeSizedForASlotAFifthLarger) {
    makeBar({{1, kHealthPotions}, {2, kStrongHealthPotion}});
    const struct {
        int slot;
        const char* count;
    } cases[] = {{1, "2"}, {2, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        const Text* count = findText(c.count);
        ASSERT_NE(count, nullptr);
        const Group& slot = *count->parent();
        const double s = slot.bottomChild()->width();  // the slot's background
        // For a slot 100 wide the edge is 120, which puts the count at (36, 42) in font size 18 on
        // a badge of 36 by 24.
        const double edge = 1.2 * s;
        EXPECT_NEAR(count->x, 0.3 * edge, 1e-9);
        EXPECT_NEAR(count->y, 0.35 * edge, 1e-9);
        EXPECT_NEAR(count->fontSize(), 0.75 * 0.2 * edge, 1e-9);
        // The badge has to lie directly beneath the count among the slot's children; anything but
        // an image there gives a null pointer and ends the test.
        const auto* badge = dynamic_cast<const Image*>(count->siblingBelow());
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->position(), count->position());
        EXPECT_NEAR(badge->width(), 0.3 * edge, 1e-9);
        EXPECT_NEAR(badge->height(), 0.2 * edge, 1e-9);
    }
}

// What another player used on this computer is set aside for that player, not charged to the one who plays now.
TEST_F(ConsumableBarTest, AUseStartsTheJournalOfThePlayerWhoPlays) {
    // The journal on hand belongs to bo, while sconString gives ada. The use must move the old
    // text to a key that ends in bo and start a new one that holds just this use.
    state.databox.set("use_items_user", "bo");
    state.databox.set("lastUsedItemsString", "2|_C099#1");
    state.globalData.sconString = "ada|7";
    ConsumableBar& bar = makeBar({{1, kHealthPotions}});
    tap(bar, 1);
    EXPECT_EQ(state.databox["lastUsedItemsString"].stringOr(""), "1|_C070#1");
    EXPECT_EQ(state.databox["lastUsedItemsString|bo"].stringOr(""), "2|_C099#1");
}

TEST_F(ConsumableBarTest, AUseIsStoredJournalledAndCoolsTheSubtypeDown) {
    ConsumableBar& bar = makeBar({{1, kHealthPotions}, {2, kStrongHealthPotion}, {3, kManaPotion}});
    tap(bar, 1);
    ASSERT_EQ(owner.used.size(), 1u);
    // The expected text goes through the parser and the writer, so the check does not depend on
    // how the literal spells the item.
    EXPECT_EQ(stored(1), itemToString(*stringToItem("YD_C070;YT12;YS1;YR7;YA1;YC1;")));
    EXPECT_EQ(state.databox["lastUsedItemsString"].stringOr(""), "1|_C070#1");
    // Both slots of health potions cool down; the mana potion does not.
    EXPECT_FALSE(bar.isReady(1));
    EXPECT_FALSE(bar.isReady(2));
    EXPECT_TRUE(bar.isReady(3));
    EXPECT_TRUE(bar.cooldownBar(2).visible());
    tap(bar, 2);
    bar.useAbilityShortcut(1);
    EXPECT_EQ(owner.used.size(), 1u) << "cooling slots ignore taps and keys";

    bar.useAbilityShortcut(3);
    EXPECT_EQ(state.databox["lastUsedItemsString"].stringOr(""), "1|_C070#1;_C171#1");
    EXPECT_EQ(stored(3), "") << "the last of a stack leaves the slot";
    EXPECT_NE(bar.addButton(3), nullptr);
    EXPECT_TRUE(bar.cooldownBar(3).visible());

    wait(ConsumableBar::kCooldownSeconds * 1000 + 100);
    EXPECT_TRUE(bar.isReady(1));
    EXPECT_FALSE(bar.cooldownBar(1).visible());
    tap(bar, 1);
    EXPECT_EQ(stored(1), "");
    // A second use of the same item is a new entry at the end, not a higher number on the first
    // one.
    EXPECT_EQ(state.databox["lastUsedItemsString"].stringOr(""), "1|_C070#1;_C171#1;_C070#1");
}

TEST_F(ConsumableBarTest, AStackPutIntoACoolingSlotWaitsForTheBar) {
    ConsumableBar& bar = makeBar({{1, "YD_C070;YT12;YS1;YR7;YA1;YC1;"}});
    tap(bar, 1);
    // A new stack is written straight into the storage while the slot still cools down, as the tap
    // used up the single potion. The wait must belong to the slot, or a refill would cut it short.
    adventure().set("itemAbilityOverlaySlot1", kHealthPotions);
    bar.update();
    tick();
    tap(bar, 1);
    EXPECT_EQ(owner.used.size(), 1u);
    wait(ConsumableBar::kCooldownSeconds * 1000 + 100);
    tap(bar, 1);
    EXPECT_EQ(owner.used.size(), 2u);
}

TEST_F(ConsumableBarTest, CooldownsRunOnTheWallClockFasterAtHigherSpeed) {
    // The two checks fall at 9.9 and 10.1 seconds, so the cooldown has to end at about 10; 15
    // seconds divided by 1.5 gives just that.
    state.globalData.speedMode = 1.5;
    ConsumableBar& bar = makeBar({{1, kHealthPotions}});
    tap(bar, 1);
    wait(9900);
    EXPECT_FALSE(bar.isReady(1));
    wait(200);
    EXPECT_TRUE(bar.isReady(1));
}

TEST_F(ConsumableBarTest, APauseOfTheBattleStopsTheCooldown) {
    ConsumableBar& bar = makeBar({{1, kHealthPotions}});
    tap(bar, 1);
    // The wait under the pause is longer than a whole cooldown, so a cooldown that went on would
    // be over. After a resume with the same name, one more full cooldown must do.
    engine.transitions.pause("upgradeElement");  // as the battle's pause does
    wait(ConsumableBar::kCooldownSeconds * 1000 + 100);
    EXPECT_FALSE(bar.isReady(1));
    engine.transitions.resume("upgradeElement");
    wait(ConsumableBar::kCooldownSeconds * 1000 + 100);
    EXPECT_TRUE(bar.isReady(1));
}

TEST_F(ConsumableBarTest, AUseWithoutEffectChangesNothing) {
    owner.consumablesWork = false;
    ConsumableBar& bar = makeBar({{1, kHealthPotions}});
    tap(bar, 1);
    // The stored text is compared with the raw literal, since a use without effect must not even
    // rewrite it, and the journal entry must not come into being.
    EXPECT_EQ(stored(1), kHealthPotions);
    EXPECT_TRUE(state.databox["lastUsedItemsString"].isNull());
    EXPECT_TRUE(bar.isReady(1));
    bar.useAbilityShortcut(2);  // an empty slot's key does nothing
    EXPECT_TRUE(bar.isReady(2));
}

TEST_F(ConsumableBarTest, ChangeModeOpensTheItemPopupAndShowsTheKeys) {
    ConsumableBar& bar = makeBar({{1, kHealthPotions}, {2, kStrongHealthPotion}});
    const double home = bar.x;
    tap(bar, 2);  // cools down both
    bar.setChangeMode(true);
    tick();
    EXPECT_LT(bar.x, home);
    EXPECT_TRUE(bar.settingsButton().isShown());
    EXPECT_FALSE(bar.keyLabel(1).isShown()) << "the keys wait for the panel's switch";
    tap(bar, 1);
    EXPECT_TRUE(picker.popups.empty()) << "a cooling slot ignores taps in change mode too";

    wait(ConsumableBar::kCooldownSeconds * 1000 + 100);
    // With the cooldown over, the tap opens the popup for the slot and uses nothing, so the count
    // of uses stays at the one from before change mode.
    tap(bar, 1);
    EXPECT_EQ(picker.popups, std::vector<std::string>{"itemAbilityOverlaySlot1"});
    EXPECT_EQ(owner.used.size(), 1u);

    click(bar.settingsButton());
    EXPECT_TRUE(state.databox["show_shortcut_settings"].boolOr(false));
    EXPECT_EQ(wheelRefreshes, 1);
    EXPECT_TRUE(bar.keyLabel(1).isShown());
    EXPECT_EQ(bar.keyLabel(1).label()->text(), "Q");
    EXPECT_TRUE(bar.panelLabel("key_next_wave")->isShown());
    EXPECT_EQ(bar.panelLabel("key_next_wave")->label()->text(), "Call next wave:\nZ");

    click(*bar.panelLabel("key_refill_bombs"));
    EXPECT_EQ(keys.waiting, "key_refill_bombs");
    EXPECT_TRUE(bar.panelLabel("key_refill_bombs")->isToggled());
    // Leaving change mode has to undo it all: drop the waiting capture, release its label, hide
    // the keys and move the bar back to where it started.
    bar.setChangeMode(false);
    tick();
    EXPECT_FALSE(keys.waiting);
    EXPECT_FALSE(bar.panelLabel("key_refill_bombs")->isToggled());
    EXPECT_FALSE(bar.settingsButton().isShown());
    EXPECT_FALSE(bar.keyLabel(1).isShown());
    EXPECT_EQ(bar.x, home);
}

TEST_F(ConsumableBarTest, AnUnboundKeyShowsAnEmptyLabel) {
    state.databox.set("key_hide_chat", "");
    state.databox.set("key_item2", "");
    ConsumableBar& bar = makeBar();
    // The caption and its line break stay when no key is bound; a slot's label has no caption, so
    // it ends up empty.
    EXPECT_EQ(bar.panelLabel("key_hide_chat")->label()->text(), "Show/Hide Chat:\n");
    EXPECT_EQ(bar.keyLabel(2).label()->text(), "");
}

TEST_F(ConsumableBarTest, ThePortraitTakesOnlyKnownPathsAndGenders) {
    struct Case {
        const char *path, *gender, *file;
    };
    // An empty or unknown gender falls back to male and an unknown path to Fighter, so the dots
    // and slashes of the third case do not reach the file name.
    for (const Case& c : {Case{"Magician", "female", "images/guardian/Magician_portrait_female.png"},
                          Case{"Builder", "", "images/guardian/Builder_portrait_male.png"},
                          Case{"../../../etc/x", "female/../../y", "images/guardian/Fighter_portrait_male.png"}}) {
        adventure().set("guardianPath", c.path);
        adventure().set("gender", c.gender);
        ConsumableBar& bar = makeBar();
        ASSERT_NE(bar.panelPortrait().file(), nullptr) << c.path;
        EXPECT_EQ(bar.panelPortrait().file()->path, c.file);
        bar.remove();
    }
}

TEST_F(ConsumableBarTest, RemovingTheBarTakesItsSettingsButton) {
    ConsumableBar& bar = makeBar();
    // A Ref turns false once its button is gone, where a plain reference would dangle.
    Ref<Button> settings(bar.settingsButton());
    bar.remove();
    tick();
    EXPECT_FALSE(settings);
}

/// The bar with its shortcut panel over grass, in the pause menu's change mode.
class ConsumableBarSceneTest : public testing::TestWithParam<std::string_view>, public ConsumableBarFixture {
protected:
    ConsumableBarSceneTest() { state.databox.set("language", GetParam()); }
    ~ConsumableBarSceneTest() override { engine.shutDown(); }
};

TEST_P(ConsumableBarSceneTest, ThePanelShowsEveryBindingReadably) {
    layGrass(engine.root, frame.screen.size());
    ConsumableBar& bar = makeBar({{1, kHealthPotions}, {3, kManaPotion}});
    tap(bar, 3);
    wait(2000);
    saveScreenshot(*this, "consumable_bar_" + std::string(GetParam()));
    state.databox.set("show_shortcut_settings", true);
    bar.setChangeMode(true);
    click(*bar.panelLabel("key_change_speed"));
    for (const char* key : {"key_deselect_element", "key_change_speed", "key_refill_bombs", "key_next_wave",
                            "key_hide_chat", "guardian_left", "key_sel_guardian", "key_direction4"}) {
        const Button& label = *bar.panelLabel(key);
        EXPECT_TRUE(label.isShown()) << key;
        // The text may be as wide as its button but not wider, and the button may not start left
        // of the screen.
        EXPECT_LE(label.label()->contentBounds().width(), label.contentBounds().width()) << key;
        EXPECT_GE(label.contentBounds().xMin, 0) << key;
    }
    saveScreenshot(*this, "consumable_bar_panel_" + std::string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Languages, ConsumableBarSceneTest, testing::Values("english", "german", "russian"));

}  // namespace
}  // namespace drunvald

namespace drunvald {
namespace {

/// Both controls together, as the pause menu shows them: the bar steps aside for the wheel's key labels.
class BattleControlsSceneTest : public testing::TestWithParam<std::string_view>, public ConsumableBarFixture {
protected:
    BattleControlsSceneTest() { state.databox.set("language", GetParam()); }
    ~BattleControlsSceneTest() override { engine.shutDown(); }
};

TEST_P(BattleControlsSceneTest, WheelAndBarShareTheBottomEdge) {
    layGrass(engine.root, frame.screen.size());
    FakeWheelOwner magician({{"Arcane Specialization", 1}, {"Teleport", 1}, {"Icenova", 1}, {"Ring of Fire", 1}},
                            GuardianPath::Magician);
    AbilityWheel& wheel = engine.root.add<AbilityWheel>(frame, magician, keys);
    wheel.show();
    ConsumableBar& bar = makeBar({{1, kHealthPotions}, {2, kManaPotion}});
    // Strict comparisons let boxes touch: one that ends at 100 and one that starts at 100 do not
    // overlap.
    const auto overlap = [](Bounds a, Bounds b) {
        return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
    };
    for (const Ability& ability : magician.abilities) {
        if (!ability.available) continue;
        for (int slot = 1; slot <= ConsumableBar::kSlotCount; ++slot) {
            EXPECT_FALSE(overlap(wheel.buttonOf(ability)->contentBounds(), bar.slotTarget(slot).contentBounds()))
                << ability.name << " and slot " << slot;
        }
    }
    wait(500);
    saveScreenshot(*this, "battle_controls_wheel_bar_" + std::string(GetParam()));

    state.databox.set("show_shortcut_settings", true);
    wheel.setChangeMode(true);
    bar.setChangeMode(true);
    wait(500);
    saveScreenshot(*this, "battle_controls_wheel_bar_keys_" + std::string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Languages, BattleControlsSceneTest, testing::Values("english", "russian"));

}  // namespace
}  // namespace drunvald

namespace drunvald {
namespace {

// The wide captions of the shortcut panel show at one size in every language, the long "Change Monster Speed:" too.
TEST_F(ConsumableBarTest, TheShortcutPanelsCaptionsShowAtOneSize) {
    constexpr std::array kWideKeys = {"key_deselect_element", "key_change_speed", "key_refill_bombs", "key_next_wave",
                                      "key_hide_chat"};
    state.databox.set("show_shortcut_settings", true);
    for (const std::string language : {"english", "german", "russian"}) {
        SCOPED_TRACE(language);
        state.databox.set("language", language);
        // The texts are set up for this round's language before the bar is made, so that its
        // captions are built from them.
        state.texts.initializeLanguage();
        ConsumableBar& bar = makeBar();
        bar.setChangeMode(true);
        tick();
        const double size = bar.panelLabel("key_refill_bombs")->label()->fontSize();
        for (const char* key : kWideKeys) EXPECT_EQ(bar.panelLabel(key)->label()->fontSize(), size) << key;
        if (language == "english") {
            // Equal sizes alone would also pass if all the captions had shrunk together, so
            // English is held to the slot label's size: 16 there means 16 * 0.25 / 0.4 = 10 here.
            EXPECT_DOUBLE_EQ(size, bar.keyLabel(1).label()->fontSize() * 0.25 / 0.4) << "a caption was shrunk";
        }
        bar.remove();
    }
}

/// The panel shows beside the pause menu, which covers the left sixth of the screen: on 4:3 it shrinks to stay clear of
/// it, and after the window turns back to 16:9 it has its full size again.
TEST_F(ConsumableBarTest, TheShortcutPanelKeepsClearOfThePauseMenu) {
    state.databox.set("show_shortcut_settings", true);
    ConsumableBar& bar = makeBar();
    bar.setChangeMode(true);
    tick();
    const auto leftEdge = [&] { return bar.panelLabel("key_next_wave")->contentBounds().xMin; };
    const double wideWidth = bar.panelLabel("key_next_wave")->contentBounds().width();
    // The order counts: the narrow window comes first, so that the wide one is in force for the
    // final check of the width.
    for (const Size window : {Size{1024, 768}, Size{1280, 720}}) {
        engine.window.reportChange(window, WindowMode::Normal);
        tick();
        const std::string at = fmt::format("at {}x{}", window.width, window.height);
        EXPECT_GT(leftEdge(), frame.screen.width() / 6) << at;
        EXPECT_LT(leftEdge(), frame.screen.width() / 2) << at;
    }
    EXPECT_DOUBLE_EQ(bar.panelLabel("key_next_wave")->contentBounds().width(), wideWidth) << "back to its full size";
}

}  // namespace
}  // namespace drunvald
