#pragma once

#include <optional>
#include <string>

#include "talents/talent_build.h"

namespace drunvald {

class Texts;
struct HttpReply;

/// How a talent's level is coloured: full, one more may be bought, or its requirements are not met.
enum class LevelColour { Standard, Available, Unavailable };

/// What the talent popup shows and decides, apart from the drawing: the levels being spent, the shown sub-path, the
/// selected talent and the texts of the description panel.
class TalentSheet {
public:
    /// With the build switch for tests on, every guardian has this many points.
    static constexpr int kTestModePoints = 150;

    struct Params {
        GuardianPath path = GuardianPath::Builder;
        /// The guardian's level: one point a level.
        int points = 1;
        bool readOnly = false;
        /// What the guardian's gear adds to each talent, by talent name.
        std::map<std::string_view, double> itemBonus = {};
    };

    /// The levels are read from the adventure, 0 for a talent it does not hold.
    TalentSheet(Params params, const StorageBox& adventure);

    static int pointsOf(const StorageBox& adventure, bool testMode);

    const TalentBuild& build() const { return build_; }
    std::span<const TalentSubPath> subPaths() const { return talentTree(params_.path); }
    GuardianPath path() const { return params_.path; }
    bool isReadOnly() const { return params_.readOnly; }
    int points() const { return params_.points; }
    int pointsSpent() const { return build_.pointsSpent(); }
    int pointsLeft() const { return params_.points - build_.pointsSpent(); }

    size_t shownIndex() const { return shown_; }
    const TalentSubPath& shown() const { return subPaths()[shown_]; }
    /// Shows another sub-path and clears the selection.
    void showSubPath(size_t index);

    const TalentCell* selected() const { return selected_; }
    /// Selects a talent of the shown sub-path; false for a gap or a name it does not hold.
    bool select(std::string_view talent);
    /// Buys one level of the selected talent, when a point is left and the rules allow it.
    bool upgrade();
    /// Sets every talent to 0.
    void reset() { build_ = TalentBuild(params_.path); }

    double itemBonus(std::string_view talent) const;
    /// The level, with "+" and the gear's bonus when there is one.
    std::string levelText(const TalentCell& talent) const;
    LevelColour levelColour(const TalentSubPath& subPath, const TalentCell& talent) const;
    bool isAvailable(const TalentCell& talent) const;
    /// The translated description, followed by the level line.
    std::string descriptionText(const TalentCell& talent, const Texts& texts) const;
    /// What the talent still needs; none while it is available.
    std::optional<std::string> requirementText(const TalentCell& talent, const Texts& texts) const;
    /// Whether the description panel offers to buy a level of the talent.
    bool showsUpgrade(const TalentCell& talent) const { return !params_.readOnly && isAvailable(talent); }

    /// The allocation as it travels to the server: " SUMMARY " + the summary + " E".
    std::string summaryMessage() const;
    /// Marks the allocation for the server when it differs from the confirmed one. A pending allocation is always
    /// replaced by the current one, also when the levels have returned to the confirmed ones. Saves the adventure.
    void markPending(StorageBox& adventure) const;
    /// Writes every level (0 included), each sub-path's specialization flag and the points spent, and saves.
    void save(StorageBox& adventure) const;

private:
    const TalentSubPath& subPathOf(const TalentCell& talent) const;

    Params params_;
    TalentBuild build_;
    size_t shown_ = 0;
    const TalentCell* selected_ = nullptr;
};

/// What pressing Reset leads to.
enum class ResetCheck { NothingSpent, Send, NotEnoughDiamonds, Pending };

ResetCheck checkReset(int pointsSpent, double cost, double balance, bool isPending);

/// What the server's answer to a reset does.
struct ResetOutcome {
    bool isStillPending = false;
    /// The balance to store; the talents are reset only with it.
    std::optional<double> newBalance;
    std::optional<std::string> alert;
};

/// `balance` and `cost` are those before the reset.
ResetOutcome readResetReply(const HttpReply& reply, double balance, double cost, const Texts& texts);

}  // namespace drunvald
