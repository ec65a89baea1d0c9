#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "items/bag.h"
#include "town/rules/recipe_rules.h"
#include "town/town_requests.h"

namespace drunvald {

/// How far the building's current item has come, as the panel shows it.
struct WorkProgress {
    /// From 0.01 to 1.
    double progress = 0.01;
    /// Never below 0: while a settlement waits for an open request the time has run out, not turned negative.
    double remaining = 0;
};

/// What the panel's "Create" asks for: the product and its bill of materials, in slot order.
struct CraftOrder {
    Item product;
    std::vector<CraftMaterial> materials;
};

/// The building's work over wall-clock time. The start of the current item is kept in the town box, so the work goes
/// on while the player is away; each tick of the town settles every item whose time has passed, reports all of them
/// to the server in one result message and starts the next. A building's production state follows from its keys:
/// idle (no first processing slot), running (a processing item and a start time), due, reported (a pending result
/// text until its reply) and held (a processing item without a start time, which goes back to the bag).
class TownProduction : public Mortal {
public:
    struct Services {
        GameState& state;
        Requests& requests;
        TownRequests& town;
        AccountMirror& mirror;
        ProcessingBase base;
        /// Looks at a freshly fused item for the item achievements; may be empty.
        std::function<void(const Item&)> checkItemAchievement = {};
    };

    explicit TownProduction(Services services);

    /// One tick of the building's work: shows the progress, settles what is due unless a request of the scene is still
    /// open, returns held processing items to the bag and refills the trading post.
    void buildingPerformAction(const TownBuilding& building, TownHost* host);

    /// The shown progress of the building's current item; nothing while it works on none.
    std::optional<WorkProgress> progress(GridPos cell) const;
    /// The building has been raised: its current item takes `time` in all, as its new rank and level give.
    void processingTimeChanged(GridPos cell, std::optional<double> time);

    /// The panel's start after items were put into a disenchanter, market or trading post: the first queued input goes
    /// into processing, or a held processing item gets its clock. "Output inventory is full!" while outputs overflow.
    bool startDisenchanting(const TownBuilding& building, TownHost* host);
    /// The panel's "Create": takes the materials out of the bag and starts the product's clock. Refuses with an alert
    /// when materials are missing or the outputs overflow; nothing is taken then.
    bool startCraft(const TownBuilding& building, const CraftOrder& order, TownHost* host);
    /// The panel's "Start" on the fusion row: five identical items become one of the next rarity over time.
    bool startFusion(const TownBuilding& building, TownHost* host);
    /// Mass production: a craft or fusion goes on with the next item as long as materials and outputs last.
    void setMassProduction(const TownBuilding& building, bool on);
    bool massProduction(const TownBuilding& building) const;

    /// The diamonds that settling the whole queue at once costs: twice the value of the item in processing and of the
    /// queued inputs, as the server reckons it. 0 when nothing there has a value.
    double instantPrice(const TownBuilding& building) const;
    /// The disenchanter's instant settlement of its whole queue, or the trading post's claim, for `instantPrice`.
    /// The first queued input is moved into processing first; the diamonds are paid only when something is settled.
    /// False when nothing was there to settle, the balance is too small, or the last result still awaits its answer.
    bool instantDisenchanting(const TownBuilding& building, TownHost* host);

    /// Settles the disenchant, sell or claim work that is finished; with `force` the whole queue. `text` is the list
    /// built so far. The first processing slot must hold an item.
    void buildingDisSellTrade(const TownBuilding& building, double now, std::string text, TownHost* host,
                              bool force = false);
    /// Settles the crafts and fusions that are finished, `settled` being those counted already in this run.
    void buildingCraft(const TownBuilding& building, double now, std::string text, TownHost* host, int settled = 0);
    /// True when a next item started; its clock is the caller's.
    bool buildingStartNextItemProcessing(const TownBuilding& building);
    /// The processing slots go back into the bag; a slot whose item finds no room keeps it.
    void buildingMoveInvToBag(const TownBuilding& building, std::string_view suffix);

private:
    /// What the building object shows between ticks.
    struct Shown {
        std::optional<double> totalProcessingTime;
        std::optional<WorkProgress> progress;
        bool tradingInputRefreshed = false;
        /// The unanswered result has been asked for again in this visit.
        bool resent = false;
        /// The arrangement has been sent once more for the craft that is due.
        bool arrangementResent = false;
    };

    std::optional<double> cachedTime(const TownBuilding& building);
    /// Takes the bill out of the bag into the processing slots, one slot for each bag stack taken from, so that the
    /// arrangement names every item that the work spends with the count it spends of it. False, with nothing taken,
    /// when the bag holds too little.
    bool takeIntoProcessing(const TownBuilding& building, const std::vector<CraftMaterial>& bill);
    /// The room for more of the product in the outputs, less what this run has settled already.
    double freeOutputSpace(const TownBuilding& building, const Item& product, int settled) const;
    void emptyProcessingInventory(const TownBuilding& building);
    void buildingNilProcessing(const TownBuilding& building);
    void refillTradingPost(const TownBuilding& building);
    /// Now becomes the start of the building's current item, and the server's mirror is told.
    void startClock(const TownBuilding& building);
    /// Shows the text, translated unless said otherwise; false, for the refusals that end with it.
    bool alert(std::string_view text, bool translate = true);
    Bag bag() const;
    double now() const;

    Services services_;
    TownBox town_;
    std::map<std::pair<int, int>, Shown> shown_;
};

}  // namespace drunvald
