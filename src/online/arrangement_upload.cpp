/*
 * Keeps the lookup table in step with where items lie and sends the arrangement to the server when
 * it differs. The mirror functions copy references from bags, adventures and buildings into the
 * table and report whether an entry changed; the JSON functions then read mostly from that table,
 * so mirroring has to come before sending. Trades follow the same pattern with a table section and
 * request of their own. An arrangement without an answer is remembered and sent again by a later
 * update, even if nothing has changed since. Talent summaries are sent separately, straight from
 * the adventure's box.
 */
#include "online/arrangement_upload.h"

#include <algorithm>

#include "engine/core/json.h"
#include "engine/core/numbers.h"
#include "items/equipment_totals.h"
#include "items/item_keys.h"
#include "items/item_string.h"

namespace drunvald {
namespace {

// A reply that starts with this is dropped without a message and without running the success step.
constexpr const char* kMismatch = "MISMATCH";
constexpr const char* kRefusedArrangement = "Something went wrong sending the item arrangements.";
constexpr int kDefaultAdventureSlots = 3;

// Text that is not an item slot gives nothing, which makes `mirror` remove the table's entry.
std::optional<std::string> slotValue(const Value& value) {
    return isItemSlotText(value.toText()) ? std::optional(slotReference(value)) : std::nullopt;
}

/// The reference of a bag slot's item, nothing for a slot without one. An emptied slot's "" goes from the box.
std::optional<std::string> bagSlotReference(StorageBox& box, const std::string& key, bool markLock, bool& isCleared) {
    const Value& value = box[key];
    // Testing for a string tells a stored "" from a missing key, which also reads as empty text. A
    // gap that was never filled thus does not mark the box as changed.
    if (value.isString() && value.toText().empty()) {
        box.addToBoxNoSaving(key, {});
        // Only ever raised here, so one flag can collect the result over all slots of a bag.
        isCleared = true;
        return std::nullopt;
    }
    const std::string text = value.toText();
    if (!isItemSlotText(text)) return std::nullopt;
    return bagReference(text, markLock);
}

// Goes through the JSON writer so that quotes and backslashes in the text are escaped.
std::string quoted(std::string_view text) {
    return toJson(Value(text));
}

/// A list of texts; missing entries are the empty text.
std::string textList(const std::vector<std::string>& entries) {
    std::string out = "[";
    // The opening bracket is one character, so a comma is due once the text is longer. A quoted
    // empty entry adds two characters and counts as well: "a" and "" give ["a",""].
    for (const std::string& entry : entries) out += (out.size() > 1 ? "," : "") + quoted(entry);
    return out + "]";
}

/// The lookup values of keys `stem` + 1 … `last`, the empty text for gaps, ending at the last present value.
std::vector<std::string> listUpToLast(const StorageBox& lookup, const std::string& stem, int last) {
    std::vector<std::string> entries;
    // Length up to the last present key. With only keys 1 and 3 of 12 present, `used` ends at 3
    // and the result is the first text, "", the third text. Without a present key the list is
    // empty.
    size_t used = 0;
    for (int k = 1; k <= last; ++k) {
        const Value& value = lookup[stem + std::to_string(k)];
        entries.push_back(value.toText());
        if (!value.isNull()) used = entries.size();
    }
    entries.resize(used);
    return entries;
}

}  // namespace

std::vector<BagTab> knownBagTabs(const GlobalData& global) {
    // The adventure rebuild clears the tab names, so until the item fetch names them again the
    // first tab stands in for all.
    return global.bagTabs.empty() ? std::vector<BagTab>{{"Default", 1}} : global.bagTabs;
}

int knownAdventureSlots(const StorageBox& settings) {
    return std::clamp(settings["adventureSlots"].intOr(kDefaultAdventureSlots), 0, kMostAdventures);
}

// Writes one table entry and tells whether that changed it. No reference means that the entry
// should be absent, so removing one that is already missing is no change.
bool ArrangementUpload::mirror(const std::string& key, const std::optional<std::string>& reference) {
    StorageBox& lookup = state_.lookupTable;
    if (!reference) {
        if (lookup[key].isNull()) return false;
        lookup.addToBoxNoSaving(key, {});
        return true;
    }
    // The type is compared too: a missing entry also reads as empty text, and without the test an
    // empty reference would seem to be stored already.
    if (lookup[key].isString() && lookup[key].toText() == *reference) return false;
    lookup.addToBoxNoSaving(key, *reference);
    return true;
}

void ArrangementUpload::updateLookUpTable(const LookupUpdate& update) {
    bool changed = mirrorBags();
    // The call stands left of `||` so that it runs even after an earlier change. The other way
    // round, the first change would skip the remaining mirrors and leave their entries stale.
    changed = mirrorAdventures() || changed;
    changed = mirrorBagSizes() || changed;
    changed = mirrorBuildings() || changed;
    // True when the last upload got no answer and is no longer travelling. Testing for one under
    // way keeps the same arrangement from being sent twice at once.
    const bool isOwed = isUnanswered_ && !requests_.isUnderWay(std::string(kUploadKey));
    // `forceSend` sends without a change; otherwise a change or an owed upload needs
    // `sendIfChanged`.
    if (((changed || isOwed) && update.sendIfChanged) || update.forceSend) {
        state_.lookupTable.saveBox();
        sendItemArrangements(update.noWaitPopup);
    }
}

bool ArrangementUpload::mirrorBags() {
    bool changed = false;
    for (const BagTab& tab : knownBagTabs(state_.globalData)) {
        StorageBox& box = state_.localStorage.bagTab(tab.number);
        const int slots = box["bagSpace"].intOr(0) + box["overfilledBagSpace"].intOr(0);
        // Separate from `changed`: this one means that an empty text was removed from the bag
        // itself, which then needs saving.
        bool isBoxChanged = false;
        for (int s = 1; s <= slots; ++s) {
            const std::string slotKey = "bS" + std::to_string(s);
            // Bag references carry the lock mark; the trade slots ask for theirs without it.
            const std::optional<std::string> reference = bagSlotReference(box, slotKey, true, isBoxChanged);
            changed = mirror(bagSlotKey(tab.number, s), reference) || changed;
        }
        if (isBoxChanged) box.saveBox();
    }
    return changed;
}

bool ArrangementUpload::mirrorAdventures() {
    bool changed = false;
    for (int n = 1; n <= knownAdventureSlots(state_.databox); ++n) {
        // Only read here: unlike the bags, an adventure's box keeps its emptied slots.
        const StorageBox& box = state_.advbox.slot(n);
        for (int s = 1; s <= kGuardianSlots; ++s) {
            changed = mirror(fmt::format("a{}g{}", n, s), slotValue(box[wornSlotKey(s)])) || changed;
        }
        for (int k = 1; k <= GlobalData::kItemAbilitySlots; ++k) {
            changed = mirror(fmt::format("a{}i{}", n, k), slotValue(box[fmt::format("itemAbilityOverlaySlot{}", k)])) ||
                      changed;
        }
        for (size_t x = 0; x < kSocketAbilities.size(); ++x) {
            for (int k = 1; k <= kRuneSockets; ++k) {
                const auto reference = slotValue(box[runeBoxKey(kSocketAbilities[x], k)]);
                // Rune keys number the abilities from 1 by their place in `kSocketAbilities`.
                // Reordering that array would move runes to other abilities in the table.
                changed = mirror(runeSlotKey(n, static_cast<int>(x) + 1, k), reference) || changed;
            }
        }
    }
    return changed;
}

bool ArrangementUpload::mirrorBagSizes() {
    bool changed = false;
    for (int t = 1; t <= state_.globalData.bagTabCount; ++t) {
        const Value& space = state_.localStorage.bagTab(t)["bagSpace"];
        const std::string key = fmt::format("SlotsB{}", t);
        // The server sends the size as text and the bag keeps a number; only a new size is a change.
        if (space.isNull() || state_.lookupTable[key].toNumber() == space.toNumber()) continue;
        state_.lookupTable.addToBoxNoSaving(key, space);
        changed = true;
    }
    return changed;
}

bool ArrangementUpload::mirrorBuildings() {
    bool changed = false;
    const StorageBox& town = state_.townbox;
    // The places come from the town's own data, so table entries of a building that is not listed
    // there are left alone.
    for (const BuildingPlace& place : buildingPlaces(town.returnData())) {
        const std::string townKey = place.townPrefix();
        const std::string lookupKey = place.lookupPrefix();
        // Copies one field of a building from its town key to its table key. `k` is empty for the
        // bare field and a number for a slot of an inventory.
        const auto pair = [&](const BuildingField& field, const std::string& k) {
            const std::string lookupName = fmt::format("{}{}{}", lookupKey, field.wire, k);
            changed = mirror(lookupName, slotValue(town[fmt::format("{}{}{}", townKey, field.suffix, k)])) || changed;
        };
        for (const BuildingField& field : kBuildingInventories) {
            // A field can be stored under its bare name or as numbered slots, so both forms are
            // mirrored.
            pair(field, "");
            for (int k = 1; k <= field.slots; ++k) pair(field, std::to_string(k));
        }
        for (const BuildingField& field : {kItemToBeProduced, kProcessingStart, kProcessingEndless}) pair(field, "");
    }
    return changed;
}

// Item references are read from the lookup table and bag sizes from the boxes. Boxes changed since
// the last mirroring would therefore give an outdated list.
std::string ArrangementUpload::arrangementJson() {
    const StorageBox& lookup = state_.lookupTable;
    std::vector<std::string> members;
    for (const BagTab& tab : knownBagTabs(state_.globalData)) {
        const StorageBox& box = state_.localStorage.bagTab(tab.number);
        const int slots = box["bagSpace"].intOr(0) + (tab.number == 1 ? box["overfilledBagSpace"].intOr(0) : 0);
        std::vector<std::string> entries;
        // Empty slots are sent as "", because an item's place in the list is what tells its slot.
        for (int s = 1; s <= slots; ++s) entries.push_back(lookup[bagSlotKey(tab.number, s)].toText());
        // The first tab has no number in its name: "bagbox", then "bagbox2".
        const std::string name = tab.number == 1 ? "bagbox" : fmt::format("bagbox{}", tab.number);
        members.push_back(quoted(name) + ":" + textList(entries));
    }
    std::vector<std::string> sizes;
    for (int t = 1; t <= state_.globalData.bagTabCount; ++t) {
        const Value& size = lookup[fmt::format("SlotsB{}", t)];
        // A tab without a known size is sent as "1".
        sizes.push_back(size.isNull() ? "1" : size.toText());
    }
    members.push_back("\"bSlots\":" + textList(sizes));
    for (int n = 1; n <= knownAdventureSlots(state_.databox); ++n) {
        members.push_back(fmt::format("\"adv{}\":", n) + adventureJson(n));
    }
    for (const BuildingPlace& place : buildingPlaces(state_.townbox.returnData())) {
        members.push_back(quoted(place.arrangementName()) + ":" + buildingJson(place));
    }
    std::string out = "{";
    for (const std::string& member : members) out += (out.size() > 1 ? "," : "") + member;
    return out + "}";
}

std::string ArrangementUpload::adventureJson(int n) {
    const StorageBox& lookup = state_.lookupTable;
    const StorageBox& box = state_.advbox.slot(n);
    const auto anySet = [](const std::vector<std::string>& entries) {
        return std::ranges::any_of(entries, [](const std::string& entry) { return !entry.empty(); });
    };
    std::vector<std::string> gear, looks, runes, quick;
    for (int s = 1; s <= kGuardianSlots; ++s) {
        gear.push_back(lookup[fmt::format("a{}g{}", n, s)].toText());
        // Looks are read from the adventure's box and have no entry in the mirroring, so a new
        // look alone is not noticed there as a change.
        looks.push_back(chosenLook(box, getItemTypeBySlot(s)));
    }
    for (size_t x = 0; x < kSocketAbilities.size(); ++x) {
        // These abilities are mirrored but not sent. `x` still counts them, so the keys of the
        // abilities after them stay right.
        if (!kSocketAbilities[x].hasMana) continue;
        for (int k = 1; k <= kRuneSockets; ++k) {
            runes.push_back(lookup[runeSlotKey(n, static_cast<int>(x) + 1, k)].toText());
        }
    }
    for (int k = 1; k <= GlobalData::kItemAbilitySlots; ++k)
        quick.push_back(lookup[fmt::format("a{}i{}", n, k)].toText());

    // Gear and quick slots are written even if all are empty, while looks and runes are left out
    // unless at least one is set.
    std::string out = "{\"gSlots\":" + textList(gear);
    if (anySet(looks)) out += ",\"cSlots\":" + textList(looks);
    if (anySet(runes)) out += ",\"rSlots\":" + textList(runes);
    return out + ",\"iSlots\":" + textList(quick) + "}";
}

std::string ArrangementUpload::buildingJson(const BuildingPlace& place) const {
    const StorageBox& lookup = state_.lookupTable;
    std::vector<std::string> members;
    const auto add = [&](const BuildingField& field, int slots) {
        const std::string key = place.lookupPrefix() + std::string(field.wire);
        // A value under the bare key wins and is sent as a single text. Only without it are the
        // numbered keys gathered into a list, and a field with neither is left out.
        if (!lookup[key].isNull()) {
            members.push_back(quoted(field.wire) + ":" + quoted(lookup[key].toText()));
        } else if (const auto entries = listUpToLast(lookup, key, slots); !entries.empty()) {
            members.push_back(quoted(field.wire) + ":" + textList(entries));
        }
    };
    // The server may have sent longer lists than the town fills; what came from it goes back.
    for (const BuildingField& field : kBuildingInventories) add(field, kBuildingBigInventory);
    for (const BuildingField& field : {kItemToBeProduced, kProcessingStart, kProcessingEndless}) {
        add(field, kBuildingBigInventory);
    }
    std::string out = "{";
    for (const std::string& member : members) out += (out.size() > 1 ? "," : "") + member;
    return out + "}";
}

void ArrangementUpload::sendItemArrangements(bool noWaitPopup) {
    const std::string json = arrangementJson();
    // Set before the request is made and lowered only by an answer with an OK status, so a timeout
    // or failed connection leaves the upload owed.
    isUnanswered_ = true;
    requests_.createRequest({
        .key = std::string(kUploadKey),
        .path = "/game/items/",
        .body = fmt::format("B {} id{} SEND_LTA {} E", state_.globalData.sconString, toInt(clock_.now()), json),
        .listener =
            [this](const HttpReply& reply) {
                // A refusal is an answer too: the same arrangement would only be refused again.
                if (reply.status == HttpReply::kOk) isUnanswered_ = false;
                // The lookup version rises only when the server accepts the arrangement, not on a
                // refusal or mismatch.
                onUploadReply(
                    reply, kRefusedArrangement, [this] { state_.raiseLookupVersion(); },
                    "Item arrangements sent to server!");
            },
        .noWaitPopup = noWaitPopup,
        .noTimeOut = true,
        .force = true,
    });
}

void ArrangementUpload::onUploadReply(const HttpReply& reply, std::string_view refusal,
                                      const std::function<void()>& onOk, std::string_view confirmation) {
    // Silent for failed requests and mismatches; the other replies are told apart by how they
    // start.
    if (reply.status != HttpReply::kOk || reply.text.starts_with(kMismatch)) return;
    if (reply.text.starts_with("OK")) {
        if (onOk) onOk();
        // The confirmation is shown only if the player's setting asks for it, and a missing
        // setting means no. Refusals are shown regardless.
        if (state_.databox["showServerMessageOn"].boolOr(false)) requests_.alert(std::string(confirmation));
    } else if (reply.text.starts_with("NOK")) {
        requests_.alert(std::string(refusal));
    } else {
        requests_.alert("Something went wrong.\n" + reply.text);
    }
}

// `onOk` runs only after the server has accepted a trade sent by this call. If nothing changed or
// sending is off, it is dropped without being run.
void ArrangementUpload::updateTradeTable(bool sendIfChanged, std::function<void()> onOk) {
    StorageBox& bag = state_.localStorage.bagTab(1);
    bool changed = false;
    // The trade window has twelve slots, whatever the size of the first tab.
    for (int k = 1; k <= kTradeSlots; ++k) {
        const std::string key = fmt::format("trade_inputInv{}", k);
        bool isCleared = false;
        const std::optional<std::string> reference = bagSlotReference(bag, key, false, isCleared);
        // Saved slot by slot, as the flag starts anew for each one.
        if (isCleared) bag.saveBox();
        changed = mirror(key, reference) || changed;
    }
    if (bag["trade_inputDiamonds"] != state_.lookupTable["trade_inputDiamonds"]) {
        state_.lookupTable.addToBoxNoSaving("trade_inputDiamonds", bag["trade_inputDiamonds"]);
        changed = true;
    }
    if (changed && sendIfChanged) {
        state_.lookupTable.saveBox();
        sendTradeTable(std::move(onOk));
    }
}

std::string ArrangementUpload::tradeJson() const {
    // Trailing empty slots are cut off but gaps stay. Items in slots 1 and 3 with 5 diamonds give
    // three entries, the middle one "", and "d":5; missing diamonds are sent as 0.
    const auto entries = listUpToLast(state_.lookupTable, "trade_inputInv", kTradeSlots);
    return "{\"trade\":" + textList(entries) +
           ",\"d\":" + numberText(state_.lookupTable["trade_inputDiamonds"].toNumber().value_or(0)) + "}";
}

void ArrangementUpload::sendTradeTable(std::function<void()> onOk) {
    requests_.createRequest({
        .key = "sendTradeLTA",
        .path = "/game/trade/",
        .body = requests_.envelope("SEND_TLT " + tradeJson()),
        .listener =
            [this, onOk = std::move(onOk)](const HttpReply& reply) {
                onUploadReply(reply, kRefusedArrangement, onOk, "Trade arrangements sent to server!");
            },
        .force = true,
    });
}

void ArrangementUpload::sendTalentSummary(StorageBox& adventure) {
    // Without a pending text there is nothing to send.
    const auto pending = adventure["unprocessedTalentsummary"].asString();
    if (!pending) return;
    requests_.createRequest({
        .key = "talentsummary",
        .path = "/game/talents/",
        .body = "B " + state_.globalData.sconString + *pending,
        .listener =
            [this, &adventure, sent = *pending](const HttpReply& reply) {
                // The pending text stays in the box on a failed request, so a later call can send
                // it again. `adventure` is held by reference and must still exist when the reply
                // comes.
                if (reply.status != HttpReply::kOk) return;
                if (!reply.text.starts_with("SUCCESS")) {
                    return requests_.alert("The server did not accept the new talent configuration.");
                }
                // Stores what was sent, not what is pending now. If A was sent and B chosen
                // meanwhile, "talentsummary" becomes A and B stays pending.
                adventure.addToBoxNoSaving("talentsummary", sent);
                // A newer allocation made while this one travelled is still to be sent.
                if (adventure["unprocessedTalentsummary"].toText() == sent) {
                    adventure.addToBoxNoSaving("unprocessedTalentsummary", {});
                }
                adventure.saveBox();
            },
    });
}

}  // namespace drunvald
