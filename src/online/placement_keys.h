#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/value.h"

namespace drunvald {

/// One ability as the rune sockets see it: its name stems the adventure-box keys, and only spells take runes.
struct SocketAbility {
    std::string_view name;
    bool hasMana = false;
};

/// The guardian's abilities in the order of its ability table. The server reads rune sockets by this order, so it is
/// part of the wire format: six sockets for each spell, spells in table order.
inline constexpr std::array<SocketAbility, 18> kSocketAbilities{{
    {"Attack Command"},
    {"Bombshower"},
    {"Stasis"},
    {"Clockwork"},
    {"Stun Bomb"},
    {"Auto Turret"},
    {"Whirlwind"},
    {"Charge"},
    {"Taunting Shout"},
    {"Battle Shout"},
    {"Aura of Aggression"},
    {"Shout of Carnage"},
    {"Arcane Bolt", true},
    {"Frost Bolt", true},
    {"Fireball", true},
    {"Teleport", true},
    {"Ring of Fire", true},
    {"Icenova", true},
}};

inline constexpr int kRuneSockets = 6;
inline constexpr int kGuardianSlots = 13;
inline constexpr int kMostBuildings = 100;
inline constexpr int kBuildingBigInventory = 200;
inline constexpr int kBuildingSmallInventory = 20;
/// More bag slots than any account holds. Every slot is walked at each upload and drawn in the bag, so a reply that
/// claims more is damaged and is not read.
inline constexpr int kMostBagSlots = 10'000;

/// A building's inventories as the town box, the lookup table and the server name them.
struct BuildingField {
    std::string_view wire;    ///< In the arrangement, and after "B" + building in the lookup table.
    std::string_view suffix;  ///< After the building's "block_i_j" in the town box.
    int slots = 0;            ///< 0 for a single value.
};

inline constexpr std::array<BuildingField, 4> kBuildingInventories{{
    {"II", "_inputInv", kBuildingBigInventory},
    {"OI", "_outputInv", kBuildingBigInventory},
    {"PI", "_processingInv", kBuildingSmallInventory},
    {"FI", "_fusionInv", kBuildingSmallInventory},
}};
inline constexpr BuildingField kItemToBeProduced{"ITBP", "_itemTobeProduced1"};
inline constexpr BuildingField kProcessingStart{"PST", "_processingStartTime"};
inline constexpr BuildingField kProcessingEndless{"PIN", "_processingInfinite"};

/// The lookup key of a bag slot: "bS" + slot in tab 1, "b" + tab + "S" + slot in the others.
std::string bagSlotKey(int tab, int slot);
/// The lookup key of rune socket k of the ability at `position` (from 1) in adventure n.
std::string runeSlotKey(int adventure, int position, int socket);
std::string runeBoxKey(const SocketAbility& ability, int socket);

/// A building record of the town box: its number and where it stands.
struct BuildingPlace {
    int number = 0;
    int column = 0;
    int row = 0;

    std::string townPrefix() const;       ///< "block_" + i + "_" + j
    std::string lookupPrefix() const;     ///< "B" + number
    std::string arrangementName() const;  ///< "bd" + i + "_" + j
};

/// The building records "building1" to "building100" that the town box holds.
std::vector<BuildingPlace> buildingPlaces(const Value& town);

/// The text of one field of an item string, by its code ("YC") or its long name ("count").
std::optional<std::string> itemField(std::string_view itemString, std::string_view code);

/// What stands in a bag slot for an item, or in a trade slot (which is never marked locked).
std::string bagReference(std::string_view itemString, bool markLock = true);
/// What stands in an equipment, quick, rune or building slot: an item without UID stands as its whole string.
std::string slotReference(const Value& boxValue);

}  // namespace drunvald
