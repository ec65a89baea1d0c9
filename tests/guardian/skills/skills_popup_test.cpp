/*
 * Checks the rules behind the skills popups as plain functions, and then the popups themselves on
 * a stage. The widget tests share one adventure between the guardian, the list of abilities and
 * the rune popup: a test writes runes into the adventure or the bag, opens the list, opens an
 * ability from it and taps its sockets. Time is advanced with a tick after opening or tapping,
 * before the popups are examined.
 */
#include "guardian/skills/skills_popup.h"

#include "engine/stage/image.h"
#include "frame/ui/button.h"
#include "frame/ui/description_popup.h"
#include "guardian/guardian.h"
#include "guardian/still_figure_host.h"
#include "items/ui/item_popup.h"
#include "tests/items/ui/item_widget_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

// A fire rune that adds 10 damage and takes a tenth off the cooldown.
constexpr std::string_view kFireRune = "YD61;YT13;YS1;YR4;YA1;DM10;CD10;";
// A rune that fits no fire spell, used to show that the choice of runes is filtered by element.
constexpr std::string_view kFrostRune = "YD62;YT13;YS2;YR3;YA1;DM4;";

TEST(SkillRules, TypesElementsAndSocketTaps) {
    const Ability* none = nullptr;
    // Copies of the bare table rows, without talents or stats, which is enough for rules that
    // depend on the kind of ability.
    Ability fireball{*findAbility("Fireball")};
    Ability icenova{*findAbility("Icenova")};
    Ability teleport{*findAbility("Teleport")};
    Ability command{*findAbility("Attack Command")};
    EXPECT_FALSE(checkForType(none, "spell"));
    EXPECT_TRUE(checkForType(&fireball, "spell"));
    EXPECT_TRUE(checkForType(&icenova, "frost"));
    EXPECT_FALSE(checkForType(&command, "spell"));
    EXPECT_FALSE(checkForType(&fireball, "no such type"));

    // The numbers agree with the YS part of the rune strings, 1 for fire and 2 for frost.
    EXPECT_EQ(runeHintSubtype(fireball), 1);
    EXPECT_EQ(runeHintSubtype(icenova), 2);
    EXPECT_EQ(runeHintSubtype(teleport), 3);
    EXPECT_EQ(runeSocketKey("Ring of Fire", 4), "Ring of Fire_rune4");

    using enum SocketTapAction;
    struct Case {
        bool usable, holdsRune, otherPlayer;
        SocketTapAction action;
    };
    // A locked socket ignores taps even if it holds a rune. On another player's guardian a
    // socketed rune can still be opened, but an empty socket offers no choice.
    for (const Case& c : {Case{false, true, false, Nothing}, Case{true, true, false, OpenRuneItem},
                          Case{true, false, false, ChooseRune}, Case{true, true, true, OpenRuneItem},
                          Case{true, false, true, Nothing}}) {
        EXPECT_EQ(socketTapAction(c.usable, c.holdsRune, c.otherPlayer), c.action)
            << c.usable << c.holdsRune << c.otherPlayer;
    }
}

TEST(SkillRules, ValueLinesOfASpell) {
    Ability icenova{*findAbility("Icenova")};
    // Filled in by hand, because a bare row has not been through the stats. The crit is a fraction
    // here and is shown as a percentage, 12.5.
    icenova.crit = 0.125;
    icenova.critMultiplier = 150;
    std::vector<std::string_view> labels;
    // The views outlive the returned lines, so label has to refer to text that the list does not
    // own.
    for (const AbilityValueLine& line : abilityValueLines(icenova)) labels.push_back(line.label);
    // Icenova is centred on the guardian: no range line.
    EXPECT_EQ(labels, (std::vector<std::string_view>{
                          "Basedamage:", "Cooldown:", "Manacost:", "Crit:", "Crit-Multiplier:", "Area of Effect:"}));
    EXPECT_EQ(abilityValueLines(icenova).at(3).value, 12.5);
    EXPECT_TRUE(abilityValueLines(Ability{*findAbility("Whirlwind")}).empty());
}

/// A Magician of the fire path at level 30, as the equipment screen shows it: three usable sockets.
class SkillsPopupTest : public ItemWidgetTest {
protected:
    SkillsPopupTest() {
        adventure.set("guardianPath", "Magician");
        adventure.set("guardianLevel", 30);
        adventure.set("gender", "female");
        adventure.set("Fire Specialization", true);
        // The active slot, the adventure reference and the guardian's adventureID all have to name
        // slot 1; otherwise the tests would change an adventure that the popups do not read.
        state.advbox.setAdvbox(1);
        figureView.isVisible = false;  // the equipment screen shows the figure and its panel, not this test
        guardian = &figureView.add<Guardian>(
            frame, GuardianParams{
                       .host = &host, .view = &figureView, .adventureID = 1, .actionInterval = 10000, .noTouch = true});
    }

    AbilitySelectionPopup& openList(bool otherPlayer = false) {
        AbilitySelectionPopup& list = newAbilityselectionPopup(
            services,
            {.g = scene(), .guardian = *guardian, .update = [this] { ++refreshes; }, .otherPlayerStats = otherPlayer});
        list.show();
        tick();
        return list;
    }
    AbilityPopup& openFireball(bool otherPlayer = false) {
        // openAbility gives null for an ability that is not available. The result can be
        // dereferenced here because the constructor sets Fire Specialization, which makes Fireball
        // available.
        AbilityPopup* popup = openList(otherPlayer).openAbility("Fireball");
        tick();
        return *popup;
    }
    // Looks at direct children only and returns the first of the wanted type, or null, which the
    // tests also use to show that no popup was opened.
    template <class T>
    T* childOf(Group& parent) {
        for (DisplayObject& child : parent) {
            if (auto* found = dynamic_cast<T*>(&child)) return found;
        }
        return nullptr;
    }
    // Names and values are two texts with matching lines. The breaks before the label give its
    // line, and as many lines are skipped in the values: a label with two breaks before it belongs
    // to the third value. The label must be among the names, as its position is used unchecked.
    // For the last value no break is found, and substr simply runs to the end.
    std::string value(const AbilityPopup& popup, std::string_view label) const {
        const std::string names = popup.valueNames()->text(), values = popup.values()->text();
        const size_t line = std::count(names.begin(), names.begin() + names.find(frame.translate(label)), '\n');
        size_t start = 0;
        for (size_t i = 0; i < line; ++i) start = values.find('\n', start) + 1;
        return values.substr(start, values.find('\n', start) - start);
    }

    StorageBox& adventure = state.advbox.slot(1);
    ItemSelectionServices services{.frame = frame, .requests = itemRequests, .upload = upload};
    StillFigureHost host;
    Group& figureView = scene().add<Group>();
    Guardian* guardian = nullptr;
    int refreshes = 0;
};

TEST_F(SkillsPopupTest, TheListShowsTheAvailableAbilitiesAndOpensTheirRunes) {
    AbilitySelectionPopup& list = openList();
    std::vector<std::string_view> available;
    for (const Ability& ability : guardian->abilityList) {
        if (ability.available) available.push_back(ability.name);
    }
    EXPECT_EQ(list.itemCount(), static_cast<int>(available.size()));
    EXPECT_NE(findText("Fireball"), nullptr);
    saveScreenshot(*this, "skills_list_en");

    AbilityPopup* spell = list.openAbility("Fireball");
    ASSERT_NE(spell, nullptr);
    // Level 30 opens three sockets, but all six are drawn. Index 3 is the fourth socket, the first
    // locked one, and is grey.
    EXPECT_EQ(spell->usableSockets(), 3);
    ASSERT_EQ(spell->hexagons().size(), 6U);
    EXPECT_EQ(spell->hexagons()[3].runeStone->fillColor, Color::grey(0.3));
    EXPECT_EQ(value(*spell, "Manacost:"), "20.0");
    EXPECT_EQ(list.openAbility("Charge"), nullptr) << "a Magician has no Charge";

    // An ability without runes still opens its popup, with neither sockets nor value lines.
    AbilityPopup* command = list.openAbility("Attack Command");
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->hexagons().empty());
    EXPECT_TRUE(command->valueNames()->text().empty());
}

TEST_F(SkillsPopupTest, ASocketedRuneShowsAndChangesTheValuesAtOnce) {
    state.localStorage.bagTab(1).set("bS1", kFrostRune);
    state.localStorage.bagTab(1).set("bS2", kFireRune);
    adventure.set("Fireball_rune5", kFireRune);  // beyond the usable sockets: neither shown nor counted
    AbilityPopup& popup = openFireball();
    // hexagons() counts from 0 while keys and tapSocket() count from 1, so index 4 is the fifth
    // socket.
    EXPECT_FALSE(popup.hexagons()[4].item);
    // Read before the rune goes in, to be compared with the same popup's texts afterwards.
    const std::string damage = value(popup, "Basedamage:");
    const std::string cooldown = value(popup, "Cooldown:");

    popup.tapSocket(1);
    tick();
    auto* selection = childOf<ItemSelectionPopup>(popup);
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(selection->list().entries.size(), 1U) << "the frost rune does not fit a fire spell";
    EXPECT_EQ(selection->list().entries[0].itemString, kFireRune);
    click("Equip");

    // Equipping moves the rune out of the bag into the adventure and appends a level part to its
    // string, so the stored text differs from the one in the bag. No tick follows the click: the
    // open popup must have changed its values already.
    EXPECT_EQ(adventure["Fireball_rune1"].stringOr(""), std::string(kFireRune) + "YL1;");
    EXPECT_TRUE(state.localStorage.bagTab(1)["bS2"].isNull());
    EXPECT_TRUE(popup.hexagons()[0].item);
    EXPECT_NE(value(popup, "Basedamage:"), damage);
    EXPECT_NE(value(popup, "Cooldown:"), cooldown);
    EXPECT_EQ(refreshes, 1);
    saveScreenshot(*this, "rune_popup_en");
}

TEST_F(SkillsPopupTest, ScreenshotsInRussian) {
    state.databox.set("language", "russian");
    adventure.set("Fireball_rune2", kFireRune);
    AbilitySelectionPopup& list = openList();
    EXPECT_NE(findText(frame.translate("Fireball")), nullptr);
    // Makes sure that a translation exists; otherwise the check above would also pass with the
    // English name.
    EXPECT_NE(frame.translate("Fireball"), "Fireball");
    saveScreenshot(*this, "skills_list_ru");
    list.openAbility("Fireball");
    tick();
    EXPECT_NE(findText("Fireball"), nullptr) << "the rune popup's title stays untranslated";
    saveScreenshot(*this, "rune_popup_ru");
}

TEST_F(SkillsPopupTest, AnotherPlayersRunesAreOnlyLookedAt) {
    state.localStorage.bagTab(1).set("bS1", kFireRune);
    adventure.set("Fireball_rune1", kFireRune);
    AbilityPopup& popup = openFireball(true);
    // The second socket is usable and empty and the bag holds a fitting rune, so being another
    // player's is the one reason why no choice opens.
    popup.tapSocket(2);
    tick();
    EXPECT_EQ(childOf<ItemSelectionPopup>(popup), nullptr);

    popup.tapSocket(1);
    tick();
    auto* rune = childOf<ItemPopup>(popup);
    ASSERT_NE(rune, nullptr);
    EXPECT_FALSE(rune->params().changeType);
    EXPECT_EQ(rune->params().removable, false);
}

TEST_F(SkillsPopupTest, TheSecondRuneHintComesOnceAfterTheFirst) {
    state.localStorage.bagTab(1).set("bS1", kFireRune);
    AbilitySelectionPopup& list = openList();
    // Counts the hints that are children of the list at this moment, so one that stays open is
    // counted again by the next call.
    const auto hints = [&list] {
        int count = 0;
        for (DisplayObject& child : list) count += dynamic_cast<DescriptionPopup*>(&child) ? 1 : 0;
        return count;
    };
    list.openAbility("Fireball");
    EXPECT_EQ(hints(), 0) << "not before the first hint";

    // Marks the first hint as seen, which is the condition for the second.
    state.databox.set("tutorialRunesShown", true);
    list.openAbility("Attack Command");
    EXPECT_EQ(hints(), 0) << "not for an ability that takes no runes";
    list.openAbility("Fireball");
    tick();
    EXPECT_EQ(hints(), 1);
    std::string hint = frame.translate("Tutorial_runes2");
    // The placeholder is nine characters long and has to occur in the translated text; the spell's
    // name takes its place.
    hint.replace(hint.find("XXspellXX"), 9, "Fireball");
    EXPECT_NE(findText(hint), nullptr);
    // Opening the spell again must not add a second hint beside the first.
    list.openAbility("Fireball");
    EXPECT_EQ(hints(), 1);
}

}  // namespace
}  // namespace drunvald
