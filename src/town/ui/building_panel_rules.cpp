#include "town/ui/building_panel_rules.h"

#include <algorithm>
#include <cmath>

#include "board/grid/element_ids.h"
#include "engine/core/numbers.h"
#include "fmt/format.h"
#include "frame/state/game_state.h"
#include "items/bag.h"
#include "items/item_string.h"
#include "town/rules/town_box.h"

namespace drunvald {
namespace {

constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
constexpr int kDisenchanterMinRarity = 2;
constexpr int kDisenchanterTopRank = 5;
constexpr int kDisenchanterTopRarity = 8;
/// Past the output's own slots and its overflow, a few more are looked at for strays.
constexpr int kOutputSlack = 10;

std::optional<Item> itemIn(const StorageBox& box, const std::string& key) {
    const Value& stored = box[key];
    if (!stored.isString() || stored.toText().empty()) return std::nullopt;
    return stringToItem(stored.toText());
}

Bag bagOf(GameState& state) {
    return Bag(state, state.globalData.bagTabCount);
}

/// Offers the item to the later tabs' stacks, then to the first tab, which locks materials as the setting says.
bool returnToBag(GameState& state, const Item& item) {
    return bagOf(state).addIncoming(item);
}

/// Empties the town slots `prefix` 1 to `last` into the bag; a slot whose item finds no room keeps it. Returns the
/// number of slots still filled. With `lockAll` every item is locked on its way, whatever its class.
int returnSlotsToBag(GameState& state, const std::string& prefix, int last, bool lockAll = false) {
    StorageBox& town = state.townbox;
    int kept = 0;
    for (int k = 1; k <= last; ++k) {
        const std::string key = prefix + std::to_string(k);
        std::optional<Item> item = itemIn(town, key);
        if (!item) continue;
        if (lockAll) item->locked = 1;
        if (returnToBag(state, *item)) {
            town.addToBoxNoSaving(key, Value());
        } else {
            ++kept;
        }
    }
    return kept;
}

}  // namespace

BuildingKind buildingKind(const ElementRow& row) {
    const BuildingColumns columns = row.building.value_or(BuildingColumns{});
    if (columns.tradingInput) return BuildingKind::Trading;
    if (columns.disenchant) return BuildingKind::Disenchanting;
    if (columns.sellItems) return BuildingKind::Selling;
    if (!columns.fusion.empty()) return BuildingKind::Fusion;
    return BuildingKind::Crafting;
}

bool worksOnQueue(BuildingKind kind) {
    return kind == BuildingKind::Disenchanting || kind == BuildingKind::Selling || kind == BuildingKind::Trading;
}

std::string remainingTimeText(double seconds) {
    const int left = std::isfinite(seconds) ? static_cast<int>(std::floor(std::max(0.0, seconds))) : 0;
    const int hours = left / kSecondsPerHour;
    const int minutes = (left - hours * kSecondsPerHour) / kSecondsPerMinute;
    const int rest = left % kSecondsPerMinute;
    if (hours > 0) return fmt::format("{}:{:02}:{:02}", hours, minutes, rest);
    return fmt::format("{}:{:02}", minutes, rest);
}

std::string_view upgradeLabelKey(int rank) {
    return rank == kBuildingMaxRank ? "Upgrade Level" : "Upgrade Rank";
}

InputSlotLimits inputSlotLimits(const TownBuilding& building) {
    const bool disenchanter = building.row && buildingKind(*building.row) == BuildingKind::Disenchanting;
    InputSlotLimits limits{.minRarity = 1, .maxRarity = building.rank + 1, .maxTier = building.lvl};
    if (disenchanter) {
        limits.minRarity = kDisenchanterMinRarity;
        if (building.rank >= kDisenchanterTopRank) limits.maxRarity = kDisenchanterTopRarity;
    }
    return limits;
}

int moveOutputsToBag(GameState& state, const TownBuilding& building) {
    const std::optional<OutputSlots> output = getBuildingOutputInvSize(building);
    if (!output || output->noSlots) return 0;
    StorageBox& town = state.townbox;
    const std::string name = building.name();
    SlotRange range(town, TownBox::key(name, building_keys::kOutput), output->count,
                    TownBox::key(name, building_keys::kOverfilled));
    // The lock setting guards whatever a building made, not only its materials.
    const bool lockAll = state.databox["isLockMaterialsOn"].boolOr(true);
    const int kept =
        returnSlotsToBag(state, TownBox::key(name, building_keys::kOutput), range.size() + kOutputSlack, lockAll);
    range.compact();
    return kept;
}

int clearFusionSlots(GameState& state, const TownBuilding& building) {
    const int kept = returnSlotsToBag(state, TownBox::key(building.name(), building_keys::kFusion), kItemsForFusion);
    state.townbox.saveBox();
    return kept;
}

bool evenOutFusionSlots(GameState& state, const TownBuilding& building, int slot, const StorageBox* tab) {
    StorageBox& town = state.townbox;
    const auto fusionKey = [&building](int k) { return TownBox::key(building.name(), building_keys::kFusion, k); };
    const std::optional<Item> item = itemIn(town, fusionKey(slot));
    if (!item) return false;
    int empty = 0, total = 0;
    for (int k = 1; k <= kItemsForFusion; ++k) {
        if (const std::optional<Item> held = itemIn(town, fusionKey(k))) {
            total += std::max(1, held->count.value_or(1));
        } else {
            ++empty;
        }
    }
    // The row holds single units, each of count 1.
    Item single = *item;
    single.count = 1;
    const bool stacks = item->count.value_or(1) > 1;
    if ((empty > 0 && stacks) || (empty == 0 && total > kItemsForFusion)) {
        if (const int excess = total - kItemsForFusion; excess > 0) {
            Item back = single;
            back.count = excess;
            int tabNumber = 1;
            for (int n = 1; n <= state.globalData.bagTabCount; ++n)
                if (&state.localStorage.bagTab(n) == tab) tabNumber = n;
            // What finds no room in its tab stays in the row as it was picked, rather than being lost.
            if (!bagOf(state).addItemToBag(back, {.tab = tabNumber})) return false;
        }
        for (int k = 1; k <= kItemsForFusion; ++k)
            town.addToBoxNoSaving(fusionKey(k), k <= total ? Value(itemToString(single)) : Value());
        empty = std::max(kItemsForFusion - total, 0);
    }
    if (empty > 0) {
        // Each unit keeps the UID of the stack it came from, by which the server knows it.
        std::vector<Item> units;
        for (Item piece : bagOf(state).removeItemCountFromBag(single, empty).pieces) {
            const int count = std::max(1, piece.count.value_or(1));
            piece.count = 1;
            units.insert(units.end(), static_cast<size_t>(count), piece);
        }
        size_t filled = 0;
        for (int k = 1; k <= kItemsForFusion && filled < units.size(); ++k) {
            if (itemIn(town, fusionKey(k))) continue;
            town.addToBoxNoSaving(fusionKey(k), itemToString(units[filled]));
            ++filled;
        }
    }
    town.saveBox();
    return true;
}

std::optional<BuildingLesson> takeBuildingLesson(StorageBox& settings, ElementId id) {
    // The market's lesson follows its free first building, which leaves the flag; the fusion lessons come with the
    // first visit and are remembered as seen.
    if (id == kMarketId) {
        if (!settings["showMarketTutorial2"].isSet()) return std::nullopt;
        settings.set("showMarketTutorial2", nullptr);
        return BuildingLesson{.text = "Tutorial_market3", .image = "images/icons/item_slot_empty.png"};
    }
    const auto firstVisit = [&settings](std::string_view seenKey,
                                        BuildingLesson lesson) -> std::optional<BuildingLesson> {
        if (settings[seenKey].isSet()) return std::nullopt;
        settings.set(seenKey, true);
        return lesson;
    };
    if (id == kAlchemistId) {
        return firstVisit("tut_alchemist_shown", {.text = "Tutorial_alchemist",
                                                  .image = "images/icons/alch_fusion_tutorial_1.png",
                                                  .image2 = "images/icons/alch_fusion_tutorial_2.png",
                                                  .noFinger = true});
    }
    if (id == kMageGuildId) {
        return firstVisit("tut_mag_guild_shown", {.text = "Tutorial_magician_guild",
                                                  .image = "images/icons/mg_fusion_tutorial_1.png",
                                                  .image2 = "images/icons/mg_fusion_tutorial_2.png",
                                                  .noFinger = true});
    }
    return std::nullopt;
}

}  // namespace drunvald
