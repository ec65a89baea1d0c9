#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "campaign/campaign_progress.h"
#include "content/content_library.h"
#include "engine/core/value.h"
#include "standin/server/database.h"
#include "standin/server/server_numbers.h"

namespace drunvald::standin {

/// One adventure's progress as the adventure table hands it to the game: for each level family, difficulty and number
/// a record of its wins and tries ({"W": wins, "T": tries}), from which the game reads its win and loss counters, and
/// each region's Dark Orb under "group" and the region's number, as stage x 100 + percent.
class LevelCompletion {
public:
    /// Reads the adventure's record. Stores written before kept each level's wins beside the records, under keys such
    /// as "spidercaves1d0": those are taken into the records.
    static LevelCompletion of(Database& db, std::int64_t accountId, std::int64_t slot);
    /// The same from the stored text; an empty record for none, or one that cannot be read.
    static LevelCompletion fromText(std::string_view json);
    void store(Database& db, std::int64_t accountId, std::int64_t slot) const;

    /// Losses are never reported, so every start counts as a try; a try that ends in a win is no loss.
    void countTry(std::string_view level, int difficulty);
    /// Books a win and gives the wins of the level at that difficulty before it.
    int countWin(std::string_view level, int difficulty);

    int orbValue(int region) const;
    int orbStage(int region) const;
    void setOrbValue(int region, int value);

    const Value& record() const { return record_; }

private:
    explicit LevelCompletion(Value record);
    Value& countsOf(std::string_view level, int difficulty);

    Value record_;
};

/// A level is played only at a checkpoint that lists it.
bool isLevelOf(const CheckpointTable& checkpoint, std::string_view level);

/// The region of a level, and whether it is that region's last: the last level of the region's highest checkpoint on
/// the map, its boss run when it has one.
struct LevelRegion {
    int region = 0;
    bool isLast = false;
};

/// Nothing for a level of no region, or of no checkpoint on the map.
std::optional<LevelRegion> regionOfLevel(ContentLibrary& campaign, std::string_view level);

/// A region's orb after a win in one of its levels: it fills by a share up to nearly full, and a full one rises a
/// stage, empty again, when the region's last level is won.
int orbAfterWin(int value, bool isLastLevel, const ServerNumbers& numbers);

}  // namespace drunvald::standin
