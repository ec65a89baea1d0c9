/*
 * Answers questions about an adventure's progress by reading its win counters and stored values,
 * without changing them. The content library names the levels and requirements of a checkpoint,
 * and a level's wins are looked up under a key made of its id and a difficulty. Completion feeds
 * availability, which in turn decides what is shown and which flag is drawn; the popup's list of
 * levels uses a looser test for a win. Nothing is cached, so an answer reflects the data at the
 * time of the call.
 */
#include "campaign/campaign_progress.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/numbers.h"

namespace drunvald {
namespace {

/// A win up to this many difficulties above the map's counts towards completion.
constexpr int kCompletionSpan = 3;
constexpr int kHighestCountedDifficulty = 50;
constexpr int kLastOrbPicture = 6;
constexpr double kPercentPerOrbPicture = 80.0 / 7;

}  // namespace

DarkOrb DarkOrb::of(double value) {
    const double kept = std::max(0.0, value);
    // 230 becomes stage 2 with 30 percent, and `value` puts the two together again.
    return {toInt(kept / kPercentPerStage), std::fmod(kept, kPercentPerStage)};
}

std::string DarkOrb::key(int region) {
    return fmt::format("group{}", region);
}

int DarkOrb::pictureIndex() const {
    // A step is about 11.43 percent, so 50 percent gives picture 4. From 80 percent on the
    // quotient reaches 7 and more, which the limit holds at 6.
    return std::min(toInt(percent / kPercentPerOrbPicture), kLastOrbPicture);
}

const Value& CampaignProgress::winCounter(std::string_view levelId, int atDifficulty) const {
    // Level "spidercaves1" at difficulty 0 has its counter under "spidercaves1d0".
    return adventure_[fmt::format("{}d{}", levelId, atDifficulty)];
}

bool CampaignProgress::isWon(std::string_view levelId, int lowestDifficulty, int highestDifficulty) const {
    for (int tried = lowestDifficulty; tried <= highestDifficulty; ++tried) {
        if (winCounter(levelId, tried).toNumber().value_or(0) != 0) return true;
    }
    return false;
}

/// Unlike the map, the level popup takes a counter of 0 for a win.
bool CampaignProgress::hasWinCounter(std::string_view levelId) const {
    for (int tried = 0; tried <= kHighestCountedDifficulty; ++tried) {
        if (winCounter(levelId, tried).isSet()) return true;
    }
    return false;
}

bool CampaignProgress::isComplete(int checkpoint) const {
    const CheckpointTable& table = library_.checkpoint(checkpoint);
    // At difficulty 2 a win at 2, 3, 4 or 5 counts; one at 1 does not.
    const auto counts = [this](std::string_view id) { return isWon(id, difficulty(), difficulty() + kCompletionSpan); };
    return std::ranges::all_of(table.levels, counts, &CheckpointLevel::id) &&
           (!table.bossrun || counts(*table.bossrun));
}

bool CampaignProgress::isAvailable(int checkpoint) const {
    const CheckpointTable& table = library_.checkpoint(checkpoint);
    // Special requirements replace the ordinary ones altogether, and they ask for wins at exactly
    // the adventure's difficulty, without the span above it.
    if (table.special_reqs) {
        return std::ranges::all_of(*table.special_reqs,
                                   [this](std::string_view id) { return isWon(id, difficulty(), difficulty()); });
    }
    // Negative numbers and those above the map's last checkpoint are passed over as met. An empty
    // list leaves the checkpoint available.
    return std::ranges::all_of(
        table.requirements, [this](int other) { return other < 0 || other > kLastMapCheckpoint || isComplete(other); });
}

bool CampaignProgress::isShown(int checkpoint) const {
    return checkpoint <= 1 || adventure_[fmt::format("checkpoint{}", checkpoint - 1)].isSet() ||
           isAvailable(checkpoint);
}

std::string CampaignProgress::flagImage(int checkpoint) const {
    const CheckpointTable& table = library_.checkpoint(checkpoint);
    // Checkpoint 0 counts as done as soon as it is available.
    const bool isDone = isAvailable(checkpoint) && (checkpoint == 0 || isComplete(checkpoint));
    return table.flagfile.value_or("images/buttons/" + table.flag.value_or(isDone ? "greenflag" : "redflag")) + ".png";
}

bool CampaignProgress::holdsTreasure(int checkpoint) const {
    std::string family = library_.checkpoint(checkpoint).levels.front().id;
    // Removes each "1" from the first level's id, so "spidercaves1" gives the family
    // "spidercaves".
    std::erase(family, '1');
    // A missing treasure map reads as empty text, which an empty family would otherwise match.
    return !family.empty() && family == adventure_["levelCompletion"]["treasure_map"].stringOr("");
}

DarkOrb CampaignProgress::darkOrb(int region) const {
    return DarkOrb::of(adventure_[DarkOrb::key(region)].toNumber().value_or(0));
}

std::vector<LevelChoice> CampaignProgress::levelChoices(int checkpoint, bool testMode) const {
    const CheckpointTable& table = library_.checkpoint(checkpoint);
    std::vector<LevelChoice> choices;
    bool previousWon = true;
    for (const CheckpointLevel& level : table.levels) {
        // A level appears once the one before it has a win counter; the first starts the chain
        // with `previousWon` true.
        const bool isShown = previousWon || testMode || table.unlocked_levels;
        previousWon = hasWinCounter(level.id);
        choices.push_back({level.id, isShown, isShown && previousWon && !table.unlocked_levels});
    }
    if (table.bossrun)
        choices.push_back({*table.bossrun, choices.back().isChecked || testMode, hasWinCounter(*table.bossrun)});
    return choices;
}

const CheckpointLevel* CampaignProgress::preselectedLevel(int checkpoint) const {
    const CheckpointTable& table = library_.checkpoint(checkpoint);
    const CheckpointLevel* selected = nullptr;
    for (const CheckpointLevel& level : table.levels) {
        // The loop runs on after a match, so the last level that fits the guardian is taken. The
        // pointer leads into the library's own table, and the popup relies on that to work out an
        // index.
        if (table.unlocked_levels && !levelRangeRefusal(level)) selected = &level;
    }
    return selected;
}

std::optional<std::string> CampaignProgress::levelRangeRefusal(const CheckpointLevel& level) const {
    const int guardianLevel = adventure_["guardianLevel"].intOr(1);
    // Both limits are inclusive: with a maximum of 20, level 20 may start and level 21 is refused.
    if (level.max_lvl && guardianLevel > *level.max_lvl) {
        return fmt::format("Guardian level too high!\nMaximum level is {}.", *level.max_lvl);
    }
    if (level.min_lvl && guardianLevel < *level.min_lvl) {
        return fmt::format("Guardian level too low!\nMinimum level is {}.", *level.min_lvl);
    }
    return std::nullopt;
}

}  // namespace drunvald
