/*
 * Requests another player's character and unpacks the reply into the adventure box kept for
 * snapshots, then opens the guardian screen on it. The reply names worn items and runes by UID, so
 * fillSlots looks up each UID in the item list that came with it. The snapshot box stays the
 * active adventure while it is shown; the callback handed to the menu makes the player's own
 * adventure active again.
 */
#include "online/character_snapshot.h"

#include "engine/core/json.h"
#include "engine/core/numbers.h"
#include "frame/state/string_operations.h"
#include "items/equipment_totals.h"
#include "online/placement_keys.h"

namespace drunvald {
namespace {

constexpr std::string_view kReplyWord = "C_SNAP";
constexpr int kEquipmentSlots = 13;

// A missing list or one that is too short reads as null entries, which fillSlots treats as empty
// slots.
const Value& entryAt(const Value& list, size_t index) {
    return list.isArray() && index < list.items().size() ? list.items()[index] : Value::null();
}

// Decides which entry counts when several in the list carry the same UID: worn items take the
// first, runes the last.
enum class Match { First, Last };

/// The item string of `List` whose UID is `uid`.
std::optional<std::string> itemWithUid(const Value& list, std::string_view uid, Match match) {
    std::optional<std::string> found;
    if (!list.isArray()) return found;
    for (const Value& item : list.items()) {
        const std::string text = item.toText();
        if (const auto field = findKeyString(text, "YD"); field && field->value == uid) {
            found = text;
            if (match == Match::First) break;
        }
    }
    return found;
}

// The '*' is a mark beside the UID, not part of it; left in, the comparison with the item's YD
// field would fail.
std::string withoutLocks(const Value& entry) {
    std::string text = entry.isNull() ? "" : entry.toText();
    std::erase(text, '*');
    return text;
}

}  // namespace

void CharacterSnapshot::getCharacterSnapshot(double accountId, std::optional<SnapshotSummary> summary,
                                             SnapshotKind kind) {
    const std::string_view word = kind == SnapshotKind::Leaderboard ? "LB_SNAP" : "ACC_SNAP";
    requests_.createRequest({
        .key = "getLBoardSnapshot",
        .path = "/accounts/snapshot/",
        .body = requests_.envelope(fmt::format("{} {}", word, numberText(accountId))),
        .listener =
            [this, summary = std::move(summary)](const HttpReply& reply) {
                // A reply with another status, or one that applySnapshot turns down, shows nothing
                // and changes nothing.
                if (reply.status == HttpReply::kOk) applySnapshot(reply.text, summary);
            },
    });
}

bool CharacterSnapshot::applySnapshot(std::string_view reply, const std::optional<SnapshotSummary>& summary) {
    if (!reply.starts_with(kReplyWord)) return false;
    const auto snapshot = parseJson(reply.substr(kReplyWord.size()));
    if (!snapshot || !snapshot->isObject()) return false;
    // Must be read before the switch below, or the back callback would return to the snapshot box
    // instead of the player's adventure.
    const AdventureId own = state_.advbox.getActiveID();
    state_.advbox.setAdvbox(kSnapshotAdventure);
    StorageBox& box = state_.advbox.slot(kSnapshotAdventure);
    // fillSlots writes only the slots it finds an item for, so without this the player looked at
    // before would show through in the others.
    box.returnData() = Value::object();
    fillSlots(box, *snapshot);
    box.addToBoxNoSaving("gender", (*snapshot)["Sex"]);
    const auto orElse = [](const Value& value, Value fallback) { return value.isNull() ? fallback : value; };
    if (summary) {
        box.addToBoxNoSaving("guardianPath", summary->guardianPath);
        box.addToBoxNoSaving("guardianLevel", summary->guardianLevel);
        box.addToBoxNoSaving("name", orElse(summary->name, "?"));
    } else {
        box.addToBoxNoSaving("guardianPath", orElse((*snapshot)["gPath"], "Builder"));
        box.addToBoxNoSaving("guardianLevel", orElse((*snapshot)["gLvl"], 1));
        box.addToBoxNoSaving("name", orElse((*snapshot)["Name"], "?"));
    }
    if (const Value& talents = (*snapshot)["talents"]; !talents.isNull()) {
        box.addToBoxNoSaving("talentsummary", talents);
        mirror_.updateTalentsBySummary(box, talents);
    }
    box.saveBox();
    menus_.showOtherGuardian(kSnapshotAdventure, [this, own] { state_.advbox.setAdvbox(own); });
    return true;
}

void CharacterSnapshot::fillSlots(StorageBox& box, const Value& snapshot) {
    const Value& list = snapshot["List"];
    for (int s = 1; s <= kEquipmentSlots; ++s) {
        const std::string uid = withoutLocks(entryAt(snapshot["gSlots"], s - 1));
        if (uid.empty()) continue;
        if (auto item = itemWithUid(list, uid, Match::First))
            box.addToBoxNoSaving(fmt::format("guardianSlot{}", s), *item);
    }
    // The position moves on for empty sockets too, while abilities without mana have no entries:
    // the second ability with mana starts at index kRuneSockets.
    size_t position = 0;
    for (const SocketAbility& ability : kSocketAbilities) {
        if (!ability.hasMana) continue;
        for (int k = 1; k <= kRuneSockets; ++k) {
            const std::string uid = withoutLocks(entryAt(snapshot["rSlots"], position++));
            if (uid.empty()) continue;
            if (auto rune = itemWithUid(list, uid, Match::Last)) box.addToBoxNoSaving(runeBoxKey(ability, k), *rune);
        }
    }
    for (int s = 1; s <= kEquipmentSlots; ++s) {
        const Value& look = entryAt(snapshot["cSlots"], s - 1);
        if (!look.isNull() && !look.toText().empty()) {
            box.addToBoxNoSaving("cosmetics_" + std::string(getItemTypeBySlot(s)), look);
        }
    }
}

}  // namespace drunvald
