/*
 * Converts items to and from a flat text in which each value follows a short code and ends with a
 * semicolon, such as "YT12;YR3;". Reading looks up each code separately, so the order of the
 * fields carries no meaning, and a missing field is left empty or read as 0. Writing appends the
 * fields that have a value. Stackable kinds also have a short UID packed from the same ids:
 * updateItemUID builds it and convUIDtoItemstring unpacks it, both through kStackableKinds.
 */
#include "items/item_string.h"

#include <algorithm>

#include "engine/core/numbers.h"
#include "frame/state/string_operations.h"

namespace drunvald {
namespace {

struct StackableKind {
    std::string_view prefix;
    int typeID;
};
constexpr auto kStackableKinds = std::to_array<StackableKind>({{"_C", 12}, {"_M", 14}, {"_R", 15}});

/// The text between the first occurrence of the key and the next semicolon.
std::optional<std::string_view> field(std::string_view text, std::string_view key) {
    const size_t at = text.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    text.remove_prefix(at + key.size());
    const size_t end = text.find(';');
    // A value without its closing semicolon counts as absent, so a text cut off in its last field
    // does not yield half a number.
    if (end == std::string_view::npos) return std::nullopt;
    // The result points into the caller's text and must not outlive it. For "YT12;YR3;" and the
    // key "YT" it is "12".
    return text.substr(0, end);
}

std::optional<double> asNumber(std::optional<std::string_view> text) {
    return text ? parseNumber(*text) : std::nullopt;
}

std::optional<int> asWhole(std::optional<std::string_view> text) {
    const std::optional<double> number = asNumber(text);
    // A fraction is refused, not rounded: "12" gives 12, while "12.5" gives nothing.
    if (!number || *number != toInt(*number)) return std::nullopt;
    return toInt(*number);
}

void append(std::string& text, std::string_view code, std::optional<double> value) {
    if (value) text.append(code).append(numberText(*value)).push_back(';');
}

}  // namespace

std::optional<Item> stringToItem(std::string_view text) {
    Item item;
    item.typeID = asWhole(field(text, "YT")).value_or(0);
    item.rarityID = asWhole(field(text, "YR")).value_or(0);
    item.alloyID = asWhole(field(text, "YA")).value_or(0);
    item.subTypeID = asWhole(field(text, "YS"));
    // These lookups come first because type() below is only asked once typeID is known to the
    // catalogue. An id that was missing above arrives here as 0 and is checked like the others.
    if (!findItemType(item.typeID) || !findItemRarity(item.rarityID) || !findAlloy(item.alloyID)) return std::nullopt;
    if (item.type().itemClass != ItemClass::Accessory && !item.subType()) return std::nullopt;

    item.uid = field(text, "YD");
    item.itemLvl = asNumber(field(text, "YV"));
    item.upgradeLvl = asWhole(field(text, "YU"));
    item.count = asWhole(field(text, "YC"));
    item.itemsetID = asWhole(field(text, "YI"));
    item.subItemsetID = asWhole(field(text, "YJ"));
    item.voidItemID = asWhole(field(text, "YO"));
    item.voidItemValue = asNumber(field(text, "YP"));
    item.locked = asWhole(field(text, "YL"));
    item.forcedValue = asNumber(field(text, "YM"));
    // Every stat name holds a small letter and no code does: a text without one spells out no stat.
    const bool maySpellOut = std::ranges::any_of(text, [](char c) { return c >= 'a' && c <= 'z'; });
    for (size_t i = 0; i < kItemStatCount; ++i) {
        const ItemStatRow& stat = allItemStats()[i];
        const auto spelledOut = maySpellOut ? field(text, stat.name) : std::nullopt;
        // The spelled-out name wins when the text holds both forms. If its value is no number, the
        // stat stays empty and the code is not tried.
        item.stats[i] = asNumber(spelledOut ? spelledOut : field(text, stat.code));
    }
    return item;
}

std::string itemToString(const Item& item) {
    // A missing UID is written as "0" and a missing upgrade level as 0, so reading the text back
    // gives those values and not empty ones.
    std::string text = "YD" + item.uid.value_or("0") + ";";
    append(text, "YT", item.typeID);
    append(text, "YS", item.subTypeID);
    append(text, "YR", item.rarityID);
    append(text, "YA", item.alloyID);
    append(text, "YV", item.itemLvl.value_or(item.alloy().minLvl));
    append(text, "YU", item.upgradeLvl.value_or(0));
    append(text, "YC", item.count);
    for (size_t i = 0; i < kItemStatCount; ++i) append(text, allItemStats()[i].code, item.stats[i]);
    // Set ids are written only as a pair; one without the other is dropped. The same holds for the
    // void item and its value.
    if (item.itemsetID && item.subItemsetID) {
        append(text, "YI", item.itemsetID);
        append(text, "YJ", item.subItemsetID);
    }
    if (item.voidItemID && item.voidItemValue) {
        append(text, "YO", item.voidItemID);
        append(text, "YP", item.voidItemValue);
    }
    append(text, "YL", item.locked);
    return text;
}

void updateItemUID(Item& item) {
    const auto kind = std::ranges::find(kStackableKinds, item.typeID, &StackableKind::typeID);
    if (kind == kStackableKinds.end() || !item.subTypeID) return;
    // Alloy and subtype are stored less one, rarity as it is: type 12 with alloy 3, rarity 1 and
    // subtype 12 becomes "_C2111". convUIDtoItemstring adds the ones back.
    item.uid = std::string(kind->prefix) + numberText(item.alloyID - 1) + numberText(item.rarityID) +
               numberText(*item.subTypeID - 1);
}

std::optional<std::string> convUIDtoItemstring(std::string_view uid) {
    // Alloy and rarity take one character each; the subtype takes the rest and may be longer.
    constexpr size_t kAlloyAt = 2, kRarityAt = 3, kSubTypeAt = 4;
    const auto kind = std::ranges::find(kStackableKinds, uid.substr(0, kAlloyAt), &StackableKind::prefix);
    if (kind == kStackableKinds.end() || uid.size() <= kSubTypeAt) return std::nullopt;
    // With digits alone after the prefix, subtracting '0' below gives 0 to 9, and no sign or
    // decimal point reaches the subtype.
    if (uid.find_first_not_of("0123456789", kAlloyAt) != std::string_view::npos) return std::nullopt;
    const std::optional<int> subType = asWhole(uid.substr(kSubTypeAt));
    if (!subType) return std::nullopt;

    std::string text = "YD" + std::string(uid) + ";";
    append(text, "YT", kind->typeID);
    append(text, "YA", uid[kAlloyAt] - '0' + 1);
    append(text, "YR", uid[kRarityAt] - '0');
    // Adding a double keeps the largest int from overflowing.
    append(text, "YS", *subType + 1.0);
    return text;
}

std::string lockedItemString(std::string text) {
    if (text.find("YL") == std::string::npos) return text + "YL1;";
    return replaceAll(std::move(text), "YL0;", "YL1;");
}

SlotText readSlotText(std::string_view text) {
    if (text.empty()) return SlotText::Free;
    return text == "nil" ? SlotText::Nil : SlotText::Filled;
}

}  // namespace drunvald
