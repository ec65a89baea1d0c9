#include "town/town_requests.h"

#include <cmath>

#include <fmt/core.h>

#include "engine/core/json.h"
#include "engine/core/numbers.h"
#include "frame/state/string_operations.h"
#include "items/bag.h"
#include "items/item_string.h"
#include "items/slot_range.h"

namespace drunvald {
namespace {

constexpr std::string_view kDestroyMessageKey = "msg_destroy_building";

std::optional<double> numberField(std::string_view text) {
    return parseNumber(text);
}

std::optional<int> wholeField(std::string_view text) {
    const auto number = parseNumber(text);
    if (!number || std::floor(*number) != *number) return std::nullopt;
    return toInt(*number);
}

}  // namespace

std::string TownRequests::requestId() const {
    return "id" + numberText(std::floor(state_.system.wallClock.seconds()));
}

void TownRequests::sendTownRequest(std::string key, std::string command, TownSteps steps, bool force, bool giveUp) {
    requests_.createRequest({
        .key = std::move(key),
        .path = std::string(kPath),
        .body = requests_.envelope(command),
        .listener =
            [self = Ref<TownRequests>(*this), steps = std::move(steps)](const HttpReply& reply) {
                if (self) self->townReplyListener(reply, steps);
            },
        .noTimeOut = !giveUp,
        .force = force,
    });
}

void TownRequests::setDiamonds(double diamonds) {
    state_.localStorage.bagTab(1).set("diamonds", diamonds);
}

void TownRequests::confirmedItemChange() {
    state_.raiseLookupVersion();
    mirror_.updateLookUpTable();
}

void TownRequests::buildBuilding(const ElementRow& row, TownHost& host) {
    const CostRow* cost = findCostByID(row.costID);
    const std::optional<GridPos> spot = host.selectedSpot();
    if (!cost || !cost->diamonds || !spot) return;
    const double price = *cost->diamonds;
    const bool isTutorialGift = host.marketTutorialStep() == 1 && row.id == kMarketId;
    if (state_.localStorage.bagTab(1)["diamonds"].numberOr(0) < price && !isTutorialGift) {
        requests_.alert(fmt::format("You need {} diamonds to buy this building!", numberText(price)));
        return;
    }
    const ElementId id = row.id;
    TownSteps steps{.built = [this, id, host = Ref<TownHost>(host)](double diamonds, std::string_view record) {
        if (host && host->marketTutorialStep() != 0) host->setMarketTutorialStep(2);
        if (host) host->placeBuilding(id, record);
        setDiamonds(diamonds);
        if (host) host->showDiamonds(diamonds);
    }};
    sendTownRequest("buildBuilding", fmt::format("{} BUILD {}|{}|{}", requestId(), id, spot->i, spot->j),
                    std::move(steps), false, true);
}

bool TownRequests::upgradeBuilding(const TownBuilding* building, TownHost* host) {
    if (!building || !building->row) return false;
    if (building->rank >= kBuildingMaxRank && building->lvl >= kBuildingMaxLvl) return false;
    if (!requests_.currentScreen()) return false;
    TownSteps steps{.upgraded = [this, raised = *building, host = Ref<TownHost>(host)](double diamonds, int level,
                                                                                       int rank) mutable {
        raised.rank = rank;
        raised.lvl = level;
        const BuildingColumns* columns = raised.row->building ? &*raised.row->building : nullptr;
        if (rank == 1 && columns && columns->upgradeRecipeOnLevelUp) {
            town_.learnRecipesByID(columns->recipeSpecifications, raised.name(), level);
            town_.box().saveBox();
        }
        setDiamonds(diamonds);
        if (!host) return;
        host->buildingRaised({.cell = raised.cell,
                              .rank = rank,
                              .lvl = level,
                              .processingTime = calculateProcessingTime(raised, town_.box(), processing_)});
        host->showDiamonds(diamonds);
        host->buildingChanged(raised.cell);
    }};
    sendTownRequest("upgradeBuilding",
                    fmt::format("{} UPGRADE {}|{}|", requestId(), building->cell.i, building->cell.j), std::move(steps),
                    true, false);
    return true;
}

void TownRequests::buildingOpenRecipeSelection(const TownBuilding& building, RecipeChooser& chooser,
                                               std::function<void()> update) {
    const RecipeChoice choice = RecipeChoice::forBuilding(building, town_.box());
    const bool isOpen = chooser.open(choice, [this, self = Ref<TownRequests>(*this), building, slot = choice.targetKey,
                                              update = std::move(update)](const std::string& uid, int tab) {
        if (self) learnRecipe(building, {.uid = uid, .slot = slot, .tab = tab}, update);
    });
    if (!isOpen) requests_.alert(state_.texts.translate("popNoNewRecipes"));
}

void TownRequests::learnRecipe(const TownBuilding& building, const ChosenRecipe& recipe, std::function<void()> update) {
    TownSteps steps{.learned = update, .refused = [this, recipe, update] {
                        giveRecipeBack(recipe);
                        if (update) update();
                    }};
    sendTownRequest("learnRecipe",
                    fmt::format("{} RECIPE {}|{}|{}", requestId(), building.cell.i, building.cell.j, recipe.uid),
                    std::move(steps), true, false);
}

void TownRequests::giveRecipeBack(const ChosenRecipe& recipe) {
    StorageBox& box = town_.box();
    const std::optional<Item> held = stringToItem(box[recipe.slot].toText());
    // A fetch since may have rebuilt the town from the server, which knows where the recipe lies.
    if (!held || held->uid != recipe.uid) return;
    Bag bag(state_, state_.globalData.bagTabCount);
    if (!bag.addItemToBag(*held, {.tab = recipe.tab}) && !bag.addItemToBag(*held)) {
        // With no room anywhere the recipe stays in the slot, and where it lies comes from the server again.
        mirror_.fetchLookupTable();
        return;
    }
    box.set(recipe.slot, Value());
}

void TownRequests::destroyBuilding(const TownBuilding& building, TownHost* host) {
    // Nothing could carry the body, and nothing sends the stored one again.
    if (!requests_.currentScreen()) return;
    const std::string command = fmt::format("{} DESTROY {}|{}", requestId(), building.cell.i, building.cell.j);
    town_.box().set(kDestroyMessageKey, requests_.envelope(command));
    // Only the server's "DESTROYED" takes the building away: after an error or a time-out it may still stand there,
    // and the next adventure fetch shows whichever is true.
    TownSteps steps{.destroyed = [this, name = building.name(), cell = building.cell, host = Ref<TownHost>(host)] {
        town_.clearEntry(name, cell, true);
        if (host) host->giveSpotBack(cell);
    }};
    sendTownRequest("destroyBuilding", command, std::move(steps), true, true);
}

void TownRequests::sendProductionResult(const TownBuilding& building, TownHost* host) {
    const std::string name = building.name();
    const Value& result = town_.box()[TownBox::key(name, building_keys::kResult)];
    if (!result.isString() || !building.row || !building.row->building) return;
    const BuildingColumns& columns = *building.row->building;
    const std::string command =
        fmt::format("{}|{}|{}", result.toText(), numberText(state_.lookupTable["updateID"].numberOr(0)), name);

    const Ref<TownHost> shown(host);
    // The answer is this result's: a later one in the box, should there be one, waits for its own.
    const auto forget = [this, name, sent = result.toText()] {
        const std::string key = TownBox::key(name, building_keys::kResult);
        if (town_.box()[key].toText() == sent) town_.box().set(key, Value());
    };
    // The trading post's claim hands over the claimed items themselves, into its outputs.
    if (columns.disenchant || columns.tradingInput || !columns.recipeSpecifications.empty()) {
        TownSteps steps{.crafted = [this, building, shown](const Value& items) { onCrafted(building, items, shown); },
                        .refused = forget};
        if (!columns.recipeSpecifications.empty()) {
            // The work that goes on from this result, the next item of a mass production, keeps the clock that it has
            // now; a craft started once the result was settled has a clock of its own.
            const std::string clock = TownBox::key(name, building_keys::kStartTime);
            steps.refused = [this, forget, name, clock, goesOnFrom = town_.box()[clock].toNumber(),
                             cell = building.cell, shown] {
                forget();
                abandonCraft(name, town_.box()[clock].toNumber() == goesOnFrom);
                if (shown) shown->buildingChanged(cell);
            };
        }
        sendTownRequest("CraftItems", command, std::move(steps), false, true);
    } else if (columns.sellItems) {
        TownSteps steps{.sold =
                            [this, forget, cell = building.cell, shown](double diamonds) {
                                setDiamonds(diamonds);
                                forget();
                                if (!shown) return;
                                shown->showDiamonds(diamonds);
                                shown->buildingChanged(cell);
                            },
                        .refused = forget};
        sendTownRequest("marketSellItems", command, std::move(steps), false, true);
    }
}

void TownRequests::onCrafted(const TownBuilding& building, const Value& items, const Ref<TownHost>& host) {
    const std::string name = building.name();
    StorageBox& box = town_.box();
    const std::optional<OutputSlots> output = getBuildingOutputInvSize(building);
    if (items.isArray() && output && !output->noSlots) {
        SlotRange slots(box, TownBox::key(name, building_keys::kOutput), output->count,
                        TownBox::key(name, building_keys::kOverfilled));
        for (const Value& entry : items.items()) {
            const std::optional<Item> item = entry.isString() ? stringToItem(entry.toText()) : std::nullopt;
            if (item && !slots.add(*item)) {
                state_.system.log.error("no room for a product of {}", name);
            }
        }
        if (host && !items.items().empty()) host->buildingChanged(building.cell);
    }
    box.addToBoxNoSaving(TownBox::key(name, building_keys::kResult), Value());
    box.saveBox();
}

void TownRequests::abandonCraft(const std::string& name, bool isItsWork) {
    // The settled work took its materials out of the bag, and a mass production those of its next item too; the
    // server has taken none of them. The work ends, and where every item lies comes from the server again, which puts
    // them all back into the bag. A craft started since goes on: the server is told of it before the fetch, so that
    // the fetch brings it back as it is.
    if (isItsWork) {
        town_.clearWork(name, true);
    } else {
        mirror_.updateLookUpTable();
    }
    mirror_.fetchLookupTable();
}

void TownRequests::refuse(std::string_view text, bool thenMenu) {
    RequestScreen* screen = requests_.currentScreen();
    if (!screen) return;
    std::function<void()> onOk;
    if (thenMenu) onOk = goToMenu_;
    screen->alert(state_.texts.translate(text), std::move(onOk));
}

void TownRequests::townReplyListener(const HttpReply& reply, const TownSteps& steps) {
    const std::string& text = reply.text;
    if (reply.status != HttpReply::kOk) return;
    // A confirmed destroy is booked even when its scene has gone meanwhile.
    if (text.starts_with("DESTROYED")) {
        state_.townbox.set(kDestroyMessageKey, Value());
        if (steps.destroyed) steps.destroyed();
        return;
    }
    if (!requests_.currentScreen()) return;

    const auto rest = [&](std::string_view word) { return std::string_view(text).substr(word.size()); };
    if (text.starts_with("BUILT")) {
        const auto parts = splitString(rest("BUILT"), "|");
        const auto diamonds = parts.size() == 2 ? numberField(parts[0]) : std::nullopt;
        if (diamonds && steps.built) steps.built(*diamonds, parts[1]);
    } else if (text.starts_with("UPGRADED")) {
        const auto parts = splitString(rest("UPGRADED"), "|");
        if (parts.size() != 3) return;
        const auto diamonds = numberField(parts[0]);
        const auto level = wholeField(parts[1]);
        const auto rank = wholeField(parts[2]);
        // A level or rank that no building reaches would teach recipes of tiers that no catalogue row has.
        if (!level || *level < 1 || *level > kBuildingMaxLvl) return;
        if (!rank || *rank < 1 || *rank > kBuildingMaxRank) return;
        if (diamonds && steps.upgraded) steps.upgraded(*diamonds, *level, *rank);
    } else if (text.starts_with("SOLD_ITEMS")) {
        const auto parts = splitString(rest("SOLD_ITEMS"), "|");
        const auto diamonds = parts.empty() ? std::nullopt : numberField(parts.front());
        if (!diamonds) return;
        if (!steps.sold) return setDiamonds(*diamonds);
        state_.raiseLookupVersion();
        steps.sold(*diamonds);
        mirror_.updateLookUpTable();
    } else if (text.starts_with("CRAFTED")) {
        if (!steps.crafted) return;
        const std::optional<Value> items = parseJson(rest("CRAFTED"));
        steps.crafted(items && items->isArray() ? *items : Value::array());
        confirmedItemChange();
    } else if (text.starts_with("LEARNED")) {
        if (!steps.learned) return;
        steps.learned();
        confirmedItemChange();
    } else if (text.starts_with("CRAFT_NO_MATS")) {
        if (steps.refused) steps.refused();
        refuse("Crafting failed due to insufficient materials! Server and client are async.");
    } else if (text.starts_with("CRAFT_NOK")) {
        if (steps.refused) steps.refused();
        refuse("Crafting failed serverside!");
    } else if (text.starts_with("UPGRADE NOK")) {
        refuse("Building upgrade failed!");
    } else if (text == "LT_NOK_SELL" || text == "LT_NOK_UPGRADE") {
        if (steps.refused) steps.refused();
        if (goToMenu_) goToMenu_();
    } else if (text == "LT_NOK_DIS" || text == "DIA_NOK_DIS") {
        if (steps.refused) steps.refused();
        refuse("Out of sync error!\n\nGo to Menu to resolve the issue.", true);
    } else if (text == "NOT_UPGRADEABLE") {
        refuse("Item not upgradeable!");
    } else if (text == "NOK") {
        // The server keeps things as they were, a recipe that it would not learn in the bag.
        if (steps.refused) steps.refused();
    }
}

}  // namespace drunvald
