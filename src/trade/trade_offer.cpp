/*
 * Reads typed amounts, partner reports and command replies into checked values, and keeps both
 * sides' offers under keys in the first bag tab's box. The readers hold no state, and unreadable
 * input gives zero, an empty or unset value, or the kind `Other`. `TradeBox` caches nothing: it
 * goes to the box on each call, so several instances on one state agree. Writes that touch many
 * keys skip saving and end in one `saveBox`.
 */
#include "trade/trade_offer.h"

#include <charconv>
#include <cmath>

#include "engine/core/json.h"
#include "items/bag.h"
#include "items/item_string.h"

namespace drunvald {
namespace {

constexpr std::string_view kOfferPrefix = "trade_inputInv";
constexpr std::string_view kPartnerPrefix = "trade_partnerInv";
constexpr std::string_view kOfferedDiamonds = "trade_inputDiamonds";
constexpr std::string_view kBalance = "diamonds";

/// More than any balance; keeps a long run of digits from overflowing.
constexpr double kMostDiamonds = 1e15;

// The whole text must be one number, apart from spaces around it. " 12 " gives 12, while "12a"
// fails because the parse stops before the end. "inf" parses, so the finite test has to turn it
// away.
std::optional<double> numberIn(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

long long offeredDiamonds(std::string_view typed, long long balance) {
    const double number = numberIn(typed).value_or(0);
    if (number <= 0 || balance <= 0) return 0;
    // Capped before the cast, since a double beyond the range of `long long` has no defined
    // conversion. With a balance of 5, "7.9" becomes 7 and then 5; "0.5" becomes 0.
    const double whole = std::floor(std::min(number, kMostDiamonds));
    return std::min(static_cast<long long>(whole), balance);
}

PartnerOffer decodePartnerOffer(std::string_view json) {
    PartnerOffer offer;
    const auto value = parseJson(json);
    if (!value || !value->isObject()) return offer;
    // An empty array still sets `trade` and so clears the stored slots later; a missing one leaves
    // it unset and the stored slots stand.
    if ((*value)["trade"].isArray()) {
        std::vector<std::string> slots;
        for (const Value& slot : (*value)["trade"].items()) {
            if (slots.size() == kTradeOfferSlots) break;
            // A slot that is no text still takes its place, so the slots after it keep their
            // numbers.
            slots.push_back(slot.isString() ? slot.toText() : std::string());
        }
        offer.trade = std::move(slots);
    }
    // The range is tested before the cast, and 2.5 is refused rather than rounded.
    if (const auto diamonds = (*value)["d"].asNumber();
        diamonds && *diamonds >= 0 && *diamonds <= kMostDiamonds && *diamonds == std::floor(*diamonds)) {
        offer.diamonds = static_cast<long long>(*diamonds);
    }
    return offer;
}

TradeReply readTradeReply(std::string_view text) {
    constexpr std::string_view kAccepted = "ACC_REQ_OK";
    if (text.starts_with(kAccepted)) {
        return {TradeReplyKind::AcceptedRequest, std::string(text.substr(kAccepted.size()))};
    }
    if (text.starts_with("PENDING")) return {TradeReplyKind::Pending};
    if (text.starts_with("BUSY")) return {TradeReplyKind::Busy};
    if (text.starts_with("OFFL")) return {TradeReplyKind::Offline};
    if (text.starts_with("OK")) return {TradeReplyKind::Ok};
    return {};
}

std::string TradeBox::offerKey(int slot) {
    return std::string(kOfferPrefix) + std::to_string(slot);
}

std::string TradeBox::partnerKey(int slot) {
    return std::string(kPartnerPrefix) + std::to_string(slot);
}

StorageBox& TradeBox::box() const {
    return state_.localStorage.bagTab(1);
}

long long TradeBox::balance() const {
    return static_cast<long long>(std::floor(box()[kBalance].numberOr(0)));
}

long long TradeBox::offeredDiamonds() const {
    return static_cast<long long>(box()[kOfferedDiamonds].numberOr(0));
}

bool TradeBox::setOfferedDiamonds(long long amount) {
    // A missing entry also reads as 0, so without the number test a first amount of 0 would pass
    // for unchanged and never be stored.
    if (box()[kOfferedDiamonds].isNumber() && offeredDiamonds() == amount) return false;
    box().set(kOfferedDiamonds, static_cast<double>(amount));
    return true;
}

void TradeBox::storePartnerOffer(const std::vector<std::string>& slots) {
    for (int slot = 1; slot <= kTradeOfferSlots; ++slot) {
        const size_t index = static_cast<size_t>(slot - 1);
        // Slots count from 1 and the list from 0. A list of 3 entries fills slots 1 to 3 and
        // clears 4 to 12.
        const bool filled = index < slots.size() && !slots[index].empty();
        box().addToBoxNoSaving(partnerKey(slot), filled ? Value(slots[index]) : Value());
    }
    box().saveBox();
}

void TradeBox::returnOfferToBag() {
    Bag bag(state_, state_.globalData.bagTabCount);
    for (int slot = 1; slot <= kTradeOfferSlots; ++slot) {
        // An item that finds no room stays where it is rather than being lost.
        const std::optional<Item> item = stringToItem(box()[offerKey(slot)].toText());
        // The bag is tried only for a readable item. Text that is no item is cleared too, and a
        // cleared key cannot be returned twice.
        if (!item || bag.addItemToBag(*item)) box().addToBoxNoSaving(offerKey(slot), Value());
        box().addToBoxNoSaving(partnerKey(slot), Value());
    }
    box().addToBoxNoSaving(kOfferedDiamonds, Value());
    box().saveBox();
}

}  // namespace drunvald
