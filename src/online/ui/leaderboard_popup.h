#pragma once

#include "frame/ui/button.h"
#include "frame/ui/popup.h"

namespace drunvald {

class WheelScrollView;

/// One player of a board, as the server lists it.
struct LeaderboardEntry {
    std::optional<double> id;
    Value points, userName, characterName, path, level;
};

/// The scores of an endless level: rank, points, player, guardian, path and level, the first three in medal colours.
/// A tap beside it or the deselect key closes it.
class LeaderboardPopup final : public Popup {
public:
    struct Params {
        /// The scene's view when absent.
        Group* g = nullptr;
        bool show = false;
        /// Called once the popup has gone.
        std::function<void()> onClose;
        /// Opens the character of a tapped row.
        std::function<void(const LeaderboardEntry&)> onEntry;
    };

    /// Null when the adventure's `leaderboard` or `leaderboard_indices` cannot be read.
    static LeaderboardPopup* displayLeaderboard(Frame& frame, Group& view, const StorageBox& adventure, Params params);

    LeaderboardPopup(Group& parent, Frame& frame, std::vector<LeaderboardEntry> entries, int firstRank, Params params);

    void fillscores();

    /// The rank shown in each row, in order.
    const std::vector<int>& ranks() const { return ranks_; }
    /// The first cell of each row.
    const std::vector<Button*>& rankCells() const { return rankCells_; }

private:
    void addHeader();
    void addHeadings();
    void addRow(const LeaderboardEntry& entry, int rank, double& top);

    Frame& frame_;
    std::vector<LeaderboardEntry> entries_;
    int firstRank_;
    Params params_;
    Size size_;
    double cellWidth_ = 0;
    WheelScrollView* ranksScrollview_ = nullptr;
    std::vector<int> ranks_;
    std::vector<Button*> rankCells_;
};

}  // namespace drunvald
