// Another player's character, read-only: "LB_SNAP <account id>" or "ACC_SNAP <account id>".

#include <charconv>

#include <fmt/core.h>

#include "engine/core/json.h"
#include "standin/server/game_server.h"

namespace drunvald::standin {
namespace {

/// The UID in an arrangement entry, without its lock mark and count.
std::string uidOf(const Value& entry) {
    // "*100001#3" gives "100001"; an entry that is no string gives an empty text, which the caller
    // skips.
    std::string text = entry.isString() ? entry.toText() : "";
    std::erase(text, '*');
    return text.substr(0, text.find('#'));
}

}  // namespace

// Puts the snapshot together from the account's row, one adventure and the items that its
// arrangement names. An unknown command is a bad request, while an id that leads to no guardian
// gets the ordinary answer "NOK".
ServerReply GameServer::characterSnapshot(const Envelope& envelope) {
    if (envelope.command != "LB_SNAP" && envelope.command != "ACC_SNAP") {
        return {ServerReply::kBadRequest, "UNKNOWN_COMMAND"};
    }
    Database& db = services_.db;
    std::int64_t accountId = 0;
    const std::string_view text = envelope.arguments;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), accountId);
    // The number must fill the whole argument: "12x" stops at the x and is refused, like an empty
    // text, an overflow or 0.
    if (error != std::errc() || end != text.data() + text.size() || accountId < 1) return {ServerReply::kOk, "NOK"};
    const std::optional<std::int64_t> id = accountId;
    const auto owner = db.queryOne("SELECT selected_slot, arrangement FROM accounts WHERE id = ?", {*id});
    if (!owner) return {ServerReply::kOk, "NOK"};
    // The adventure that the player plays now, else the first one.
    const auto guardian = db.queryOne(
        "SELECT slot, name, path, gender, level, talents FROM adventures WHERE account_id = ? "
        "ORDER BY slot = ? DESC, slot LIMIT 1",
        {*id, owner->isNull(0) ? std::int64_t{0} : owner->integer(0)});
    // The comparison in ORDER BY yields 1 or 0, so the selected slot sorts first, and the lowest
    // slot stands in when none matches.
    if (!guardian) return {ServerReply::kOk, "NOK"};

    // A missing or unreadable arrangement counts as an empty one, so the guardian can still be
    // shown.
    const Value arrangement = parseJson(owner->isNull(1) ? "{}" : owner->text(1)).value_or(Value::object());
    const Value& worn = arrangement[fmt::format("adv{}", guardian->integer(0))];
    Value list = Value::array();
    // Only these two lists have their items written out in List; cSlots goes along as bare
    // entries.
    for (const char* part : {"gSlots", "rSlots"}) {
        for (const Value& entry : worn[part].items()) {
            const std::string uid = uidOf(entry);
            if (uid.empty()) continue;
            // Asking for the owner as well leaves out a UID that the arrangement names but the
            // account does not hold.
            const auto item = db.queryOne("SELECT text FROM items WHERE uid = ? AND account_id = ?", {uid, *id});
            if (item) list.push(item->text(0));
        }
    }
    Value snapshot = Value::object({
        {"gSlots", worn["gSlots"].isArray() ? worn["gSlots"] : Value::array()},
        {"List", list},
        {"rSlots", worn["rSlots"].isArray() ? worn["rSlots"] : Value::array()},
        {"cSlots", worn["cSlots"].isArray() ? worn["cSlots"] : Value::array()},
        {"Sex", guardian->text(3)},
        {"gPath", guardian->text(2)},
        {"gLvl", guardian->integer(4)},
        {"Name", guardian->text(1)},
    });
    if (!guardian->isNull(5)) {
        if (auto talents = parseJson(guardian->text(5)); talents && talents->isObject())
            snapshot.set("talents", *talents);
    }
    return {ServerReply::kOk, "C_SNAP" + toJson(snapshot)};
}

}  // namespace drunvald::standin
