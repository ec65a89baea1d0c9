// What the town's crafting buildings make. The server makes every product itself, from a recipe that the building
// knows or from the items it fuses: the game's text of the product only says which of those products it is.

#include <algorithm>
#include <map>

#include <fmt/core.h>

#include "engine/core/json.h"
#include "engine/core/numbers.h"
#include "items/item_string.h"
#include "standin/server/drops.h"
#include "standin/server/game_server.h"
#include "town/rules/building_rules.h"
#include "town/rules/recipe_rules.h"

namespace drunvald::standin {
namespace {

/// A slot of the stored arrangement that names one of the account's items, with the count it names.
struct SlotReference {
    std::string uid;
    int count = 1;
};

/// "*<uid>#<count>", the lock mark and the count both optional. Nothing for an empty slot; an item without UID, or a
/// count that is no whole number above 0, is a damaged slot.
std::optional<std::optional<SlotReference>> readSlot(const Value& slot) {
    std::string text = slot.toText();
    std::erase(text, '*');
    if (text.empty()) return std::optional<SlotReference>();
    const size_t hash = text.find('#');
    SlotReference reference{.uid = text.substr(0, hash)};
    if (hash != std::string::npos) {
        const auto count = wholeNumber(std::string_view(text).substr(hash + 1));
        if (!count || *count < 1) return std::nullopt;
        reference.count = *count;
    }
    if (!isItemUid(reference.uid)) return std::nullopt;
    return std::optional(reference);
}

/// The kinds of the taken pieces with the count of each, in the order they were taken: one item's bill.
std::vector<CraftMaterial> billOf(const std::vector<Item>& pieces) {
    std::vector<CraftMaterial> bill;
    for (const Item& piece : pieces) {
        const auto same = std::ranges::find_if(bill, [&](const CraftMaterial& m) { return isSameKind(m.kind, piece); });
        if (same == bill.end()) {
            bill.push_back({.kind = piece, .count = piece.count.value_or(1)});
        } else {
            same->count += piece.count.value_or(1);
        }
    }
    return bill;
}

/// What a fusion building makes of one item's bill: the first of its identical items, of the kind that it fuses, one
/// rarity higher. Nothing for any other bill.
std::optional<Item> fusionProduct(const BuildingColumns& columns, const std::vector<Item>& bill) {
    if (columns.fusion.empty() || bill.empty()) return std::nullopt;
    const Item& fused = bill.front();
    const ItemTypeRow* type = findItemType(fused.typeID);
    if (!type || type->name != columns.fusion) return std::nullopt;
    if (columns.subfusion && fused.subTypeID != columns.subfusion) return std::nullopt;
    if (!findItemRarity(fused.rarityID + 1)) return std::nullopt;
    int count = 0;
    for (const Item& item : bill) {
        if (!isSameKind(item, fused)) return std::nullopt;
        count += item.count.value_or(1);
    }
    if (count != kItemsForFusion) return std::nullopt;
    Item made = fused;
    made.rarityID += 1;
    return made;
}

/// The product that the building makes from one item's bill and that is of the kind the game names: by one of the
/// recipes that it knows (`recipes`, the JSON list of its record), made as the recipe makes it, or by fusing.
std::optional<Item> madeProduct(const ElementRow& row, const std::string& recipes, const Item& named,
                                const std::vector<Item>& bill) {
    if (std::optional<Item> fused = fusionProduct(*row.building, bill)) {
        return isSameKind(*fused, named) ? fused : std::nullopt;
    }
    const std::vector<CraftMaterial> materials = billOf(bill);
    const auto known = parseJson(recipes);
    if (!known || !known->isArray()) return std::nullopt;
    for (const Value& text : known->items()) {
        const std::optional<Item> recipe = stringToItem(text.toText());
        if (!recipe || !isRecipeBill(*recipe, materials, 1)) continue;
        for (const Item& product : recipeProducts(*recipe)) {
            Item made = craftNewItem(product.typeID, product.subTypeID, product.rarityID, product.alloyID);
            if (isSameKind(made, named)) return made;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> GameServer::laterMaterials(const Account& account, const Value& arrangement,
                                                      const std::vector<Item>& first, int later) {
    // What each stack still holds once the first item has taken its pieces.
    std::map<std::string, int> left;
    for (const Item& piece : first) left[*piece.uid] -= piece.count.value_or(1);
    struct Stack {
        std::string uid;
        Item kind;
        int count = 0;
    };
    std::vector<Stack> stacks;
    std::map<std::string, std::optional<Item>> stored;
    for (int tab = 1;; ++tab) {
        const Value& slots = arrangement[tab == 1 ? std::string("bagbox") : fmt::format("bagbox{}", tab)];
        if (!slots.isArray()) break;
        for (const Value& slot : slots.items()) {
            const auto reference = readSlot(slot).value_or(std::nullopt);
            if (!reference) continue;
            if (!stored.contains(reference->uid)) {
                const auto row = services_.db.queryOne("SELECT text FROM items WHERE uid = ? AND account_id = ?",
                                                       {reference->uid, account.id});
                std::optional<Item> item = row ? stringToItem(row->text(0)) : std::nullopt;
                if (item) left[reference->uid] += item->count.value_or(1);
                stored.emplace(reference->uid, std::move(item));
            }
            if (const std::optional<Item>& item = stored.at(reference->uid)) {
                stacks.push_back({reference->uid, *item, reference->count});
            }
        }
    }

    std::string entries;
    const std::vector<CraftMaterial> bill = billOf(first);
    for (int item = 0; item < later; ++item) {
        for (const CraftMaterial& material : bill) {
            int wanted = material.count;
            for (Stack& stack : stacks) {
                if (wanted == 0) break;
                if (!isSameKind(stack.kind, material.kind)) continue;
                const int taken = std::min({wanted, stack.count, left[stack.uid]});
                if (taken <= 0) continue;
                stack.count -= taken;
                left[stack.uid] -= taken;
                wanted -= taken;
                entries += fmt::format("{}#{};", stack.uid, taken);
            }
            if (wanted > 0) return std::nullopt;
        }
    }
    return entries;
}

ServerReply GameServer::craftItems(const Account& account, GridPos cell, std::string_view work) {
    const size_t hash = work.rfind('#');
    const auto count = hash == std::string_view::npos ? std::nullopt : wholeNumber(work.substr(hash + 1));
    const std::optional<Item> named = count && *count >= 1 ? stringToItem(work.substr(0, hash)) : std::nullopt;
    if (!named) return ok("CRAFT_NOK");

    // The first item's materials are those that the last arrangement put into the building's processing slots.
    const std::optional<Value> arrangement = storedArrangement(account);
    const Value& slots = arrangement ? (*arrangement)[buildingEntry(cell)]["PI"] : Value::null();
    std::string materials;
    for (const Value& slot : slots.items()) {
        const auto reference = readSlot(slot);
        if (!reference) return ok("CRAFT_NO_MATS");
        if (*reference) materials += fmt::format("{}#{};", (*reference)->uid, (*reference)->count);
    }
    const auto first = materials.empty() ? std::nullopt : takeItems(account, materials, false);
    if (!first) return ok("CRAFT_NO_MATS");
    const auto building =
        services_.db.queryOne("SELECT element_id, recipes FROM buildings WHERE account_id = ? AND i = ? AND j = ?",
                              {account.id, std::int64_t{cell.i}, std::int64_t{cell.j}});
    const ElementRow* row = building ? findItemByID(static_cast<int>(building->integer(0))) : nullptr;
    std::optional<Item> made =
        row && row->building ? madeProduct(*row, building->text(1), *named, *first) : std::nullopt;
    if (!made) return ok("CRAFT_NOK");
    // What a potion does is the server's, as for one that dropped.
    setConsumableStat(*made, services_.numbers);
    // The later items of a mass production took the same kinds from the bag again, wherever they lay there.
    const auto later = laterMaterials(account, *arrangement, *first, *count - 1);
    if (!later || !takeItems(account, materials + *later, false)) return ok("CRAFT_NO_MATS");
    takeItems(account, materials + *later);

    Value products = Value::array();
    const bool isStackable = made->subType() && made->subType()->stack > 1;
    for (int copy = 0; copy < (isStackable ? 1 : *count); ++copy) {
        Item item = *made;
        item.uid.reset();
        item.count = isStackable ? count : std::nullopt;
        products.push(giveItem(account.id, item));
    }
    services_.db.execute("UPDATE accounts SET update_id = update_id + 1 WHERE id = ?", {account.id});
    return ok("CRAFTED" + toJson(products));
}

bool GameServer::isLaterWork(const Account& account, GridPos cell, std::string_view requestId) {
    const auto settled = requestId.starts_with("id") ? wholeNumber(requestId.substr(2)) : std::nullopt;
    const std::optional<Value> arrangement = settled ? storedArrangement(account) : std::nullopt;
    if (!arrangement) return false;
    const Value& start = (*arrangement)[buildingEntry(cell)]["PST"];
    const std::optional<double> startedAt = start.isString() ? parseNumber(start.toText()) : start.toNumber();
    // The work that goes on from the result, the next item of a mass production, began before the settlement, within
    // its second at the latest; a start in a later second is that of a craft begun afterwards.
    return startedAt && *startedAt >= static_cast<double>(*settled) + 1;
}

void GameServer::abandonWork(const Account& account, GridPos cell) {
    editBuildingEntry(account, cell, [](Value& work) {
        for (std::string_view key : {"PI", "ITBP", "PST"}) work.erase(key);
    });
}

}  // namespace drunvald::standin
