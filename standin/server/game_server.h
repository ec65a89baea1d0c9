#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "board/grid/board_plan.h"
#include "content/content_library.h"
#include "engine/core/random.h"
#include "engine/system/platform.h"
#include "items/item.h"
#include "standin/server/database.h"
#include "standin/server/drops.h"
#include "standin/server/protocol.h"
#include "standin/server/secrets.h"
#include "standin/server/server_numbers.h"

namespace drunvald::standin {

class LevelCompletion;

/// What goes back over the wire.
struct ServerReply {
    static constexpr int kOk = 200;
    static constexpr int kBadRequest = 400;
    static constexpr int kNotFound = 404;
    static constexpr int kNotServed = 501;
    static constexpr int kFailed = 500;

    int status = kOk;
    std::string text;
};

/// An answer that the game reads.
inline ServerReply ok(std::string text) {
    return {ServerReply::kOk, std::move(text)};
}

/// The answer to a body that cannot be read.
inline ServerReply malformed() {
    return {ServerReply::kBadRequest, "MALFORMED"};
}

/// Where a password reset is delivered. The stand-in has no mail, so it writes a file that only the user can read.
class Mailbox {
public:
    virtual ~Mailbox() = default;
    virtual void deliver(std::string_view accountName, std::string_view message) = 0;
};

/// An account that a valid session stands for.
struct Account {
    std::int64_t id;
    std::string name;
};

/// The game server's rules with no network: a request's path and body go in, the reply's status and text come out.
/// Each request runs in one transaction, so a failure halfway changes nothing. Not for several threads at once.
class GameServer {
public:
    struct Services {
        Database& db;
        const WallClock& clock;
        Entropy& entropy;
        Mailbox& mailbox;
        PasswordCost passwordCost = PasswordCost::interactive();
        ServerNumbers numbers = kServerNumbers;
        /// The campaign's tables, which the level commands need; without them "/game/level/" is not served.
        ContentLibrary* campaign = nullptr;
        /// When set, every level start rolls its waves and drops from this seed, so that a test meets the same level
        /// each time; else each start draws a seed of its own.
        std::optional<std::uint64_t> waveSeed;
    };

    explicit GameServer(Services services);

    ServerReply handle(std::string_view path, std::string_view body);

private:
    ServerReply dispatch(std::string_view path, std::string_view body);
    ServerReply onSessionCommand(std::string_view path, std::string_view body);
    ServerReply onAccountCommand(const Account& account, std::string_view path, const Envelope& envelope);
    std::optional<Account> checkSession(std::string_view credential, bool allowResetOnly = false);
    std::int64_t now() const;

    // The account's own forms (accounts.cpp).
    ServerReply login(std::string_view body);
    ServerReply registerAccount(std::string_view body);
    ServerReply forgotPassword(std::string_view body);
    ServerReply newPassword(std::string_view body);
    ServerReply logout(std::string_view body);
    ServerReply bugReport(std::string_view body);
    std::string openSession(std::int64_t accountId, bool resetOnly);

    // The adventures (adventures.cpp).
    ServerReply onAdventureCommand(const Account& account, std::string_view command, std::string_view arguments);
    ServerReply adventureTable(const Account& account);
    ServerReply selectSlot(const Account& account, std::string_view arguments);
    ServerReply deleteSlot(const Account& account, std::string_view arguments);
    ServerReply createGuardian(const Account& account, std::string_view arguments);
    ServerReply linkSteam(const Account& account, std::string_view arguments);
    std::optional<int> usableSlot(const Account& account, std::string_view text);

    // The items and where they lie (placement.cpp).
    ServerReply onItemCommand(const Account& account, const Envelope& envelope);
    ServerReply placementTable(const Account& account);
    ServerReply uploadArrangement(const Account& account, std::string_view requestId, std::string_view arguments);
    std::string newItemUid();
    /// Books an item that the server hands to the account and gives the item string that the game is told of. A
    /// consumable, material or recipe without a UID of its own joins the account's stack of its kind, under the UID
    /// that the kind shares, as many as it counts; any other item is stored under its UID, a new one when it has none.
    std::string giveItem(std::int64_t accountId, Item item);

    // The talent allocation (talents.cpp).
    ServerReply onTalentCommand(const Account& account, const Envelope& envelope);
    ServerReply storeTalentSummary(const Account& account, std::string_view arguments);
    /// Sets the picked guardian's talents to 0 for the diamonds that its next reset costs.
    ServerReply resetTalents(const Account& account);
    // The town's buildings and the results of their work (town.cpp, town_work.cpp, town_crafts.cpp).
    ServerReply onTownCommand(const Account& account, const Envelope& envelope);
    ServerReply buildBuilding(const Account& account, std::string_view arguments);
    ServerReply raiseBuilding(const Account& account, std::string_view arguments);
    ServerReply learnRecipe(const Account& account, std::string_view arguments);
    ServerReply destroyBuilding(const Account& account, std::string_view arguments);
    ServerReply sellItems(const Account& account, std::string_view entries);
    ServerReply disenchantItems(const Account& account, std::string_view work);
    ServerReply craftItems(const Account& account, GridPos cell, std::string_view work);
    ServerReply claimItems(const Account& account, std::string_view work);
    /// Takes the booked work out of the building's processing slots in the stored arrangement: the entries of
    /// `settled` ("<uid>#<count>;..."), or every slot when it is empty, as a craft's materials are.
    void emptyProcessing(const Account& account, GridPos cell, std::string_view settled);
    /// The arrangement that the account's game uploaded last; nothing before the first upload.
    std::optional<Value> storedArrangement(const Account& account);
    /// The key of a building's entry in the arrangement: "bd", its column, "_", its row.
    static std::string buildingEntry(GridPos cell);
    /// Lets `edit` change the entry of the building at the cell in the stored arrangement, when it holds one, and
    /// stores the arrangement again.
    void editBuildingEntry(const Account& account, GridPos cell, const std::function<void(Value&)>& edit);
    /// A refused craft is no longer the building's work: its processing slots, product and clock leave the stored
    /// arrangement, so that the game's next fetch puts the materials back into the bag and nothing settles it again.
    void abandonWork(const Account& account, GridPos cell);
    /// Whether the building's work in the stored arrangement began after the second of the result's request id ("id"
    /// and the whole seconds at which the game settled it): a craft started since, whose materials and clock are none
    /// of that result's.
    bool isLaterWork(const Account& account, GridPos cell, std::string_view requestId);
    /// The stacks that the `later` items of a mass production take after the `first` item's pieces, as `takeItems`
    /// entries. The game takes each item's kinds afresh from its bag, tab by tab and slot by slot, so the bag of the
    /// stored arrangement says which stacks those are. Nothing when the bag holds too little.
    std::optional<std::string> laterMaterials(const Account& account, const Value& arrangement,
                                              const std::vector<Item>& first, int later);
    Value supporterWalls();
    Value npcStates(const Account& account);
    std::int64_t bagTabsOf(const Account& account);
    /// The skin codes that the account's guardians have earned, separated by ";".
    std::string ownedSkins(const Account& account);
    /// Takes "<uid>#<count>;" entries out of the account's items; nothing, and no change, unless all are there.
    /// Without `apply` it only looks.
    std::optional<std::vector<Item>> takeItems(const Account& account, std::string_view entries, bool apply = true);
    /// The items of a work that may be instant ("INST#<price>;" first), and the price that the account will pay.
    struct PricedWork {
        std::vector<Item> items;
        std::int64_t price = 0;
    };
    /// The work's items and price once they are all the account's and it can pay, with the instant entry cut off
    /// `work`; otherwise the reply that refuses it. Nothing is taken yet.
    std::variant<PricedWork, ServerReply> pricedWork(const Account& account, std::string_view& work);
    /// The item string that an arrangement's reference stands for, with the count it names; empty for none.
    std::string referencedItemString(const Account& account, std::string reference);
    /// The adventure table's `town`.
    Value townRecords(const Account& account);

    // The consumables used up in battles (item_use.cpp).
    ServerReply useItems(const Account& account, const Envelope& envelope);
    // Sales, upgrades and set changes from the item screens (item_changes.cpp).
    ServerReply changeItems(const Account& account, const Envelope& envelope);
    ServerReply sellFromBag(const Account& account, std::string_view arguments);
    ServerReply upgradeItem(const Account& account, std::string_view arguments);
    ServerReply changeItemSet(const Account& account, std::string_view arguments);
    // The levels: their start, the regions' soul crystals and the scoreboards (levels.cpp).
    ServerReply onLevelCommand(const Account& account, const Envelope& envelope);
    ServerReply startLevel(const Account& account, std::int64_t slot, std::string_view arguments);
    Value rollDrops(const Account& account, const DropPlace& place, Value& waves, Random& random);
    ServerReply reduceRegion(const Account& account, std::int64_t slot, std::string_view arguments);
    ServerReply increaseRegion(const Account& account, std::int64_t slot, std::string_view arguments);
    ServerReply scores(const Account& account, std::string_view arguments);
    /// The best runs of an endless level, from the top, as the leaderboard lists them.
    Value scoreboard(const std::string& levelId);
    /// The place of a best score among the level's: one more than the players who scored higher.
    std::int64_t scoreRank(const std::string& levelId, std::int64_t best);

    // The treasure (treasures.cpp).
    /// The family whose checkpoint holds the adventure's treasure; empty for none.
    std::string heldTreasure(const Account& account, std::int64_t slot);
    /// The treasure monsters of a start, when it is of a level of the checkpoint that holds the treasure: their items
    /// are rolled richer than the waves' drops, join `items` and wait for the win as the drops do.
    std::optional<Value> treasureOfStart(const Account& account, std::int64_t slot, int checkpoint,
                                         std::string_view level, const DropPlace& place, Random& random, Value& items);
    /// The reply's `TRM` for a won level: empty when the win that carried the demon spends the treasure, the family
    /// of the won level's checkpoint when the win hides a new one, else nothing.
    std::string bookTreasure(const Account& account, std::int64_t slot, const std::string& levelId);

    // The achievements reported for the account's Steam user (achievements.cpp).
    ServerReply onAchievementCommand(const Account& account, const Envelope& envelope);
    // Another player's character (snapshots.cpp).
    ServerReply characterSnapshot(const Envelope& envelope);
    // Finished levels (level_results.cpp).
    ServerReply bookLevelResult(const Account& account, std::string_view arguments);
    std::optional<std::string> bookWin(const Account& account, std::int64_t slot, const std::string& levelId,
                                       const std::vector<std::string>& dropUids);
    std::string bookScore(const Account& account, std::int64_t slot, const std::string& levelId, const Value& run);
    std::string fillOrb(LevelCompletion& completion, const std::string& levelId);
    /// Whether the level's last start has had its win booked already.
    bool isStartWon(const Account& account, const std::string& levelId);

    // The chat's channels and private lines (chat.cpp).
    void createChatTables();
    ServerReply onChatCommand(std::string_view body);
    ServerReply enterChat(const Account& account, std::string_view type);
    ServerReply fetchChat(const Account& account, std::int64_t chatId, std::int64_t known);
    ServerReply postChatMessage(const Account& account, std::int64_t chatId, std::int64_t known,
                                std::string_view typed);
    std::string chatLine(std::string_view sender, std::int64_t userId, std::string_view text) const;
    std::int64_t newestLine(std::int64_t channel);
    std::vector<std::string> linesAfter(std::int64_t channel, std::int64_t seq);
    /// The private lines that wait for the account, which then wait no more.
    std::string takePrivateLines(const Account& account);
    std::string withItemLinks(const Account& account, std::string_view typed);

    // Trades between two players (trade.cpp).
    void createTradeTables();
    /// Puts the oldest trade event that waits for the account in front of the reply.
    ServerReply withTradeEvent(const Account& account, ServerReply reply);
    void pushTradeEvent(std::int64_t accountId, const std::vector<std::string>& pieces);
    ServerReply onTradeCommand(const Account& account, const Envelope& envelope);
    std::optional<Account> accountNamed(std::string_view name);
    bool isTrading(std::int64_t accountId);
    /// A new session starts with no trade: the game that traded is gone, so its partners are told and nothing moves.
    void endTrades(std::int64_t accountId);
    ServerReply requestTrade(const Account& account, std::string_view partnerName);
    ServerReply cancelTradeRequest(const Account& account);
    ServerReply answerTradeRequest(const Account& account, std::string_view requesterName, bool accept);
    /// The account's partner in an open trade, if that is the one named.
    std::optional<Account> tradePartner(const Account& account, std::string_view partnerName);
    /// The offer's items as entries of `takeItems`, once all are the account's and the diamonds within its balance.
    std::optional<std::string> offerEntries(const Account& account, const std::vector<std::string>& slots,
                                            std::int64_t diamonds);
    std::string offerForPartner(const Account& side);
    /// Tells the partner the side's offer and both locks.
    void reportOffer(const Account& side, const Account& partner);
    ServerReply storeTradeOffer(const Account& account, std::string_view json);
    ServerReply lockTradeOffer(const Account& account, std::string_view partnerName);
    /// Moves both offers at once; false, with nothing moved and both locks undone, when one no longer holds.
    bool exchangeOffers(const Account& first, const Account& second);
    ServerReply cancelTrade(const Account& account, std::string_view partnerName);

    Services services_;
};

}  // namespace drunvald::standin
