#pragma once

#include <optional>
#include <string>

#include "board/grid/board_plan.h"
#include "board/grid/element_row.h"

namespace drunvald {

class StorageBox;

inline constexpr int kBuildingMaxRank = 5;
inline constexpr int kBuildingMaxLvl = 7;
/// The building panel and the NPC list, as shares of the screen.
inline constexpr double kBuildingPanelWidthShare = 0.4;
inline constexpr double kBuildingPanelHeightShare = 0.8;
inline constexpr int kItemsForFusion = 5;
/// The fusion row takes items up to this rarity.
inline constexpr int kFusionMaxRarity = 5;
inline constexpr int kSaveDropsCount = 100;

/// A production building as its rules see it: where it stands, what it is and how far it has been raised.
struct TownBuilding {
    GridPos cell;
    const ElementRow* row = nullptr;
    int rank = 1;
    int lvl = 1;

    /// "block_" + column + "_" + row: the prefix of all its town-box keys.
    std::string name() const;
};

std::string buildingName(GridPos cell);

/// The output of a building: a number of slots, or none at all because its earnings are diamonds.
struct OutputSlots {
    bool noSlots = false;
    int count = 0;
};

/// Nothing for a building without input slots.
std::optional<int> getBuildingInputInvSize(const TownBuilding& building);
/// Nothing for a building without output slots of either kind.
std::optional<OutputSlots> getBuildingOutputInvSize(const TownBuilding& building);

/// Diamonds for the next raise; 0 without a building, a row or a price. At rank 5 the raise is to the next level.
double getBuildingUpgradeCost(const TownBuilding* building);

/// Where the base time of one item comes from.
struct ProcessingBase {
    std::optional<double> processingTime;
    bool testMode = false;

    double seconds() const;
};

/// The seconds that the building's current product, or else the item in its first processing slot, takes. Nothing
/// while it works on neither.
std::optional<double> calculateProcessingTime(const TownBuilding& building, const StorageBox& town,
                                              const ProcessingBase& base);

}  // namespace drunvald
