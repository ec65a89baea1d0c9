// The town's buildings: building, raising, learning recipes, destroying, and the records that the game is sent.

#include <algorithm>
#include <set>

#include <fmt/core.h>

#include "engine/core/json.h"
#include "items/item_string.h"
#include "standin/server/game_server.h"
#include "town/rules/building_rules.h"

namespace drunvald::standin {
namespace {

// Columns and rows both run from 0 to this number, inclusive.
constexpr int kLargestCell = 99;

// Both texts must be whole numbers within the grid: "4" and "7" give a cell, while "100" or "-1"
// in either place gives none.
std::optional<GridPos> cellOf(std::string_view i, std::string_view j) {
    const auto column = wholeNumber(i);
    const auto row = wholeNumber(j);
    const auto fits = [](int n) { return n >= 0 && n <= kLargestCell; };
    if (!column || !row || !fits(*column) || !fits(*row)) return std::nullopt;
    return GridPos{*column, *row};
}

/// "block_4_7" back to its cell.
std::optional<GridPos> cellOfName(std::string_view name) {
    // The prefix is six characters long, so "block_4_7" leaves "4_7" to split; a name with more or
    // fewer than two parts is no cell.
    if (!name.starts_with("block_")) return std::nullopt;
    const auto parts = splitOn(name.substr(6), "_");
    return parts.size() == 2 ? cellOf(parts[0], parts[1]) : std::nullopt;
}

// A stored text that is not a JSON array counts as an empty list, so callers can add to the result
// without checking it.
Value recipeList(const std::string& json) {
    auto value = parseJson(json);
    return value && value->isArray() ? std::move(*value) : Value::array();
}

/// Adds the row's base recipes at the tier, leaving out those that are known already.
void addBaseRecipes(Value& recipes, const ElementRow& row, std::optional<int> tier) {
    // Without a tier each recipe keeps the alloy of its own specification; with one, the same set
    // is made at that alloy. The check runs against the growing list, so a kind that the row names
    // twice is added once. A known entry that cannot be read as an item matches nothing.
    for (const RecipeSpec& spec : row.building->recipeSpecifications) {
        const Item recipe = craftNewItem(kRecipeType, spec.subTypeID, spec.rarityID, tier.value_or(spec.alloyID));
        const bool isKnown = std::ranges::any_of(recipes.items(), [&](const Value& known) {
            const auto item = stringToItem(known.toText());
            return item && isSameKind(*item, recipe);
        });
        if (!isKnown) recipes.push(itemToString(recipe));
    }
}

}  // namespace

// BUILD, UPGRADE, RECIPE and DESTROY go straight to their methods. The four commands that settle
// finished work share the path below: look for a booked answer, find the building, do the work,
// clear the processing slots, then book the answer. The lookup has to stay ahead of the work, and
// the booking behind it.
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
    // The bars are sought from the end, so the work part may hold bars of its own. In
    // "100001#2|7|block_4_7" the name bar is at 10 and the version bar at 8; without the version
    // the text becomes "100001#2|block_4_7".
    const size_t versionBar = nameBar == std::string::npos ? nameBar : envelope.arguments.rfind('|', nameBar - 1);
    Database& db = services_.db;
    // A result asked for again may carry a newer version, once an arrangement sent meanwhile was confirmed: it is the
    // same result all the same. A claim takes no item away, so only this stops a repeat from paying twice.
    const std::string unversioned = versionBar == std::string::npos
                                        ? envelope.arguments
                                        : envelope.arguments.substr(0, versionBar) + envelope.arguments.substr(nameBar);
    // The request id goes into the digest, so two alike results with different ids are booked
    // apart. Requests without an id differ only by command and text.
    const std::string request = digestOf("TOWN " + envelope.requestId.value_or("") + " " + command + " " + unversioned);
    if (const auto booked =
            db.queryOne("SELECT reply FROM town_replies WHERE account_id = ? AND digest = ?", {account.id, request})) {
        return ok(booked->text(0));
    }
    // With fewer than two bars there is no work to read. This refusal leaves before the insert at
    // the end, so it is not booked.
    if (versionBar == std::string::npos) return ok(command == "SELL" ? "LT_NOK_SELL" : "CRAFT_NOK");
    const std::string work = envelope.arguments.substr(0, versionBar);
    const auto cell = cellOfName(std::string_view(envelope.arguments).substr(nameBar + 1));
    // A name that is no cell and a cell without a building both leave this empty, and the branches
    // below then answer with their refusals.
    const auto building = cell
                              ? db.queryOne("SELECT element_id FROM buildings WHERE account_id = ? AND i = ? AND j = ?",
                                            {account.id, std::int64_t{cell->i}, std::int64_t{cell->j}})
                              : std::nullopt;

    // A craft's result come again after a new craft has started is an old one: it may take none of that craft's
    // materials, nor end it.
    const bool isOldCraft = command == "CRAFT" && cell && isLaterWork(account, *cell, envelope.requestId.value_or(""));
    ServerReply reply;
    // SELL asks for the market and CLAIM for the trading post; for DIS and CRAFT, the check here
    // is only that some building stands on the cell.
    if (command == "SELL") {
        reply = building && building->integer(0) == kMarketId ? sellItems(account, work) : ok("LT_NOK_SELL");
    } else if (command == "DIS") {
        reply = building ? disenchantItems(account, work) : ok("LT_NOK_DIS");
    } else if (command == "CLAIM") {
        reply = building && building->integer(0) == kTradingPostId ? claimItems(account, work) : ok("LT_NOK_DIS");
    } else if (isOldCraft) {
        // This branch must come before the craft itself. It gives the answer for missing materials
        // without looking for any, and isOldCraft also keeps it from the abandoning below, so the
        // newer craft goes on.
        reply = ok("CRAFT_NO_MATS");
    } else {
        reply = building && cell ? craftItems(account, *cell, work) : ok("CRAFT_NOK");
    }
    // The work is done: a game that starts again before it has sent its next arrangement must not find the same
    // materials, or the same items to claim, still in processing and settle them once more.
    if (cell && (reply.text.starts_with("CRAFTED") || reply.text.starts_with("SOLD_ITEMS"))) {
        // A craft passes an empty text, which clears every slot; other work passes its entries,
        // and only the slots that name them are cleared.
        emptyProcessing(account, *cell, command == "CRAFT" ? "" : work);
    } else if (cell && command == "CRAFT" && !isOldCraft &&
               (reply.text == "CRAFT_NOK" || reply.text == "CRAFT_NO_MATS")) {
        abandonWork(account, *cell);
    }
    // Refusals are booked like successes: the same request repeated gets the same refusal, even if
    // the building or the items have come since.
    db.execute("INSERT INTO town_replies (account_id, digest, reply) VALUES (?, ?, ?)",
               {account.id, request, reply.text});
    return reply;
}

// An account that has sent no arrangement and one whose text does not parse both give nullopt. The
// account's row itself must exist, since the query's result is read without a check.
std::optional<Value> GameServer::storedArrangement(const Account& account) {
    const auto stored = services_.db.queryOne("SELECT arrangement FROM accounts WHERE id = ?", {account.id});
    return stored->isNull(0) ? std::nullopt : parseJson(stored->text(0));
}

// The arrangement's key for a cell: "bd4_7" for what a request calls "block_4_7".
std::string GameServer::buildingEntry(GridPos cell) {
    return fmt::format("bd{}_{}", cell.i, cell.j);
}

// Reads the whole arrangement, lets the callback change one building's entry, and writes the whole
// back. If the arrangement or the entry is missing, the callback is not called and nothing is
// written. The callback must not store the arrangement itself, as the copy read here would
// overwrite that. The account's update_id stays as it is.
void GameServer::editBuildingEntry(const Account& account, GridPos cell, const std::function<void(Value&)>& edit) {
    std::optional<Value> arrangement = storedArrangement(account);
    const std::string building = buildingEntry(cell);
    if (!arrangement || !arrangement->isObject() || !(*arrangement)[building].isObject()) return;
    edit(arrangement->edit(building));
    services_.db.execute("UPDATE accounts SET arrangement = ? WHERE id = ?", {toJson(*arrangement), account.id});
}

// Takes settled work out of a building's processing slots by UID, ignoring lock marks and counts:
// with "100001#2" settled, slots "100001#2" and "100002*" leave "100002*", its mark kept. An empty
// settled text clears all the slots.
void GameServer::emptyProcessing(const Account& account, GridPos cell, std::string_view settled) {
    std::set<std::string> uids;
    for (const std::string& entry : splitOn(settled, ";")) uids.insert(entry.substr(0, entry.find('#')));
    editBuildingEntry(account, cell, [&](Value& work) {
        // What the arrangement put into processing after the settled work came in stays there.
        Value left = Value::array();
        for (const Value& slot : work["PI"].items()) {
            std::string reference = slot.toText();
            std::erase(reference, '*');
            if (!settled.empty() && !uids.contains(reference.substr(0, reference.find('#')))) left.push(slot);
        }
        work.set("PI", std::move(left));
    });
}

// Expects "<element id>|<column>|<row>". The wrong number of fields is a bad request; an unknown
// element, one that is no building, a taken cell or too few diamonds gets "NOK".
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
    // An element without a cost row or a diamond price costs nothing.
    double price = cost && cost->diamonds ? *cost->diamonds : 0;
    // The town's tutorial gives the first market away.
    const bool isGift = row->id == kMarketId && services_.numbers.firstMarketFree &&
                        !db.queryOne("SELECT 1 FROM market_gifts WHERE account_id = ?", {account.id});
    // The gift is remembered in a table of its own. Destroying the market deletes only its
    // buildings row, so building it again is charged.
    if (isGift) {
        price = 0;
        db.execute("INSERT INTO market_gifts (account_id) VALUES (?)", {account.id});
    }
    const auto owner = db.queryOne("SELECT diamonds FROM accounts WHERE id = ?", {account.id});
    if (owner->number(0) < price) return ok("NOK");

    Value recipes = Value::array();
    // A new building gets its base recipes at their own alloys; raising it may add them at higher
    // ones.
    addBaseRecipes(recipes, *row, std::nullopt);
    db.execute("UPDATE accounts SET diamonds = diamonds - ? WHERE id = ?", {price, account.id});
    db.execute(
        "INSERT INTO buildings (account_id, i, j, element_id, rank, level, recipes) VALUES (?, ?, ?, ?, 1, 1, ?)",
        {account.id, std::int64_t{cell->i}, std::int64_t{cell->j}, std::int64_t{row->id}, toJson(recipes)});
    // The keys must stay the same as in townRecords, which sends the same kind of record for
    // buildings that stand already.
    const Value record = Value::object({{"id", row->id},
                                        {"i", cell->i},
                                        {"j", cell->j},
                                        {"r", 1},
                                        {"lvl", 1},
                                        {"recipes", recipes},
                                        {"PI", Value::array()}});
    // The balance was read before the update, so the price comes off here as well: 150 diamonds
    // and a price of 40 answer "BUILT110|" and the record.
    return ok(fmt::format("BUILT{}|{}", owner->integer(0) - static_cast<std::int64_t>(price), toJson(record)));
}

// Raises a building by one rank or, from the highest rank, to the first rank of the next level.
// Only the first two fields, the cell, are read; the price comes from the stored rank and level,
// whatever else the request carries.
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
    // Both must be at their highest to stop here: a building at the highest rank can still gain a
    // level.
    if (building.rank >= kBuildingMaxRank && building.lvl >= kBuildingMaxLvl) return ok("UPGRADE NOK: highest level");
    // The price follows the rank and level that the building has now, not those it is raised to.
    const double price = getBuildingUpgradeCost(&building);
    const auto owner = db.queryOne("SELECT diamonds FROM accounts WHERE id = ?", {account.id});
    if (owner->number(0) < price) return ok("UPGRADE NOK: not enough diamonds");

    // At level 2 and the highest rank, the next step is level 3 and rank 1; at any lower rank only
    // the rank goes up by one.
    const bool isNewLevel = building.rank == kBuildingMaxRank;
    const int rank = isNewLevel ? 1 : building.rank + 1;
    const int level = isNewLevel ? building.lvl + 1 : building.lvl;
    Value recipes = recipeList(stored->text(3));
    // The new level serves as the alloy: reaching level 3 adds the base recipes at alloy 3, beside
    // those known already.
    if (isNewLevel && building.row->building->upgradeRecipeOnLevelUp) addBaseRecipes(recipes, *building.row, level);
    db.execute("UPDATE accounts SET diamonds = diamonds - ? WHERE id = ?", {price, account.id});
    db.execute("UPDATE buildings SET rank = ?, level = ?, recipes = ? WHERE account_id = ? AND i = ? AND j = ?",
               {std::int64_t{rank}, std::int64_t{level}, toJson(recipes), account.id, std::int64_t{cell->i},
                std::int64_t{cell->j}});
    // The answer names the level before the rank: "UPGRADED110|3|1" is 110 diamonds left, level 3,
    // rank 1.
    return ok(fmt::format("UPGRADED{}|{}|{}", owner->integer(0) - static_cast<std::int64_t>(price), level, rank));
}

// Uses up one recipe item of the account to teach its kind to a building. All the refusals come
// before the first write, so a refused request costs nothing.
ServerReply GameServer::learnRecipe(const Account& account, std::string_view arguments) {
    const auto fields = splitOn(arguments, "|");
    if (fields.size() != 3) return {ServerReply::kBadRequest, "MALFORMED"};
    const auto cell = cellOf(fields[0], fields[1]);
    if (!cell || !isItemUid(fields[2])) return ok("NOK");
    Database& db = services_.db;
    const auto stored =
        db.queryOne("SELECT element_id, recipes FROM buildings WHERE account_id = ? AND i = ? AND j = ?",
                    {account.id, std::int64_t{cell->i}, std::int64_t{cell->j}});
    const auto owned = db.queryOne("SELECT text FROM items WHERE uid = ? AND account_id = ?", {fields[2], account.id});
    if (!stored || !owned) return ok("NOK");
    const ElementRow* row = findItemByID(static_cast<int>(stored->integer(0)));
    std::optional<Item> recipe = stringToItem(owned->text(0));
    // Stays null for an item that cannot be read or is no recipe. The next line also asks that the
    // recipe's creator is this very building, by name.
    const ItemSubTypeRow* kind = recipe && recipe->typeID == kRecipeType ? recipe->subType() : nullptr;
    if (!row || !kind || !kind->recipe || kind->recipe->creator != row->name) return ok("NOK");

    Value recipes = recipeList(stored->text(1));
    Item learned = *recipe;
    // The building's list keeps the kind alone, so the UID and count of the stack it came from are
    // dropped.
    learned.uid.reset();
    learned.count.reset();
    const bool isKnown = std::ranges::any_of(recipes.items(), [&](const Value& known) {
        const auto item = stringToItem(known.toText());
        return item && isSameKind(*item, learned);
    });
    if (isKnown) return ok("NOK");
    recipes.push(itemToString(learned));
    // An item without a count is a single one. A stack of 3 is stored again as 2; a single recipe
    // is deleted.
    if (recipe->count.value_or(1) > 1) {
        recipe->count = *recipe->count - 1;
        db.execute("UPDATE items SET text = ? WHERE uid = ? AND account_id = ?",
                   {itemToString(*recipe), fields[2], account.id});
    } else {
        db.execute("DELETE FROM items WHERE uid = ? AND account_id = ?", {fields[2], account.id});
    }
    db.execute("UPDATE buildings SET recipes = ? WHERE account_id = ? AND i = ? AND j = ?",
               {toJson(recipes), account.id, std::int64_t{cell->i}, std::int64_t{cell->j}});
    // Learning takes an item from the account and moves update_id on; building, raising and
    // destroying leave that number alone.
    db.execute("UPDATE accounts SET update_id = update_id + 1 WHERE id = ?", {account.id});
    return ok("LEARNED");
}

// The learned recipes are part of the deleted row, so a building put on the cell later starts from
// its base recipes. No diamonds are paid back.
ServerReply GameServer::destroyBuilding(const Account& account, std::string_view arguments) {
    const auto fields = splitOn(arguments, "|");
    const auto cell = fields.size() == 2 ? cellOf(fields[0], fields[1]) : std::nullopt;
    if (!cell) return {ServerReply::kBadRequest, "MALFORMED"};
    // A building that is gone already was destroyed by the same request, whose answer got lost.
    services_.db.execute("DELETE FROM buildings WHERE account_id = ? AND i = ? AND j = ?",
                         {account.id, std::int64_t{cell->i}, std::int64_t{cell->j}});
    return ok("DESTROYED");
}

// Joins two sources: the buildings table says what stands where, at which rank and level and with
// which recipes, while the arrangement says what lies in the processing slots.
Value GameServer::townRecords(const Account& account) {
    const std::optional<Value> arrangement = storedArrangement(account);
    Value town = Value::array();
    for (const SqlRow& row : services_.db.query(
             "SELECT element_id, i, j, rank, level, recipes FROM buildings WHERE account_id = ? ORDER BY i, j",
             {account.id})) {
        // Without a readable arrangement the record's PI list is built from a null value instead
        // of a stored one.
        const Value& placed = arrangement ? (*arrangement)[buildingEntry({static_cast<int>(row.integer(1)),
                                                                          static_cast<int>(row.integer(2))})]["PI"]
                                          : Value::null();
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
