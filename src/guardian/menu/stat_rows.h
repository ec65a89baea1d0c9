#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "guardian/rules/guardian_stats.h"
#include "talents/guardian_path.h"

namespace drunvald {

/// The four tabs of the stat panel, counted from 1 as the menu keeps them.
enum class StatTab { Offense = 1, Defense, Tower, Other };
inline constexpr std::array kStatTabs{StatTab::Offense, StatTab::Defense, StatTab::Tower, StatTab::Other};

/// The translation key of a tab's label.
std::string_view statTabName(StatTab tab);

/// What the stat panel reads of the figure.
struct StatFigure {
    GuardianStats stats;
    int level = 1;
    double mana = 0;
    /// The adventure's path, which picks the first rows of the last tab.
    std::optional<GuardianPath> path;
};

/// One row of the panel: its label's translation key, its shown value and what its tooltip says.
struct StatPanelRow {
    std::string labelKey;
    std::string value;
    /// The translation key of the description; without one the tooltip says that there is none.
    std::optional<std::string> descriptionKey;
    /// The description goes on with the hit chances against the monster levels round the guardian's.
    bool hitChanceTable = false;

    bool operator==(const StatPanelRow&) const = default;
};

/// The rows of a tab, in their order; rows of a bonus that the figure lacks are left out.
std::vector<StatPanelRow> statRows(StatTab tab, const StatFigure& figure);

/// A value rounded half up to `decimals` places, with "%" when asked.
std::string statValueText(double value, int decimals, bool percent = false);

/// The hit chance, in percent, against one monster level.
struct HitChanceLine {
    int monsterLevel = 0;
    double chance = 0;
};

/// Six lines, ten levels apart, from the last step of ten levels at which the guardian still hits nearly always.
std::vector<HitChanceLine> hitChanceTable(int level, double accuracy);

using Translate = std::function<std::string(std::string_view key)>;

/// The text of a row's tooltip and alert.
std::string statDescription(const StatPanelRow& row, const StatFigure& figure, const Translate& translate);

}  // namespace drunvald
