/*
 * Fetches the server's placement table and rebuilds the bag tabs, buildings and adventures from
 * it, along with the lookup table that mirrors them. A reply is checked in full before anything is
 * cleared. Then the items are stored by UID, and the references of the arrangement are resolved
 * against them, buildings first, then bags, then adventures. These steps share one tally of how
 * much of each stack has been handed out, and whatever the tally leaves over goes into the bag at
 * the end. The result is finally compared with the mirror and uploaded if it differs.
 */
#include "online/item_placement.h"

#include <algorithm>

#include "engine/core/json.h"
#include "engine/core/numbers.h"
#include "frame/state/string_operations.h"
#include "items/bag.h"
#include "items/equipment_totals.h"
#include "items/item_keys.h"
#include "items/item_string.h"
#include "online/placement_keys.h"

namespace drunvald {
namespace {

constexpr std::string_view kTableWord = "UPDATE_LT";
constexpr const char* kFetchKey = "fetchLT";
constexpr const char* kFetchFailed = "Something went wrong fetching the lookup table.";
/// A stack split over slots counts its parts; no slot can hold more than this.
constexpr int kLargestCount = 1'000'000;

// A missing or unreadable count means a single item, and a negative one means none.
int itemCount(std::string_view itemString) {
    return std::clamp(toInt(parseNumber(itemField(itemString, "YC").value_or("")).value_or(1)), 0, kLargestCount);
}

/// Rewrites the count field; a string without one keeps it.
std::string withCount(std::string text, int count) {
    // The old value is searched for together with its prefix and semicolon, so that only the whole
    // field matches: with a count of 5, "YC20;" becomes "YC5;".
    const auto old = itemField(text, "YC");
    if (!old) return text;
    const std::string field = "YC" + *old + ";";
    if (const size_t at = text.find(field); at != std::string::npos) {
        text.replace(at, field.size(), fmt::format("YC{};", count));
    }
    return text;
}

bool isNumberOrAbsent(const Value& value) {
    return value.isNull() || value.toNumber().has_value();
}

// A size that is absent or no number passes, because sizeBagTabs gives such a tab one slot. Only a
// readable number outside the range rejects the table.
bool isSlotCount(const Value& value) {
    const auto count = value.toNumber();
    return !count || (*count >= 0 && *count <= kMostBagSlots);
}

/// Tab sizes and bag lists that no account can have.
bool isArrangementOfABag(const Value& arrangement) {
    // Both limits bound the loops that later create slots. The prefix test covers "bagbox" for tab
    // 1 as well as "bagbox2" and so on for the others.
    if (!std::ranges::all_of(arrangement["bSlots"].items(), isSlotCount)) return false;
    return std::ranges::all_of(arrangement.members(), [](const auto& member) {
        return !member.first.starts_with("bagbox") || member.second.items().size() <= kMostBagSlots;
    });
}

/// Whether the reply's members have the shapes that the rebuild reads, so that a damaged reply changes nothing.
bool isPlacementTable(const Value& table) {
    // Absent members are accepted throughout, and readTable copes with them; a member of the wrong
    // kind rejects the whole reply. A further member that the rebuild relies on needs its check
    // here, since readTable clears the old boxes without a way back.
    if (!table.isObject()) return false;
    constexpr std::array kNumbers{"diamonds", "accid", "count", "updateID", "mDE", "mLE", "dM1",
                                  "dM2",      "dM3",   "aM1",   "aM2",      "DRM", "sDRM"};
    if (!std::ranges::all_of(kNumbers, [&](const char* key) { return isNumberOrAbsent(table[key]); })) return false;
    const Value& list = table["list"];
    if (!list.isNull() && !(list.isArray() && std::ranges::all_of(list.items(), &Value::isString))) return false;
    const auto objectOrAbsent = [&](const char* key) { return table[key].isNull() || table[key].isObject(); };
    const auto textOrAbsent = [&](const char* key) { return table[key].isNull() || table[key].isString(); };
    return objectOrAbsent("LTA") && isArrangementOfABag(table["LTA"]) && objectOrAbsent("npc_t") &&
           textOrAbsent("supporters") && textOrAbsent("cosmetics") && textOrAbsent("steamID");
}

/// The server may send each figure as a number or as a text.
BalanceParameters balanceOf(const Value& table) {
    const auto figure = [&](const char* key) { return table[key].toNumber(); };
    return {
        .dM1 = figure("dM1"),
        .dM2 = figure("dM2"),
        .dM3 = figure("dM3"),
        .aM1 = figure("aM1"),
        .aM2 = figure("aM2"),
        .DRM = figure("DRM"),
        .sDRM = figure("sDRM"),
        .mDE = figure("mDE"),
        .mLE = figure("mLE"),
    };
}

/// A list member of the arrangement, also given as a single text or as [] for none.
const Value::Array& entriesOf(const Value& value) {
    // Static, because the function returns a reference that has to outlive the call. A single text
    // also yields the empty list, so callers that allow one test the member with isReference as
    // well.
    static const Value::Array kNone;
    return value.isArray() ? value.items() : kNone;
}

// An empty text or a null stands for an empty slot. Numbers count too, since a UID made of digits
// may arrive without quotes.
bool isReference(const Value& entry) {
    return (entry.isString() && !entry.toText().empty()) || entry.isNumber();
}

}  // namespace

// Turns a reference, a UID with an optional '*' for a lock and an optional '#' with a count, into
// the item string to store. Without keepCount the amount is taken from the stack and booked in
// `assigned`, so that the slots together never receive more than the stack holds. With keepCount
// the amount asked for is written as it is and nothing is booked. The result is empty when the
// item is unknown or its stack is used up.
std::optional<std::string> resolveItemReference(std::string_view reference, const StorageBox& lookup,
                                                AssignedCounts& assigned, bool keepCount) {
    std::string uid(reference);
    int wanted = 1;
    // No '#' means one piece, even of a larger stack: "U7" for a stack of 20 places 1 and leaves
    // 19 for placeUnplacedItems.
    if (const size_t hash = uid.find('#'); hash != std::string::npos) {
        wanted = std::clamp(toInt(parseNumber(uid.substr(hash + 1)).value_or(1)), 0, kLargestCount);
        uid.resize(hash);
    }
    const bool isLocked = uid.find('*') != std::string::npos;
    std::erase(uid, '*');

    const Value& known = lookup[uid];
    // A UID without a stored item string is not yet lost: the reference may itself be an item
    // string, which is then used directly and not booked. Failing that, only keepCount callers get
    // a string made from the UID alone.
    if (!known.isString() || known.toText().find("YT") == std::string::npos) {
        if (uid.find("YT") != std::string::npos) return uid;
        return keepCount ? convUIDtoItemstring(uid) : std::nullopt;
    }
    std::string text = known.toText();
    const int total = itemCount(text);
    const int used = assigned.contains(uid) ? assigned.find(uid)->second : 0;
    // Gives out what is left when the reference asks for too much. With a stack of 20 and 15
    // already used, a request for 10 gets 5, and the next one gets nothing.
    if (!keepCount && total < used + wanted) {
        wanted = total - used;
        if (wanted <= 0) return std::nullopt;
        text = withCount(std::move(text), wanted);
    } else if (total != wanted) {
        text = withCount(std::move(text), wanted);
    }
    if (isLocked) text = lockedItemString(std::move(text));
    // Booked under the bare UID, without lock or count, because placeUnplacedItems looks the tally
    // up by the item's YD field.
    if (!keepCount && wanted > 0) assigned[uid] = used + wanted;
    return text;
}

void ItemPlacement::fetchLookupTable() {
    // This is the version that readMembers stored from the supporters data, not the lookup table's
    // own updateID; -1 is sent when there is none.
    const std::string version = numberText(state_.supporterTable["updateID"].numberOr(-1));
    requests_.createRequest({
        .key = kFetchKey,
        .path = "/game/items/",
        .body = fmt::format("B {} id{} GET_LT -1|{} E", state_.globalData.sconString, toInt(clock_.now()), version),
        .listener =
            [this](const HttpReply& reply) {
                if (const auto complaint = onReply(reply)) requests_.alert(*complaint);
                // Runs after the reply whatever it was, so that a failed first fetch still leaves
                // multipliers and a bag tab to work with.
                ensureDefaults();
            },
        .update = [this] { ensureDefaults(); },
        .force = true,
        // An arrangement made before the fetch reaches the server first, or the fetch would bring back the one before.
        .waitsFor = std::string(ArrangementUpload::kUploadKey),
    });
}

// Returns the message to show, or nothing when there is nothing to tell. A failed request stays
// silent here, and only a reply that starts with the table word changes any state.
std::optional<std::string> ItemPlacement::onReply(const HttpReply& reply) {
    if (reply.status != HttpReply::kOk) return std::nullopt;
    if (reply.text.starts_with(kTableWord)) {
        if (rebuild(std::string_view(reply.text).substr(kTableWord.size()))) return std::nullopt;
        return kFetchFailed;
    }
    if (reply.text.starts_with("IDMATCH")) {
        // With IDMATCH the present boxes stay as they are; the player hears of it only with server
        // messages switched on.
        if (!state_.databox["showServerMessageOn"].boolOr(false)) return std::nullopt;
        return "Lookup table is up to date!";
    }
    if (reply.text.starts_with("NOK")) return kFetchFailed;
    return "Something went wrong.\n" + reply.text;
}

bool ItemPlacement::rebuild(std::string_view json) {
    const auto table = parseJson(json);
    if (!table || !isPlacementTable(*table)) return false;
    Value supporters;
    // The supporters come as JSON inside a text and need a parse of their own. It is done before
    // readTable, so that a damaged one still leaves everything untouched.
    if (table->has("supporters")) {
        auto decoded = parseJson((*table)["supporters"].toText());
        if (!decoded || !decoded->isObject()) return false;
        supporters = std::move(*decoded);
    }
    readTable(*table, supporters);
    return true;
}

// Expects a table that has passed the checks in rebuild. The order of the steps matters: each one
// reads what an earlier one stored, and the stacks go to whichever place asks first.
void ItemPlacement::readTable(const Value& table, const Value& supporters) {
    // placeInAdventures switches the active adventure as it goes; this one is restored near the
    // end.
    const AdventureId active = state_.advbox.getActiveID();
    StorageBox& bag = state_.localStorage.bagTab(1);
    // Both values are taken before the bag is deleted. The old diamonds remain when the reply does
    // not mention them.
    const Value diamonds = table.has("diamonds") ? Value(table["diamonds"].toNumber()) : bag["diamonds"];
    const Value bagSpace = bag["bagSpace"];
    state_.lookupTable.deleteBox();
    state_.npcTable.deleteBox();
    bag.deleteBox();

    state_.databox.addToBoxNoSaving("accid", table["accid"].toNumber().value_or(-1));
    bag.addToBoxNoSaving("diamonds", diamonds);
    bag.addToBoxNoSaving("bagSpace", bagSpace);
    nameBagTabs();
    // Has to come before the placing, as resolveItemReference finds the item strings in the lookup
    // table by UID.
    readMembers(table, supporters);

    AssignedCounts assigned;
    if (const Value& arrangement = table["LTA"]; arrangement.isObject()) {
        placeInBuildings(arrangement, assigned);
        // Empties the further tabs and sets their sizes, so it must run before placeInBags fills
        // the slots and measures them against bagSpace.
        sizeBagTabs(arrangement);
        placeInBags(arrangement, assigned);
        placeInAdventures(arrangement, assigned);
    }
    placeUnplacedItems(table["list"], assigned);

    bag.saveBox();
    state_.lookupTable.saveBox();
    state_.npcTable.saveBox();
    state_.databox.saveBox();
    state_.townbox.saveBox();
    state_.supporterTable.saveBox();
    // The mirror holds the references as the server sent them, so anything placed differently,
    // such as leftovers put into the bag, shows up here as a change and is sent.
    upload_.updateLookUpTable();
    offerSteamLink(table);
    state_.advbox.setAdvbox(active);
    if (onRebuilt) onRebuilt();
}

// Builds the list anew, with tab 1 present even when the tab count is 0.
void ItemPlacement::nameBagTabs() {
    GlobalData& global = state_.globalData;
    global.bagTabs.clear();
    for (int t = 1; t <= std::max(global.bagTabCount, 1); ++t)
        global.bagTabs.push_back({bagTabName(state_.databox, t), t});
}

void ItemPlacement::readMembers(const Value& table, const Value& supporters) {
    StorageBox& lookup = state_.lookupTable;
    // Versions are counted up locally, so a number sent as text is kept as a number.
    lookup.addToBoxNoSaving("count", table["count"].toNumber());
    lookup.addToBoxNoSaving("updateID", table["updateID"].toNumber());
    multipliers_.update(balanceOf(table));
    lookup.addToBoxNoSaving("cosmetics", table["cosmetics"]);
    // The supporter table is not cleared by the rebuild, so without this member both the old list
    // and the version sent with the next fetch remain.
    if (table.has("supporters")) {
        state_.supporterTable.addToBoxNoSaving("supporters", table["supporters"]);
        state_.supporterTable.addToBoxNoSaving("updateID", supporters["updateID"]);
    }
    for (const auto& [key, value] : table["npc_t"].members()) state_.npcTable.addToBoxNoSaving(key, value);
    // Items share the box with the slot keys of the mirror. One without a UID is skipped, since no
    // reference could name it.
    for (const Value& item : table["list"].items()) {
        if (const auto uid = itemField(item.toText(), "YD"); uid && !uid->empty()) lookup.addToBoxNoSaving(*uid, item);
    }
}

void ItemPlacement::placeInBuildings(const Value& arrangement, AssignedCounts& assigned) {
    StorageBox& town = state_.townbox;
    StorageBox& lookup = state_.lookupTable;
    for (const BuildingPlace& place : buildingPlaces(town.returnData())) {
        const Value& building = arrangement[place.arrangementName()];
        // A building that the arrangement leaves out keeps its contents in the town.
        if (!building.isObject()) continue;
        const std::string townKey = place.townPrefix();
        const std::string lookupKey = place.lookupPrefix();
        // Writes the server's reference to the mirror and the resolved item to the town. The two
        // belong together: the mirror must show what the server knows, even if the reference
        // resolves to nothing.
        const auto store = [&](const BuildingField& field, const std::string& k, const Value& entry, bool keepCount) {
            const std::string reference = entry.toText();
            lookup.addToBoxNoSaving(fmt::format("{}{}{}", lookupKey, field.wire, k), reference);
            town.addToBoxNoSaving(fmt::format("{}{}{}", townKey, field.suffix, k),
                                  resolveItemReference(reference, lookup, assigned, keepCount));
        };
        for (const BuildingField& field : kBuildingInventories) {
            const Value& member = building[field.wire];
            if (isReference(member)) store(field, "", member, false);
            const auto& entries = entriesOf(member);
            // Slots count from 1 and empty entries keep their number, so in ["", "U7"] the item
            // goes to slot 2.
            for (size_t k = 0; k < entries.size(); ++k) {
                if (isReference(entries[k])) store(field, std::to_string(k + 1), entries[k], false);
            }
        }
        // A list names the item to be produced first; the town keeps that one.
        const Value& produced = building[kItemToBeProduced.wire];
        const auto& candidates = entriesOf(produced);
        const auto first = std::ranges::find_if(candidates, isReference);
        if (isReference(produced)) {
            // Keeps the count, because this names what to produce and must not use up any of the
            // player's stack.
            store(kItemToBeProduced, "", produced, true);
        } else if (first != candidates.end()) {
            store(kItemToBeProduced, "", *first, true);
        }
        const Value& start = building[kProcessingStart.wire];
        lookup.addToBoxNoSaving(lookupKey + "PST", start);
        town.addToBoxNoSaving(townKey + std::string(kProcessingStart.suffix), start);
        const Value& endless = building[kProcessingEndless.wire];
        lookup.addToBoxNoSaving(lookupKey + "PIN", endless);
        town.addToBoxNoSaving(townKey + std::string(kProcessingEndless.suffix), endless.toNumber().value_or(0));
    }
}

// Sets each tab to the size the server gave and lets tab 1 absorb the difference to the total
// `tBs`. With sizes 30 and 10 and a total of 50, 40 are claimed and tab 1 grows to 30 + 50 - 40 =
// 40. If the tabs claim more than the total, tab 1 shrinks, but not below 0.
void ItemPlacement::sizeBagTabs(const Value& arrangement) {
    const GlobalData& global = state_.globalData;
    const Value& sizes = arrangement["bSlots"];
    int claimed = 0;
    for (int t = 1; t <= global.bagTabCount; ++t) {
        StorageBox& box = state_.localStorage.bagTab(t);
        // Tab 1 was emptied with the lookup table; the others are emptied here, so that no slot keeps an old item.
        if (t > 1) box.returnData() = Value::object();
        const auto given = static_cast<size_t>(t - 1) < sizes.items().size() ? sizes[t - 1].toNumber() : std::nullopt;
        const int count = std::max(given ? toInt(*given) : 1, 0);
        // Only sizes that the server really gave enter the mirror; the fallback of 1 does not.
        if (given) state_.lookupTable.addToBoxNoSaving(fmt::format("SlotsB{}", t), count);
        box.addToBoxNoSaving("bagSpace", count);
        claimed += count;
    }
    StorageBox& first = state_.localStorage.bagTab(1);
    first.addToBoxNoSaving("bagSpace", std::max(first["bagSpace"].intOr(0) + global.tBs - claimed, 0));
}

void ItemPlacement::placeInBags(const Value& arrangement, AssignedCounts& assigned) {
    for (int t = 1; t <= state_.globalData.bagTabCount; ++t) {
        StorageBox& box = state_.localStorage.bagTab(t);
        const auto& entries = entriesOf(arrangement[t == 1 ? std::string("bagbox") : fmt::format("bagbox{}", t)]);
        int highest = 0;
        for (size_t index = 0; index < entries.size(); ++index) {
            const int s = static_cast<int>(index) + 1;
            const std::string slotKey = fmt::format("bS{}", s);
            if (!isReference(entries[index])) {
                box.addToBoxNoSaving(slotKey, {});
                continue;
            }
            const std::string reference = entries[index].toText();
            state_.lookupTable.addToBoxNoSaving(bagSlotKey(t, s), reference);
            box.addToBoxNoSaving(slotKey, resolveItemReference(reference, state_.lookupTable, assigned, false));
            // Ends up as the number of the last slot with a reference, counting the gaps before
            // it.
            highest = s;
        }
        const int space = box["bagSpace"].intOr(0);
        // With 40 slots and an item in slot 43, the overfill is 3. The key is written only when
        // needed; the tab was emptied before, so no older value can remain.
        if (highest > space) box.addToBoxNoSaving("overfilledBagSpace", highest - space);
        box.saveBox();
    }
}

void ItemPlacement::placeInAdventures(const Value& arrangement, AssignedCounts& assigned) {
    StorageBox& lookup = state_.lookupTable;
    for (int n = 1; n <= knownAdventureSlots(state_.databox); ++n) {
        const Value& adventure = arrangement[fmt::format("adv{}", n)];
        // An adventure without an entry keeps its box as it is.
        if (!adventure.isObject()) continue;
        state_.advbox.setAdvbox(n);
        StorageBox& box = state_.advbox.slot(n);
        const auto place = [&](const std::string& lookupKey, const std::string& boxKey, const Value& entry) {
            if (!isReference(entry)) return box.addToBoxNoSaving(boxKey, {});
            lookup.addToBoxNoSaving(lookupKey, entry.toText());
            box.addToBoxNoSaving(boxKey, resolveItemReference(entry.toText(), lookup, assigned, false));
        };
        const auto entry = [](const Value& list, int index) -> const Value& {
            // A list shorter than the slots reads as null, and `place` then clears the slot
            // instead of leaving the old item in it.
            return static_cast<size_t>(index) < list.items().size() ? list[index] : Value::null();
        };
        for (int s = 1; s <= kGuardianSlots; ++s) {
            place(fmt::format("a{}g{}", n, s), wornSlotKey(s), entry(adventure["gSlots"], s - 1));
            const Value& look = entry(adventure["cSlots"], s - 1);
            // Unlike the worn items, a look that is not given leaves the chosen one in place, and
            // looks are not mirrored.
            if (isReference(look)) box.addToBoxNoSaving(chosenLookKey(getItemTypeBySlot(s)), look);
        }
        // `rSlots` lists only abilities with mana, one after the other, whereas the mirror key
        // uses the ability's number in the full table. If the first ability has no mana, the
        // second one reads from entry 0 but is stored under number 2.
        int position = 0;
        for (size_t x = 0; x < kSocketAbilities.size(); ++x) {
            if (!kSocketAbilities[x].hasMana) continue;
            for (int k = 1; k <= kRuneSockets; ++k) {
                place(runeSlotKey(n, static_cast<int>(x) + 1, k), runeBoxKey(kSocketAbilities[x], k),
                      entry(adventure["rSlots"], position++));
            }
        }
        for (int k = 1; k <= GlobalData::kItemAbilitySlots; ++k) {
            place(fmt::format("a{}i{}", n, k), fmt::format("itemAbilityOverlaySlot{}", k),
                  entry(adventure["iSlots"], k - 1));
        }
        box.saveBox();
    }
}

// Puts the part of each stack that no place claimed into the bag, in portions of the stack size.
// For a count of 250 with 100 placed and a stack size of 100, portions of 100 and 50 follow. It
// must run last, when the tally is complete.
void ItemPlacement::placeUnplacedItems(const Value& list, AssignedCounts& assigned) {
    Bag bag(state_, state_.globalData.bagTabCount);
    for (const Value& entry : list.items()) {
        const std::string text = entry.toText();
        const auto uid = itemField(text, "YD");
        if (!uid || uid->empty()) continue;
        // A reference into the tally, so the portions added below are booked too, and a second
        // list entry with the same UID does not place them again.
        int& placed = assigned[*uid];
        std::optional<Item> item = itemCount(text) > placed ? stringToItem(text) : std::nullopt;
        if (!item) continue;
        const int remaining = itemCount(text) - placed;
        const auto stack = item->subType() ? item->subType()->stack : std::nullopt;
        // The lower bound of 1 keeps the loop below moving for a stack size of 0; without a stack
        // size the whole rest goes in as one portion.
        const int portionSize = stack ? std::max(*stack, 1) : remaining;
        const bool hasCount = itemField(text, "YC").has_value();
        for (int left = remaining; left > 0;) {
            const int portion = std::min(left, portionSize);
            // A single item that never had a count is not given one.
            item->count = hasCount || portion != 1 ? std::optional(portion) : std::nullopt;
            // Once the bag refuses a portion, the rest of this stack stays unplaced and the next
            // item is tried.
            if (!bag.addItemToBag(*item, {.save = false})) break;
            left -= portion;
            placed += portion;
        }
    }
}

// Keeps the Steam ID if the account has one. Otherwise the player is asked, provided there is a
// screen to ask on and a logged-on Steam client that gives both ID and name.
void ItemPlacement::offerSteamLink(const Value& table) {
    GlobalData& global = state_.globalData;
    if (table.has("steamID")) {
        global.storedSteamID = table["steamID"].toText();
        return;
    }
    SteamClient* steam = global.steamworks;
    RequestScreen* screen = requests_.currentScreen();
    if (!steam || !screen || !steam->isLoggedOn() || steam->userId().empty() || steam->userName().empty()) return;
    const std::string question = fmt::format(
        "Do you want to link the account \"{}\" to the Steam account \"{}\"?\n\nThis is necessary to use Steam "
        "functionalities such as Achievements.",
        state_.databox["username"].toText(), steam->userName());
    // The ID is copied into the callback, so the account linked is the one named in the question,
    // however late the answer comes.
    screen->confirm(question, [this, id = steam->userId()] {
        requests_.createRequest({
            .key = kFetchKey,
            .path = "/accounts/adventure/",
            .body = requests_.envelope("STEAMID " + id),
            .listener =
                [this](const HttpReply& reply) {
                    if (reply.status != HttpReply::kOk) return;
                    if (reply.text.starts_with("OK")) requests_.alert("Linking successful!");
                    if (reply.text.starts_with("NOK")) requests_.alert("Linking failed!");
                },
            .force = true,
        });
    });
}

// Fills in only what is still empty, so it can run repeatedly without overwriting fetched values.
void ItemPlacement::ensureDefaults() {
    if (multipliers_.difMultis.empty()) multipliers_.update({});
    if (state_.globalData.bagTabs.empty()) {
        state_.globalData.bagTabs = {{bagTabName(state_.databox, 1), 1}};
    }
}

}  // namespace drunvald
