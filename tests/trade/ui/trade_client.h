#pragma once

#include <map>

#include <gtest/gtest.h>

#include "items/item_string.h"
#include "online/account_services.h"
#include "tests/chat/ui/chat_client.h"
#include "trade/ui/trade_service.h"

namespace drunvald {

/// One player's game: the chat scene to trade from, the account's syncs and the trade.
struct TradeClient {
    TradeClient(const std::string& credential, ChatClient::Server server)
        : game(credential, std::move(server), [this](const std::string& name) { trade.sendTradeReq(name); }) {
        game.requests.tradeEvents = [this](Group& view, const PushedEvent& event) { trade.onPushedEvent(view, event); };
    }

    void start(const std::string& language) {
        game.state.databox.set("language", language);
        game.enterChat();
        account.placement.fetchLookupTable();
        game.tick(3);
        game.requests.pingServerWithDelay(TradeService::kTradingPingMs);
    }
    TradeWindow& window() { return *trade.window(); }
    StorageBox& bag() { return game.state.localStorage.bagTab(1); }
    long long diamonds() { return static_cast<long long>(bag()["diamonds"].numberOr(0)); }
    /// Every item in the first tab, with its count, by kind.
    std::map<int, int> items() {
        std::map<int, int> counts;
        for (int slot = 1; slot <= 40; ++slot) {
            if (const auto item = stringToItem(bag()["bS" + std::to_string(slot)].toText())) {
                counts[item->typeID] += item->count.value_or(1);
            }
        }
        return counts;
    }
    /// Offers the bag's item of this kind through the window's first free slot and the bag popup.
    void offer(int typeID) {
        const auto& slots = window().ownSlots();
        const auto free = std::ranges::find_if(slots, [](const Ref<ItemSlot>& slot) { return !slot->item; });
        ASSERT_NE(free, slots.end());
        game.click(**free);
        game.tick(2);
        BagPopup* bag = window().bagPopup();
        ASSERT_NE(bag, nullptr);
        for (const Ref<BagCell>& cell : bag->cells()) {
            if (cell && cell->item && cell->item->typeID == typeID) bag->changeItemSelection(*cell);
        }
        bag->dismiss();
        game.tick(3);
    }
    void offerDiamonds(const std::string& typed) {
        window().diamondsField().setText(typed);
        window().onDiamondsTyped();
        // The upload holds the scene's one request until it is answered.
        game.wait(300);
    }

    ChatClient game;
    AccountServices account{game.state, game.requests, game.engine.clock};
    TradeService trade{{.frame = game.frame,
                        .requests = game.requests,
                        .items = game.items,
                        .upload = account.upload,
                        .fetchPlacement = [this] { account.placement.fetchLookupTable(); }}};
};

}  // namespace drunvald
