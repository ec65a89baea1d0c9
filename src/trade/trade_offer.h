#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/state/game_state.h"

namespace drunvald {

inline constexpr int kTradeOfferSlots = 12;

/// The diamonds that a typed amount offers: the whole part of a number, from 0 up to the balance. Letters, signs and
/// anything else that is no amount offer none.
long long offeredDiamonds(std::string_view typed, long long balance);

/// What the partner's offer was last reported as; a member that the report did not carry stays unset.
struct PartnerOffer {
    std::optional<std::vector<std::string>> trade;
    std::optional<long long> diamonds;
};

/// Reads the offer of an "UPD" report. It comes from another player, so anything unreadable is left out: a slot that
/// is no text is empty, slots past the twelfth are dropped, diamonds that are no whole amount from 0 on are unset.
PartnerOffer decodePartnerOffer(std::string_view json);

/// What a trade command's reply asks of the game, tested in this order by the reply's start.
enum class TradeReplyKind { AcceptedRequest, Pending, Busy, Offline, Ok, Other };
struct TradeReply {
    TradeReplyKind kind = TradeReplyKind::Other;
    /// The partner, after "ACC_REQ_OK".
    std::string partner;
};
TradeReply readTradeReply(std::string_view text);

/// The trade's keys in the first bag tab's box: the own offer, its diamonds and the partner's last reported offer.
class TradeBox {
public:
    explicit TradeBox(GameState& state) : state_(state) {}

    static std::string offerKey(int slot);
    static std::string partnerKey(int slot);

    StorageBox& box() const;
    long long balance() const;
    long long offeredDiamonds() const;
    /// Saves the box when the amount changed; says whether it did.
    bool setOfferedDiamonds(long long amount);
    /// Stores each of the twelve slots of a reported offer and saves the box once.
    void storePartnerOffer(const std::vector<std::string>& slots);
    /// Puts every offered item back into the bag (onto its stack, else into a free or an overflow slot) and clears
    /// the offer, its diamonds and the partner's offer.
    void returnOfferToBag();

private:
    GameState& state_;
};

}  // namespace drunvald
