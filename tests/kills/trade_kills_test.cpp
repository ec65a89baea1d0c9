// Two players trade while one game or both are killed at random moments, requests are lost on their way out and
// replies are lost or come cut short. After each round both games start again, log in anew and fetch their items: the
// two accounts together hold every item and diamond they held before, each once, and each game shows what the server
// holds for it.
//
// scripts/kill_run COUNT SEED plays as many rounds.

#include <iostream>
#include <random>

#include <fmt/format.h>

#include "items/item_string.h"
#include "tests/kills/kill_run.h"
#include "tests/standin/server_fixture.h"
#include "tests/trade/ui/trade_client.h"

namespace drunvald {
namespace {

constexpr double kPingWait = 2500;
constexpr int kStartingDiamonds = 100;
constexpr int kBagSlots = 80;
/// A kill comes as one of the first replies of a round arrives, pings and all.
constexpr int kLatestKillReply = 30;

/// Each kind of item that an account holds, by its text without the UID, which a trade gives anew, and without the
/// count, with the count of all such items.
using Holdings = std::map<std::string, int>;

std::string kindOf(Item item) {
    item.uid.reset();
    item.count.reset();
    return itemToString(item);
}

class TradeKills : public standin::ServerTest {
protected:
    /// One player: the game that runs now, and what the network does to its replies.
    struct Side {
        std::string name;
        std::unique_ptr<TradeClient> game;
        /// The replies that the game still hears before its process dies; negative while no kill is planned.
        int repliesBeforeKill = -1;
        bool isDead = false;
        bool spoils = false;
    };

    void SetUp() override {
        db.execute("UPDATE accounts SET diamonds = ?", {std::int64_t{kStartingDiamonds}});
        const std::string items[] = {
            "YD817;YT1;YS1;YR3;YA2;YV10;YU2;ST4;HP12;",
            "YD818;YT9;YR4;YA1;AR20;",
            "YD819;YT12;YS1;YR7;YA1;YC6;",
            "YD500;YT12;YS1;YR7;YA1;YC10;",
            "YD501;YT5;YS1;YR2;YA1;",
            "YD502;YT9;YR2;YA1;AR7;",
        };
        for (int k = 0; k < 6; ++k) {
            db.execute("INSERT INTO items (uid, account_id, text) SELECT ?, id, ? FROM accounts WHERE name = ?",
                       {*stringToItem(items[k])->uid, items[k], k < 3 ? ann.name : bob.name});
        }
        before_ = holdings(ann.name);
        for (const auto& [kind, count] : holdings(bob.name)) before_[kind] += count;
    }

    /// A new start of the side's game: a new login, the chat scene and the item placement.
    void start(Side& side) {
        side.game.reset();
        side.isDead = side.spoils = false;
        side.repliesBeforeKill = -1;
        const std::string credential = logIn(side.name, "secret1");
        side.game = std::make_unique<TradeClient>(
            credential, [this, &side](const HttpRequest& request) { return deliver(side, request); });
        side.game->start("english");
    }

    /// The server hears the requests of a living game unless one is lost on its way out; the answer may be lost or
    /// cut on its way back, or the game may die as it arrives.
    HttpReply deliver(Side& side, const HttpRequest& request) {
        if (side.isDead) return {.status = HttpReply::kNoAnswer};
        if (side.spoils && random_() % 10 == 0) {
            ++unsent_;
            return {.status = HttpReply::kNoAnswer};
        }
        const standin::ServerReply answer = post(request.url, request.body);
        HttpReply reply{.status = answer.status, .text = answer.text};
        if (side.repliesBeforeKill > 0 && --side.repliesBeforeKill == 0) side.isDead = true;
        if (!side.spoils || side.isDead) return reply;
        switch (random_() % 10) {
            case 0: ++lost_; return {.status = HttpReply::kNoAnswer};
            case 1:
                ++cut_;
                reply.text.resize(random_() % (reply.text.size() + 1));
                return reply;
            default: return reply;
        }
    }

    void waitBoth(double milliseconds) {
        constexpr double kSlice = 100;
        for (int slice = 0; slice * kSlice < milliseconds; ++slice) {
            for (Side* side : {&ann, &bob}) {
                if (!side->isDead) side->game->game.wait(kSlice);
            }
        }
    }
    bool alive(const Side& side) const { return !side.isDead && side.game; }
    void press(Side& side, std::string_view label) {
        if (!alive(side)) return;
        const std::string shown = side.game->game.frame.translate(label);
        if (side.game->game.findText(shown)) side.game->game.click(shown);
    }
    /// Answers the alerts that lost and cut replies leave behind, which would take the next click.
    void closeAlerts(Side& side) {
        for (int guard = 0; guard < 5 && alive(side) && side.game->game.findText("OK"); ++guard) {
            side.game->game.click("OK");
            side.game->game.tick(2);
        }
    }

    /// Offers one of the kinds that the bag holds, and some diamonds.
    void offerSomething(Side& side) {
        if (!alive(side) || !side.game->trade.window()) return;
        const std::map<int, int> kinds = side.game->items();
        if (!kinds.empty()) {
            auto kind = kinds.begin();
            std::advance(kind, random_() % kinds.size());
            side.game->offer(kind->first);
        }
        if (alive(side) && side.game->trade.window()) side.game->offerDiamonds(std::to_string(random_() % 40));
    }

    /// A request, its acceptance, both offers and both locks, with a kill planned somewhere among them.
    void tradeRound() {
        const int victims = 1 + static_cast<int>(random_() % 3);
        for (Side* side : {&ann, &bob}) {
            side->spoils = true;
            const bool isVictim = (side == &ann ? victims & 1 : victims & 2) != 0;
            if (isVictim) side->repliesBeforeKill = 1 + static_cast<int>(random_() % kLatestKillReply);
        }
        if (alive(ann)) ann.game->trade.sendTradeReq(bob.name);
        waitBoth(kPingWait);
        if (alive(bob) && bob.game->trade.requestPopup()) press(bob, "Accept");
        waitBoth(kPingWait);
        offerSomething(ann);
        offerSomething(bob);
        waitBoth(kPingWait);
        for (Side* side : {&ann, &bob}) closeAlerts(*side);
        for (Side* side : {&ann, &bob}) {
            if (alive(*side) && side->game->trade.window()) press(*side, "Accept");
            waitBoth(kPingWait);
        }
        waitBoth(2 * kPingWait);
        kills_ += static_cast<int>(ann.isDead) + static_cast<int>(bob.isDead);
    }

    Holdings holdings(const std::string& name) {
        Holdings held;
        for (const standin::SqlRow& row :
             db.query("SELECT items.text FROM items JOIN accounts ON accounts.id = items.account_id WHERE name = ?",
                      {name})) {
            const std::optional<Item> item = stringToItem(row.text(0));
            if (item) held[kindOf(*item)] += item->count.value_or(1);
        }
        return held;
    }
    std::int64_t diamonds(const std::string& name) {
        return db.queryOne("SELECT diamonds FROM accounts WHERE name = ?", {name})->integer(0);
    }
    /// The items that the game's bag shows, by UID, and those that the server holds for the account.
    std::map<std::string, std::string> shown(Side& side) {
        std::map<std::string, std::string> items;
        StorageBox& bag = side.game->bag();
        // Without an adventure fetch the bag has no size of its own; the server's first slots are these.
        for (int slot = 1; slot <= kBagSlots; ++slot) {
            if (const auto item = stringToItem(bag[fmt::format("bS{}", slot)].toText())) {
                items[item->uid.value_or("")] = bag[fmt::format("bS{}", slot)].toText();
            }
        }
        return items;
    }
    std::map<std::string, std::string> held(const std::string& name) {
        std::map<std::string, std::string> items;
        for (const standin::SqlRow& row : db.query(
                 "SELECT uid, items.text FROM items JOIN accounts ON accounts.id = items.account_id WHERE name = ?",
                 {name})) {
            items[row.text(0)] = row.text(1);
        }
        return items;
    }

    void check(int round) {
        SCOPED_TRACE(fmt::format("after round {}", round));
        Holdings both = holdings(ann.name);
        for (const auto& [kind, count] : holdings(bob.name)) both[kind] += count;
        EXPECT_EQ(both, before_) << "an item was lost or doubled in a trade";
        EXPECT_EQ(diamonds(ann.name) + diamonds(bob.name), 2 * kStartingDiamonds) << "diamonds were lost or doubled";
        for (Side* side : {&ann, &bob}) {
            EXPECT_EQ(shown(*side), held(side->name)) << side->name << "'s game and the server disagree";
            EXPECT_EQ(side->game->diamonds(), diamonds(side->name)) << side->name;
        }
        if (holdings(ann.name) != lastAnn_) ++trades_;
        lastAnn_ = holdings(ann.name);
    }

    Side ann{.name = "ann"};
    Side bob{.name = "bob"};
    std::string annCredential = account(ann.name);
    std::string bobCredential = account(bob.name);
    std::mt19937_64 random_{static_cast<std::uint64_t>(envOr("DRUNVALD_KILL_SEED", 5))};
    Holdings before_, lastAnn_;
    int unsent_ = 0, lost_ = 0, cut_ = 0, trades_ = 0, kills_ = 0;
};

TEST_F(TradeKills, NoItemOrDiamondIsLostOrDoubled) {
    const int rounds = envOr("DRUNVALD_TRADE_KILLS", 30);
    lastAnn_ = holdings(ann.name);
    for (int round = 1; round <= rounds && !HasFailure(); ++round) {
        start(ann);
        start(bob);
        tradeRound();
        start(ann);
        start(bob);
        waitBoth(kPingWait);
        check(round);
    }
    std::cout << fmt::format("{} rounds, {} games killed, {} trades done; requests lost {}; replies lost {}, cut {}\n",
                             rounds, kills_, trades_, unsent_, lost_, cut_);
    EXPECT_GT(kills_, 0);
    EXPECT_GT(trades_, 0) << "no trade ever went through";
}

}  // namespace
}  // namespace drunvald
