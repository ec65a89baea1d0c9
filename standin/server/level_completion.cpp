/*
 * Keeps an adventure's wins, tries and orbs in one JSON tree that is read from the database,
 * changed in memory and written back only by `store`. Construction first moves old win counters
 * into the tree, so the other methods meet a single layout. The free functions at the end work out
 * a level's region from the campaign's checkpoints and an orb's next value; they touch no record,
 * so the caller joins the two.
 */
#include "standin/server/level_completion.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "campaign/campaign_progress.h"
#include "content/table.h"
#include "engine/core/json.h"
#include "engine/core/numbers.h"
#include "standin/server/protocol.h"

namespace drunvald::standin {
namespace {

// Gives the index where the closing run of digits begins: the text's size when it ends in no
// digit, 0 when it is all digits.
size_t trailingDigits(std::string_view text) {
    size_t start = text.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
    return start;
}

/// "spidercaves12" is number "12" of the family "spidercaves"; a boss run is a family of its own, with no number.
std::pair<std::string, std::string> familyAndNumber(std::string_view level) {
    const size_t digits = trailingDigits(level);
    return {std::string(level.substr(0, digits)), std::string(level.substr(digits))};
}

/// The level and difficulty of an older store's win counter, such as "spidercaves1d0"; nothing for other keys.
std::optional<std::pair<std::string, int>> oldWinCounter(std::string_view key) {
    const size_t digits = trailingDigits(key);
    // In "spidercaves1d0" the last digits start at 13 and the 'd' stands at 12, which leaves
    // "spidercaves1" and difficulty 0. At least one character must stand before the 'd'.
    if (digits == key.size() || digits < 2 || key[digits - 1] != 'd') return std::nullopt;
    const auto difficulty = wholeNumber(key.substr(digits));
    if (!difficulty) return std::nullopt;
    return std::pair{std::string(key.substr(0, digits - 1)), *difficulty};
}

}  // namespace

LevelCompletion::LevelCompletion(Value record) : record_(std::move(record)) {
    // Collected first, because the second loop adds to and erases from the very members this one
    // walks.
    std::vector<std::pair<std::string, double>> oldWins;
    for (const auto& [key, value] : record_.members()) {
        if (value.isNumber() && oldWinCounter(key)) oldWins.emplace_back(key, value.numberOr(0));
    }
    for (const auto& [key, wins] : oldWins) {
        const auto [level, difficulty] = *oldWinCounter(key);
        Value& counts = countsOf(level, difficulty);
        // The larger figure wins, so nothing already counted is lost: an old counter of 3 over W 1
        // and T 2 gives W 3 and T 3. Tries never end up below wins.
        counts.set("W", std::max(counts["W"].numberOr(0), wins));
        counts.set("T", std::max(counts["T"].numberOr(0), counts["W"].numberOr(0)));
        record_.erase(key);
    }
}

LevelCompletion LevelCompletion::of(Database& db, std::int64_t accountId, std::int64_t slot) {
    const auto row =
        db.queryOne("SELECT completion FROM adventures WHERE account_id = ? AND slot = ?", {accountId, slot});
    return fromText(!row || row->isNull(0) ? std::string() : row->text(0));
}

LevelCompletion LevelCompletion::fromText(std::string_view json) {
    auto value = parseJson(json);
    return LevelCompletion(value && value->isObject() ? std::move(*value) : Value::object());
}

void LevelCompletion::store(Database& db, std::int64_t accountId, std::int64_t slot) const {
    db.execute("UPDATE adventures SET completion = ? WHERE account_id = ? AND slot = ?",
               {toJson(record_), accountId, slot});
}

// Level "spidercaves12" at difficulty 0 is found under "spidercaves", "0", "12"; a level without
// closing digits has an empty last key. Anything but an object there is replaced by zero counts.
// The result refers into `record_`, so use it before changing the record elsewhere.
Value& LevelCompletion::countsOf(std::string_view level, int difficulty) {
    const auto [family, number] = familyAndNumber(level);
    Value& counts = record_.edit(family).edit(std::to_string(difficulty)).edit(number);
    if (!counts.isObject()) counts = Value::object({{"W", 0}, {"T", 0}});
    return counts;
}

void LevelCompletion::countTry(std::string_view level, int difficulty) {
    Value& counts = countsOf(level, difficulty);
    counts.set("T", counts["T"].numberOr(0) + 1);
}

int LevelCompletion::countWin(std::string_view level, int difficulty) {
    Value& counts = countsOf(level, difficulty);
    const int before = counts["W"].intOr(0);
    counts.set("W", before + 1);
    // A win whose start this store never saw is a try all the same.
    counts.set("T", std::max(counts["T"].numberOr(0), before + 1.0));
    return before;
}

int LevelCompletion::orbValue(int region) const {
    return std::max(0, record_[DarkOrb::key(region)].intOr(0));
}

int LevelCompletion::orbStage(int region) const {
    return DarkOrb::of(orbValue(region)).stage;
}

void LevelCompletion::setOrbValue(int region, int value) {
    record_.set(DarkOrb::key(region), value);
}

// A checkpoint without a boss run holds an empty optional, which equals no level.
bool isLevelOf(const CheckpointTable& checkpoint, std::string_view level) {
    return checkpoint.bossrun == level ||
           std::ranges::any_of(checkpoint.levels, [level](const CheckpointLevel& row) { return row.id == level; });
}

// The first checkpoint that lists the level decides its region, yet the walk goes on to the end,
// since a later checkpoint may still be the region's highest.
std::optional<LevelRegion> regionOfLevel(ContentLibrary& campaign, std::string_view level) {
    std::optional<int> region;
    std::map<int, int> lastOfRegion;  // each region's highest checkpoint on the map
    for (int number = 0; number <= kLastMapCheckpoint; ++number) {
        try {
            const CheckpointTable& checkpoint = campaign.checkpoint(number);
            if (!checkpoint.group) continue;
            // Numbers rise, so overwriting leaves the highest one.
            lastOfRegion[*checkpoint.group] = number;
            if (!region && isLevelOf(checkpoint, level)) region = checkpoint.group;
        } catch (const ContentError&) {
            // A checkpoint that cannot be loaded is passed over and does not end the search.
            continue;
        }
    }
    if (!region) return std::nullopt;
    // `at` finds an entry, because the region is only set after its checkpoint was entered in the
    // map.
    const CheckpointTable& last = campaign.checkpoint(lastOfRegion.at(*region));
    const std::string_view lastLevel =
        last.bossrun ? std::string_view(*last.bossrun)
                     : (last.levels.empty() ? std::string_view() : std::string_view(last.levels.back().id));
    return LevelRegion{.region = *region, .isLast = lastLevel == level};
}

int orbAfterWin(int value, bool isLastLevel, const ServerNumbers& numbers) {
    const DarkOrb orb = DarkOrb::of(value);
    // Only the last level lifts a full orb, and the new stage starts at 0 percent. At the highest
    // stage, the win falls through to the capped filling below.
    if (isLastLevel && orb.percent >= numbers.orbFullPercent && orb.stage < numbers.orbMostStage) {
        return toInt(DarkOrb{.stage = orb.stage + 1}.value());
    }
    // Once the percent sits at the cap the value comes back unchanged, which `fillOrb` takes as
    // nothing to report.
    const double percent =
        std::min(orb.percent + numbers.orbPercentPerWin, static_cast<double>(numbers.orbMostPercent));
    return toInt(DarkOrb{.stage = orb.stage, .percent = percent}.value());
}

}  // namespace drunvald::standin
