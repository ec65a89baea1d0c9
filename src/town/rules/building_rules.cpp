/*
 * Works out a building's slot counts, raise price and working time from its row, rank and level.
 * The size functions give nothing when the row or its building columns are missing, while the
 * price falls back to 0. Only the working time needs the town box, where the building's name leads
 * to the item in hand.
 */
#include "town/rules/building_rules.h"

#include <cmath>

#include <fmt/core.h>

#include "engine/core/numbers.h"
#include "frame/state/storage_box.h"
#include "items/item_string.h"
#include "town/rules/town_box.h"

namespace drunvald {
namespace {

constexpr double kDefaultProcessingSeconds = 600;
constexpr double kTestProcessingSeconds = 2;
constexpr double kAlchemistSpeed = 0.9;
constexpr double kRarityFactor = 1.1;
constexpr double kRaiseFactor = 0.94;
constexpr int kRaisesPerLevel = 5;
constexpr double kTradingPostSlowness = 30;
constexpr double kPriceGrowthPerLevel = 2.4;
constexpr double kPriceShareOfRank = 0.3;
constexpr int kConsumableRarity = 7;
constexpr int kCommonRarity = 2;

const BuildingColumns* columnsOf(const TownBuilding& building) {
    return building.row && building.row->building ? &*building.row->building : nullptr;
}

}  // namespace

std::string buildingName(GridPos cell) {
    return fmt::format("block_{}_{}", cell.i, cell.j);
}

std::string TownBuilding::name() const {
    return buildingName(cell);
}

std::optional<int> getBuildingInputInvSize(const TownBuilding& building) {
    const BuildingColumns* columns = columnsOf(building);
    if (!columns || columns->inputInv <= 0) return std::nullopt;
    if (!columns->inventoryIncreaseByRank) return columns->inputInv;
    // The level part grows by half the maximum rank for each level above the first, and the rank
    // part by half the current rank. At level 1 and rank 4 the row's count rises by 2.
    const int perLevel = roundToInt(kBuildingMaxRank / 2.0);
    return columns->inputInv + roundToInt(building.rank / 2.0) + perLevel * (building.lvl - 1);
}

std::optional<OutputSlots> getBuildingOutputInvSize(const TownBuilding& building) {
    const BuildingColumns* columns = columnsOf(building);
    if (!columns) return std::nullopt;
    // A building row without output slots pays its earnings into the diamond balance.
    if (!columns->outputInv) return OutputSlots{.noSlots = true};
    return OutputSlots{.count = *columns->outputInv + building.lvl - 1};
}

double getBuildingUpgradeCost(const TownBuilding* building) {
    if (!building || !building->row) return 0;
    const CostRow* cost = findCostByID(building->row->costID);
    if (!cost || !cost->diamonds) return 0;
    // At the top rank the price already uses the next level. For a base of 100, rank 2 at level 1
    // costs 100 * 0.3 * 2 = 60, and rank 5 at level 1 costs 100 * 2.4 * 0.3 * 5 = 360.
    const int level = building->rank == kBuildingMaxRank ? building->lvl + 1 : building->lvl;
    return roundHalfUp(*cost->diamonds * std::pow(kPriceGrowthPerLevel, level - 1) * kPriceShareOfRank *
                       building->rank);
}

double ProcessingBase::seconds() const {
    // Test mode wins over a given `processingTime`.
    if (testMode) return kTestProcessingSeconds;
    return processingTime.value_or(kDefaultProcessingSeconds);
}

std::optional<double> calculateProcessingTime(const TownBuilding& building, const StorageBox& town,
                                              const ProcessingBase& base) {
    const std::string name = building.name();
    Value text = town[TownBox::key(name, building_keys::kProduct, 1)];
    // Only an absent product leads to the processing slot; a product text that cannot be read as
    // an item ends in no time at all.
    if (text.isNull()) text = town[TownBox::key(name, building_keys::kProcessing, 1)];
    const std::optional<Item> item = text.isString() ? stringToItem(text.toText()) : std::nullopt;
    if (!item) return std::nullopt;

    // Consumables take as long as common items.
    const int steps = (item->rarityID == kConsumableRarity ? kCommonRarity : item->rarityID) - 1;
    double seconds = base.seconds();
    if (building.row && building.row->id == kAlchemistId) seconds *= kAlchemistSpeed;
    // Time grows in proportion to `alloyID` and shrinks by 6% for each raise, with rank 1 at level
    // 1 already counting as one. A base of 600 seconds, `alloyID` 2 and common rarity give 600 * 2
    // * 1.1 * 0.94 = 1240.8 there. Level 2 at rank 3 counts 5 + 3 = 8 raises.
    seconds *= item->alloyID * std::pow(kRarityFactor, steps) *
               std::pow(kRaiseFactor, kRaisesPerLevel * (building.lvl - 1) + building.rank);
    if (const BuildingColumns* columns = columnsOf(building); columns && columns->tradingInput) {
        seconds *= kTradingPostSlowness;
    }
    return seconds;
}

}  // namespace drunvald
