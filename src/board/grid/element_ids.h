#pragma once

namespace drunvald {

/// Names one row of the game-data tables. Ids are unique across all of them, and their ranges carry meaning.
using ElementId = int;

inline constexpr ElementId kEmptyCellId = 0;
inline constexpr ElementId kHiddenGroundId = -1;
inline constexpr ElementId kBuildingSpotId = 1;
inline constexpr ElementId kDarknessId = 2;
inline constexpr ElementId kTownSpotId = 501;
inline constexpr ElementId kNpcHallId = 1500;
inline constexpr ElementId kWeaponsmithId = 1501;
inline constexpr ElementId kArmoursmithId = 1502;
inline constexpr ElementId kMarketId = 1503;
inline constexpr ElementId kTradingPostId = 1504;
inline constexpr ElementId kAlchemistId = 1505;
inline constexpr ElementId kMageGuildId = 1506;
inline constexpr ElementId kTailorId = 1507;
inline constexpr ElementId kDisenchanterId = 1508;

// clang-format off
constexpr bool isWalkableId(ElementId id)     { return id <= 0; }
constexpr bool isInvisibleId(ElementId id)    { return id == kEmptyCellId || id == kHiddenGroundId; }
constexpr bool isSpawnId(ElementId id)        { return id > -20 && id <= -10; }
constexpr bool isExitId(ElementId id)         { return id > -30 && id <= -20; }
/// The building spot and the plain walls have nothing to do on a tick.
constexpr bool isActingId(ElementId id)       { return id > 10; }
/// Towers and town buildings: what the player can always select, and what a town saves.
constexpr bool isBuiltId(ElementId id)        { return id > 1000; }
constexpr bool isTowerId(ElementId id)        { return isBuiltId(id) && id < kNpcHallId; }
constexpr bool isTownBuildingId(ElementId id) { return id > kNpcHallId; }
constexpr bool isAncestorHallId(ElementId id) { return id >= 1511 && id <= 1514; }
// clang-format on

}  // namespace drunvald
