// The adventure slots: the table, picking and deleting a slot, a new guardian and the Steam link.

#include <algorithm>

#include <fmt/core.h>

#include "engine/core/json.h"
#include "items/item_string.h"
#include "standin/server/game_server.h"
#include "standin/server/level_completion.h"
#include "standin/server/protocol.h"
#include "talents/guardian_path.h"
#include "talents/talent_build.h"

namespace drunvald::standin {
namespace {

constexpr int kEquipmentSlots = 13;
// Places count from 1, so this is the last of the thirteen, not an index past the end.
constexpr int kWeaponSlot = 13;
constexpr int kResetsOfANewGuardian = 1;

// Text that does not parse and JSON of another kind, such as "[1]", both give the fallback.
// Callers that pass an object can therefore set and erase keys on the result without a further
// test.
Value parsedOr(const std::string& json, Value fallback) {
    auto value = parseJson(json);
    return value && value->isObject() ? std::move(*value) : std::move(fallback);
}

/// The weapon kind that only this path wields, so that a new guardian's first weapon is clearly its own.
std::optional<int> ownWeaponSubType(GuardianPath path) {
    // Ids run from 1 in table order and the first match wins. When every kind is shared between
    // paths, the result is empty and craftNewItem receives it that way.
    for (int id = 1; id <= countSubTypes(ItemClass::Weapon); ++id) {
        const ItemSubTypeRow& row = *getSubTypeByClass(ItemClass::Weapon, id);
        if (row.classes.size() == 1 && row.classes.front() == path) return id;
    }
    return std::nullopt;
}

std::optional<int> typeOfClass(ItemClass itemClass) {
    // The walk ends at the first id that findItemType does not know, so the type ids must run from
    // 1 without a gap.
    for (int id = 1; const ItemTypeRow* row = findItemType(id); ++id) {
        if (row->itemClass == itemClass) return id;
    }
    return std::nullopt;
}

// The position in allItemStats is also the position in an item's stats, which is how
// storeStarterWeapon finds the value to set.
std::optional<size_t> statIndex(std::string_view code) {
    const auto& stats = allItemStats();
    for (size_t i = 0; i < stats.size(); ++i) {
        if (stats[i].code == code) return i;
    }
    return std::nullopt;
}

// Reads the columns by position, so it has to match the SELECT in adventureTable: 0 is the slot, 7
// the talents, 8 the completion. The slot is left out of the record because the caller uses it in
// the key.
Value adventureRecord(const SqlRow& row) {
    Value record = Value::object({
        {"nm", row.text(1)},
        {"gP", row.text(2)},
        {"gnd", row.text(3)},
        {"lvl", row.integer(4)},
        {"exp", row.number(5)},
        {"rst", row.integer(6)},
        {"lvlCm", LevelCompletion::fromText(row.isNull(8) ? std::string() : row.text(8)).record()},
    });
    // NULL talents leave the key out altogether, while unreadable ones are sent as an empty
    // object.
    if (!row.isNull(7)) record.set("talents", parsedOr(row.text(7), Value::object()));
    return record;
}

std::string storeStarterWeapon(Database& db, const ServerNumbers& numbers, std::int64_t accountId, GuardianPath path,
                               const std::string& uid) {
    // The item tables must hold a weapon type, and the stats the code "WD" used below, since both
    // lookups are dereferenced directly.
    Item weapon = craftNewItem(*typeOfClass(ItemClass::Weapon), ownWeaponSubType(path), numbers.starterRarity,
                               numbers.starterAlloy);
    weapon.uid = uid;
    weapon.stats.at(*statIndex("WD")) = numbers.starterWeaponDamage;
    // The text is made only after the uid and the damage are set, because this one string is both
    // stored and sent to the game.
    std::string text = itemToString(weapon);
    db.execute("INSERT INTO items (uid, account_id, text) VALUES (?, ?, ?)", {uid, accountId, text});
    return text;
}

/// Puts the weapon into the guardian's weapon slot of the stored arrangement.
void equipWeapon(Database& db, std::int64_t accountId, std::int64_t slot, const std::string& uid) {
    // The whole arrangement is read, changed in one key and written back, so the entries of other
    // guardians survive.
    const auto row = db.queryOne("SELECT arrangement FROM accounts WHERE id = ?", {accountId});
    Value arrangement = row->isNull(0) ? Value::object() : parsedOr(row->text(0), Value::object());
    Value gear = Value::array();
    // Fills places 1 to 12 with empty strings and the 13th with the uid, so the array has its full
    // length from the start.
    for (int place = 1; place <= kEquipmentSlots; ++place) gear.push(place == kWeaponSlot ? uid : "");
    // Replaces whatever the slot's key held before; slot 2 is stored under "adv2".
    arrangement.set(fmt::format("adv{}", slot), Value::object({{"gSlots", gear}}));
    db.execute("UPDATE accounts SET arrangement = ? WHERE id = ?", {toJson(arrangement), accountId});
}

}  // namespace

ServerReply GameServer::onAdventureCommand(const Account& account, std::string_view command,
                                           std::string_view arguments) {
    if (command == "GET_ADVS") return adventureTable(account);
    if (command == "SELECT") return selectSlot(account, arguments);
    if (command == "DELETE") return deleteSlot(account, arguments);
    if (command == "GPATH") return createGuardian(account, arguments);
    if (command == "STEAMID") return linkSteam(account, arguments);
    // An unknown command is a bad request, unlike a refusal by the rules of the game, which is
    // sent as an ok reply with a sentence.
    return {ServerReply::kBadRequest, "UNKNOWN_COMMAND"};
}

/// The tabs that the account was given, and one more for each level that its highest guardian has reached.
std::int64_t GameServer::bagTabsOf(const Account& account) {
    // The LEFT JOIN keeps the account's row when it has no guardian yet; MAX is then NULL and
    // counts as level 0 below.
    const auto owner = services_.db.queryOne(
        "SELECT accounts.bag_tabs, MAX(adventures.level) FROM accounts LEFT JOIN adventures ON adventures.account_id = "
        "accounts.id WHERE accounts.id = ?",
        {account.id});
    const std::int64_t highest = owner->isNull(1) ? 0 : owner->integer(1);
    // With 2 tabs given, tab levels of 10, 20 and 30 and a highest guardian of level 20, two
    // levels are reached and the result is 4.
    return owner->integer(0) +
           std::ranges::count_if(services_.numbers.bagTabLevels, [highest](int level) { return highest >= level; });
}

ServerReply GameServer::adventureTable(const Account& account) {
    const auto owner =
        services_.db.queryOne("SELECT adventure_slots, diamonds, bag_space FROM accounts WHERE id = ?", {account.id});
    Value table = Value::object({
        {"advSlots", owner->integer(0)},
        {"diamonds", owner->integer(1)},
        {"bagSpace", owner->integer(2)},
        {"bagTabs", bagTabsOf(account)},
        {"lvlPerDif", services_.numbers.levelIncPerDifficulty},
        {"town", townRecords(account)},
    });
    const auto adventures = services_.db.query(
        "SELECT slot, name, path, gender, level, experience, talent_resets, talents, completion FROM adventures "
        "WHERE account_id = ? ORDER BY slot",
        {account.id});
    // Only slots with a guardian get a key; the game learns of the empty ones from the count in
    // advSlots.
    for (const SqlRow& row : adventures) table.set(fmt::format("adv{}", row.integer(0)), adventureRecord(row));
    return ok("UPDATE_ADVS\n" + toJson(table));
}

std::optional<int> GameServer::usableSlot(const Account& account, std::string_view text) {
    const auto slot = wholeNumber(text);
    const auto row = services_.db.queryOne("SELECT adventure_slots FROM accounts WHERE id = ?", {account.id});
    // Slots count from 1 to the account's own number: with 3 slots, "1" and "3" pass, "0" and "4"
    // do not. Text that is no whole number is tested first, before the value is read.
    if (!slot || *slot < 1 || *slot > row->integer(0)) return std::nullopt;
    return slot;
}

ServerReply GameServer::selectSlot(const Account& account, std::string_view arguments) {
    const auto slot = usableSlot(account, arguments);
    if (!slot) return ok("This adventure slot is locked.");
    // An empty slot may be selected as well, and has to be, because createGuardian puts the new
    // guardian into the selected slot.
    services_.db.execute("UPDATE accounts SET selected_slot = ? WHERE id = ?", {std::int64_t{*slot}, account.id});
    return ok("OK");
}

ServerReply GameServer::deleteSlot(const Account& account, std::string_view arguments) {
    const auto slot = usableSlot(account, arguments);
    if (!slot) return ok("This adventure slot is locked.");
    services_.db.execute("DELETE FROM adventures WHERE account_id = ? AND slot = ?", {account.id, std::int64_t{*slot}});
    // Treasures are kept by slot, not by guardian, so any left here would pass to the next
    // guardian in the same slot.
    services_.db.execute("DELETE FROM treasures WHERE account_id = ? AND slot = ?", {account.id, std::int64_t{*slot}});
    // The selection is cleared only if it pointed at this slot. After that, GPATH is refused until
    // another SELECT.
    services_.db.execute("UPDATE accounts SET selected_slot = NULL WHERE id = ? AND selected_slot = ?",
                         {account.id, std::int64_t{*slot}});
    // The guardian's gear is not lost with it: items that no place holds go back into the first bag tab.
    const auto row = services_.db.queryOne("SELECT arrangement FROM accounts WHERE id = ?", {account.id});
    // An account without a stored arrangement has no gear entry to remove.
    if (!row->isNull(0)) {
        Value arrangement = parsedOr(row->text(0), Value::object());
        arrangement.erase(fmt::format("adv{}", *slot));
        services_.db.execute("UPDATE accounts SET arrangement = ? WHERE id = ?", {toJson(arrangement), account.id});
    }
    return ok("OK");
}

ServerReply GameServer::createGuardian(const Account& account, std::string_view arguments) {
    const auto fields = splitOn(arguments, ";");
    // Path, name and gender; a ";" inside the name would make a fourth field and is refused here.
    if (fields.size() != 3) return {ServerReply::kBadRequest, "MALFORMED"};
    const auto path = parseGuardianPath(fields[0]);
    if (!path) return ok("Unknown path.");
    if (const auto problem = guardianNameProblem(fields[1])) return ok(*problem);
    const std::string& gender = fields[2];
    if (gender != "female" && gender != "male") return ok("Unknown gender.");

    // GPATH names no slot: it is for the one picked last.
    const auto selected = services_.db.queryOne("SELECT selected_slot FROM accounts WHERE id = ?", {account.id});
    if (selected->isNull(0)) return ok("Pick an adventure slot first.");
    const std::int64_t slot = selected->integer(0);
    // The repeat is recognised only if slot, name, path and gender all match and the account still
    // holds the first weapon. Otherwise the search finds nothing and the occupied slot is refused
    // below.
    if (const auto existing = services_.db.queryOne(
            "SELECT items.text FROM adventures JOIN items ON items.uid = adventures.weapon_uid "
            "AND items.account_id = adventures.account_id "
            "WHERE adventures.account_id = ? AND slot = ? AND name = ? AND path = ? AND gender = ?",
            {account.id, slot, fields[1], fields[0], gender})) {
        // The same creation again, after its answer was lost: the same answer, and no second weapon.
        return ok("OK" + existing->text(0));
    }
    // This has to follow the search for a repeat, or a creation sent twice would be refused
    // instead of answered again.
    if (services_.db.queryOne("SELECT 1 FROM adventures WHERE account_id = ? AND slot = ?", {account.id, slot})) {
        return ok("This adventure slot holds a guardian already.");
    }

    // One uid ties three records together: the item, the guardian's weapon_uid, which the repeat
    // search joins on, and the weapon place in the arrangement.
    const std::string uid = newItemUid();
    const std::string weapon = storeStarterWeapon(services_.db, services_.numbers, account.id, *path, uid);
    // The game zeroes a new guardian's talents as a reset does, so both sides count one reset from the start.
    services_.db.execute(
        "INSERT INTO adventures (account_id, slot, name, path, gender, level, experience, talent_resets, talents, "
        "weapon_uid) VALUES (?, ?, ?, ?, ?, 1, 0, ?, ?, ?)",
        {account.id, slot, fields[1], fields[0], gender, std::int64_t{kResetsOfANewGuardian},
         TalentBuild(*path).summary(), uid});
    equipWeapon(services_.db, account.id, slot, uid);
    return ok("OK" + weapon);
}

ServerReply GameServer::linkSteam(const Account& account, std::string_view arguments) {
    // The empty text needs its own test, since all_of is true for an empty range.
    const bool isSteamId = !arguments.empty() && arguments.size() <= 20 &&
                           std::ranges::all_of(arguments, [](char c) { return c >= '0' && c <= '9'; });
    if (!isSteamId) return ok("NOK");
    // Kept as text because onAchievementCommand compares it character by character. A new link
    // replaces the earlier one.
    services_.db.execute("UPDATE accounts SET steam_id = ? WHERE id = ?", {std::string(arguments), account.id});
    return ok("OK");
}

}  // namespace drunvald::standin
