// The town's production while the game is killed at random moments, requests are lost on their way out and replies
// are lost, late or cut short: each
// life starts one piece of work (a disenchanting, the same at once, a sale at the market, a craft at the smith, alone
// or by mass production, or a claim at the trading post), and the next life, on the files that the killed one left,
// lets every piece of work finish. Between two such looks the account has either changed by exactly what the work
// gives, or not at all.
//
// scripts/kill_run COUNT SEED plays a longer run; DRUNVALD_KILL_LOG shows each request and answer.

#include <cstdlib>
#include <iostream>
#include <random>

#include "engine/core/numbers.h"
#include "items/item_prices.h"
#include "tests/kills/kill_run.h"
#include "tests/standin/server_fixture.h"
#include "tests/standin/town_game_run.h"
#include "tests/support/counted_http.h"

namespace drunvald::standin {
namespace {

constexpr int kDayInSeconds = 86400;
constexpr int kLatestKillReply = 8;
/// The smith's first recipe: a common weapon of tier 1 from common crystals and bars. Disenchanting gives both, each
/// time in a stack of its own, so that a craft takes them from several stacks.
const Item kWeaponRecipe = craftNewItem(15, 4, 2, 1);
constexpr std::string_view kBars = "YT14;YS2;YR7;YA1;";
constexpr std::string_view kCrystals = "YT14;YS1;YR2;YA1;";

/// Each kind of item, its text without UID and count, with the count of all such items.
using Holdings = std::map<std::string, int>;

std::string kindOf(Item item) {
    item.uid.reset();
    item.count.reset();
    return itemToString(item);
}

bool isLogging() {
    return std::getenv("DRUNVALD_KILL_LOG") != nullptr;
}

/// Thrown out of the game's frames once the reply that the process dies with has arrived.
struct Killed {};

/// What one piece of work changes when the server books it: the kinds gained or lost, and the diamonds.
struct Effect {
    std::string work;
    Holdings items;
    std::int64_t diamonds = 0;
    /// A mass production's product: the effect comes once for each of them that was made.
    std::optional<std::string> eachOf;
};

class TownKills : public ServerTest {
protected:
    /// One start of the game: its network, which spoils replies, and the town on the files that it shares with the
    /// lives before and after it.
    struct Life {
        Life(TownKills& run, const std::string& credential)
            : http(network(run)), game(run.server, run.clock, credential, {.documents = &run.files, .http = &http}) {
            if (isLogging()) {
                http.onRequest = [](const HttpRequest& request) { std::cout << request.body << "\n"; };
            }
        }
        static std::unique_ptr<HttpClient> network(TownKills& run) {
            auto network = std::make_unique<FakeHttp>();
            network->server = [&run](const HttpRequest& request) {
                const ServerReply reply = run.post(request.url, request.body);
                if (isLogging()) std::cout << "  -> " << reply.text.substr(0, 300) << "\n";
                return HttpReply{.status = reply.status, .text = reply.text};
            };
            return network;
        }

        CountedHttp http;
        GameRun game;
        /// The town as a second visit within the life sees it: the trading post takes the drops left over once a
        /// visit.
        std::unique_ptr<TownProduction> revisit;
    };

    void SetUp() override {
        ann = account("ann");
        adventure(ann, "SELECT 1");
        adventure(ann, "GPATH Fighter;Ann;female");
        db.execute("UPDATE accounts SET diamonds = 20000 WHERE name = 'ann'");
        int uid = 100600;
        for (int k = 0; k < 24; ++k) give(std::to_string(++uid), craftNewItem(5 + k % 4, 1 + k % 3, 2 + k % 3, 1));
        // Stacks that no craft empties evenly.
        for (int count : {10, 25, 55, 37, 80}) give(std::to_string(++uid), *stringToItem(kBars), count);
        for (int count : {4, 26, 11, 9}) give(std::to_string(++uid), *stringToItem(kCrystals), count);
    }
    void give(const std::string& uid, Item item, std::optional<int> count = {}) {
        item.uid = uid;
        item.count = count;
        db.execute("INSERT INTO items (uid, account_id, text) SELECT ?, id, ? FROM accounts WHERE name = 'ann'",
                   {uid, itemToString(item)});
    }
    Holdings holdings() {
        Holdings held;
        for (const SqlRow& row : db.query("SELECT text FROM items JOIN accounts ON accounts.id = items.account_id "
                                          "WHERE name = 'ann'")) {
            const std::optional<Item> item = stringToItem(row.text(0));
            if (item) held[kindOf(*item)] += item->count.value_or(1);
        }
        return held;
    }
    std::map<std::string, int> items() {
        std::map<std::string, int> held;
        for (const SqlRow& row : db.query("SELECT text FROM items JOIN accounts ON accounts.id = items.account_id "
                                          "WHERE name = 'ann'")) {
            const std::optional<Item> item = stringToItem(row.text(0));
            if (item) held[*item->uid] += item->count.value_or(1);
        }
        return held;
    }
    std::int64_t diamonds() { return db.queryOne("SELECT diamonds FROM accounts WHERE name = 'ann'")->integer(0); }

    /// Lets the game run; throws `Killed` once the reply that the process dies with has come.
    void run(Life& life, int frames = 50) {
        for (int frame = 0; frame < frames; ++frame) {
            life.game.game.system.poll();
            life.game.clock.advance();
            life.game.timers.fireDue();
            if (life.http.isKillDue()) throw Killed{};
        }
    }
    void passes(double seconds, Life& life) {
        clock.now += seconds;
        life.game.game.wallClock.now = clock.now;
    }
    /// Every building works until all that it was given is done.
    void finishAll(Life& life) {
        passes(kDayInSeconds, life);
        for (int round = 0; round < 2; ++round) {
            for (GridPos cell : {kDisenchanterCell, kMarketCell, kSmithCell, kTradingPostCell}) {
                life.game.work.buildingPerformAction(life.game.building(cell), &life.game.host);
                run(life);
            }
        }
    }
    /// A bag item that a building may take: no material, no recipe.
    std::optional<Item> somethingToGive(Life& life) {
        std::vector<Item> found;
        StorageBox& bag = life.game.state.localStorage.bagTab(1);
        for (int slot = 1; slot <= bag["bagSpace"].intOr(0); ++slot) {
            std::optional<Item> item = stringToItem(bag[fmt::format("bS{}", slot)].toText());
            if (item && item->uid && item->typeID != 14 && item->typeID != 15) found.push_back(*item);
        }
        if (found.empty()) return std::nullopt;
        return found[random_() % found.size()];
    }

    /// What disenchanting the item gives: crystals, and bars for weapons and armour.
    static Effect disenchanted(const Item& item) {
        Effect effect{.work = "disenchantings"};
        effect.items[kindOf(item)] = -1;
        effect.items[kindOf(craftNewItem(14, 1, item.rarityID, item.alloyID))] += kServerNumbers.crystalsPerDisenchant;
        const ItemClass itemClass = item.type().itemClass;
        if (itemClass == ItemClass::Weapon || itemClass == ItemClass::Armour) {
            effect.items[kindOf(craftNewItem(14, 2, item.rarityID, item.alloyID))] += kServerNumbers.barsPerDisenchant;
        }
        return effect;
    }
    static std::int64_t instantPrice(const Item& item) {
        return static_cast<std::int64_t>(roundHalfUp(2 * getTotalItemValue(item)));
    }

    /// Starts one piece of work and notes, before anything of it goes out, what it gives once booked.
    void work(Life& life);

    void look(Life& life, int kill) {
        SCOPED_TRACE(fmt::format("after kill {}", kill));
        EXPECT_EQ(life.game.items(), items()) << "the game and the server disagree about the items";
        EXPECT_EQ(life.game.diamonds(), static_cast<double>(diamonds()));
        Holdings change = holdings();
        for (const auto& [kind, count] : last_.items) change[kind] -= count;
        std::erase_if(change, [](const auto& entry) { return entry.second == 0; });
        const std::int64_t spent = diamonds() - last_.diamonds;
        if (expected_ && (!change.empty() || spent != 0)) {
            std::erase_if(expected_->items, [](const auto& entry) { return entry.second == 0; });
            if (expected_->eachOf && change[*expected_->eachOf] > 1) {
                const int made = change[*expected_->eachOf];
                for (auto& [kind, count] : expected_->items) count *= made;
            }
            EXPECT_EQ(change, expected_->items) << "the work was booked in part or more than once";
            EXPECT_EQ(spent, expected_->diamonds) << "the work was paid for in part or more than once";
            ++booked_[expected_->work];
        } else if (!expected_) {
            EXPECT_TRUE(change.empty()) << "items changed without any work";
            EXPECT_EQ(spent, 0) << "diamonds changed without any work";
        }
        last_ = {.items = holdings(), .diamonds = diamonds()};
        if (isLogging()) {
            for (const auto& [uid, count] : items()) std::cout << uid << "#" << count << " ";
            std::cout << "\n";
        }
    }

    /// Throws the game away as a killed process leaves it: its files stay as they were at the kill.
    void killGame(std::unique_ptr<Life>& life) {
        const auto left = files.files;
        life.reset();
        files.files = left;
    }

    std::string ann;
    MemoryFolder files;
    std::mt19937_64 random_{static_cast<std::uint64_t>(envOr("DRUNVALD_KILL_SEED", 5))};
    Effect last_;
    std::optional<Effect> expected_;
    std::map<std::string, int> booked_;
    int killedOnAReply_ = 0;
    int fromSeveralStacks_ = 0;
    CountedHttp::Spoilt spoilt_;
};

void TownKills::work(Life& life) {
    GameRun& game = life.game;
    const std::optional<Item> item = somethingToGive(life);
    switch (random_() % 5) {
        case 0:
        case 1: {
            if (!item) return;
            game.moveFromBag(*item->uid, "block_2_2_inputInv1");
            const bool atOnce = random_() % 2 == 0;
            expected_ = disenchanted(*item);
            if (atOnce) {
                expected_->work = "disenchantings at once";
                expected_->diamonds = -instantPrice(*item);
                game.work.instantDisenchanting(game.building(kDisenchanterCell), &game.host);
            } else {
                game.work.startDisenchanting(game.building(kDisenchanterCell), &game.host);
            }
            return;
        }
        case 2: {
            if (!item) return;
            game.moveFromBag(*item->uid, "block_3_2_inputInv1");
            expected_ = Effect{.work = "sales",
                               .items = {{kindOf(*item), -1}},
                               .diamonds = static_cast<std::int64_t>(getTotalItemValue(*item))};
            game.work.startDisenchanting(game.building(kMarketCell), &game.host);
            return;
        }
        case 3: {
            const Item weapon = craftNewItem(11, 1, 2, 1);
            const CraftOrder order{.product = weapon, .materials = recipeMaterials(kWeaponRecipe)};
            // Mass production goes on while the bag has the materials and the outputs room, each item taking them
            // from the bag again, from whichever stacks it gives out.
            const bool isEndless = random_() % 2 == 0;
            game.work.setMassProduction(game.building(kSmithCell), isEndless);
            expected_ = Effect{.work = isEndless ? "mass productions" : "crafts", .items = {{kindOf(weapon), 1}}};
            if (isEndless) expected_->eachOf = kindOf(weapon);
            for (const CraftMaterial& material : order.materials)
                expected_->items[kindOf(material.kind)] -= material.count;
            if (!game.work.startCraft(game.building(kSmithCell), order, &game.host)) {
                expected_.reset();
                return;
            }
            // One processing slot for each stack taken from: more slots than materials when a kind lay in several.
            int slots = 0;
            while (game.state.townbox[fmt::format("block_4_2_processingInv{}", slots + 1)].isString()) ++slots;
            if (slots > static_cast<int>(order.materials.size())) ++fromSeveralStacks_;
            return;
        }
        default: {
            if (!item) return;
            // The trading post is filled from the drops that the battles left over, and claimed at once.
            expected_ = Effect{.work = "claims", .diamonds = -instantPrice(*item)};
            game.moveFromBag(*item->uid, game.state.databox, "saveDrops1");
            life.revisit = std::make_unique<TownProduction>(TownProduction::Services{
                .state = game.state, .requests = game.requests, .town = game.town, .mirror = game.account.mirror});
            life.revisit->buildingPerformAction(game.building(kTradingPostCell), &game.host);
            run(life);
            life.revisit->instantDisenchanting(game.building(kTradingPostCell), &game.host);
            return;
        }
    }
}

TEST_F(TownKills, WorkIsBookedOnceOrNotAtAll) {
    const int kills = envOr("DRUNVALD_TOWN_KILLS", 30);
    {
        // The first life buys the buildings, with every reply kept.
        Life first(*this, ann);
        for (const auto& [id, cell] : {std::pair{kDisenchanterId, kDisenchanterCell}, std::pair{kMarketId, kMarketCell},
                                       std::pair{kSmithId, kSmithCell}, std::pair{kTradingPostId, kTradingPostCell}}) {
            first.game.host.spot = cell;
            first.game.town.buildBuilding(*findItemByID(id), first.game.host);
            run(first);
        }
        first.game.fetch();
        ASSERT_EQ(first.game.screen.alerts, std::vector<std::string>{});
    }
    last_ = {.items = holdings(), .diamonds = diamonds()};
    for (int kill = 1; kill <= kills && !HasFailure(); ++kill) {
        auto life = std::make_unique<Life>(*this, logIn("ann", "secret1"));
        if (isLogging()) std::cout << "life " << kill << "\n";
        // The work of the last life is finished and its results, which its files may still hold, go out again.
        finishAll(*life);
        life->game.fetch();
        look(*life, kill - 1);
        expected_.reset();
        const std::uint64_t faults = random_();
        life->http.spoilReplies({.seed = faults}, [&game = life->game] { return game.clock.now(); });
        life->http.stopHearingAfter(1 + static_cast<int>(random_() % kLatestKillReply));
        try {
            work(*life);
            run(*life);
            finishAll(*life);
        } catch (const Killed&) {
            ++killedOnAReply_;
        }
        // A craft starts only with materials that the bag holds, which are the server's too: it is never refused.
        for (const std::string& alert : life->game.screen.alerts) {
            EXPECT_FALSE(alert.starts_with("Crafting failed")) << alert << " in life " << kill;
        }
        const CountedHttp::Spoilt& spoilt = life->http.spoilt();
        spoilt_ = {spoilt_.unsent + spoilt.unsent, spoilt_.lost + spoilt.lost, spoilt_.delayed + spoilt.delayed,
                   spoilt_.cut + spoilt.cut};
        killGame(life);
    }
    std::string booked;
    for (const auto& [what, count] : booked_) booked += fmt::format("{} {}, ", count, what);
    std::cout << fmt::format(
        "{} kills, {} of them as a reply arrived; booked {}requests lost {}; replies lost {}, late {}, cut {}; {} "
        "crafts "
        "took a material from several stacks\n",
        kills, killedOnAReply_, booked, spoilt_.unsent, spoilt_.lost, spoilt_.delayed, spoilt_.cut, fromSeveralStacks_);
    EXPECT_FALSE(booked_.empty()) << "no work was ever booked";
}

}  // namespace
}  // namespace drunvald::standin
