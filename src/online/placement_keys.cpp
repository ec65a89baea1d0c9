/*
 * Spells the keys and references under which items, rune sockets and buildings are stored and
 * sent. The key functions only format their arguments, while the reference functions read an item
 * string through itemField and shorten it to its UID, count and lock mark. The spelling is shared
 * with stored data, so a change here would miss entries written before.
 */
#include "online/placement_keys.h"

#include <fmt/core.h>

#include "engine/core/numbers.h"
#include "frame/state/string_operations.h"

namespace drunvald {

std::optional<std::string> itemField(std::string_view itemString, std::string_view code) {
    const auto found = findKeyString(itemString, code);
    return found ? std::optional(found->value) : std::nullopt;
}

std::string bagSlotKey(int tab, int slot) {
    return tab == 1 ? fmt::format("bS{}", slot) : fmt::format("b{}S{}", tab, slot);
}

std::string runeSlotKey(int adventure, int position, int socket) {
    return fmt::format("a{}a{}n{}", adventure, position, socket);
}

std::string runeBoxKey(const SocketAbility& ability, int socket) {
    return fmt::format("{}_rune{}", ability.name, socket);
}

std::string BuildingPlace::townPrefix() const {
    return fmt::format("block_{}_{}", column, row);
}

std::string BuildingPlace::lookupPrefix() const {
    return fmt::format("B{}", number);
}

std::string BuildingPlace::arrangementName() const {
    return fmt::format("bd{}_{}", column, row);
}

std::vector<BuildingPlace> buildingPlaces(const Value& town) {
    std::vector<BuildingPlace> places;
    for (int number = 1; number <= kMostBuildings; ++number) {
        // Gaps in the numbering are skipped, so a place's `number` may differ from its position in
        // the result. A missing coordinate counts as 0.
        const Value& record = town[fmt::format("building{}", number)];
        if (record.isNull()) continue;
        const std::string text = record.toText();
        places.push_back({
            .number = number,
            .column = toInt(findKeyInteger(text, "board_pos_i").value_or(0)),
            .row = toInt(findKeyInteger(text, "board_pos_j").value_or(0)),
        });
    }
    return places;
}

std::string bagReference(std::string_view itemString, bool markLock) {
    const std::string uid = itemField(itemString, "YD").value_or("0");
    // A missing or unreadable count means one piece, and "#" is written only above one: UID 1234,
    // count 3 and a lock give "*1234#3", while count 1 gives "*1234".
    const int count = toInt(parseNumber(itemField(itemString, "YC").value_or("")).value_or(1));
    const bool isLocked = markLock && itemField(itemString, "YL") == "1";
    return (isLocked ? "*" : "") + uid + (count > 1 ? fmt::format("#{}", count) : "");
}

std::string slotReference(const Value& boxValue) {
    if (!boxValue.isString()) return boxValue.toText();
    std::string text = boxValue.toText();
    const auto uid = itemField(text, "YD");
    if (!uid || uid->empty() || *uid == "0") return text;
    return bagReference(text);
}

}  // namespace drunvald
