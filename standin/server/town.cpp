// The town's buildings: building, raising, learning recipes, destroying, and the results of their work.

#include <algorithm>
#include <charconv>
#include <map>

#include <fmt/core.h>

#include "engine/core/json.h"
#include "engine/core/numbers.h"
#include "items/item_prices.h"
#include "items/item_string.h"
#include "standin/server/game_server.h"
#include "town/rules/building_rules.h"

namespace drunvald::standin {
namespace {

constexpr int kRecipeType = 15;
constexpr int kMaterialType = 14;
constexpr int kCrystal = 1;
constexpr int kBar = 2;
constexpr int kLargestCell = 99;
constexpr std::string_view kInstantEntry = "INST#";
constexpr std::string_view kNoUid = "0";

bool isDigits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<GridPos> cellOf(std::string_view i, std::string_view j) {
    const auto column = wholeNumber(i);
    const auto row = wholeNumber(j);
    const auto fits = [](int n) { return n >= 0 && n <= kLargestCell; };
    if (!column || !row || !fits(*column) || !fits(*row)) return std::nullopt;
    return GridPos{*column, *row};
}

/// "block_4_7" back to its cell.
std::optional<GridPos> cellOfName(std::string_view name) {
    if (!name.starts_with("block_")) return std::nullopt;
    const auto parts = splitOn(name.substr(6), "_");
    return parts.size() == 2 ? cellOf(parts[0], parts[1]) : std::nullopt;
}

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

Value recipeList(const std::string& json) {
    auto value = parseJson(json);
    return value && value->isArray() ? std::move(*value) : Value::array();
}

/// Adds the row's base recipes at the tier, leaving out those that are known already.
void addBaseRecipes(Value& recipes, const ElementRow& row, std::optional<int> tier) {
    for (const RecipeSpec& spec : row.building->recipeSpecifications) {
        const Item recipe = craftNewItem(kRecipeType, spec.subTypeID, spec.rarityID, tier.value_or(spec.alloyID));
        const bool isKnown = std::ranges::any_of(recipes.items(), [&](const Value& known) {
            const auto item = stringToItem(known.toText());
            return item && isSameKind(*item, recipe);
        });
        if (!isKnown) recipes.push(itemToString(recipe));
    }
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

}  // namespace

ServerReply GameServer::onTownCommand(const Account& account, const Envelope& envelope) {
    const std::string& command = envelope.command;
    if (command == "BUILD") return buildBuilding(account, envelope.arguments);
    if (command == "UPGRADE") return raiseBuilding(account, envelope.arguments);
    if (command == "RECIPE") return learnRecipe(account, envelope.arguments);
    if (command == "DESTROY") return destroyBuilding(account, envelope.arguments);

    // A result of finished work stays with the game until its answer comes, and may come again after a lost answer:
    // the same text gets the same answer, booked once.
    if (command != "SELL" && command != "DIS" && command != "CRAFT" && command != "CLAIM") {
        return {ServerReply::kBadRequest, "UNKNOWN_COMMAND"};
    }
    // "<entries or product>|<updateID>|<building name>"
    const size_t nameBar = envelope.arguments.rfind('|');
    const size_t versionBar = nameBar == std::string::npos ? nameBar : envelope.arguments.rfind('|', nameBar - 1);
    Database& db = services_.db;
    // A result asked for again may carry a newer version, once an arrangement sent meanwhile was confirmed: it is the
    // same result all the same. A claim takes no item away, so only this stops a repeat from paying twice.
    const std::string unversioned = versionBar == std::string::npos
                                        ? envelope.arguments
                                        : envelope.arguments.substr(0, versionBar) + envelope.arguments.substr(nameBar);
    const std::string request = digestOf("TOWN " + envelope.requestId.value_or("") + " " + command + " " + unversioned);
    if (const auto booked =
            db.queryOne("SELECT reply FROM town_replies WHERE account_id = ? AND digest = ?", {account.id, request})) {
        return ok(booked->text(0));
    }
    if (versionBar == std::string::npos) return ok(command == "SELL" ? "LT_NOK_SELL" : "CRAFT_NOK");
    const std::string work = envelope.arguments.substr(0, versionBar);
    const auto cell = cellOfName(std::string_view(envelope.arguments).substr(nameBar + 1));
    const auto building = cell
                              ? db.queryOne("SELECT element_id FROM buildings WHERE account_id = ? AND i = ? AND j = ?",
                                            {account.id, std::int64_t{cell->i}, std::int64_t{cell->j}})
                              : std::nullopt;

    ServerReply reply;
    if (command == "SELL") {
        reply = building && building->integer(0) == kMarketId ? sellItems(account, work) : ok("LT_NOK_SELL");
    } else if (command == "DIS") {
        reply = building ? disenchantItems(account, work) : ok("LT_NOK_DIS");
    } else if (command == "CLAIM") {
        reply = building && building->integer(0) == kTradingPostId ? claimItems(account, work) : ok("LT_NOK_DIS");
    } else {
        reply = building && cell ? craftItems(account, *cell, work) : ok("CRAFT_NOK");
    }
    db.execute("INSERT INTO town_replies (account_id, digest, reply) VALUES (?, ?, ?)",
               {account.id, request, reply.text});
    return reply;
}

ServerReply GameServer::buildBuilding(const Account& account, std::string_view arguments) {
    const auto fields = splitOn(arguments, "|");
    if (fields.size() != 3) return {ServerReply::kBadRequest, "MALFORMED"};
    const auto id = wholeNumber(fields[0]);
    const auto cell = cellOf(fields[1], fields[2]);
    const ElementRow* row = id ? findItemByID(*id) : nullptr;
    if (!row || !row->building || !cell) return ok("NOK");
    Database& db = services_.db;
    if (db.queryOne("SELECT 1 FROM buildings WHERE account_id = ? AND i = ? AND j = ?",
                    {account.id, std::int64_t{cell->i}, std::int64_t{cell->j}})) {
        return ok("NOK");
    }
    const CostRow* cost = findCostByID(row->costID);
    double price = cost && cost->diamonds ? *cost->diamonds : 0;
    // The town's tutorial gives the first market away.
    const bool isGift = row->id == kMarketId && services_.numbers.firstMarketFree &&
                        !db.queryOne("SELECT 1 FROM market_gifts WHERE account_id = ?", {account.id});
    if (isGift) {
        price = 0;
        db.execute("INSERT INTO market_gifts (account_id) VALUES (?)", {account.id});
    }
    const auto owner = db.queryOne("SELECT diamonds FROM accounts WHERE id = ?", {account.id});
    if (owner->number(0) < price) return ok("NOK");

    Value recipes = Value::array();
    addBaseRecipes(recipes, *row, std::nullopt);
    db.execute("UPDATE accounts SET diamonds = diamonds - ? WHERE id = ?", {price, account.id});
    db.execute(
        "INSERT INTO buildings (account_id, i, j, element_id, rank, level, recipes) VALUES (?, ?, ?, ?, 1, 1, ?)",
        {account.id, std::int64_t{cell->i}, std::int64_t{cell->j}, std::int64_t{row->id}, toJson(recipes)});
    const Value record = Value::object({{"id", row->id},
                                        {"i", cell->i},
                                        {"j", cell->j},
                                        {"r", 1},
                                        {"lvl", 1},
                                        {"recipes", recipes},
                                        {"PI", Value::array()}});
    return ok(fmt::format("BUILT{}|{}", owner->integer(0) - static_cast<std::int64_t>(price), toJson(record)));
}

ServerReply GameServer::raiseBuilding(const Account& account, std::string_view arguments) {
    const auto fields = splitOn(arguments, "|");
    if (fields.size() < 2) return {ServerReply::kBadRequest, "MALFORMED"};
    const auto cell = cellOf(fields[0], fields[1]);
    if (!cell) return ok("UPGRADE NOK");
    Database& db = services_.db;
    const auto stored =
        db.queryOne("SELECT element_id, rank, level, recipes FROM buildings WHERE account_id = ? AND i = ? AND j = ?",
                    {account.id, std::int64_t{cell->i}, std::int64_t{cell->j}});
    if (!stored) return ok("UPGRADE NOK");
    const TownBuilding building{.cell = *cell,
                                .row = findItemByID(static_cast<int>(stored->integer(0))),
                                .rank = static_cast<int>(stored->integer(1)),
                                .lvl = static_cast<int>(stored->integer(2))};
    if (!building.row || !building.row->building) return ok("UPGRADE NOK");
    if (building.rank >= kBuildingMaxRank && building.lvl >= kBuildingMaxLvl) return ok("UPGRADE NOK: highest level");
    const double price = getBuildingUpgradeCost(&building);
    const auto owner = db.queryOne("SELECT diamonds FROM accounts WHERE id = ?", {account.id});
    if (owner->number(0) < price) return ok("UPGRADE NOK: not enough diamonds");

    const bool isNewLevel = building.rank == kBuildingMaxRank;
    const int rank = isNewLevel ? 1 : building.rank + 1;
    const int level = isNewLevel ? building.lvl + 1 : building.lvl;
    Value recipes = recipeList(stored->text(3));
    if (isNewLevel && building.row->building->upgradeRecipeOnLevelUp) addBaseRecipes(recipes, *building.row, level);
    db.execute("UPDATE accounts SET diamonds = diamonds - ? WHERE id = ?", {price, account.id});
    db.execute("UPDATE buildings SET rank = ?, level = ?, recipes = ? WHERE account_id = ? AND i = ? AND j = ?",
               {std::int64_t{rank}, std::int64_t{level}, toJson(recipes), account.id, std::int64_t{cell->i},
                std::int64_t{cell->j}});
    return ok(fmt::format("UPGRADED{}|{}|{}", owner->integer(0) - static_cast<std::int64_t>(price), level, rank));
}

ServerReply GameServer::learnRecipe(const Account& account, std::string_view arguments) {
    const auto fields = splitOn(arguments, "|");
    if (fields.size() != 3) return {ServerReply::kBadRequest, "MALFORMED"};
    const auto cell = cellOf(fields[0], fields[1]);
    if (!cell || !isDigits(fields[2])) return ok("NOK");
    Database& db = services_.db;
    const auto stored =
        db.queryOne("SELECT element_id, recipes FROM buildings WHERE account_id = ? AND i = ? AND j = ?",
                    {account.id, std::int64_t{cell->i}, std::int64_t{cell->j}});
    const auto owned = db.queryOne("SELECT text FROM items WHERE uid = ? AND account_id = ?", {fields[2], account.id});
    if (!stored || !owned) return ok("NOK");
    const ElementRow* row = findItemByID(static_cast<int>(stored->integer(0)));
    std::optional<Item> recipe = stringToItem(owned->text(0));
    const ItemSubTypeRow* kind = recipe && recipe->typeID == kRecipeType ? recipe->subType() : nullptr;
    if (!row || !kind || !kind->recipe || kind->recipe->creator != row->name) return ok("NOK");

    Value recipes = recipeList(stored->text(1));
    Item learned = *recipe;
    learned.uid.reset();
    learned.count.reset();
    const bool isKnown = std::ranges::any_of(recipes.items(), [&](const Value& known) {
        const auto item = stringToItem(known.toText());
        return item && isSameKind(*item, learned);
    });
    if (isKnown) return ok("NOK");
    recipes.push(itemToString(learned));
    if (recipe->count.value_or(1) > 1) {
        recipe->count = *recipe->count - 1;
        db.execute("UPDATE items SET text = ? WHERE uid = ?", {itemToString(*recipe), fields[2]});
    } else {
        db.execute("DELETE FROM items WHERE uid = ?", {fields[2]});
    }
    db.execute("UPDATE buildings SET recipes = ? WHERE account_id = ? AND i = ? AND j = ?",
               {toJson(recipes), account.id, std::int64_t{cell->i}, std::int64_t{cell->j}});
    db.execute("UPDATE accounts SET update_id = update_id + 1 WHERE id = ?", {account.id});
    return ok("LEARNED");
}

ServerReply GameServer::destroyBuilding(const Account& account, std::string_view arguments) {
    const auto fields = splitOn(arguments, "|");
    const auto cell = fields.size() == 2 ? cellOf(fields[0], fields[1]) : std::nullopt;
    if (!cell) return {ServerReply::kBadRequest, "MALFORMED"};
    // A building that is gone already was destroyed by the same request, whose answer got lost.
    services_.db.execute("DELETE FROM buildings WHERE account_id = ? AND i = ? AND j = ?",
                         {account.id, std::int64_t{cell->i}, std::int64_t{cell->j}});
    return ok("DESTROYED");
}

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

ServerReply GameServer::disenchantItems(const Account& account, std::string_view work) {
    const auto instant = instantPrefix(work);
    if (!instant) return ok("LT_NOK_DIS");
    const auto items = takeItems(account, work, false);
    if (!items) return ok("LT_NOK_DIS");
    const std::int64_t price = *instant ? instantPrice(*items) : 0;
    const auto owner = services_.db.queryOne("SELECT diamonds FROM accounts WHERE id = ?", {account.id});
    if (owner->integer(0) < price) return ok("DIA_NOK_DIS");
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
    for (const Item& item : *items) {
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
    const auto instant = instantPrefix(work);
    if (!instant) return ok("LT_NOK_DIS");
    const auto items = takeItems(account, work, false);
    if (!items) return ok("LT_NOK_DIS");
    const std::int64_t price = *instant ? instantPrice(*items) : 0;
    const auto owner = services_.db.queryOne("SELECT diamonds FROM accounts WHERE id = ?", {account.id});
    if (owner->integer(0) < price) return ok("DIA_NOK_DIS");

    Value handed = Value::array();
    for (const Item& item : *items) {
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
    if (materials.empty() || !takeItems(account, materials)) return ok("CRAFT_NO_MATS");

    product->uid.reset();
    product->count.reset();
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

Value GameServer::townRecords(const Account& account) {
    const auto owner = services_.db.queryOne("SELECT arrangement FROM accounts WHERE id = ?", {account.id});
    const auto arrangement = owner->isNull(0) ? std::nullopt : parseJson(owner->text(0));
    Value town = Value::array();
    for (const SqlRow& row : services_.db.query(
             "SELECT element_id, i, j, rank, level, recipes FROM buildings WHERE account_id = ? ORDER BY i, j",
             {account.id})) {
        const Value& placed =
            arrangement ? (*arrangement)[fmt::format("bd{}_{}", row.integer(1), row.integer(2))]["PI"] : Value::null();
        // The arrangement names the processing slots' items by reference; the record carries their strings.
        Value processing = Value::array();
        for (const Value& slot : placed.items()) processing.push(referencedItemString(account, slot.toText()));
        town.push(Value::object({{"id", row.integer(0)},
                                 {"i", row.integer(1)},
                                 {"j", row.integer(2)},
                                 {"r", row.integer(3)},
                                 {"lvl", row.integer(4)},
                                 {"recipes", recipeList(row.text(5))},
                                 {"PI", std::move(processing)}}));
    }
    return town;
}

}  // namespace drunvald::standin
