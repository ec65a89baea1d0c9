/*
 * Holds the popup's decisions apart from its drawing: which buttons it offers, how an item
 * compares with the worn gear, and what the stat columns, upgrade state and void texts say. Except
 * for SlotHolding, which reads and writes the box the item lies in, the functions only compute
 * results from their arguments and the item tables. makeStatRow settles how many lines a label
 * takes, and statValuesColumn and statBonusColumn both follow that same list of rows, which keeps
 * labels, values and bonuses on one level.
 */
#include "items/ui/item_popup_rules.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/numbers.h"
#include "frame/state/storage_box.h"
#include "frame/state/string_operations.h"
#include "items/item_prices.h"
#include "items/item_string.h"
#include "items/ui/item_popup.h"
#include "items/ui/item_selection_popup.h"

namespace drunvald {
namespace {

constexpr std::string_view kManaMultiplier = "Mana_Multiplier";
// Serves both as the factor for percentages and as the base taken off the mana multiplier.
constexpr double kWhole = 100;

bool hasSlot(const ItemPopupParams& params) {
    return params.slot && params.slotbox;
}

/// The fourth place holds the first of these that the caller asked for.
std::optional<ItemPopupAction> choiceAction(const ItemPopupParams& params, const StorageBox& advbox) {
    if (params.changeType) return ItemPopupAction::Change;
    if (params.equipSlot) {
        // An item the guardian may not wear gets no button at all, not a Select or Link in its place.
        if (!itemMayGoIntoSlot(params.item, advbox, {})) return std::nullopt;
        return ItemPopupAction::Equip;
    }
    if (params.selectbutton) return ItemPopupAction::Select;
    if (params.linkfield) return ItemPopupAction::Link;
    return std::nullopt;
}

/// A number without a trailing ".0", rounded to one decimal.
std::string oneDecimal(double value) {
    // Scaling by ten moves the kept decimal before the point for the rounding: 12.34 becomes
    // 123.4, then 123, then 12.3.
    return numberText(roundHalfUp(value * 10) / 10);
}

std::string unitSuffix(const ItemStatRow& row) {
    return row.unit.empty() ? std::string() : " " + std::string(row.unit);
}

}  // namespace

// The item is held by value, so later changes to the popup's parameters do not reach it; the box
// is only pointed to and must outlive this. A missing slot becomes an empty key, which the other
// methods take as no slot.
SlotHolding SlotHolding::of(const ItemPopupParams& params) {
    return {params.slotbox, params.slot.value_or(""), params.item};
}

// Reads the box anew on each call, so the answer is right only for that moment. Text that gives no
// item counts as not held. Two items without a UID are equal in that respect, and then the kind
// alone decides.
bool SlotHolding::holdsItem() const {
    if (!box || key.empty()) return false;
    const std::optional<Item> held = stringToItem((*box)[key].toText());
    return held && held->uid == item.uid && isSameKind(*held, item);
}

// Does not ask holdsItem itself: the caller has to do so just before, or it may overwrite another
// item that has moved into the slot. Without a box or key nothing happens.
void SlotHolding::write(const std::string& itemString) const {
    if (box && !key.empty()) box->set(key, itemString);
}

void SlotHolding::clear() const {
    if (box && !key.empty()) box->set(key, {});
}

// Upgrade counts as offered even while upgradeHidden is set, since it still has its place in the
// bar.
bool ItemPopupOffer::offers(ItemPopupAction action) const {
    return std::ranges::find(bar, action) != bar.end();
}

// The order of the pushes is the order of the buttons from the left. For a removable item in a
// slot, with three bag tabs and a permitted equipSlot, the bar is Sell, Upgrade, Equip, MoveTo.
ItemPopupOffer chooseItemPopupButtons(const ItemPopupParams& params, int bagTabCount, const StorageBox& advbox) {
    ItemPopupOffer offer;
    const bool mayRemove = params.removable.value_or(true);
    const bool oneTab = bagTabCount <= 1;
    if (mayRemove && !params.noOperation) offer.bar.push_back(ItemPopupAction::Sell);
    // noOperation drops Sell altogether but only hides Upgrade.
    if (mayRemove) {
        offer.bar.push_back(ItemPopupAction::Upgrade);
        offer.upgradeHidden = params.noOperation || params.item.type().nonupgradable;
    }
    // An unset removable counts as yes for Sell and Upgrade but as no here: AddToBag needs it set
    // to true, or a changeType.
    const bool addable = params.changeType || params.removable.value_or(false);
    if (hasSlot(params) && oneTab && addable) offer.bar.push_back(ItemPopupAction::AddToBag);
    if (const auto action = choiceAction(params, advbox)) offer.bar.push_back(*action);
    const bool movable = params.changeType || mayRemove;
    // AddToBag belongs to a single tab and MoveTo to several, so the two never meet. With several
    // tabs at most Sell, Upgrade and one choice come before, which leaves the fourth place for
    // MoveTo.
    if (hasSlot(params) && !oneTab && offer.bar.size() < ItemPopupOffer::kBarSlots && movable) {
        offer.bar.push_back(ItemPopupAction::MoveTo);
    }
    offer.lockToggle = hasSlot(params);
    offer.countSpinner = params.item.count.value_or(1) > 1;
    offer.skinsButton = params.changeType.has_value();
    return offer;
}

// Item stats are found by index and worn totals by name, both following allItemStats. A weight of
// 0.5 on a value of 10 with an upgrade of 4 now and 10 at most adds 7 to current and 10 to
// maximum.
WorthComparison compareWithWornGear(const Item& item, const EquipmentTotals& worn) {
    WorthComparison comparison;
    const auto& stats = allItemStats();
    for (size_t stat = 0; stat < stats.size(); ++stat) {
        const ItemStatRow& row = stats[stat];
        const std::array weights{row.tower, row.offense, row.defense};
        const double value = item.stats[stat].value_or(0);
        const double total = worn[row.name];
        for (size_t category = 0; category < weights.size(); ++category) {
            // Stats that are missing, 0 or negative add nothing, not even an upgrade value.
            if (value > 0) {
                comparison.current[category] += weights[category] * (value + getItemUpgradeValue(item, stat));
                comparison.maximum[category] += weights[category] * (value + getItemUpgradeValue(item, stat, true));
            }
            if (total > 0) comparison.guardian[category] += weights[category] * total;
        }
    }
    return comparison;
}

std::string comparisonFigure(double sum, double guardianSum) {
    // Also keeps the division below from a zero divisor. With sums of 25 and 200 the figure is 25
    // / 200 * 100, "+12.5%".
    if (guardianSum <= 0) return "-";
    return fmt::format("+{:.1f}%", sum / guardianSum * kWhole);
}

StatRow makeStatRow(size_t stat, const std::string& translatedName) {
    std::string label = translatedName;
    std::ranges::replace(label, '_', '-');
    label += ": ";
    // The ": " is already counted: a name of 28 bytes makes 30 and stays whole, one of 29 is
    // broken. Bytes are counted, so a letter stored in two bytes counts twice.
    if (label.size() <= kLongestStatLabel) return {stat, std::move(label)};
    const auto broken = insertNewline(label);
    // If no break could be made, the long label stays on one line and twoLines stays false, so the
    // columns do not skip a line for it.
    return {stat, broken.value_or(label), broken.has_value()};
}

std::vector<size_t> shownStats(const Item& item) {
    std::vector<size_t> shown;
    for (size_t stat = 0; stat < item.stats.size(); ++stat) {
        // Tests whether the stat is present, not its value. The index also serves for
        // allItemStats.
        if (item.stats[stat]) shown.push_back(stat);
    }
    return shown;
}

// Every row ends with a line break, so a value's line depends on all the rows before it. Any extra
// break put in here needs its counterpart in statBonusColumn, or the bonuses slip beside the wrong
// stats.
std::string statValuesColumn(const Item& item, const std::vector<StatRow>& rows,
                             const std::optional<std::string>& uid) {
    std::string column;
    for (const StatRow& row : rows) {
        const ItemStatRow& stat = allItemStats()[row.stat];
        const double value = item.stats[row.stat].value_or(0);
        if (row.twoLines) column += "\n";
        if (stat.name == kManaMultiplier) {
            // The multiplier is shown as what it adds to the base of 100, one line lower: 150
            // gives "50".
            column += "\n" + oneDecimal(value - kWhole);
        } else {
            column += oneDecimal(value);
        }
        column += unitSuffix(stat) + "\n";
    }
    if (uid) column += *uid;
    return column;
}

std::string statBonusColumn(const Item& item, const std::vector<StatRow>& rows) {
    std::string column;
    for (const StatRow& row : rows) {
        const ItemStatRow& stat = allItemStats()[row.stat];
        if (row.twoLines) column += "\n";
        // Follows the extra line of the values column. The bonus is itself a difference, so no 100
        // is taken off.
        if (stat.name == kManaMultiplier) column += "\n";
        if (const double bonus = getItemUpgradeValue(item, row.stat); bonus != 0) {
            column += "+ " + oneDecimal(bonus) + unitSuffix(stat);
        }
        // Written for a row without a bonus too, to hold its line.
        column += "\n";
    }
    return column;
}

bool isDestroyOnly(const Item& item) {
    // A missing UID and the UID "0" are treated alike.
    return item.uid.value_or("0") == "0";
}

int chosenCount(const Item& item, std::optional<int> spinnerCount) {
    // A stack of 12 with the spinner at 5 gives 5, without a spinner 12; an item without a count
    // is 1.
    return spinnerCount.value_or(item.count.value_or(1));
}

UpgradeState upgradeState(const Item& item, double diamonds, int orbsInBag) {
    const std::optional<UpgradeCost> cost = getUpgradeCost(item);
    // No further cost means the highest level is reached; affordable then stays false.
    if (!cost) return {.atMaximum = true};
    // An upgrade that needs no orb ignores the orbs in the bag. Having exactly the price is
    // enough: a cost of 50 diamonds and 2 orbs is met by 50 and 2, not by 50 and 1.
    const bool orbsSuffice = !cost->orb || orbsInBag >= cost->orbCount;
    return {.affordable = cost->diamonds <= diamonds && orbsSuffice};
}

std::string fillVoidText(std::string text, const Item& item, int minvalue, int maxvalue) {
    const auto replaceAll = [&](std::string_view mark, const std::string& by) {
        // The search goes on behind the inserted text, so that text is never searched again and
        // the loop ends whatever it contains.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size())) {
            text.replace(at, mark.size(), by);
        }
    };
    // Without a value of its own the item leaves this mark standing in the text. The mark is not
    // part of the other two, so the order of the three calls does not matter.
    if (item.voidItemValue) replaceAll("xxVALxx", numberText(*item.voidItemValue));
    replaceAll("xxMinVALxx", numberText(minvalue));
    replaceAll("xxMaxVALxx", numberText(maxvalue));
    return text;
}

}  // namespace drunvald
