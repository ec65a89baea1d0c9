// The whole game against the stand-in over HTTPS, from a won first level to the equipment screen: the loot is equipped
// from the selection list, upgraded, socketed, moved and sold through the item popup, the rune popup and the bag,
// talents are bought and reset, the next battle's guardian fights with what the screen showed, and a new login finds
// every item where it was left.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "battle/battle_scene.h"
#include "campaign/ui/level_popup.h"
#include "campaign/ui/world_map_scene.h"
#include "guardian/guardian.h"
#include "guardian/menu/guardian_menu.h"
#include "guardian/menu/guardian_menu_scene.h"
#include "guardian/skills/skills_popup.h"
#include "items/bag.h"
#include "items/equipment_totals.h"
#include "items/item_keys.h"
#include "items/item_string.h"
#include "items/ui/bag_popup.h"
#include "items/ui/item_popup.h"
#include "items/ui/item_selection_popup.h"
#include "items/ui/skins_popup.h"
#include "online/ui/end_level_popup.h"
#include "online/ui/navigation_overlay.h"
#include "talents/ui/talent_popup.h"
#include "tests/app/journey_world.h"
#include "tests/app/online_game.h"
#include "tests/battle/journey/player/level_player.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

constexpr std::string_view kName = "Torvild";
constexpr std::string_view kPassword = "anvil9ember";
/// Tries of the first level at most for one win.
constexpr int kMostAttempts = 3;
/// Wins of the first level at most until a drop suits the guardian; a third of the drops are not gear.
constexpr int kMostWins = 8;
/// The stand-in rolls every start's waves and drops from this seed: its first level drops cloth shoulder pads and an
/// Arcane Rune, so that the Magician has a piece to wear and a rune for the Arcane Bolt it starts with. A change of
/// the drops or of the wave generator may need another seed.
constexpr std::uint64_t kWaveSeed = 135;
constexpr std::string_view kSpell = "Arcane Bolt";
/// A first talent of the Arcane tree, which raises the figure's Intelligence.
constexpr std::string_view kTalent = "Arcane Studies";

/// The stats that plain gear moves, to compare the figure with itself and with the battle's guardian.
std::vector<double> mainStats(const GuardianStats& stats) {
    return {stats.Strength,    stats.Intelligence, stats.maxHp,     stats.armour,
            stats.blockchance, stats.parry,        stats.dodge,     stats.fire_res,
            stats.frost_res,   stats.poison_res,   stats.minDamage, stats.maxDamage,
            stats.Attackspeed, stats.maxMana,      stats.manaRegen, stats.thorns};
}

/// What the rune popup shows of a spell, which the battle's guardian must cast alike.
std::vector<double> spellValues(const Ability& spell) {
    return {spell.baseDamage.value_or(0),     spell.cd.value_or(0),    spell.mana.value_or(0), spell.crit,
            spell.critMultiplier.value_or(0), spell.range.value_or(0), spell.area.value_or(0)};
}

std::vector<double> spellValues(const Guardian& guardian) {
    const auto spell = std::ranges::find(guardian.abilityList, kSpell, &Ability::name);
    if (spell == guardian.abilityList.end()) throw std::runtime_error("the guardian lacks its spell");
    return spellValues(*spell);
}

/// Every item string of the account, by where it lies: the worn slots of the guardian, the rune sockets and the bag's
/// tabs.
using ItemPlaces = std::map<std::string, std::string>;

ItemPlaces itemPlaces(GameState& state) {
    ItemPlaces places;
    StorageBox& adventure = state.advbox.slot(1);
    for (int slot = 1; slot <= kGearSlotCount; ++slot) {
        const std::string key = wornSlotKey(slot);
        if (const auto text = adventure[key].asString(); text && !text->empty()) places["worn " + key] = *text;
    }
    for (const AbilityRow& row : abilityTable()) {
        for (int socket = 1; socket <= kRuneSocketsPerSpell; ++socket) {
            const std::string key = runeSocketKey(row.name, socket);
            if (const auto text = adventure[key].asString(); text && !text->empty() && *text != "nil") {
                places["socket " + key] = *text;
            }
        }
    }
    const int tabs = state.globalData.bagTabCount;
    const Bag bag(state, tabs);
    for (int tab = 1; tab <= tabs; ++tab) {
        const SlotRange range = bag.tab(tab);
        for (int slot = 1; slot <= range.size(); ++slot) {
            if (const auto item = range.itemAt(slot)) {
                places["tab " + std::to_string(tab) + " slot " + std::to_string(slot)] = itemToString(*item);
            }
        }
    }
    return places;
}

/// The navigation column's guardian button, from the map.
GuardianMenu& openGuardianMenu(OnlineGame& game) {
    NavigationOverlay* column = shown<NavigationOverlay>(game);
    if (!column) throw std::runtime_error("the map shows no navigation column");
    game.click(column->guardianButton());
    if (!game.reach(GuardianMenuScene::kName)) throw std::runtime_error("the equipment screen did not open");
    game.play(1000);
    game.closeLessons();
    return *game.scene<GuardianMenuScene>().menu();
}

/// Opens the selection list of each gear slot in turn, an empty one by a tap and a worn one through its item popup's
/// Change, until one lists a bag item; then taps the topmost row's Equip. The slot that took it; 0 when none did.
int equipFromTheList(OnlineGame& game, GuardianMenu& menu, int firstSlot = 1) {
    for (int slot = firstSlot; slot <= GuardianMenu::kSlotCount; ++slot) {
        const std::optional<std::string> before = menu.slot(slot).item ? menu.slot(slot).item->uid : std::nullopt;
        game.click(*menu.slot(slot).button);
        game.play(500);
        if (before) {
            if (!shown<ItemPopup>(game)) continue;
            game.press(game.frame.translate("Change"));
        }
        ItemSelectionPopup* list = shown<ItemSelectionPopup>(game);
        if (!list || list->itemCount() == 0) {
            while (shown<ItemPopup>(game)) game.pressKey("escape");
            game.play(500);
            continue;
        }
        saveScreenshot(game, "gear_journey_selection");
        game.click(game.frame.translate("Equip"));
        game.play(1500);
        game.closeLessons();
        while (shown<ItemPopup>(game) || shown<ItemSelectionPopup>(game)) {
            game.pressKey("escape");
            game.play(500);
        }
        if (menu.slot(slot).item && menu.slot(slot).item->uid != before) return slot;
    }
    return 0;
}

/// The end of a won level's bag button, between its OK and its Restart: the bag opens over the battle with the drops
/// in it, and its OK leads back to the end of the level.
void lookIntoTheBagOfTheEnd(OnlineGame& game, BattleScene& battle) {
    game.play(3000);
    EndLevelPopup* end = battle.endLevelPopup();
    ASSERT_TRUE(end && end->isVisible);
    // A notice of what the win unlocked may lie over it.
    for (int notice = 0; notice < 3 && game.frame.popups.top() && game.findText("OK"); ++notice) game.press("OK");
    ASSERT_FALSE(game.frame.popups.top()) << "a notice stays over the end of the level";
    const Text* ok = game.findText("OK");
    const Text* restart = game.findText(game.frame.translate("Restart"));
    ASSERT_TRUE(ok && restart);
    game.click((ok->contentBounds().centre() + restart->contentBounds().centre()) * 0.5);
    game.play(1000);
    BagPopup* bag = shown<BagPopup>(game);
    ASSERT_TRUE(bag) << "the end of the level opened no bag";
    saveScreenshot(game, "gear_journey_bag_after_win");
    // Two drops of one stackable kind share a cell, so the pieces are counted, not the cells.
    int pieces = 0;
    for (const Ref<BagCell>& cell : bag->cells()) {
        if (cell && cell->item) pieces += cell->item->count.value_or(1);
    }
    EXPECT_GE(pieces, end->shownDropCount()) << "the bag lacks a drop that the end of the level shows";
    game.press("OK", 1500);
    EXPECT_FALSE(shown<BagPopup>(game));
    EXPECT_TRUE(end->isVisible) << "the end of the level went with the bag";
}

void winFirstLevel(OnlineGame& game);

/// A single unlocked piece, which the item popup sells whole: the bag locks materials, and a stack of potions would
/// sell one and stay.
bool isSellable(const Item& item) {
    return item.locked.value_or(0) != 1 && item.count.value_or(1) == 1;
}

bool isSellablePiece(const Ref<BagCell>& cell) {
    return cell && cell->item && isSellable(*cell->item);
}

bool bagHoldsASellablePiece(const ItemPlaces& places) {
    return std::ranges::any_of(places, [](const auto& place) {
        const std::optional<Item> item = stringToItem(place.second);
        return place.first.starts_with("tab ") && item && isSellable(*item);
    });
}

/// From the terms of use to the map after a won first level, whose drops lie in the bag.
void registerAndWin(OnlineGame& game, GuardianPath path) {
    game.play(1000);
    game.registerAccount(kName, kPassword);
    game.enterFirstAdventure(NewGuardian{.path = path, .name = "Hallbera"});
    game.press("OK");
    winFirstLevel(game);
}

/// Plays the first level from the map to its win and back to the map.
void winFirstLevel(OnlineGame& game) {
    // The stand-in draws the waves anew at every start, and now and then they are too much for the new guardian: the
    // player then goes back to the map and tries again, as a person would.
    std::string lost;
    for (int attempt = 1; attempt <= kMostAttempts; ++attempt) {
        game.startFirstLevel();
        LevelPlayer player(game, [&game](double milliseconds) { game.play(milliseconds); });
        const LevelPlayer::Play result = player.play(true);
        if (result.won) {
            lookIntoTheBagOfTheEnd(game, player.scene());
            break;
        }
        lost += player.describe(result) + "\n";
        ASSERT_LT(attempt, kMostAttempts) << lost;
        game.play(3000);
        game.press("OK", 2000);
        ASSERT_TRUE(game.reach(WorldMapScene::kName));
        game.play(1500);
        game.closeLessons();
    }
    game.play(3000);
    // The end of the level's popup, and a level-up or lesson on top of it, each close with their OK.
    for (int popup = 0; popup < 4 && game.sceneName() != WorldMapScene::kName; ++popup) {
        if (game.findText("OK")) game.press("OK", 2000);
        game.play(1000);
    }
    ASSERT_TRUE(game.reach(WorldMapScene::kName));
    game.play(1500);
    game.closeLessons();
}

/// A later start on the same machine: the remembered login, the menu and the first slot's map.
void logInAgain(OnlineGame& game) {
    game.play(1000);
    game.logInAsRemembered();
    game.enterFirstAdventure();
}

/// The UIDs of the account's items, each once; a doubled one fails the test.
std::set<std::string> uids(const ItemPlaces& places) {
    std::set<std::string> found;
    for (const auto& [place, text] : places) {
        const std::string uid = stringToItem(text)->uid.value_or("");
        EXPECT_TRUE(found.insert(uid).second) << "the item " << uid << " lies twice, again in " << place;
    }
    return found;
}

class GearJourney : public testing::Test, protected JourneyWorld {
protected:
    GearJourney() : JourneyWorld("gear", kWaveSeed) {}
};

/// Closes whatever popup is on top, as the deselect key does.
void closeTop(OnlineGame& game) {
    game.pressKey("escape");
    game.play(800);
}

/// Opens the worn item's popup from its slot.
ItemPopup& openWorn(OnlineGame& game, GuardianMenu& menu, int slot) {
    game.click(*menu.slot(slot).button);
    game.play(500);
    ItemPopup* popup = shown<ItemPopup>(game);
    if (!popup) throw std::runtime_error("the slot opened no item popup");
    return *popup;
}

double diamonds(OnlineGame& game) {
    return game.state.localStorage.bagTab(1)["diamonds"].numberOr(0);
}

/// Buys one level of the talent on the talent popup and closes it with its OK, which sends the allocation.
void buyTalent(OnlineGame& game, GuardianMenu& menu, std::string_view talent) {
    game.click(menu.talentsButton());
    game.play(800);
    TalentPopup* popup = shown<TalentPopup>(game);
    ASSERT_TRUE(popup);
    game.click(popup->icon(talent));
    game.click(popup->upgradeButton());
    game.play(300);
    EXPECT_EQ(popup->levelText(talent).text(), "1");
    saveScreenshot(game, "gear_journey_talents");
    game.press("OK", 1500);
}

/// Opens the spell's rune popup from the skills list, taps its first socket and equips the topmost rune of the list
/// that opens; then closes both popups with their close buttons, as they are off the popup stack.
void socketTheRune(OnlineGame& game, GuardianMenu& menu, const ItemPlaces& looted) {
    const auto dropped = std::ranges::find_if(looted, [](const auto& place) {
        const std::optional<Item> item = stringToItem(place.second);
        return item && item->subType() && item->subType()->name == "Arcane Rune";
    });
    ASSERT_NE(dropped, looted.end()) << "the seed's first level dropped no Arcane Rune: "
                                     << testing::PrintToString(looted);
    game.click(menu.skillsButton());
    game.play(800);
    AbilitySelectionPopup* skills = shown<AbilitySelectionPopup>(game);
    ASSERT_TRUE(skills && skills->picture(kSpell));
    game.click(*skills->picture(kSpell));
    game.play(800);
    game.closeLessons();
    AbilityPopup* spell = shown<AbilityPopup>(game);
    ASSERT_TRUE(spell && spell->skill() && spell->usableSockets() >= 1);
    const std::vector<double> bare = spellValues(*spell->skill());
    const std::string bareText = spell->values()->text();
    game.click(*spell->hexagons().front().runeStone);
    game.play(500);
    ASSERT_TRUE(shown<ItemSelectionPopup>(game)) << "the empty socket offered no rune";
    saveScreenshot(game, "gear_journey_rune_list");
    game.click(game.frame.translate("Equip"));
    game.play(1500);
    game.closeLessons();

    const std::string socketKey = runeSocketKey(kSpell, 1);
    const std::optional<Item> socketed = stringToItem(game.state.advbox.slot(1)[socketKey].toText());
    ASSERT_TRUE(socketed) << "the socket holds no rune";
    EXPECT_EQ(socketed->uid, stringToItem(dropped->second)->uid);
    EXPECT_FALSE(itemPlaces(game.state).contains(dropped->first)) << "the rune stayed in the bag as well";
    EXPECT_TRUE(spell->hexagons().front().item) << "the socket does not show its rune";
    EXPECT_NE(spellValues(*spell->skill()), bare) << "the rune changed none of the spell's values: " << dropped->second;
    EXPECT_NE(spell->values()->text(), bareText) << "the popup still shows the values without the rune";
    EXPECT_EQ(spellValues(*spell->skill()), spellValues(menu.guardian())) << "the figure casts another spell";
    saveScreenshot(game, "gear_journey_rune_socketed");
    while (shown<ItemSelectionPopup>(game) || shown<ItemPopup>(game)) closeTop(game);
    game.click(*spell->closeButton());
    game.play(500);
    game.click(*skills->closeButton());
    game.play(1500);
    EXPECT_FALSE(shown<AbilitySelectionPopup>(game));
}

TEST_F(GearJourney, LootIsWornUpgradedSocketedMovedAndSoldTalentsAreSpentAndResetAndANewLoginAgrees) {
    ItemPlaces left;
    std::vector<double> shownStats;
    std::vector<double> shownSpell;
    std::string lookKey, chosenLookOfThePiece;
    {
        OnlineGame game(machine, server.settings());
        ASSERT_NO_FATAL_FAILURE(registerAndWin(game, GuardianPath::Magician));
        // The drops are the server's roll, and not every piece suits a Magician: the level is won again until one does.
        ItemPlaces looted = itemPlaces(game.state);
        GuardianMenu* shownMenu = &openGuardianMenu(game);
        saveScreenshot(game, "gear_journey_menu");
        int worn = equipFromTheList(game, *shownMenu);
        for (int win = 1; worn == 0 && win < kMostWins; ++win) {
            game.click(shownMenu->backButton());
            ASSERT_TRUE(game.reach(WorldMapScene::kName));
            game.play(1500);
            ASSERT_NO_FATAL_FAILURE(winFirstLevel(game));
            looted = itemPlaces(game.state);
            shownMenu = &openGuardianMenu(game);
            worn = equipFromTheList(game, *shownMenu);
        }
        GuardianMenu& menu = *shownMenu;

        // Equip: the list's row goes into the slot and out of the bag.
        ASSERT_NE(worn, 0) << "no slot took a drop: " << testing::PrintToString(looted);
        const Item wornItem = *menu.slot(worn).item;
        const std::string wornKey = "worn " + wornSlotKey(worn);
        const ItemPlaces equipped = itemPlaces(game.state);
        EXPECT_EQ(equipped.size(), looted.size()) << "an item was lost or doubled";
        EXPECT_EQ(equipped.at(wornKey), itemToString(wornItem));

        // Upgrade: one level up for diamonds; the slot holds the server's new string.
        const double diamondsBefore = diamonds(game);
        ItemPopup& popup = openWorn(game, menu, worn);
        saveScreenshot(game, "gear_journey_item_popup");
        ASSERT_TRUE(popup.upgradeButton());
        game.click(*popup.upgradeButton());
        game.play(1500);
        game.closeLessons();
        const Item upgraded = *stringToItem(game.state.advbox.slot(1)[wornSlotKey(worn)].toText());
        EXPECT_EQ(upgraded.uid, wornItem.uid);
        EXPECT_EQ(upgraded.upgradeLvl.value_or(0), wornItem.upgradeLvl.value_or(0) + 1);
        EXPECT_LT(diamonds(game), diamondsBefore);
        if (shown<ItemPopup>(game)) closeTop(game);

        // Move: to the bag and back through the list, the same item in the same slot.
        openWorn(game, menu, worn);
        game.press(game.frame.translate("AddToBag"), 1500);
        EXPECT_FALSE(menu.slot(worn).item) << "the slot still shows the item moved to the bag";
        EXPECT_FALSE(itemPlaces(game.state).contains(wornKey));
        EXPECT_EQ(itemPlaces(game.state).size(), looted.size()) << "an item was lost or doubled";
        const std::vector<double> bare = mainStats(menu.guardian().stats);
        EXPECT_EQ(equipFromTheList(game, menu), worn);
        EXPECT_EQ(menu.slot(worn).item->uid, wornItem.uid);
        EXPECT_NE(mainStats(menu.guardian().stats), bare) << "the worn loot moved none of the figure's stats";

        // Skin: a new guardian owns the looks of every alloy; the first one chosen is kept for the piece's type.
        lookKey = chosenLookKey(wornItem.type().name);
        openWorn(game, menu, worn);
        game.press("Skins", 800);
        CosmeticsPopup* skins = shown<CosmeticsPopup>(game);
        ASSERT_TRUE(skins && !skins->lookButtons().empty()) << "the stand-in handed out no look for the piece";
        saveScreenshot(game, "gear_journey_skins");
        game.click(*skins->lookButtons().front());
        game.play(1500);
        EXPECT_FALSE(shown<ItemPopup>(game)) << "choosing a look leaves the item popup open";
        chosenLookOfThePiece = game.state.advbox.slot(1)[lookKey].toText();
        EXPECT_FALSE(chosenLookOfThePiece.empty());

        // Socket: the dropped rune goes into the spell's first socket, and the rune popup's values change at once.
        ASSERT_NO_FATAL_FAILURE(socketTheRune(game, menu, looted));

        // Talents: a level bought moves the figure's stats; the reset takes it back; a second one stays.
        const std::vector<double> untrained = mainStats(menu.guardian().stats);
        ASSERT_NO_FATAL_FAILURE(buyTalent(game, menu, kTalent));
        EXPECT_NE(mainStats(menu.guardian().stats), untrained) << "the talent changed none of the figure's stats";
        game.click(menu.talentsButton());
        game.play(800);
        TalentPopup* talents = shown<TalentPopup>(game);
        ASSERT_TRUE(talents && talents->resetButton());
        game.click(*talents->resetButton());
        game.play(1500);
        EXPECT_EQ(talents->levelText(kTalent).text(), "0");
        game.press("OK", 1500);
        EXPECT_EQ(mainStats(menu.guardian().stats), untrained) << "the reset left the talent on the figure";
        ASSERT_NO_FATAL_FAILURE(buyTalent(game, menu, kTalent));
        shownStats = mainStats(menu.guardian().stats);
        shownSpell = spellValues(menu.guardian());
        saveScreenshot(game, "gear_journey_menu_after");

        // The next battle's guardian fights with what the screen showed.
        game.click(menu.backButton());
        ASSERT_TRUE(game.reach(WorldMapScene::kName));
        game.play(1500);
        game.closeLessons();
        // Sell: what is left of the loot, from the bag of the map's navigation column; won again while none of it is
        // a piece to sell.
        for (int win = 1; !bagHoldsASellablePiece(itemPlaces(game.state)) && win < kMostWins; ++win) {
            ASSERT_NO_FATAL_FAILURE(winFirstLevel(game));
        }
        const ItemPlaces beforeSale = itemPlaces(game.state);
        game.click(shown<NavigationOverlay>(game)->bagButton());
        game.play(1000);
        BagPopup* bag = shown<BagPopup>(game);
        ASSERT_TRUE(bag);
        saveScreenshot(game, "gear_journey_bag");
        const auto filled = std::ranges::find_if(bag->cells(), isSellablePiece);
        ASSERT_NE(filled, bag->cells().end()) << "the bag holds no piece to sell after equipping";
        const std::string soldUid = (*filled)->item->uid.value_or("");
        const double beforeSelling = diamonds(game);
        game.click(**filled);
        game.play(500);
        ASSERT_TRUE(shown<ItemPopup>(game));
        game.press(game.frame.translate("Sell"), 1500);
        game.closeLessons();
        EXPECT_GT(diamonds(game), beforeSelling);
        const ItemPlaces sold = itemPlaces(game.state);
        EXPECT_EQ(sold.size(), beforeSale.size() - 1);
        for (const auto& [place, text] : sold) EXPECT_NE(stringToItem(text)->uid, soldUid) << place;
        if (shown<ItemPopup>(game)) closeTop(game);
        if (shown<BagPopup>(game)) closeTop(game);

        game.settle();
        left = itemPlaces(game.state);
        game.startFirstLevel();
        const Guardian* magician = game.scene<BattleScene>().guardian();
        ASSERT_TRUE(magician);
        EXPECT_EQ(mainStats(magician->stats), shownStats);
        EXPECT_EQ(spellValues(*magician), shownSpell) << "the battle's spell is not the one the rune popup showed";
    }

    // A new login on the same machine finds every item where the first run left it.
    OnlineGame again(machine, server.settings());
    ASSERT_NO_FATAL_FAILURE(logInAgain(again));
    EXPECT_EQ(itemPlaces(again.state), left);
    again.closeLessons();
    GuardianMenu& menu = openGuardianMenu(again);
    EXPECT_EQ(mainStats(menu.guardian().stats), shownStats) << "the talents or the gear did not come back";
    EXPECT_EQ(spellValues(menu.guardian()), shownSpell) << "the rune did not come back into its socket";
    EXPECT_EQ(again.state.advbox.slot(1)[lookKey].toText(), chosenLookOfThePiece) << "the chosen look was lost";
}

// The upgrade of the worn weapon reaches the stand-in, but its answer is lost: the popup ends on the time-out and the
// journal waits. The next sale is refused and sends the journal again, which the stand-in answers as before, booking
// the upgrade once. A sale whose answer is lost as well is found booked at the next login: nothing lost or doubled.
TEST_F(GearJourney, LostAnswersOfAnUpgradeAndASaleAgreeWithTheStandInAtTheNextLogin) {
    ItemPlaces before;
    std::string soldUid;
    const int weaponSlot = kGearSlotCount;
    const std::string weaponKey = wornSlotKey(weaponSlot);
    {
        OnlineGame game(machine, server.settings());
        ASSERT_NO_FATAL_FAILURE(registerAndWin(game, GuardianPath::Fighter));
        // Not every drop is a piece to sell: the level is won again until one is.
        for (int win = 1; !bagHoldsASellablePiece(itemPlaces(game.state)) && win < kMostWins; ++win) {
            ASSERT_NO_FATAL_FAILURE(winFirstLevel(game));
        }
        before = itemPlaces(game.state);
        const Item oldWeapon = *stringToItem(before.at("worn " + weaponKey));
        GuardianMenu& menu = openGuardianMenu(game);

        ItemPopup& popup = openWorn(game, menu, weaponSlot);
        ASSERT_TRUE(popup.upgradeButton());
        game.http.loseNextReplyTo("UPGRADE");
        game.click(*popup.upgradeButton());
        game.play(12'000);
        EXPECT_EQ(game.http.lostReplies(), 1);
        EXPECT_TRUE(game.findText("Network error! Please try again.")) << "the answer broke off on its way";
        saveScreenshot(game, "gear_journey_lost_upgrade");
        game.closeLessons();
        while (shown<ItemPopup>(game)) closeTop(game);
        EXPECT_EQ(stringToItem(game.state.advbox.slot(1)[weaponKey].toText())->upgradeLvl, oldWeapon.upgradeLvl)
            << "the client booked an upgrade that the server did not confirm";

        // The bag's sale is refused while the journal waits, and sends it again.
        game.click(game.scene<GuardianMenuScene>().navigationOverlay()->bagButton());
        game.play(1000);
        BagPopup* bag = shown<BagPopup>(game);
        ASSERT_TRUE(bag);
        const auto filled = std::ranges::find_if(bag->cells(), isSellablePiece);
        ASSERT_NE(filled, bag->cells().end()) << "the level dropped nothing to sell";
        soldUid = (*filled)->item->uid.value_or("");
        BagCell& cell = **filled;
        game.click(cell);
        game.play(500);
        ASSERT_TRUE(shown<ItemPopup>(game));
        game.press(game.frame.translate("Sell"), 1500);
        EXPECT_TRUE(game.findText("Previous server request pending.\nPlease try again later!"));
        saveScreenshot(game, "gear_journey_pending_sale");
        game.press("OK");
        EXPECT_EQ(itemPlaces(game.state).size(), before.size()) << "the refused sale took an item";
        EXPECT_EQ(stringToItem(game.state.advbox.slot(1)[weaponKey].toText())->upgradeLvl.value_or(0),
                  oldWeapon.upgradeLvl.value_or(0) + 1)
            << "the journal sent again did not book the upgrade";

        // Now the sale goes, and its answer is lost too.
        game.http.loseNextReplyTo("SELL");
        game.press(game.frame.translate("Sell"), 12'000);
        EXPECT_EQ(game.http.lostReplies(), 2);
        game.closeLessons();
        uids(itemPlaces(game.state));
        EXPECT_LE(itemPlaces(game.state).size(), before.size()) << "a lost answer added an item";
        while (shown<ItemPopup>(game) || shown<BagPopup>(game)) closeTop(game);
        game.settle();
    }

    OnlineGame again(machine, server.settings());
    ASSERT_NO_FATAL_FAILURE(logInAgain(again));
    std::set<std::string> expected = uids(before);
    expected.erase(soldUid);
    EXPECT_EQ(uids(itemPlaces(again.state)), expected) << "the sold drop is back, or another item went";
    const Item weapon = *stringToItem(again.state.advbox.slot(1)[weaponKey].toText());
    const Item oldWeapon = *stringToItem(before.at("worn " + weaponKey));
    EXPECT_EQ(weapon.uid, oldWeapon.uid);
    EXPECT_EQ(weapon.upgradeLvl.value_or(0), oldWeapon.upgradeLvl.value_or(0) + 1) << "the upgrade was not booked once";
}

}  // namespace
}  // namespace drunvald
