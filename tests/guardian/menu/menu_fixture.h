/*
 * Gives the equipment menu tests a popups double that records requests, and a fixture that
 * prepares an adventure, crafts gear strings and opens the menu. Tests write to storage through
 * adventure and wear, open hands the double and the counting callbacks to the menu, and the
 * results come back as lists and counters.
 */
#pragma once

#include <fmt/format.h>

#include "guardian/guardian.h"
#include "guardian/menu/guardian_menu.h"
#include "items/catalogue.h"
#include "items/item_string.h"
#include "tests/support/frame_test.h"

namespace drunvald {

/// Notes what the equipment screen asks of its popups, and answers the bag's probes as the test says.
struct FakeMenuPopups final : MenuPopups {
    bool itemsAvailable(const MenuPopupContext& context, const CandidateProbe& probe) override {
        probes.push_back(probe);
        contexts.push_back(context.otherPlayerStats);
        // Without a bagOffers function the bag has nothing. The check is needed because calling an
        // empty std::function throws.
        return bagOffers && bagOffers(probe);
    }
    void openItemPopup(const MenuPopupContext&, const EquippedItemRequest& request) override {
        itemPopups.push_back(request.slot.key);
        changeable.push_back(request.changeable);
        upgradeAvailable.push_back(request.upgradeAvailable);
    }
    void openItemSelection(const MenuPopupContext&, const MenuSlot& slot) override {
        selections.push_back(slot.key + " " + slot.changeType);
    }
    void openTalents(const MenuPopupContext& context) override {
        ++talents;
        // Kept so that a test can run the refresh as a popup would. Talents and skills share the
        // field, so the later opening wins.
        lastUpdate = context.update;
    }
    void openSkills(const MenuPopupContext& context) override {
        ++skills;
        lastUpdate = context.update;
    }
    void openEncyclopaedia(Group&) override { ++encyclopaedia; }
    void gearTotalled(const Guardian& guardian) override { totalledFor.push_back(guardian.adventureID); }

    std::function<bool(const CandidateProbe&)> bagOffers;
    std::vector<CandidateProbe> probes;
    std::vector<bool> contexts;
    std::vector<std::string> itemPopups;
    std::vector<bool> changeable, upgradeAvailable;
    std::vector<std::string> selections;
    int talents = 0, skills = 0, encyclopaedia = 0;
    /// The adventure of each figure whose gear was added up.
    std::vector<AdventureId> totalledFor;
    std::function<void()> lastUpdate;
};

/// An adventure with a named guardian in slot 1, and a way to dress it.
class MenuTest : public FrameTest {
protected:
    MenuTest() {
        state.advbox.setAdvbox(1);
        StorageBox& box = adventure();
        box.set("guardianPath", "Fighter");
        box.set("gender", "male");
        box.set("guardianLevel", 7);
        box.set("name", "Brann");
    }

    StorageBox& adventure(AdventureId id = 1) { return state.advbox.slot(id); }

    /// An item of the slot's type, with as much life as asked.
    static std::string gear(int slot, int rarity = 1, double life = 0) {
        const std::string_view type = getItemTypeBySlot(slot);
        std::optional<Item> kind = getItemByTypeAndSubType(type, std::nullopt, rarity);
        // The first lookup names no sub-type. Where it finds nothing, sub-type 1 is tried, and
        // kind must hold a value by the next line.
        if (!kind) kind = getItemByTypeAndSubType(type, 1, rarity);
        Item item = craftNewItem(kind->typeID, kind->subTypeID, rarity, 1);
        // The uid depends on the slot alone, T5 for slot 5, so tests can compare a worn string
        // with the result of a second call.
        item.uid = fmt::format("T{}", slot);
        const auto& stats = allItemStats();
        for (size_t i = 0; i < stats.size(); ++i) {
            // Item stats are indexed in step with allItemStats. A life of 0 keeps whatever value
            // the item was crafted with.
            if (stats[i].name == "Life" && life > 0) item.stats[i] = life;
        }
        return itemToString(item);
    }
    // Writes to storage only, so a menu that is already open needs an update afterwards.
    void wear(int slot, std::string text) { adventure().set(fmt::format("guardianSlot{}", slot), std::move(text)); }

    GuardianMenu& open(GuardianMenuParams params = {}) {
        // popups and update are replaced whatever the test passed in, while view and onBack are
        // filled in only when left empty.
        params.popups = &popups;
        if (!params.view) params.view = &engine.root;
        if (!params.onBack) params.onBack = [this] { ++backs; };
        params.update = [this] { ++hostUpdates; };
        menu = &engine.root.add<GuardianMenu>(frame, params);
        menu->show();
        tick();
        return *menu;
    }

    FakeMenuPopups popups;
    // Points at the menu opened last, and is not reset when a test destroys that menu.
    GuardianMenu* menu = nullptr;
    int backs = 0;
    int hostUpdates = 0;
};

}  // namespace drunvald
