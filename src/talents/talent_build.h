#pragma once

#include <map>

#include "talents/talent_trees.h"

namespace drunvald {

class StorageBox;
class Value;

/// The talent levels of one guardian, with the rules for spending points. It is a value: points can be tried out on it
/// and reach the adventure only through `writeTo`.
class TalentBuild {
public:
    explicit TalentBuild(GuardianPath path) : tree_(talentTree(path)) {}
    static TalentBuild stored(GuardianPath path, const StorageBox& adventure);
    /// Levels are taken as the server gives them; what the tree has no talent for is ignored.
    static TalentBuild fromSummary(GuardianPath path, const Value& summary);

    int level(std::string_view talent) const;
    int pointsIn(const TalentSubPath& subPath) const;
    int pointsSpent() const;
    /// The sub-path with the most points; a tie goes to the earlier one.
    const TalentSubPath& specialization() const;

    bool isAvailable(const TalentSubPath& subPath, const TalentCell& talent) const;
    /// Buys one level if the rules and the guardian's total of points allow it.
    bool buy(std::string_view talent, int totalPoints);

    /// The JSON object that the server keeps.
    std::string summary() const;
    /// Writes the levels, the specialization and the points spent, without saving.
    void writeTo(StorageBox& adventure) const;

private:
    std::span<const TalentSubPath> tree_;
    std::map<std::string_view, int> levels_;
};

/// Fills a freshly emptied adventure from the server's summary, without saving. Does nothing when it has no path.
void updateTalentsBySummary(StorageBox& adventure, const Value& summary);

/// The diamonds that the next reset costs.
double getTalentResetCosts(int guardianLevel, int talentResets);
double getTalentResetCosts(const StorageBox& adventure);

}  // namespace drunvald
