#pragma once

#include <vector>

#include "frame/state/game_state.h"
#include "items/catalogue.h"
#include "items/item_icon.h"
#include "items/item_names.h"
#include "items/item_sets.h"
#include "items/ui/item_popup_rules.h"

namespace drunvald {

/// Reads an item as the item popup's content does, without drawing it: names, the comparison with gear made of the
/// item itself, the stat columns, the set and void sections, the upgrade and the sale.
inline void readAsItemPopup(const GameState& state, const Item& item) {
    constexpr double kDiamonds = 1000;
    constexpr int kOrbs = 3;
    getItemName(state, item);
    getItemShortName(state, item);
    const std::vector<Item> gear(kGearSlotCount, item);
    const WorthComparison worth = compareWithWornGear(item, calculateTotalItemStats(gear, 1));
    for (size_t category = 0; category < worth.current.size(); ++category) {
        comparisonFigure(worth.current[category], worth.guardian[category]);
        comparisonFigure(worth.maximum[category], worth.guardian[category]);
    }
    std::vector<StatRow> rows;
    for (size_t stat : shownStats(item)) {
        rows.push_back(makeStatRow(stat, state.texts.translate(statLabelKey(allItemStats()[stat].name))));
    }
    statValuesColumn(item, rows, item.uid);
    statBonusColumn(item, rows);
    if (const VoidItemRow* effect = voidEffectOf(item)) {
        fillVoidText(state.texts.translate(effect->text), item, effect->minvalue, effect->maxvalue);
    }
    itemSetOf(item);
    setVariantOf(item);
    item.subType();
    item.rarity();
    upgradeState(item, kDiamonds, kOrbs);
    isDestroyOnly(item);
    chosenCount(item, std::nullopt);
    itemIconLayers(item);
    levelRestriction(item);
    disenchantItem(item);
    itemSheetFrame(item);
    itemDropSound(item);
}

}  // namespace drunvald
