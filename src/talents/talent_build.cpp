/*
 * Keeps a guardian's talent levels in a map by name and converts them between the adventure's
 * keys, the server's summary and the rules for spending points. A build is filled by `stored` or
 * `fromSummary`, changed by `buy`, and handed on by `summary` or `writeTo`. Point totals are
 * recounted from the map at each call, so there is no counter to keep in step. Only `buy` checks
 * limits and requirements.
 */
#include "talents/talent_build.h"

#include <algorithm>

#include "engine/core/numbers.h"
#include "frame/state/storage_box.h"

namespace drunvald {
namespace {

constexpr int kPointsPerRow = 5;
constexpr double kFirstResetCostPerLevel = 5;
constexpr double kResetCostCapPerLevel = 10;

}  // namespace

TalentBuild TalentBuild::stored(GuardianPath path, const StorageBox& adventure) {
    TalentBuild build(path);
    for (const TalentSubPath& subPath : build.tree_) {
        // Empty cells never enter the map, so `level` gives 0 for them and they add nothing to the
        // totals.
        for (const TalentCell& cell : subPath.cells) {
            if (!cell.isEmpty()) build.levels_[cell.name] = adventure[cell.name].intOr(0);
        }
    }
    return build;
}

TalentBuild TalentBuild::fromSummary(GuardianPath path, const Value& summary) {
    TalentBuild build(path);
    int number = 0;
    for (const TalentSubPath& subPath : build.tree_) {
        const Value& rows = summary["s" + std::to_string(++number)];
        int row = 0;
        size_t column = 0;
        for (const TalentCell& cell : subPath.cells) {
            // The column restarts at 0 when the row changes, and empty cells count too: in
            // Utility, "Stasis" follows "Efficiency" and an empty cell in row 2, so it is read
            // from "s1", "i2", index 2.
            column = cell.row == row ? column + 1 : 0;
            row = cell.row;
            if (!cell.isEmpty()) build.levels_[cell.name] = rows["i" + std::to_string(row)][column].intOr(0);
        }
    }
    return build;
}

int TalentBuild::level(std::string_view talent) const {
    const auto entry = levels_.find(talent);
    return entry == levels_.end() ? 0 : entry->second;
}

int TalentBuild::pointsIn(const TalentSubPath& subPath) const {
    double points = 0;  // unchecked levels could overflow an int
    for (const TalentCell& cell : subPath.cells) points += level(cell.name);
    return toInt(points);
}

int TalentBuild::pointsSpent() const {
    double points = 0;
    for (const TalentSubPath& subPath : tree_) points += pointsIn(subPath);
    return toInt(points);
}

const TalentSubPath& TalentBuild::specialization() const {
    return *std::ranges::max_element(tree_, {}, [this](const TalentSubPath& subPath) { return pointsIn(subPath); });
}

bool TalentBuild::isAvailable(const TalentSubPath& subPath, const TalentCell& talent) const {
    // Without requirements, row 2 opens at 5 points in this sub-path and row 3 at 10. A talent
    // with requirements skips this test and depends on those alone.
    if (!talent.hasRequirements()) return pointsIn(subPath) >= (talent.row - 1) * kPointsPerRow;
    return std::ranges::all_of(talent.reqs,
                               [this](const TalentRequirement& req) { return level(req.name) >= req.lvl; });
}

bool TalentBuild::buy(std::string_view talent, int totalPoints) {
    for (const TalentSubPath& subPath : tree_) {
        const auto cell = std::ranges::find(subPath.cells, talent, &TalentCell::name);
        if (cell == subPath.cells.end()) continue;
        if (pointsSpent() >= totalPoints || level(talent) >= cell->maxLvl || !isAvailable(subPath, *cell)) return false;
        // The key is the table's own name, not the argument: the map holds views, and the caller's
        // text may not live as long.
        ++levels_[cell->name];
        return true;
    }
    return false;
}

std::string TalentBuild::summary() const {
    std::string text = "{";
    int number = 0;
    for (const TalentSubPath& subPath : tree_) {
        if (number > 0) text += ',';
        text += "\"s" + std::to_string(++number) + "\":{";
        int row = 0;
        for (const TalentCell& cell : subPath.cells) {
            // Row 0 means that nothing is written yet. A new row first closes the previous array,
            // so cells must be grouped by row. Without points, Utility gives
            // "s1":{"i1":[0,0,0],"i2":[0,0,0],"i3":[0,0]}.
            if (row > 0) text += cell.row == row ? "," : "],";
            if (cell.row != row) text += "\"i" + std::to_string(cell.row) + "\":[";
            row = cell.row;
            text += std::to_string(level(cell.name));
        }
        text += "]}";
    }
    return text + '}';
}

void TalentBuild::writeTo(StorageBox& adventure) const {
    for (const TalentSubPath& subPath : tree_) {
        for (const TalentCell& cell : subPath.cells) {
            // Talents at level 0 are written too, so that a level left from an earlier build is
            // replaced.
            adventure.addToBoxNoSaving(cell.name, level(cell.name) != 0 ? Value(level(cell.name)) : Value());
        }
        // Comparing addresses works because both references point into the same tree. Without any
        // points the first sub-path is marked.
        const bool isChosen = &subPath == &specialization();
        adventure.addToBoxNoSaving(std::string(subPath.name) + " Specialization", isChosen ? Value(true) : Value());
    }
    adventure.addToBoxNoSaving("usedTalentPoints", pointsSpent());
}

void updateTalentsBySummary(StorageBox& adventure, const Value& summary) {
    if (const auto path = parseGuardianPath(adventure["guardianPath"].toText())) {
        TalentBuild::fromSummary(*path, summary).writeTo(adventure);
    }
}

double getTalentResetCosts(int guardianLevel, int talentResets) {
    // The price per level grows by 1 with each reset up to the cap. At level 20 after 3 resets it
    // is min(8, 200) * 20 = 160; at level 1 after 7 it is min(12, 10) * 1 = 10.
    return std::min(kFirstResetCostPerLevel + talentResets, kResetCostCapPerLevel * guardianLevel) * guardianLevel;
}

double getTalentResetCosts(const StorageBox& adventure) {
    return getTalentResetCosts(adventure["guardianLevel"].intOr(1), adventure["talentResets"].intOr(0));
}

}  // namespace drunvald
