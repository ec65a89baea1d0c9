#pragma once

// What the building panel decides apart from its drawing: the kind of a building, the prices and labels it shows, the
// limits of its bag popup, the fusion row and the move of finished products into the bag.

#include <optional>
#include <string>

#include "town/rules/building_rules.h"

namespace drunvald {

struct GameState;
class StorageBox;

/// Which of its controls a building's panel shows, by its catalogue columns.
enum class BuildingKind { Crafting, Fusion, Disenchanting, Selling, Trading };

BuildingKind buildingKind(const ElementRow& row);
/// The buildings whose input column queues items for work over time.
bool worksOnQueue(BuildingKind kind);

/// "1:02:05", "1:05", "0:59". A time still running out while its result waits reads "0:00", never a negative one.
std::string remainingTimeText(double seconds);

/// The translation key of the middle button: at the highest rank the raise is to the next level.
std::string_view upgradeLabelKey(int rank);

/// What the bag popup of a building's input slots offers.
struct InputSlotLimits {
    int minRarity = 1;
    int maxRarity = 2;
    int maxTier = 1;
};
InputSlotLimits inputSlotLimits(const TownBuilding& building);

/// Moves every product of the output slots into the bag: a stacking one first onto a matching stack of the later
/// tabs, else into the first tab, overfilling it. A slot is emptied only when its item found a place, so nothing is
/// lost. Then the output is compacted. Returns the number of slots that could not be emptied.
int moveOutputsToBag(GameState& state, const TownBuilding& building);

/// The fusion row's "Clear": each item goes back to the bag; a slot whose item finds no room keeps it. Returns the
/// number of slots still filled.
int clearFusionSlots(GameState& state, const TownBuilding& building);

/// After an item was picked into fusion slot `slot` from bag tab `tab`: a stack there is spread one item a slot over
/// the row, the row is topped up from the bag with more of the same, and what is beyond the row's slots goes back to
/// `tab`. When that tab has no room the row stays as it was. True when the row was written.
bool evenOutFusionSlots(GameState& state, const TownBuilding& building, int slot, const StorageBox* tab);

/// A lesson that a building's panel shows the first time it is opened.
struct BuildingLesson {
    std::string_view text;
    std::string_view image;
    /// Below the first picture; empty for none.
    std::string_view image2;
    bool noFinger = false;
};

/// The lesson due when the panel of building `id` opens, if any. It is taken: the settings box records it at once, so
/// that it is never due again (the market's lesson is due only once its free building has set its flag, which this
/// removes).
std::optional<BuildingLesson> takeBuildingLesson(StorageBox& settings, ElementId id);

}  // namespace drunvald
