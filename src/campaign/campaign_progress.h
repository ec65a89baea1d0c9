#pragma once

#include <string>

#include "content/content_library.h"
#include "engine/core/value.h"

namespace drunvald {

/// The highest checkpoint that the world map shows.
inline constexpr int kLastMapCheckpoint = 20;

/// A region's Dark Orb. The adventure keeps it as one value, under "group" and the region's number: its stages in
/// hundreds, its percent below.
struct DarkOrb {
    static constexpr int kPercentPerStage = 100;

    int stage = 0;
    double percent = 0;

    /// A negative value is an empty orb.
    static DarkOrb of(double value);
    static std::string key(int region);
    double value() const { return stage * kPercentPerStage + percent; }
    /// From 0 to 6.
    int pictureIndex() const;
};

/// One button of the level popup.
struct LevelChoice {
    std::string id;
    bool isShown = false;
    bool isChecked = false;
};

/// How far an adventure has come, as the world map and the level popup show it. A view on the adventure box's data.
class CampaignProgress {
public:
    CampaignProgress(ContentLibrary& library, const Value& adventure) : library_(library), adventure_(adventure) {}

    int difficulty() const { return adventure_["SelDifficulty"].intOr(0); }
    bool isComplete(int checkpoint) const;
    bool isAvailable(int checkpoint) const;
    /// The editor and the test mode show the others too.
    bool isShown(int checkpoint) const;
    std::string flagImage(int checkpoint) const;
    bool holdsTreasure(int checkpoint) const;
    DarkOrb darkOrb(int region) const;

    /// The levels in their order, then the boss run.
    std::vector<LevelChoice> levelChoices(int checkpoint, bool testMode) const;
    /// The level that the popup opens with; null for none.
    const CheckpointLevel* preselectedLevel(int checkpoint) const;
    /// Why the guardian's level does not allow a start; nothing when it does.
    std::optional<std::string> levelRangeRefusal(const CheckpointLevel& level) const;

private:
    const Value& winCounter(std::string_view levelId, int difficulty) const;
    bool isWon(std::string_view levelId, int lowestDifficulty, int highestDifficulty) const;
    bool hasWinCounter(std::string_view levelId) const;

    ContentLibrary& library_;
    const Value& adventure_;
};

}  // namespace drunvald
