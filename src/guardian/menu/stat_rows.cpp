/*
 * Turns a guardian's stats into the rows of text that the stat panel shows, and writes the
 * descriptions behind them. statRows picks a builder by tab; the builders scale shares to percent
 * and pass them through row to statValueText, which rounds and formats. Labels and descriptions
 * stay translation keys in the rows, and statDescription later resolves the description through
 * the caller's translate function. The accuracy row carries a flag instead of its table, so the
 * hit chances are computed when the description is written. Nothing is kept between calls.
 */
#include "guardian/menu/stat_rows.h"

#include <cmath>

#include <fmt/format.h>

#include "combat/rules/damage.h"
#include "engine/core/numbers.h"

namespace drunvald {
namespace {

constexpr double kPercent = 100;
/// The hit chance from which the accuracy table starts: the last step at which the guardian nearly always hits.
constexpr double kSureHit = 99;
constexpr int kLevelStep = 10;
// Bounds the search in hitChanceTable, which would otherwise not end for an accuracy that keeps
// hitting at all levels.
constexpr int kMostSteps = 50;
constexpr int kTableLines = 6;

/// How a value is written: its decimals and whether it is a share.
struct Shown {
    int decimals = 1;
    bool percent = false;
};

constexpr Shown kWhole{0};
constexpr Shown kOneDecimal{1};
constexpr Shown kWholePercent{0, true};
constexpr Shown kPercentOneDecimal{1, true};

// Formats the value as it comes: the percent flag in shown adds the sign but does not scale. A
// share must therefore be multiplied by the caller, as with a crit of 0.125, passed as 12.5 and
// shown as "12.5%".
StatPanelRow row(std::string_view label, double value, Shown shown, std::optional<std::string_view> description) {
    return {.labelKey = std::string(label),
            .value = statValueText(value, shown.decimals, shown.percent),
            .descriptionKey = description ? std::optional<std::string>(*description) : std::nullopt};
}

// Unlike row, this takes the plain share and scales it itself, so callers must not multiply first.
// The test comes before rounding: 0.05 shows "5%", while 0.001 still gets a row, which reads "0%"
// in whole percent.
void addIfAbove0(std::vector<StatPanelRow>& rows, std::string_view label, double value, Shown shown,
                 std::optional<std::string_view> description) {
    if (value > 0) rows.push_back(row(label, value * kPercent, shown, description));
}

std::vector<StatPanelRow> offenseRows(const StatFigure& figure) {
    // Attackspeed is used as the seconds between attacks, and the row shows its inverse: 0.8
    // becomes 1.25 attacks a second. The check below also keeps the division from meeting a zero.
    const GuardianStats& s = figure.stats;
    // A figure that has never attacked counts one attack a second.
    const double interval = s.Attackspeed > 0 ? s.Attackspeed : 1;
    // Put together by hand because row takes a single number and this value is a range such as "12
    // - 18".
    StatPanelRow damage{.labelKey = "Base Damage",
                        .value = statValueText(s.minDamage, 0) + " - " + statValueText(s.maxDamage, 0),
                        .descriptionKey = "Base_Dmg_desc"};
    StatPanelRow accuracy = row("Accuracy", s.accuracy, kOneDecimal, "Accuracy_desc");
    // Makes statDescription append the table of hit chances to this row's text.
    accuracy.hitChanceTable = true;
    return {
        row("Strength", s.Strength, kWhole, "Strength_desc"),
        row("Intelligence", s.Intelligence, kWhole, "Intelligence_desc"),
        std::move(damage),
        row("Attackspeed", 1 / interval, {2}, "Attackspeed_desc"),
        std::move(accuracy),
        row("Crit", s.crit * kPercent, kPercentOneDecimal, "Crit_desc"),
        row("Crit-Multiplier", s.critMultiplier, kPercentOneDecimal, "Crit_Multiplier_desc"),
        row("Armourbreak", s.armourbreak, kOneDecimal, "Armourbreak_desc"),
        row("Armourpenetration", s.Armourpenetration * kPercent, kPercentOneDecimal, "Armourpenetration_desc"),
        row("CD-Reduction", s.cooldownReduction * kPercent, {2, true}, "CD_Reduction_desc"),
    };
}

std::vector<StatPanelRow> defenseRows(const StatFigure& figure) {
    const GuardianStats& s = figure.stats;
    std::vector<StatPanelRow> rows{row("HP", s.maxHp, kWhole, "Life_desc"),
                                   row("Armour", s.armour, kOneDecimal, "Armour_desc")};
    // Left out at 0, while the shares below are listed even when they are 0. It is a plain number,
    // so it does not go through the share helper.
    if (s.thorns > 0) rows.push_back(row("Thorns", s.thorns, kWhole, "Thorns_desc"));
    // Captures rows by reference and appends at once, so the order of the calls is the order on
    // the panel.
    const auto share = [&rows](std::string_view label, double value, std::string_view description) {
        rows.push_back(row(label, value * kPercent, kPercentOneDecimal, description));
    };
    share("Life-Regen.", s.inFightRegen, "Life_Regen._desc");
    share("Blockchance", s.blockchance, "Block_desc");
    share("Block-Dmg-Red.", s.blockvalue, "Block-Dmg-Red._desc");
    share("Parry", s.parry, "Parry_desc");
    share("Dodge", s.dodge, "Dodge_desc");
    share("Fire-Res.", s.fire_res, "Fire_Res._desc");
    share("Cold-Res.", s.frost_res, "Cold_Res._desc");
    share("Lightning-Res.", s.lightning_res, "Lightning_Res._desc");
    share("Poison-Res.", s.poison_res, "Poison_Res._desc");
    return rows;
}

std::vector<StatPanelRow> towerRows(const StatFigure& figure) {
    const GuardianStats& s = figure.stats;
    return {
        row("Constr.-Speed", s.constructionSpeed + kPercent, kPercentOneDecimal, "Buildspeed_desc"),
        row("Tower-Quality", s.towers.towerQuality * kPercent, kPercentOneDecimal, "Towerquality_desc"),
        row("Tower-Damage", s.towers.towerDamage * kPercent, kPercentOneDecimal, "Towerdamage_desc"),
        row("Tower-Cost", s.costMultiplier * kPercent, kPercentOneDecimal, "Efficiency_desc"),
        row("Refund", s.refundMultiplier * kPercent, kPercentOneDecimal, std::nullopt),
    };
}

// Appends to the caller's rows, and adds nothing for a figure without a path. Each path has its
// own set, so one figure never gets the rows of two paths.
void addPathRows(std::vector<StatPanelRow>& rows, const StatFigure& figure) {
    const GuardianStats& s = figure.stats;
    if (!figure.path) return;
    switch (*figure.path) {
        case GuardianPath::Builder:
            rows.push_back(row("Expl.-Quality", s.explosivesQuality * kPercent, kPercentOneDecimal, "ExplQual_desc"));
            rows.push_back(row("Throw-Speed", s.explosivesSpeed * kPercent, kPercentOneDecimal, std::nullopt));
            rows.push_back(row("Energy-Regen.", s.energyRegen * kPercent, kPercentOneDecimal, std::nullopt));
            break;
        case GuardianPath::Magician:
            rows.push_back(row("Spell-Damage", s.spelldamage * kPercent, kPercentOneDecimal, "Spelldamage_desc"));
            // Mana is read from the figure itself, not from its stats like the other values here.
            rows.push_back(row("Mana", figure.mana, kWhole, std::nullopt));
            rows.push_back(row("Mana-Regen.", s.manaRegen, kOneDecimal, "Mana_Regen._desc"));
            rows.push_back(row("Spell-Crit", s.spellcrit * kPercent, kPercentOneDecimal, "SpellCrit_desc"));
            rows.push_back(row("Spell-Armourbreak", s.spellarmourbreak, kOneDecimal, "SpellArmourBreak_desc"));
            // Passed unscaled, since addIfAbove0 multiplies by 100 itself.
            addIfAbove0(rows, "Spell-CD-Red.", s.spellCDreduction, kPercentOneDecimal, "SpellCDRed_desc");
            break;
        case GuardianPath::Fighter:
            rows.push_back(row("Execution-Dmg.", s.executionMultiplier * kPercent, kWholePercent, "Execution_desc"));
            break;
    }
}

std::vector<StatPanelRow> otherRows(const StatFigure& figure) {
    const GuardianStats& s = figure.stats;
    std::vector<StatPanelRow> rows;
    // Goes first so that the path's rows head the tab; the optional bonuses and the three fixed
    // rows follow.
    addPathRows(rows, figure);
    addIfAbove0(rows, "Arcane-Pen.", s.arcane_res_Pen, kWholePercent, "ArcanePen_desc");
    addIfAbove0(rows, "Cold-Pen.", s.frost_res_Pen, kWholePercent, "ColdPen_desc");
    addIfAbove0(rows, "Fire-Pen.", s.fire_res_Pen, kWholePercent, "FirePen_desc");
    addIfAbove0(rows, "Basic-Spell-CD-Red.", s.basic_spell_CD, kWholePercent, std::nullopt);
    rows.push_back(row("Movespeed", s.movespeed * kPercent, kWholePercent, std::nullopt));
    rows.push_back(row("Item-Quantity", s.itemQuantity * kPercent, kWholePercent, "Item_Quantity_desc"));
    rows.push_back(row("Item-Rarity", s.itemRarity * kPercent, kWholePercent, "Item_Rarity_desc"));
    return rows;
}

}  // namespace

std::string_view statTabName(StatTab tab) {
    switch (tab) {
        case StatTab::Offense: return "Offense";
        case StatTab::Defense: return "Defense";
        case StatTab::Tower: return "Tower";
        case StatTab::Other: return "Other";
    }
    // Reached only by a value outside the four tabs, such as one cast from a bad number.
    return "Offense";
}

std::vector<StatPanelRow> statRows(StatTab tab, const StatFigure& figure) {
    switch (tab) {
        case StatTab::Offense: return offenseRows(figure);
        case StatTab::Defense: return defenseRows(figure);
        case StatTab::Tower: return towerRows(figure);
        case StatTab::Other: return otherRows(figure);
    }
    return {};
}

// Rounds before formatting, because the formatter alone would send an exact tie to the even digit:
// 12.25 with one decimal would read "12.2" instead of "12.3". The percent flag only appends the
// sign.
std::string statValueText(double value, int decimals, bool percent) {
    const double scale = std::pow(10.0, decimals);
    double rounded = roundHalfUp(value * scale) / scale;
    if (rounded == 0) rounded = 0;  // no "-0.0"
    return fmt::format("{:.{}f}{}", rounded, decimals, percent ? "%" : "");
}

// Looks one step ahead for the first level whose chance falls below 99 and starts the table just
// before it. For a guardian of level 20 with sure hits at 30 and 40 but 97 at 50, step 2 stops the
// search, first is 40 and the lines run from 40 to 90. If level 30 already fails, the table starts
// at 20; if no step fails, first also keeps the guardian's own level.
std::vector<HitChanceLine> hitChanceTable(int level, double accuracy) {
    int first = level;
    for (int step = 0; step <= kMostSteps; ++step) {
        if (calcHitChance(level, level + kLevelStep * (step + 1), accuracy) < kSureHit) {
            first = level + kLevelStep * step;
            break;
        }
    }
    std::vector<HitChanceLine> lines;
    for (int line = 0; line < kTableLines; ++line) {
        const int monster = first + kLevelStep * line;
        lines.push_back({.monsterLevel = monster, .chance = calcHitChance(level, monster, accuracy)});
    }
    return lines;
}

std::string statDescription(const StatPanelRow& row, const StatFigure& figure, const Translate& translate) {
    // A row without a key ends here, before the optional is dereferenced below.
    if (!row.descriptionKey) return row.labelKey + translate("tooltip_x_hasNoDesc");
    std::string text = translate(*row.descriptionKey);
    if (!row.hitChanceTable) return text;
    text += "\n\n" + translate("Acc_VS_M_Lvl") + "\n";
    // Uses the figure's raw accuracy, not the rounded text in the row.
    for (const HitChanceLine& line : hitChanceTable(figure.level, figure.stats.accuracy)) {
        text += fmt::format("\n{}:   {}", line.monsterLevel, statValueText(line.chance, 1, true));
    }
    return text;
}

}  // namespace drunvald
