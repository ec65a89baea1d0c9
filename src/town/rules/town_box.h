#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frame/state/storage_box.h"
#include "items/item.h"
#include "items/item_string.h"
#include "town/rules/building_rules.h"

namespace drunvald {

inline constexpr int kMostBuildingRecords = 1000;
inline constexpr int kMostRecipeSlots = 1000;
/// The highest input, output and processing slot that is cleared.
inline constexpr int kMostBuildingSlots = 200;

/// What follows a building's name in its town-box keys; `TownBox::key` puts the slot number, if any, after it.
namespace building_keys {
inline constexpr std::string_view kInput = "_inputInv";
inline constexpr std::string_view kOutput = "_outputInv";
/// How many items the output holds beyond its slots.
inline constexpr std::string_view kOverfilled = "_outputInvOverfilled";
inline constexpr std::string_view kProcessing = "_processingInv";
inline constexpr std::string_view kFusion = "_fusionInv";
inline constexpr std::string_view kRecipe = "_recipe";
inline constexpr std::string_view kSelectedRecipe = "_selectedRecipe";
inline constexpr std::string_view kSelectedSubRecipe = "_selectedSubRecipe";
/// Only slot 1 is used.
inline constexpr std::string_view kProduct = "_itemTobeProduced";
inline constexpr std::string_view kStartTime = "_processingStartTime";
inline constexpr std::string_view kInfinite = "_processingInfinite";
/// The server's answer to the building's last finished work.
inline constexpr std::string_view kResult = "_sCon_string";
}  // namespace building_keys

/// Whether a slot of a building's inventory is taken, by an item's string or by "nil".
inline bool holdsItem(const Value& value) {
    return value.isString() && !isFreeSlotText(value.toText());
}

/// A building as the town box records it under "building" + n.
struct BuildingRecord {
    ElementId id = 0;
    GridPos cell;
    int rank = 1;
    int level = 1;
};

/// "{board_id1501;board_pos_i4;board_pos_j7;rank1;level1;}"
std::string buildingRecordText(const BuildingRecord& record);
/// Fields are taken by name, so the town scene's own form with a blank before the brace reads alike.
std::optional<BuildingRecord> readBuildingRecord(std::string_view text);

/// The town box's keys: every building's inventories, recipes and work, and the records of what stands where.
/// Writes are not saved unless a `save` flag says so.
class TownBox {
public:
    explicit TownBox(StorageBox& box) : box_(box) {}

    StorageBox& box() { return box_; }
    static std::string key(std::string_view building, std::string_view suffix, std::optional<int> slot = {});

    /// The record slot of the building at the cell, if there is one.
    std::optional<int> findRecord(GridPos cell) const;

    /// Stores one building record of the server with its recipes and processing slots.
    void updateBuilding(const Value& serverRecord, bool save);
    /// The town scene's save: the records become exactly these buildings, numbered from 1.
    void writeRecords(std::span<const BuildingRecord> buildings, bool save);
    /// The adventure table's town: every record the box holds is dropped, then the server's are stored.
    void rebuildTown(std::span<const Value> serverRecords);

    void clearAllBuildingInventories();
    void clearInventory(std::string_view building, bool save);
    /// The work in hand: the processing slots, the product and its clock.
    void clearWork(std::string_view building, bool save);
    /// The inventories, the panel's choices, the work and the record of the building at the cell.
    void clearEntry(std::string_view building, GridPos cell, bool save);

    /// Into the first free recipe slot, unless an earlier slot knows the same recipe. True when it was stored.
    bool learnRecipe(std::string_view building, const Item& recipe);
    /// The row's base recipes, at `forcedTier` where given.
    void learnRecipesByID(std::span<const RecipeSpec> recipes, std::string_view building,
                          std::optional<int> forcedTier);

private:
    /// Removes the numbered slots from 1 up to the first absent one.
    void removeRun(const std::string& prefix, int most);
    void removePresent(const std::string& prefix, int most);

    StorageBox& box_;
};

}  // namespace drunvald
