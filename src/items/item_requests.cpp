/*
 * Carries changes of items to the server in a way that lets them be sent again after a failed
 * transfer or a restart. A request is written into the journal of its verb, sent from there and
 * settled by the reply, which closes the journal and then tells the caller. A reply that is not
 * understood leaves the journal open, and the next request check sends it again under its old id.
 * Uses of consumables are first noted in a list of their own, which becomes the journal of a use
 * request once the one before it is confirmed.
 */
#include "items/item_requests.h"

#include <algorithm>

#include "engine/core/numbers.h"
#include "frame/state/game_state.h"
#include "frame/state/string_operations.h"
#include "items/item_keys.h"
#include "items/item_string.h"

namespace drunvald {
namespace {

struct VerbRow {
    std::string_view word, requestKey;
};
// Indexed by the number of the verb, so the rows must follow the order of `ItemVerb`.
constexpr auto kVerbs = std::to_array<VerbRow>({
    {"SELL", "sellItems"},
    {"USE", "useItems"},
    {"UPGRADE", "upgradeItems"},
    {"CHANGESET", "changeItemset"},
});
constexpr std::string_view kUsedItemsKey = "lastUsedItemsString";
constexpr std::string_view kUseJournalOwnerKey = "use_items_user";
constexpr std::string_view kLastRequestIdKey = "last_item_request_id";

const VerbRow& rowOf(ItemVerb verb) {
    return kVerbs[static_cast<size_t>(verb)];
}

/// Takes the word, and a "#" behind it, off the front of the reply if it stands there.
bool consume(std::string_view& reply, std::string_view word) {
    if (!reply.starts_with(word)) return false;
    reply.remove_prefix(word.size());
    if (reply.starts_with('#')) reply.remove_prefix(1);
    return true;
}

}  // namespace

void claimUseJournal(GameState& state) {
    StorageBox& settings = state.databox;
    const std::string& credential = state.globalData.sconString;
    const std::string user = credential.substr(0, credential.find('|'));
    const std::string owner = settings[kUseJournalOwnerKey].toText();
    if (user.empty() || owner == user) return;
    if (!owner.empty()) {
        // With A as owner and B signed in, "use_items_string" moves to "use_items_string|A", and
        // the text under "use_items_string|B" takes its place. The copy aside has to come first,
        // or A's uses would be overwritten.
        for (std::string_view key : {itemJournalKey(ItemVerb::Use), kUsedItemsKey}) {
            const std::string aside = std::string(key) + "|";
            settings.addToBoxNoSaving(aside + owner, settings[key]);
            settings.addToBoxNoSaving(key, settings[aside + user]);
            settings.addToBoxNoSaving(aside + user, {});
        }
    }
    // Without an earlier owner, whatever is noted already passes to this player. This call also
    // saves the moves above.
    settings.set(kUseJournalOwnerKey, user);
}

void noteConsumableUsed(GameState& state, std::string_view uid) {
    claimUseJournal(state);
    const Value& noted = state.databox[kUsedItemsKey];
    // The active id of the adventure box stands once at the front: with id 3, uses of 17 and 20
    // give "3|17#1;20#1".
    const std::string start = noted.isSet() ? noted.toText() + ";" : numberText(state.advbox.getActiveID()) + "|";
    state.databox.set(kUsedItemsKey, start + std::string(uid) + "#1");
}

bool ItemRequests::itemRequestAllowed(bool quiet, std::function<void()> onAnswered) {
    claimUseJournal(state_);
    if (state_.databox[kLevelResultJournalKey].isSet()) {
        server_.resendLevelResult();
        if (!quiet)
            server_.alert("Your last level completion is not yet sinced with the server.\nPlease try again later!");
        return false;
    }
    for (ItemVerb verb : {ItemVerb::Sell, ItemVerb::Use, ItemVerb::Upgrade, ItemVerb::ChangeSet}) {
        if (!state_.databox[itemJournalKey(verb)].isSet()) continue;
        // No success callback goes along, so a confirmed replay reloads the placement, except for
        // used consumables.
        send(verb, {}, std::move(onAnswered));
        if (!quiet) server_.alert("Previous server request pending.\nPlease try again later!");
        return false;
    }
    return true;
}

bool ItemRequests::create(ItemVerb verb, std::string_view payload, OnSuccess onSuccess) {
    if (!itemRequestAllowed()) return false;
    journalAndSend(verb, payload, std::move(onSuccess));
    return true;
}

bool ItemRequests::sendUsedConsumables(OnSuccess onSuccess) {
    claimUseJournal(state_);
    if (state_.databox[itemJournalKey(ItemVerb::Use)].isSet()) {
        // Sent twice at once, it would be confirmed twice, and the placement version counted up once too often.
        if (server_.isUnderWay(rowOf(ItemVerb::Use).requestKey)) return false;
        send(ItemVerb::Use, [self = Ref<ItemRequests>(this), onSuccess = std::move(onSuccess)](auto itemString) {
            if (onSuccess) onSuccess(std::move(itemString));
            // The journal is closed by now, so this call skips the replay and sends what was noted
            // meanwhile, or ends the chain when there is nothing.
            if (self) self->sendUsedConsumables();
        });
        return true;
    }
    const std::string noted = state_.databox[kUsedItemsKey].toText();
    if (noted.empty()) return false;
    state_.databox.addToBoxNoSaving(kUsedItemsKey, {});  // saved together with the journal
    // Clearing the list and writing the journal share one save: with two, a stop in between could
    // lose the uses or report them twice.
    journalAndSend(ItemVerb::Use, noted, std::move(onSuccess));
    return true;
}

void ItemRequests::updateLookupTable(const std::string& itemString) {
    if (const auto uid = findKeyString(itemString, "YD")) state_.lookupTable.set(uid->value, itemString);
}

void ItemRequests::journalAndSend(ItemVerb verb, std::string_view payload, OnSuccess onSuccess) {
    const VerbRow& row = rowOf(verb);
    // The server knows a journal sent again by its id, and the running clock starts again with each start of the game:
    // an id is never given twice on the device.
    const long long last = static_cast<long long>(state_.databox[kLastRequestIdKey].numberOr(0));
    // With 5000 as the last id, a clock at 1200 gives 5001 and a clock at 9000 gives 9000.
    const long long id = std::max(server_.runningMilliseconds(), last + 1);
    state_.databox.addToBoxNoSaving(kLastRequestIdKey, static_cast<double>(id));  // saved together with the journal
    state_.databox.set(itemJournalKey(verb),
                       "id" + std::to_string(id) + " " + std::string(row.word) + " " + std::string(payload) + " E");
    send(verb, std::move(onSuccess));
}

void ItemRequests::send(ItemVerb verb, OnSuccess onSuccess, std::function<void()> onHandled) {
    const VerbRow& row = rowOf(verb);
    // The body is read back from the journal, which must therefore be written before this call,
    // and a replay carries the same text. The credential is put in front afresh and is not part of
    // the journal.
    server_.send(row.requestKey,
                 "B " + state_.globalData.sconString + " " + state_.databox[itemJournalKey(verb)].toText(),
                 [self = Ref<ItemRequests>(this), onSuccess = std::move(onSuccess),
                  onHandled = std::move(onHandled)](std::string_view reply) {
                     if (ItemRequests* requests = self.get()) requests->handleReply(reply, onSuccess);
                     // Runs after a reply of any kind, even one that left the journal open or came
                     // when the requests object was gone.
                     if (onHandled) onHandled();
                 });
}

void ItemRequests::handleReply(std::string_view reply, const OnSuccess& onSuccess) {
    // `consume` leaves the text alone when the word does not match, so later branches see the
    // whole reply. "SOLD#1500" becomes "1500".
    if (consume(reply, "SOLD")) {
        bookBalance(reply);
        confirm(ItemVerb::Sell, onSuccess);
    } else if (consume(reply, "USED")) {
        confirm(ItemVerb::Use, onSuccess);
    } else if (consume(reply, "UPGRADED")) {
        handleUpgraded(reply, onSuccess);
    } else if (consume(reply, "CHANGEDSET")) {
        confirm(ItemVerb::ChangeSet, onSuccess, std::string(reply));
    } else if (reply.starts_with("CHANGESET_NOK")) {
        closeJournal(ItemVerb::ChangeSet);
        // A refused set change still reaches the caller, with nothing in hand, while a refused
        // upgrade just shows the alert.
        if (onSuccess) onSuccess(std::nullopt);
    } else if (reply.starts_with("UPGRADE NOK") || reply == "NOT_UPGRADEABLE") {
        closeJournal(ItemVerb::Upgrade);
        server_.alert(reply == "NOT_UPGRADEABLE" ? "Item not upgradeable!" : "Item upgrade failed!");
    } else if (reply == "LT_NOK_SELL" || reply == "LT_NOK_UPGRADE") {
        closeJournal(reply == "LT_NOK_SELL" ? ItemVerb::Sell : ItemVerb::Upgrade);
        server_.goToMainMenu();
    } else {
        // The journal stays open here, so the change is not given up.
        server_.alert("Network error! Please try again." + std::string(reply));
    }
}

void ItemRequests::handleUpgraded(std::string_view rest, const OnSuccess& onSuccess) {
    // A rest of "1200#" and an item string is split at the first "#", so the item text may hold
    // more of them. Without one, the balance is booked but `onSuccess` is not called.
    const size_t split = rest.find('#');
    bookBalance(rest.substr(0, split));
    if (split == std::string_view::npos) {
        closeJournal(ItemVerb::Upgrade);
    } else {
        confirm(ItemVerb::Upgrade, onSuccess, lockedItemString(std::string(rest.substr(split + 1))));
    }
}

void ItemRequests::confirm(ItemVerb verb, const OnSuccess& onSuccess, std::optional<std::string> itemString) {
    // Closed before the callback, which may start the next request and would otherwise find this
    // one still open.
    closeJournal(verb);
    state_.raiseLookupVersion();
    if (onSuccess) {
        onSuccess(std::move(itemString));
    } else if (verb != ItemVerb::Use) {
        server_.reloadPlacement();  // a replayed request has nobody left who knows which slots to change
    }
}

void ItemRequests::closeJournal(ItemVerb verb) {
    state_.databox.set(itemJournalKey(verb), {});
}

void ItemRequests::bookBalance(std::string_view number) {
    // The number replaces the old balance and is not added to it; a text that is no number changes
    // nothing.
    if (const auto balance = parseNumber(number)) state_.localStorage.bagTab(1).set("diamonds", *balance);
}

}  // namespace drunvald
