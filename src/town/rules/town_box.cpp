/*
 * Maps buildings onto the flat keys of a storage box: numbered records say what stands where, and
 * keys that begin with the cell's name hold each building's recipes, items and work. Server
 * records come in through `updateBuilding`, which replaces the record, the recipes and the
 * processing slots of one cell. An entry is removed by writing an empty `Value`. Most methods
 * leave saving to a flag or to the caller, so several changes can share one `saveBox`.
 */
#include "town/rules/town_box.h"

#include <fmt/core.h>

#include "engine/core/numbers.h"
#include "frame/state/string_operations.h"
#include "items/item_string.h"

namespace drunvald {
namespace {

std::string recordKey(int slot) {
    return fmt::format("building{}", slot);
}

// Gives nothing for a missing or fractional number, so 2.5 is refused rather than cut to 2.
// `updateBuilding` then drops the record if the field is the id or the cell, and uses 1 if it is
// the rank or level.
std::optional<int> wholeField(const Value& value) {
    const std::optional<double> number = value.toNumber();
    if (!number || std::floor(*number) != *number) return std::nullopt;
    return toInt(*number);
}

}  // namespace

std::string buildingRecordText(const BuildingRecord& record) {
    // Doubled braces are how fmt prints a single literal brace.
    return fmt::format("{{board_id{};board_pos_i{};board_pos_j{};rank{};level{};}}", record.id, record.cell.i,
                       record.cell.j, record.rank, record.level);
}

std::optional<BuildingRecord> readBuildingRecord(std::string_view text) {
    const auto id = findKeyInteger(text, "board_id");
    const auto i = findKeyInteger(text, "board_pos_i");
    const auto j = findKeyInteger(text, "board_pos_j");
    // The id and the cell are required, while an absent rank or level reads as 1.
    if (!id || !i || !j) return std::nullopt;
    return BuildingRecord{.id = toInt(*id),
                          .cell = {toInt(*i), toInt(*j)},
                          .rank = toInt(findKeyInteger(text, "rank").value_or(1)),
                          .level = toInt(findKeyInteger(text, "level").value_or(1))};
}

// The slot number follows the suffix directly: building "block_4_7", suffix "_recipe" and slot 2
// give "block_4_7_recipe2".
std::string TownBox::key(std::string_view building, std::string_view suffix, std::optional<int> slot) {
    return slot ? fmt::format("{}{}{}", building, suffix, *slot) : fmt::format("{}{}", building, suffix);
}

std::optional<int> TownBox::findRecord(GridPos cell) const {
    for (int slot = 1; slot <= kMostBuildingRecords; ++slot) {
        const Value& text = box_[recordKey(slot)];
        // `clearEntry` can leave a gap in the numbering, so an absent record is passed over
        // instead of ending the search.
        if (text.isNull()) continue;
        if (const auto record = readBuildingRecord(text.toText()); record && record->cell == cell) return slot;
    }
    return std::nullopt;
}

void TownBox::updateBuilding(const Value& serverRecord, bool save) {
    const auto id = wholeField(serverRecord["id"]);
    const auto i = wholeField(serverRecord["i"]);
    const auto j = wholeField(serverRecord["j"]);
    if (!serverRecord.isObject() || !id || !i || !j) return;
    const GridPos cell{*i, *j};

    // The record at the same cell, or else the first gap, whichever comes first.
    int slot = 1;
    for (; slot <= kMostBuildingRecords; ++slot) {
        const Value& text = box_[recordKey(slot)];
        if (text.isNull()) break;
        if (const auto record = readBuildingRecord(text.toText()); record && record->cell == cell) break;
    }
    // With no slot left, nothing is written, neither the record nor its recipes and processing
    // slots.
    if (slot > kMostBuildingRecords) return;
    const BuildingRecord record{.id = *id,
                                .cell = cell,
                                .rank = wholeField(serverRecord["r"]).value_or(1),
                                .level = wholeField(serverRecord["lvl"]).value_or(1)};
    box_.addToBoxNoSaving(recordKey(slot), buildingRecordText(record));

    const std::string name = buildingName(cell);
    const auto fill = [&](std::string_view suffix, const Value& list) {
        // The old run goes first, or a shorter list would leave stale entries behind: one new
        // recipe over three old ones would keep slots 2 and 3.
        removeRun(key(name, suffix), kMostRecipeSlots);
        int k = 1;
        for (const Value& entry : list.items()) {
            // `k` advances only for text entries, so the stored slots run from 1 without gaps, as
            // `removeRun` expects.
            if (entry.isString()) box_.addToBoxNoSaving(key(name, suffix, k++), entry);
        }
    };
    fill(building_keys::kRecipe, serverRecord["recipes"]);
    fill(building_keys::kProcessing, serverRecord["PI"]);
    if (save) box_.saveBox();
}

void TownBox::writeRecords(std::span<const BuildingRecord> buildings, bool save) {
    // Emptying every slot first removes records beyond the new count. The buildings' inventories
    // and recipes are not touched.
    for (int slot = 1; slot <= kMostBuildingRecords; ++slot) box_.addToBoxNoSaving(recordKey(slot), Value());
    int slot = 1;
    for (const BuildingRecord& record : buildings) {
        if (slot > kMostBuildingRecords) break;
        box_.addToBoxNoSaving(recordKey(slot++), buildingRecordText(record));
    }
    if (save) box_.saveBox();
}

// Clearing comes first because the old records name the inventories to be emptied. That step saves
// the box; the server's records are then added unsaved.
void TownBox::rebuildTown(std::span<const Value> serverRecords) {
    clearAllBuildingInventories();
    for (const Value& record : serverRecords) updateBuilding(record, false);
}

void TownBox::clearAllBuildingInventories() {
    for (int slot = 1; slot <= kMostBuildingRecords; ++slot) {
        const Value& text = box_[recordKey(slot)];
        if (text.isNull()) break;
        // The cell in the record gives the prefix of the inventory keys, so it must be read before
        // the record is erased. An unreadable record is erased all the same.
        if (const auto record = readBuildingRecord(text.toText())) clearInventory(buildingName(record->cell), false);
        box_.addToBoxNoSaving(recordKey(slot), Value());
    }
    box_.saveBox();
}

void TownBox::clearInventory(std::string_view building, bool save) {
    removePresent(key(building, building_keys::kInput), kMostBuildingSlots);
    removePresent(key(building, building_keys::kOutput), kMostBuildingSlots);
    // Recipes are filled from slot 1 without gaps, so their removal can stop at the first absent
    // one. The inventories are cleared across their whole range, gaps included.
    removeRun(key(building, building_keys::kRecipe), kMostRecipeSlots);
    removePresent(key(building, building_keys::kProcessing), kMostBuildingSlots);
    box_.addToBoxNoSaving(key(building, building_keys::kProduct, 1), Value());
    removePresent(key(building, building_keys::kFusion), kItemsForFusion);
    if (save) box_.saveBox();
}

// Recipes, the input and output inventories and the panel's choices stay, so the building can take
// up new work.
void TownBox::clearWork(std::string_view building, bool save) {
    removePresent(key(building, building_keys::kProcessing), kMostBuildingSlots);
    box_.addToBoxNoSaving(key(building, building_keys::kProduct, 1), Value());
    box_.addToBoxNoSaving(key(building, building_keys::kStartTime), Value());
    if (save) box_.saveBox();
}

void TownBox::clearEntry(std::string_view building, GridPos cell, bool save) {
    // Passes false so that the box is saved at most once, at the end. The start time is in the
    // list below because `clearInventory` does not remove it.
    clearInventory(building, false);
    for (std::string_view suffix :
         {building_keys::kSelectedRecipe, building_keys::kOverfilled, building_keys::kSelectedSubRecipe,
          building_keys::kInfinite, building_keys::kStartTime, building_keys::kResult}) {
        box_.addToBoxNoSaving(key(building, suffix), Value());
    }
    // The record is found by cell but the other keys by name, so both arguments must mean the same
    // building.
    if (const auto slot = findRecord(cell)) box_.addToBoxNoSaving(recordKey(*slot), Value());
    if (save) box_.saveBox();
}

bool TownBox::learnRecipe(std::string_view building, const Item& recipe) {
    for (int slot = 1; slot <= kMostRecipeSlots; ++slot) {
        const std::string slotKey = key(building, building_keys::kRecipe, slot);
        const Value& known = box_[slotKey];
        // An empty text counts as free, just like an absent slot.
        if (known.isNull() || known.toText().empty()) {
            box_.addToBoxNoSaving(slotKey, itemToString(recipe));
            return true;
        }
        // A text that cannot be read as an item still occupies its slot but never counts as the
        // same recipe.
        if (const auto item = stringToItem(known.toText()); item && isSameKind(*item, recipe)) return false;
    }
    return false;
}

void TownBox::learnRecipesByID(std::span<const RecipeSpec> recipes, std::string_view building,
                               std::optional<int> forcedTier) {
    for (const RecipeSpec& spec : recipes) {
        // A `typeID` of 0 stands for the recipe type. Recipes the building already knows are
        // passed over, as `learnRecipe` refuses them.
        const Item recipe = craftNewItem(spec.typeID == 0 ? kRecipeType : spec.typeID, spec.subTypeID, spec.rarityID,
                                         forcedTier.value_or(spec.alloyID));
        learnRecipe(building, recipe);
    }
}

void TownBox::removeRun(const std::string& prefix, int most) {
    for (int slot = 1; slot <= most; ++slot) {
        const std::string slotKey = prefix + std::to_string(slot);
        // Slots behind a gap survive: with 1, 2 and 4 present, only 1 and 2 are removed.
        if (box_[slotKey].isNull()) break;
        box_.addToBoxNoSaving(slotKey, Value());
    }
}

void TownBox::removePresent(const std::string& prefix, int most) {
    // Writes to every slot up to `most` without looking, so gaps do not matter.
    for (int slot = 1; slot <= most; ++slot) box_.addToBoxNoSaving(prefix + std::to_string(slot), Value());
}

}  // namespace drunvald
