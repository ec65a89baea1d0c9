/*
 * Carries each building's work forward in time: the town box holds the lasting state (start time,
 * slots, product, pending result), while `shown_` caches per cell what can be worked out again. A
 * tick enters at buildingPerformAction, which hands finished work to buildingDisSellTrade or
 * buildingCraft; these settle overdue items in a loop, bring up the next one and leave one result
 * text under kResult for sending. The player's starts fill the same slots and set the start time,
 * so later ticks pick them up. The cached time belongs to one item and has to be dropped when
 * another enters processing.
 */
#include "town/town_production.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "engine/core/numbers.h"
#include "items/item_prices.h"
#include "items/item_string.h"
#include "online/placement_keys.h"
#include "town/rules/town_box.h"

namespace drunvald {
namespace {

using building_keys::kFusion;
using building_keys::kInfinite;
using building_keys::kInput;
using building_keys::kOutput;
using building_keys::kOverfilled;
using building_keys::kProcessing;
using building_keys::kProduct;
using building_keys::kResult;
using building_keys::kStartTime;

// Lower bound of the shown fraction: 3 seconds into a 600 second item would be 0.005 and shows as
// 0.01.
constexpr double kLeastProgress = 0.01;
/// The progress is shown afresh when the remaining time has moved by this much.
constexpr double kShownStep = 1;
/// The bill of materials of a craft is read up to its first empty slot, at most this far.
constexpr int kMostMaterialSlots = 100;
/// The slots that go back to the bag when a processing inventory is returned: all that the arrangement carries, since a
/// craft's materials take one slot for each bag stack they came from.
constexpr int kReturnedSlots = kBuildingSmallInventory;
/// Output slots assumed for a product of a building that has none.
constexpr int kDefaultOutputSlots = 4;
constexpr std::string_view kOutputFull = "Output inventory is full!";
constexpr double kInstantPriceFactor = 2;

// Points into the building's catalogue row and owns nothing. Null when the row or its building
// columns are absent; such a building then counts as one that does not work on inputs.
const BuildingColumns* columnsOf(const TownBuilding& building) {
    return building.row && building.row->building ? &*building.row->building : nullptr;
}

/// Disenchanters, markets and the trading post take their inputs one item at a time.
bool worksOnInputs(const TownBuilding& building) {
    const BuildingColumns* columns = columnsOf(building);
    return columns && (columns->disenchant || columns->sellItems || columns->tradingInput);
}

// The fraction of the second is dropped, so 1700.2 and 1700.9 give the same id.
std::string requestIdAt(double now) {
    return "id" + numberText(std::floor(now));
}

/// The command word of a disenchant, sell or claim result.
std::string_view settlementWord(const TownBuilding& building) {
    // The blanks around each word part it from the request id before it and the list after it, as
    // in `id1700 DIS 42#3;`. Selling is asked first, so it wins if a row has both columns.
    const BuildingColumns* columns = columnsOf(building);
    if (columns && columns->sellItems) return " SELL ";
    if (columns && columns->tradingInput) return " CLAIM ";
    return " DIS ";
}

// A pair of ints has an ordering of its own, which the map `shown_` needs of its keys.
std::pair<int, int> cellKey(GridPos cell) {
    return {cell.i, cell.j};
}

/// The bill of materials that the processing slots hold, read up to the first empty slot. A kind may lie in several
/// slots, one for each bag stack that it was taken from; those are counted together.
std::vector<CraftMaterial> processingBill(const StorageBox& box, const std::string& name) {
    // Kinds keep the order in which they first appear: slots with 3 of A, 2 of B and 4 of A give A
    // 7, B 2. Slot text that does not parse ends the reading just as an empty slot does.
    std::vector<CraftMaterial> bill;
    for (int k = 1; k <= kMostMaterialSlots; ++k) {
        const Value& slot = box[TownBox::key(name, kProcessing, k)];
        const std::optional<Item> material = holdsItem(slot) ? stringToItem(slot.toText()) : std::nullopt;
        if (!material) break;
        // A missing count means one item, and a count below 1 is raised to 1, so no entry of the
        // bill asks for nothing.
        const int count = std::max(material->count.value_or(1), 1);
        const auto same =
            std::ranges::find_if(bill, [&](const CraftMaterial& m) { return isSameKind(m.kind, *material); });
        if (same == bill.end()) {
            bill.push_back({.kind = *material, .count = count});
        } else {
            same->count += count;
        }
    }
    return bill;
}

}  // namespace

// Members are initialised in the order of their declaration, so `services_` must stay declared
// before `town_`: the parameter has been moved from by then, and the box is reached through the
// member.
TownProduction::TownProduction(Services services) : services_(std::move(services)), town_(services_.state.townbox) {}

Bag TownProduction::bag() const {
    return Bag(services_.state, services_.state.globalData.bagTabCount);
}

// Wall-clock seconds, the unit of the start times in the box, so a stored start can still be
// compared after the game has been closed.
double TownProduction::now() const {
    return services_.state.system.wallClock.seconds();
}

std::optional<WorkProgress> TownProduction::progress(GridPos cell) const {
    const auto found = shown_.find(cellKey(cell));
    return found == shown_.end() ? std::nullopt : found->second.progress;
}

std::optional<double> TownProduction::cachedTime(const TownBuilding& building) {
    Shown& shown = shown_[cellKey(building.cell)];
    // A calculation that yields nothing leaves the cache empty, so the next call tries again
    // instead of remembering the failure.
    if (!shown.totalProcessingTime) {
        shown.totalProcessingTime = calculateProcessingTime(building, town_.box(), services_.base);
    }
    return shown.totalProcessingTime;
}

// Passing no time is allowed: the cache is then empty and cachedTime works the time out from the
// box again.
void TownProduction::processingTimeChanged(GridPos cell, std::optional<double> time) {
    Shown& shown = shown_[cellKey(cell)];
    shown.totalProcessingTime = time;
    // The next tick shows the progress on the new time.
    shown.progress.reset();
}

// Clears the cache only. The slots and the start time in the box are separate, and a caller that
// ends the work has to see to those as well.
void TownProduction::buildingNilProcessing(const TownBuilding& building) {
    Shown& shown = shown_[cellKey(building.cell)];
    shown.totalProcessingTime.reset();
    shown.progress.reset();
}

// Discards the materials and the product without returning anything to the bag, and leaves saving
// to the caller. A new product must be written after this call, not before, or it is wiped too.
void TownProduction::emptyProcessingInventory(const TownBuilding& building) {
    const std::string name = building.name();
    StorageBox& box = town_.box();
    for (int k = 1; k <= kMostBuildingSlots; ++k) box.addToBoxNoSaving(TownBox::key(name, kProcessing, k), Value());
    box.addToBoxNoSaving(TownBox::key(name, kProduct, 1), Value());
}

void TownProduction::buildingPerformAction(const TownBuilding& building, TownHost* host) {
    const std::string name = building.name();
    StorageBox& box = town_.box();
    std::optional<double> start = box[TownBox::key(name, kStartTime)].toNumber();
    const bool isWorking = holdsItem(box[TownBox::key(name, kProcessing, 1)]);
    Shown& shown = shown_[cellKey(building.cell)];
    RequestScreen* screen = services_.requests.currentScreen();
    // With no current screen there is no request to wait for, so settling is not held back.
    const bool isRequestOpen = screen && services_.requests.getNotReturnedRequest(*screen);
    const bool isAwaited = !box[TownBox::key(name, kResult)].isNull();
    if (isAwaited && !isRequestOpen && !shown.resent) {
        // The last result has had no answer, whether work goes on or not. It is asked for once more in each visit,
        // and nothing new is settled until it is answered, so that no work is lost and none is paid twice.
        shown.resent = true;
        services_.town.sendProductionResult(building, host);
    }

    if (start && isWorking) {
        const double at = now();
        // A clock set back would hold the item for as long as it went back; its time starts again from now instead.
        if (*start > at) {
            start = at;
            box.set(TownBox::key(name, kStartTime), at);
        }
        // Without a processing time neither progress nor the due moment can be reckoned, so the
        // tick ends here and leaves the work as it is.
        const std::optional<double> time = cachedTime(building);
        if (!time) return;
        const double elapsed = at - *start;
        const double remaining = std::max(*time - elapsed, 0.0);
        // The comparison is with the value last shown, not with the last tick, so small steps add
        // up: after 60 is shown, 59.4 changes nothing and 59 is shown.
        if (!shown.progress || std::abs(shown.progress->remaining - remaining) >= kShownStep) {
            shown.progress =
                WorkProgress{.progress = std::clamp(elapsed / *time, kLeastProgress, 1.0), .remaining = remaining};
            if (host) host->progressChanged(building.cell);
        }
        // Due means strictly past the end: a start of 100 with a time of 60 settles after 160, not
        // at it. Settling writes kResult, so it waits while an earlier result still stands there.
        if (*start + *time < at && !isRequestOpen && !isAwaited) {
            if (worksOnInputs(building)) {
                buildingDisSellTrade(building, at, "", host);
            } else {
                // The server takes a craft's materials from the arrangement that it holds: one that never reached it
                // goes again, once for each settlement, before the craft is settled.
                if (!shown.arrangementResent) {
                    services_.mirror.updateLookUpTable();
                    // No request was open when the tick began, so one found now came with the
                    // update above. The craft then waits for a later tick; if none was opened, it
                    // is settled in this one.
                    if (screen && services_.requests.getNotReturnedRequest(*screen)) {
                        shown.arrangementResent = true;
                        return;
                    }
                }
                buildingCraft(building, at, "", host);
                shown.arrangementResent = false;
            }
        }
    } else if (isWorking) {
        // Work without a start time is held, not running. Items that find no room in the bag stay
        // in their slots, and the next tick tries them again.
        buildingMoveInvToBag(building, kProcessing);
    } else if (shown.progress) {
        // Nothing is in processing, whether its clock is still in the box or went with work that the server refused.
        // The box keeps a start time; only the shown progress goes.
        shown.progress.reset();
        shown.totalProcessingTime.reset();
        if (host) host->progressChanged(building.cell);
    }
    refillTradingPost(building);
}

// The old item's time is dropped first, since cachedTime would otherwise hand it out for the next
// item. Nothing is saved here; the callers do that.
bool TownProduction::buildingStartNextItemProcessing(const TownBuilding& building) {
    shown_[cellKey(building.cell)].totalProcessingTime.reset();
    const std::string name = building.name();
    StorageBox& box = town_.box();
    if (worksOnInputs(building)) {
        const int size = getBuildingInputInvSize(building).value_or(0);
        for (int k = 1; k <= size; ++k) {
            const std::string key = TownBox::key(name, kInput, k);
            if (!holdsItem(box[key])) continue;
            // The item is copied into processing before its input slot is cleared; the other way
            // round there would be nothing left to copy.
            box.addToBoxNoSaving(TownBox::key(name, kProcessing, 1), box[key]);
            box.addToBoxNoSaving(key, Value());
            cachedTime(building);
            return true;
        }
        // An empty queue takes the start time with it. The craft path below does not do this;
        // buildingCraft clears the clock itself when work ends.
        box.addToBoxNoSaving(TownBox::key(name, kStartTime), Value());
        return false;
    }

    // The processing slots are the bill of materials of the next item, taken from the bag again.
    if (!takeIntoProcessing(building, processingBill(box, name))) return false;
    cachedTime(building);
    return true;
}

bool TownProduction::takeIntoProcessing(const TownBuilding& building, const std::vector<CraftMaterial>& bill) {
    // All materials are checked before the first is removed, so a refusal leaves bag and slots
    // untouched. Each entry is compared with the whole bag count by itself, so a kind should stand
    // in the bill only once, as processingBill ensures by merging. An empty bill counts as short.
    Bag items = bag();
    const bool isShort = bill.empty() || std::ranges::any_of(bill, [&](const CraftMaterial& material) {
                             return items.findItemCountInBag(material.kind) < material.count;
                         });
    if (isShort) return false;
    const std::string name = building.name();
    StorageBox& box = town_.box();
    // The slot number runs on across materials: 5 of A from stacks of 3 and 2, then 1 of B, fill
    // slots 1, 2 and 3.
    int k = 1;
    for (const CraftMaterial& material : bill) {
        for (const Item& piece : items.removeItemCountFromBag(material.kind, material.count).pieces) {
            box.addToBoxNoSaving(TownBox::key(name, kProcessing, k++), itemToString(piece));
        }
    }
    // The remaining slots are emptied because processingBill reads up to the first empty one;
    // leftovers of a longer bill would be counted into the next.
    for (; k <= kMostBuildingSlots; ++k) box.addToBoxNoSaving(TownBox::key(name, kProcessing, k), Value());
    return true;
}

// `suffix` picks the row of slots to return. Text that does not parse as an item stays in its slot
// too, and the box is saved whether or not anything moved.
void TownProduction::buildingMoveInvToBag(const TownBuilding& building, std::string_view suffix) {
    const std::string name = building.name();
    StorageBox& box = town_.box();
    Bag items = bag();
    for (int k = 1; k <= kReturnedSlots; ++k) {
        const std::string key = TownBox::key(name, suffix, k);
        const std::optional<Item> item = holdsItem(box[key]) ? stringToItem(box[key].toText()) : std::nullopt;
        // An item that finds no room stays where it is rather than being lost.
        if (item && items.addItemToBag(*item)) box.addToBoxNoSaving(key, Value());
    }
    box.saveBox();
}

void TownProduction::buildingDisSellTrade(const TownBuilding& building, double now, std::string text, TownHost* host,
                                          bool force) {
    const std::string name = building.name();
    StorageBox& box = town_.box();
    // Each round reports the item in slot 1 and moves the next input there. With a start of 100,
    // 60 seconds an item and now at 250, the first two items end at 160 and 220 and are reported;
    // the third starts at 220, ends at 280 and is left running.
    for (;;) {
        const std::string first = TownBox::key(name, kProcessing, 1);
        if (!holdsItem(box[first])) break;
        const std::optional<Item> item = stringToItem(box[first].toText());
        // An item without UID exists on this side only; the server passes over it.
        text += fmt::format("{}#{};", item && item->uid ? *item->uid : "0", item ? item->count.value_or(1) : 1);
        box.addToBoxNoSaving(first, Value());

        // Both values are read before the next item is started, because that step drops the cached
        // time and, with an empty queue, the start time as well.
        const double finishedStart = box[TownBox::key(name, kStartTime)].toNumber().value_or(now);
        const double finishedTime = cachedTime(building).value_or(0);
        std::optional<double> start;
        std::optional<double> time;
        if (buildingStartNextItemProcessing(building)) {
            // The next item starts when the last one ended, not now, so time that passed while the
            // player was away counts for the whole queue.
            start = finishedStart + finishedTime;
            box.addToBoxNoSaving(TownBox::key(name, kStartTime), *start);
            time = cachedTime(building);
        } else {
            buildingNilProcessing(building);
        }
        // With `force` the end time is ignored and the loop runs until no next item starts or its
        // time cannot be reckoned.
        if (!start || !time || (*start + *time >= now && !force)) break;
    }
    if (!text.empty()) {
        // The result is put in the box before sending, because buildingPerformAction looks there
        // for an unanswered one to send again.
        box.addToBoxNoSaving(TownBox::key(name, kResult),
                             requestIdAt(now) + std::string(settlementWord(building)) + text);
        services_.town.sendProductionResult(building, host);
    }
    box.saveBox();
    if (host) host->buildingChanged(building.cell);
}

double TownProduction::freeOutputSpace(const TownBuilding& building, const Item& product, int settled) const {
    const std::string name = building.name();
    const StorageBox& box = services_.state.townbox;
    const std::optional<OutputSlots> output = getBuildingOutputInvSize(building);
    // A building without a size, or marked as having no slots, is reckoned with the default
    // number.
    const int size = output && !output->noSlots ? output->count : kDefaultOutputSlots;
    double free = 0;
    for (int k = 1; k <= size; ++k) free += holdsItem(box[TownBox::key(name, kOutput, k)]) ? 0 : 1;
    const ItemSubTypeRow* kind = product.subType();
    const int stack = kind ? kind->stack.value_or(1) : 1;
    if (free <= 1 && stack > 1) {
        // Partial stacks of the same product take more of it.
        for (int k = 1; k <= size; ++k) {
            const Value& held = box[TownBox::key(name, kOutput, k)];
            const std::optional<Item> item = holdsItem(held) ? stringToItem(held.toText()) : std::nullopt;
            if (item && item->uid == product.uid && item->count.value_or(1) < stack) {
                free += stack - item->count.value_or(1);
            }
        }
    }
    // Crafts settled in this run are not in the output slots yet, so they are taken off as parts
    // of a stack: 2 empty slots, a stack of 10 and 5 settled leave 2 - 0.5 = 1.5. The lower limit
    // of 1 keeps a stack size of 0 from dividing by zero.
    return free - static_cast<double>(settled) / std::max(stack, 1);
}

void TownProduction::buildingCraft(const TownBuilding& building, double now, std::string text, TownHost* host,
                                   int settled) {
    const std::string name = building.name();
    StorageBox& box = town_.box();
    // Materials without a product cannot be settled, so they go back to the bag and no result is
    // written.
    if (!holdsItem(box[TownBox::key(name, kProduct, 1)])) {
        if (holdsItem(box[TownBox::key(name, kProcessing, 1)])) buildingMoveInvToBag(building, kProcessing);
        return;
    }
    const bool isEndless = massProduction(building);
    std::optional<double> start = box[TownBox::key(name, kStartTime)].toNumber();
    for (;;) {
        const std::string productText = box[TownBox::key(name, kProduct, 1)].toText();
        const std::optional<Item> product = stringToItem(productText);
        const double time = cachedTime(building).value_or(0);
        // One run repeats one product, so its text is kept once and only the count grows. It is
        // read before emptyProcessingInventory clears the product slot.
        if (text.empty()) text = productText;
        const int overflow = box[TownBox::key(name, kOverfilled)].intOr(0);
        // Work goes on only with mass production set, no overflow, a readable product and room
        // left for it; otherwise this craft is the last.
        const bool goesOn = isEndless && overflow == 0 && product && freeOutputSpace(building, *product, settled) > 0;
        if (goesOn && start) {
            *start += time;
            if (buildingStartNextItemProcessing(building)) {
                // The start is written only for a craft that is still running; one that is already
                // overdue is settled in the next round, with `*start` carrying its time. From 100
                // with 60 seconds each and now at 250, the start moves to 160 unwritten, then to
                // 220, which ends at 280 and is stored.
                if (*start + cachedTime(building).value_or(0) >= now)
                    box.addToBoxNoSaving(TownBox::key(name, kStartTime), *start);
            } else {
                // The bag no longer holds the bill, so mass production ends here although the
                // outputs still have room.
                buildingNilProcessing(building);
                emptyProcessingInventory(building);
                start.reset();
            }
        } else {
            buildingNilProcessing(building);
            emptyProcessingInventory(building);
            start.reset();
        }
        const bool isDueAgain =
            start && *start + cachedTime(building).value_or(0) < now && holdsItem(box[TownBox::key(name, kProduct, 1)]);
        if (!isDueAgain) break;
        ++settled;
    }
    // `settled` counts the crafts before the last one, hence the 1 added: two finished crafts
    // leave the loop with 1 and are reported as `#2`.
    box.addToBoxNoSaving(TownBox::key(name, kResult),
                         fmt::format("{} CRAFT {}#{}", requestIdAt(now), text, settled + 1));
    if (!isEndless) emptyProcessingInventory(building);
    // The work has ended when nothing goes on: its clock goes with it, so that the next tick finds the building idle.
    if (!start) box.addToBoxNoSaving(TownBox::key(name, kStartTime), Value());
    // Saved before sending, so the result text is already stored while its answer is awaited.
    box.saveBox();
    services_.town.sendProductionResult(building, host);
    if (host) host->buildingChanged(building.cell);
}

bool TownProduction::startDisenchanting(const TownBuilding& building, TownHost* host) {
    const std::string name = building.name();
    StorageBox& box = town_.box();
    if (box[TownBox::key(name, kOverfilled)].intOr(0) > 0) {
        services_.requests.alert(services_.state.texts.translate(kOutputFull));
        return false;
    }
    // Three cases follow: an item with a clock is running and refuses the start, a held item only
    // gets its clock, and an empty slot takes the first queued input.
    const bool isWorking = holdsItem(box[TownBox::key(name, kProcessing, 1)]);
    if (isWorking && !box[TownBox::key(name, kStartTime)].isNull()) return false;
    if (!isWorking && !buildingStartNextItemProcessing(building)) {
        // The failed attempt has cleared the start time in the box, and that still has to be
        // saved.
        box.saveBox();
        return false;
    }
    box.addToBoxNoSaving(TownBox::key(name, kStartTime), now());
    // Set only when a queued item was taken; giving a held item its clock leaves the flag as it
    // was.
    if (!isWorking) box.addToBoxNoSaving(TownBox::key(name, kInfinite), 1);
    box.saveBox();
    services_.mirror.updateLookUpTable();
    if (host) host->buildingChanged(building.cell);
    return true;
}

bool TownProduction::startCraft(const TownBuilding& building, const CraftOrder& order, TownHost* host) {
    const std::string name = building.name();
    StorageBox& box = town_.box();
    const bool isBusy =
        holdsItem(box[TownBox::key(name, kProcessing, 1)]) && holdsItem(box[TownBox::key(name, kProduct, 1)]);
    if (isBusy || order.materials.empty()) return false;
    // All refusals come before the first change to bag or box.
    Bag items = bag();
    const bool isShort = std::ranges::any_of(order.materials, [&](const CraftMaterial& material) {
        return items.findItemCountInBag(material.kind) < material.count;
    });
    if (isShort) return alert("Not enough materials!");
    if (box[TownBox::key(name, kOverfilled)].intOr(0) != 0) return alert(kOutputFull);

    // Emptying comes first because it clears the product slot too. The result of
    // takeIntoProcessing needs no look, as the same check has just passed on an unchanged bag.
    // startClock then saves all these writes at once.
    emptyProcessingInventory(building);
    takeIntoProcessing(building, order.materials);
    box.addToBoxNoSaving(TownBox::key(name, kProduct, 1), itemToString(order.product));
    startClock(building);
    if (host) host->buildingChanged(building.cell);
    return true;
}

bool TownProduction::startFusion(const TownBuilding& building, TownHost* host) {
    const std::string name = building.name();
    StorageBox& box = town_.box();
    if (holdsItem(box[TownBox::key(name, kProcessing, 1)])) return false;
    // The first fusion slot sets the pattern for the others; an empty or differing slot resets
    // `product`, which also ends the loop.
    const Value& first = box[TownBox::key(name, kFusion, 1)];
    std::optional<Item> product = holdsItem(first) ? stringToItem(first.toText()) : std::nullopt;
    // Alike in kind and upgrade: the units may come from stacks of their own UIDs.
    for (int k = 2; k <= kItemsForFusion && product; ++k) {
        const Value& slot = box[TownBox::key(name, kFusion, k)];
        const std::optional<Item> item = holdsItem(slot) ? stringToItem(slot.toText()) : std::nullopt;
        if (!item || !isSameKind(*item, *product) || item->upgradeLvl != product->upgradeLvl) product.reset();
    }
    if (!product) {
        // The text is joined from parts that are already translated and a number, so it must not
        // go through translation again.
        return alert(
            fmt::format("{}{}{}", services_.state.texts.translate("Info: "), kItemsForFusion,
                        services_.state.texts.translate(" identical items are required to start the fusion process!")),
            false);
    }
    if (box[TownBox::key(name, kOverfilled)].intOr(0) != 0) return alert(kOutputFull);
    // Nothing is fused beyond the highest rarity that the catalogue knows.
    if (!findItemRarity(product->rarityID + 1)) return false;

    product->rarityID += 1;
    // The UID is updated after the rarity has been raised and before the product is written as
    // text, so the stored product carries the updated one.
    updateItemUID(*product);
    if (services_.checkItemAchievement) services_.checkItemAchievement(*product);
    box.addToBoxNoSaving(TownBox::key(name, kProduct, 1), itemToString(*product));
    // The fused items become the processing slots and thereby the bill for mass production: five
    // slots with one item each are read by processingBill as one entry of 5, taken from the bag
    // next time.
    for (int k = 1; k <= kItemsForFusion; ++k) {
        const std::string slot = TownBox::key(name, kFusion, k);
        box.addToBoxNoSaving(TownBox::key(name, kProcessing, k), box[slot]);
        box.addToBoxNoSaving(slot, Value());
    }
    startClock(building);
    if (host) host->buildingChanged(building.cell);
    return true;
}

// Expects the slots to be filled already. The cached time is dropped so that it is reckoned for
// the new item, and the save here also covers the callers' unsaved writes.
void TownProduction::startClock(const TownBuilding& building) {
    shown_[cellKey(building.cell)].totalProcessingTime.reset();
    town_.box().addToBoxNoSaving(TownBox::key(building.name(), kStartTime), now());
    town_.box().saveBox();
    services_.mirror.updateLookUpTable();
}

bool TownProduction::alert(std::string_view text, bool translate) {
    services_.requests.alert(translate ? services_.state.texts.translate(text) : std::string(text));
    return false;
}

void TownProduction::setMassProduction(const TownBuilding& building, bool on) {
    town_.box().set(TownBox::key(building.name(), kInfinite), on ? 1 : 0);
}

// A flag that was never set reads as 0 and so as off.
bool TownProduction::massProduction(const TownBuilding& building) const {
    return services_.state.townbox[TownBox::key(building.name(), kInfinite)].numberOr(0) == 1;
}

double TownProduction::instantPrice(const TownBuilding& building) const {
    const std::string name = building.name();
    const StorageBox& box = services_.state.townbox;
    double value = 0;
    const auto add = [&](const Value& text) {
        if (const std::optional<Item> item = holdsItem(text) ? stringToItem(text.toText()) : std::nullopt) {
            value += getTotalItemValue(*item);
        }
    };
    // Only the first processing slot is priced, since buildings that work on inputs hold one item
    // there at a time.
    add(box[TownBox::key(name, kProcessing, 1)]);
    const int size = getBuildingInputInvSize(building).value_or(0);
    for (int k = 1; k <= size; ++k) add(box[TownBox::key(name, kInput, k)]);
    // Items worth 10 and 5.25 together cost 2 * 15.25 = 30.5, rounded to 31.
    return roundHalfUp(kInstantPriceFactor * value);
}

bool TownProduction::instantDisenchanting(const TownBuilding& building, TownHost* host) {
    const std::string name = building.name();
    StorageBox& box = town_.box();
    StorageBox& purse = services_.state.localStorage.bagTab(1);
    const double diamonds = purse["diamonds"].numberOr(0);
    const double price = instantPrice(building);
    // Settling anew now would put a result whose answer is still awaited out of reach.
    if (price <= 0 || price > diamonds || !box[TownBox::key(name, kResult)].isNull()) return false;
    // An input is moved up before the diamonds are taken, so a start that fails costs nothing.
    if (!holdsItem(box[TownBox::key(name, kProcessing, 1)])) {
        if (!buildingStartNextItemProcessing(building)) return false;
        box.addToBoxNoSaving(TownBox::key(name, kStartTime), now());
    }
    purse.set("diamonds", diamonds - price);
    if (host) host->showDiamonds(diamonds - price);
    // The price leads the list as its own entry, such as `INST#31;`, ahead of the settled items.
    // It was reckoned before the queue was moved and matches what was taken from the purse.
    buildingDisSellTrade(building, now(), fmt::format("INST#{};", numberText(price)), host, true);
    return true;
}

void TownProduction::refillTradingPost(const TownBuilding& building) {
    const BuildingColumns* columns = columnsOf(building);
    Shown& shown = shown_[cellKey(building.cell)];
    StorageBox& settings = services_.state.databox;
    if (!columns || !columns->tradingInput || shown.tradingInputRefreshed) return;
    // Leaves the flag unset, so switching the setting on later still refills in the same visit.
    if (!settings["refreshTradingInputs"].boolOr(true)) return;

    const std::string name = building.name();
    StorageBox& box = town_.box();
    int drop = 1;
    const int size = getBuildingInputInvSize(building).value_or(0);
    for (int k = 1; k <= size; ++k) {
        const std::string slot = TownBox::key(name, kInput, k);
        // The slot is emptied even when no drop is left for it. `drop` keeps its place between
        // slots: with drops stored at 2 and 5 and three inputs, the first gets 2, the second 5 and
        // the third stays empty.
        box.addToBoxNoSaving(slot, Value());
        while (drop <= kSaveDropsCount && settings[fmt::format("saveDrops{}", drop)].isNull()) ++drop;
        if (drop > kSaveDropsCount) continue;
        const std::string stored = fmt::format("saveDrops{}", drop);
        box.addToBoxNoSaving(slot, settings[stored]);
        // Clearing the stored drop makes this a move, and it is also what lets the search above
        // step on to the next one.
        settings.addToBoxNoSaving(stored, Value());
    }
    shown.tradingInputRefreshed = true;
    box.saveBox();
    settings.saveBox();
}

}  // namespace drunvald
