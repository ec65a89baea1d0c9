/*
 * Fills main waves with monsters drawn at random against a budget of difficulty points. The groups
 * become weighted tables once, for all recipes; then each recipe gets a `WaveBudget` of its own
 * that goes through the sub-waves and, within each, through the groups that take part. Debts and
 * put-off draws pass from one group to the next, and all draws share one `Random`, so the order of
 * the loops shapes the result.
 */
#include "content/wave_generator.h"

#include <algorithm>
#include <utility>

#include "engine/core/numbers.h"
#include "frame/state/global_data.h"

namespace drunvald {
namespace {

constexpr double kTicksPerDelayUnit = kIntermediateSpawnTimeMulti;
constexpr double kFirstWaveDelay = kStartSpawnTimeDelay * kTicksPerDelayUnit;
constexpr double kLaterWaveDelay = kInBetweenSpawnTimeDelay * kTicksPerDelayUnit;
// A budget of 10 has a ceiling of 13, up to which a draw counts as affordable.
constexpr double kBudgetOvershoot = 1.3;

using DrawTable = std::vector<MonsterDraw>;

bool takesPart(const WaveRecipe& recipe, size_t group) {
    return !recipe.ignoreTypes || (group < recipe.ignoreTypes->size() && !(*recipe.ignoreTypes)[group]);
}

// The share of one group in one sub-wave: 60 points over 3 sub-waves and 3 active groups give 7.
// Both divisors are kept at 1 or more. A group with an empty table still counts, and its share
// goes unspent.
int groupBudget(const WaveRecipe& recipe, size_t groups) {
    const auto ignored = recipe.ignoreTypes ? std::ranges::count(*recipe.ignoreTypes, true) : 0;
    const double active = std::max(1.0, static_cast<double>(groups) - static_cast<double>(ignored));
    return roundToInt(recipe.totalDif / std::max(1, recipe.wvs) / active);
}

WaveEntry singleMonster(int id, double delay) {
    WaveEntry entry;
    entry.id = id;
    entry.delay = delay;
    return entry;
}

/// Spends the budgets of one main wave, group after group. What one pass overspends is taken from the next, and a
/// draw that it could not afford opens the next, so that dear monsters are put off rather than lost.
class WaveBudget {
public:
    WaveBudget(int budget, Random& random)
        : budget_(budget), ceiling_(roundToInt(budget * kBudgetOvershoot)), random_(random) {}

    // Makes at most `budget_` draws, so that monsters that cost nothing cannot keep the loop
    // going. With a budget of 10, two monsters of 6 spend 12, and the next pass starts with 2
    // already spent. An empty table leaves the debt and the put-off roll for the next group.
    void spend(const DrawTable& table, double openingDelay, std::vector<WaveEntry>& entries) {
        if (table.empty()) return;
        int totalChance = 0;
        for (const MonsterDraw& monster : table) totalChance += monster.chance;

        int spent = std::exchange(overspent_, 0);
        for (int draw = 0; draw < budget_; ++draw) {
            // The number is drawn even if a put-off roll replaces it, so each draw takes exactly
            // one from `random_`.
            int roll = random_.whole(1, totalChance);
            if (draw == 0 && putOffRoll_ != 0) roll = std::exchange(putOffRoll_, 0);
            const MonsterDraw& monster = choose(table, roll, ceiling_ - spent);
            entries.push_back(singleMonster(monster.id, draw == 0 ? openingDelay : 0));
            spent += monster.wavedif;
            if (spent >= budget_) {
                overspent_ = spent - budget_;
                return;
            }
        }
    }

private:
    // Walks the weights: with chances 2, 3 and 11 a roll of 4 passes the first and lands on the
    // second. Once a monster is too dear the roll falls to 0 or less, so the next affordable one
    // is taken, the dearest of those left. If there is none, the last and cheapest is returned
    // whatever it costs.
    const MonsterDraw& choose(const DrawTable& table, int roll, int affordable) {
        for (const MonsterDraw& monster : table) {
            if (roll <= monster.chance) {
                if (monster.wavedif <= affordable) return monster;
                if (putOffRoll_ == 0) putOffRoll_ = roll;
            }
            roll -= monster.chance;
        }
        return table.back();
    }

    int budget_;
    int ceiling_;
    int overspent_ = 0;
    int putOffRoll_ = 0;
    Random& random_;
};

MainWave generateWave(const std::vector<DrawTable>& tables, const WaveRecipe& recipe, Random& random) {
    MainWave wave;
    wave.waveDifficulty = recipe.waveDifficulty;
    wave.waveRobustness = recipe.waveRobustness;
    for (const int boss : recipe.boss) wave.entries.push_back(singleMonster(boss, 0));

    WaveBudget budget(groupBudget(recipe, tables.size()), random);
    for (int subWave = 0; subWave < recipe.wvs; ++subWave) {
        for (size_t group = 0; group < tables.size(); ++group) {
            // Group 0 alone carries the countdown; if it draws nothing, the sub-wave gets none.
            const double openingDelay = group == 0 ? recipe.delay * kTicksPerDelayUnit : 0;
            if (takesPart(recipe, group)) budget.spend(tables[group], openingDelay, wave.entries);
        }
    }
    return wave;
}

}  // namespace

std::vector<MonsterDraw> drawTable(const std::vector<int>& group, const MonsterCosts& costs) {
    DrawTable table;
    for (const int id : group) {
        if (const std::optional<int> cost = costs(id)) table.push_back({id, *cost, 0});
    }
    if (table.empty()) return table;

    std::ranges::stable_sort(table, std::greater{}, &MonsterDraw::wavedif);
    const double maxChance = table.front().wavedif;
    // One below the cheapest, so that the divisor is at least 1. Costs of 10, 5 and 1 give chances
    // of 2, 3 and 11.
    const double minChance = table.back().wavedif - 1;
    for (MonsterDraw& monster : table) {
        monster.chance = roundToInt((maxChance - minChance) / (monster.wavedif - minChance)) + 1;
    }
    return table;
}

std::vector<MainWave> generateWaves(const MonsterGroups& types, const std::vector<WaveRecipe>& recipes,
                                    const MonsterCosts& costs, Random& random) {
    std::vector<DrawTable> tables;
    for (const std::vector<int>& group : types) tables.push_back(drawTable(group, costs));

    std::vector<MainWave> waves;
    for (const WaveRecipe& recipe : recipes) {
        MainWave wave = generateWave(tables, recipe, random);
        // Replaces the delay of the first entry only. If a boss leads, the first drawn monster
        // keeps the recipe's own delay.
        if (!wave.entries.empty()) wave.entries.front().delay = waves.empty() ? kFirstWaveDelay : kLaterWaveDelay;
        waves.push_back(std::move(wave));
    }
    return waves;
}

}  // namespace drunvald
