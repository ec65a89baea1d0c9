// What the town's buildings do with items: taking them, selling, disenchanting, claiming and crafting.

#include <algorithm>
#include <map>
#include <variant>

#include <fmt/core.h>

#include "engine/core/json.h"
#include "engine/core/numbers.h"
#include "items/item_prices.h"
#include "items/item_string.h"
#include "standin/server/drops.h"
#include "standin/server/game_server.h"
#include "town/rules/building_rules.h"
#include "town/rules/recipe_rules.h"

namespace drunvald::standin {
namespace {

constexpr int kMaterialType = 14;
constexpr int kCrystal = 1;
constexpr int kBar = 2;
constexpr std::string_view kInstantEntry = "INST#";
constexpr std::string_view kNoUid = "0";

struct Entry {
    std::string uid;
    int count = 0;
};

/// "<uid>#<count>;" repeated; nothing when any piece is malformed.
std::optional<std::vector<Entry>> parseEntries(std::string_view text) {
    std::vector<Entry> entries;
    for (const std::string& piece : splitOn(text, ";")) {
        if (piece.empty()) continue;
        const size_t hash = piece.find('#');
        if (hash == std::string::npos || !isDigits(piece.substr(0, hash))) return std::nullopt;
        const auto count = wholeNumber(std::string_view(piece).substr(hash + 1));
        if (!count || *count < 1) return std::nullopt;
        entries.push_back({piece.substr(0, hash), *count});
    }
    return entries;
}

/// Cuts the game's "INST#<price>;" entry off the work. Whether there was one; nothing for a malformed entry.
std::optional<bool> instantPrefix(std::string_view& work) {
    if (!work.starts_with(kInstantEntry)) return false;
    const size_t end = work.find(';');
    if (end == std::string_view::npos) return std::nullopt;
    work.remove_prefix(end + 1);
    return true;
}

/// The game names its price for instant work; the server charges its own, twice the items' value.
std::int64_t instantPrice(const std::vector<Item>& items) {
    double value = 0;
    for (const Item& item : items) value += getTotalItemValue(item);
    return static_cast<std::int64_t>(roundHalfUp(2 * value));
}

/// Whether a fusion building makes the product from the bill: identical items of the kind that it fuses, one rarity
/// below the product, as many as the products need.
bool isFusion(const BuildingColumns& columns, const Item& product, const std::vector<Item>& bill, int products) {
    if (columns.fusion.empty() || bill.empty()) return false;
    const Item& fused = bill.front();
    const ItemTypeRow* type = findItemType(fused.typeID);
    if (!type || type->name != columns.fusion) return false;
    if (columns.subfusion && fused.subTypeID != columns.subfusion) return false;
    Item made = fused;
    made.rarityID += 1;
    if (!isSameKind(made, product)) return false;
    int count = 0;
    for (const Item& item : bill) {
        if (!isSameKind(item, fused)) return false;
        count += item.count.value_or(1);
    }
    return count == kItemsForFusion * products;
}

/// Whether the building makes the products from the bill: by one of the recipes that it knows (`recipes`, the JSON
/// list of its record), or by fusing.
bool isKnownWork(const ElementRow& row, const std::string& recipes, const Item& product, const std::vector<Item>& bill,
                 int products) {
    if (isFusion(*row.building, product, bill, products)) return true;
    std::vector<CraftMaterial> materials;
    for (const Item& item : bill) materials.push_back({.kind = item, .count = item.count.value_or(1)});
    const auto known = parseJson(recipes);
    if (!known || !known->isArray()) return false;
    return std::ranges::any_of(known->items(), [&](const Value& text) {
        const std::optional<Item> recipe = stringToItem(text.toText());
        if (!recipe) return false;
        const std::vector<Item> made = recipeProducts(*recipe);
        const bool makes = std::ranges::any_of(made, [&](const Item& item) { return isSameKind(item, product); });
        return makes && isRecipeBill(*recipe, materials, products);
    });
}

}  // namespace

std::optional<std::vector<Item>> GameServer::takeItems(const Account& account, std::string_view entries, bool apply) {
    const auto parsed = parseEntries(entries);
    if (!parsed || parsed->empty()) return std::nullopt;
    // All are checked before any is taken: a refusal is answered, and its transaction kept, with nothing changed.
    std::map<std::string, Item> held;
    std::vector<Item> taken;
    for (const Entry& entry : *parsed) {
        // An item without UID exists on the game's side only and is worth nothing.
        if (entry.uid == kNoUid) continue;
        if (!held.contains(entry.uid)) {
            const auto row = services_.db.queryOne("SELECT text FROM items WHERE uid = ? AND account_id = ?",
                                                   {entry.uid, account.id});
            std::optional<Item> item = row ? stringToItem(row->text(0)) : std::nullopt;
            if (!item) return std::nullopt;
            held.emplace(entry.uid, std::move(*item));
        }
        Item& item = held.at(entry.uid);
        if (item.count.value_or(1) < entry.count) return std::nullopt;
        item.count = item.count.value_or(1) - entry.count;
        Item part = item;
        part.count = entry.count;
        taken.push_back(std::move(part));
    }
    for (const auto& [uid, rest] : held) {
        if (!apply) break;
        if (rest.count.value_or(0) <= 0) {
            services_.db.execute("DELETE FROM items WHERE uid = ?", {uid});
        } else {
            services_.db.execute("UPDATE items SET text = ? WHERE uid = ?", {itemToString(rest), uid});
        }
    }
    return taken;
}

ServerReply GameServer::sellItems(const Account& account, std::string_view entries) {
    const auto sold = takeItems(account, entries);
    if (!sold) return ok("LT_NOK_SELL");
    double earned = 0;
    for (const Item& item : *sold) earned += getTotalItemValue(item);
    const std::int64_t gain = static_cast<std::int64_t>(earned);
    services_.db.execute("UPDATE accounts SET diamonds = diamonds + ?, update_id = update_id + 1 WHERE id = ?",
                         {gain, account.id});
    const auto owner = services_.db.queryOne("SELECT diamonds FROM accounts WHERE id = ?", {account.id});
    return ok(fmt::format("SOLD_ITEMS{}|{}", owner->integer(0), gain));
}

std::variant<GameServer::PricedWork, ServerReply> GameServer::pricedWork(const Account& account,
                                                                         std::string_view& work) {
    const auto instant = instantPrefix(work);
    if (!instant) return ok("LT_NOK_DIS");
    auto items = takeItems(account, work, false);
    if (!items) return ok("LT_NOK_DIS");
    const std::int64_t price = *instant ? instantPrice(*items) : 0;
    const auto owner = services_.db.queryOne("SELECT diamonds FROM accounts WHERE id = ?", {account.id});
    if (owner->integer(0) < price) return ok("DIA_NOK_DIS");
    return PricedWork{std::move(*items), price};
}

ServerReply GameServer::disenchantItems(const Account& account, std::string_view work) {
    auto priced = pricedWork(account, work);
    if (auto* refusal = std::get_if<ServerReply>(&priced)) return std::move(*refusal);
    const auto& [items, price] = std::get<PricedWork>(priced);
    takeItems(account, work);

    const ServerNumbers& numbers = services_.numbers;
    Value made = Value::array();
    const auto give = [&](int subtype, int rarity, int alloy, int count) {
        if (count < 1) return;
        Item material = craftNewItem(kMaterialType, subtype, rarity, alloy);
        material.count = count;
        material.uid = newItemUid();
        const std::string text = itemToString(material);
        services_.db.execute("INSERT INTO items (uid, account_id, text) VALUES (?, ?, ?)",
                             {*material.uid, account.id, text});
        made.push(text);
    };
    for (const Item& item : items) {
        const int count = item.count.value_or(1);
        give(kCrystal, item.rarityID, item.alloyID, numbers.crystalsPerDisenchant * count);
        const ItemClass itemClass = item.type().itemClass;
        if (itemClass == ItemClass::Weapon || itemClass == ItemClass::Armour) {
            give(kBar, item.rarityID, item.alloyID, numbers.barsPerDisenchant * count);
        }
    }
    services_.db.execute("UPDATE accounts SET diamonds = diamonds - ?, update_id = update_id + 1 WHERE id = ?",
                         {price, account.id});
    return ok("CRAFTED" + toJson(made));
}

ServerReply GameServer::claimItems(const Account& account, std::string_view work) {
    // The claimed items are the account's already: the claim hands them over, for the instant price if one is named.
    auto priced = pricedWork(account, work);
    if (auto* refusal = std::get_if<ServerReply>(&priced)) return std::move(*refusal);
    const auto& [items, price] = std::get<PricedWork>(priced);

    Value handed = Value::array();
    for (const Item& item : items) {
        const auto row = services_.db.queryOne("SELECT text FROM items WHERE uid = ?", {*item.uid});
        handed.push(row->text(0));
    }
    services_.db.execute("UPDATE accounts SET diamonds = diamonds - ?, update_id = update_id + 1 WHERE id = ?",
                         {price, account.id});
    return ok("CRAFTED" + toJson(handed));
}

ServerReply GameServer::craftItems(const Account& account, GridPos cell, std::string_view work) {
    const size_t hash = work.rfind('#');
    const auto count = hash == std::string_view::npos ? std::nullopt : wholeNumber(work.substr(hash + 1));
    std::optional<Item> product = count && *count >= 1 ? stringToItem(work.substr(0, hash)) : std::nullopt;
    if (!product) return ok("CRAFT_NOK");

    // The materials are those that the last arrangement put into the building's processing slots, once for each
    // item made.
    const auto stored = services_.db.queryOne("SELECT arrangement FROM accounts WHERE id = ?", {account.id});
    const auto arrangement = stored->isNull(0) ? std::nullopt : parseJson(stored->text(0));
    const Value& slots = arrangement ? (*arrangement)[fmt::format("bd{}_{}", cell.i, cell.j)]["PI"] : Value::null();
    std::string materials;
    for (const Value& slot : slots.items()) {
        std::string reference = slot.toText();
        std::erase(reference, '*');
        if (reference.empty()) continue;
        if (reference.find('#') == std::string::npos) reference += "#1";
        const size_t at = reference.find('#');
        const auto each = wholeNumber(std::string_view(reference).substr(at + 1));
        if (!each) return ok("CRAFT_NO_MATS");
        materials += fmt::format("{}#{};", reference.substr(0, at), *each * *count);
    }
    const auto spent = materials.empty() ? std::nullopt : takeItems(account, materials, false);
    if (!spent) return ok("CRAFT_NO_MATS");
    const auto building =
        services_.db.queryOne("SELECT element_id, recipes FROM buildings WHERE account_id = ? AND i = ? AND j = ?",
                              {account.id, std::int64_t{cell.i}, std::int64_t{cell.j}});
    const ElementRow* row = building ? findItemByID(static_cast<int>(building->integer(0))) : nullptr;
    if (!row || !row->building || !isKnownWork(*row, building->text(1), *product, *spent, *count)) {
        return ok("CRAFT_NOK");
    }
    takeItems(account, materials);

    product->uid.reset();
    product->count.reset();
    // The game names only the kind of the product; what a potion does is the server's, as for one that dropped.
    setConsumableStat(*product, services_.numbers);
    Value made = Value::array();
    const bool isStackable = product->subType() && product->subType()->stack > 1;
    for (int copy = 0; copy < (isStackable ? 1 : *count); ++copy) {
        Item item = *product;
        item.uid = newItemUid();
        if (isStackable) item.count = *count;
        const std::string text = itemToString(item);
        services_.db.execute("INSERT INTO items (uid, account_id, text) VALUES (?, ?, ?)",
                             {*item.uid, account.id, text});
        made.push(text);
    }
    services_.db.execute("UPDATE accounts SET update_id = update_id + 1 WHERE id = ?", {account.id});
    return ok("CRAFTED" + toJson(made));
}

std::string GameServer::referencedItemString(const Account& account, std::string reference) {
    std::erase(reference, '*');
    const size_t hash = reference.find('#');
    const std::string uid = reference.substr(0, hash);
    if (!isDigits(uid)) return reference;  // an item without UID stands as its whole string
    const auto row =
        services_.db.queryOne("SELECT text FROM items WHERE uid = ? AND account_id = ?", {uid, account.id});
    std::optional<Item> item = row ? stringToItem(row->text(0)) : std::nullopt;
    if (!item) return "";
    const auto count =
        hash == std::string::npos ? std::optional(1) : wholeNumber(std::string_view(reference).substr(hash + 1));
    if (item->count && count) item->count = std::min(*item->count, *count);
    return itemToString(*item);
}

}  // namespace drunvald::standin
