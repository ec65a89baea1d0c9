/*
 * Checks how start data becomes a level and how the wave spawner turns that level into timed
 * spawns. The fixture is itself the field the spawner calls back: it answers for spawn points and
 * monsters, and records orders and countdowns. A test changes settings or points, calls `start`
 * with a JSON fragment, then `run`, and compares the records with exact tick numbers.
 */
#include <gmock/gmock.h>

#include "battle/rules/wave_spawner.h"
#include "engine/core/json.h"
#include "engine/core/value.h"
#include "tests/board/grid/sketch.h"

namespace drunvald {
namespace {

using testing::ElementsAre;

// The fields are pasted as raw JSON after a comma, so they must hold at least one member. The two
// rows of `types` are what ids 0 and 1 in the tests' waves refer to.
std::optional<BattleLevel> levelFrom(const std::string& fields) {
    return applyStartData(
        {}, Value(parseJson(R"({"typeConv": [2041, 2042, 7], "types": [[2041], [2042]], )" + fields + "}")));
}

class Waves : public testing::Test, public SpawnField {
protected:
    const std::vector<SpawnPoint>& spawnPoints() const override { return points; }
    bool hasMonsters() const override { return crowded; }
    void spawn(const SpawnOrder& order) override {
        orders.push_back(order);
        spawnTicks.push_back(tick);
    }
    void mainWaveReached(int) override {}
    void countdownStarted(const MainWave&, double ticks) override { countdowns.push_back(ticks); }
    void countdownOver() override {}

    // Throws when the start data is refused, which fails the test. It resets neither `tick` nor
    // the records, so a test that starts twice clears what it compares.
    void start(const std::string& fields) {
        level = levelFrom(fields).value();
        spawner.emplace(level, settings, *this, random, log);
    }
    void run(int ticks) {
        // The end is fixed before the loop, and `tick` carries over: `run(5)` then `run(3)` covers
        // ticks 1 to 5, then 6 to 8.
        for (const int end = tick + ticks; tick < end; ++tick) spawner->monsterSpawn();
    }

    std::vector<SpawnPoint> points = Grid(sketch({"S.E", "S.."}), 10).pathing().spawnPoints;
    bool crowded = true;
    int tick = 1;
    std::vector<SpawnOrder> orders;
    std::vector<int> spawnTicks;
    std::vector<double> countdowns;
    BattleLevel level;
    SpawnSettings settings;
    Random random;
    Log log;
    // Declared last, so it is destroyed before the level, the settings and the log it was given.
    std::optional<WaveSpawner> spawner;
};

TEST(StartData, UnusableDataIsRefused) {
    // A lone `[0]` is refused as the first wave, though the next test accepts it as a later one.
    for (const char* fields :
         {R"("mny": 5)", R"("waves": [])", R"("waves": [[]])", R"("waves": [[0]])", R"("waves": "x")"}) {
        EXPECT_FALSE(levelFrom(fields)) << fields;
    }
}

TEST(StartData, TheCounterCountsTheServersWavesAndTheBoardTheLevelsRecipes) {
    // Recipes, where there are some, set the bound in place of the waves: 3 waves with 2 recipes
    // count 3 but bound 2. Endless mode changes only the count.
    const struct {
        const char* fields;
        int recipes;
        int counted;
        int bound;
    } cases[] = {
        {R"("waves": [[{"id": 0}], [0], [0]])", 0, 3, 3},
        {R"("waves": [[{"id": 0}], [0], [0]])", 2, 3, 2},
        {R"("waves": [[{"id": 0}]])", 4, 1, 4},
        {R"("waves": [[{"id": 0}], [0]], "infM": 1)", 1, BattleLevel::kEndlessWaveCount, 1},
    };
    for (const auto& c : cases) {
        BattleLevel level = levelFrom(c.fields).value();
        level.wavegenerator.resize(c.recipes);
        EXPECT_EQ(waveCount(level), c.counted) << c.fields << " with " << c.recipes << " recipes";
        EXPECT_EQ(timelineBound(level), c.bound) << c.fields << " with " << c.recipes << " recipes";
    }
    // Without waves, as the editor's level before its recipes are filled.
    BattleLevel recipesOnly;
    recipesOnly.wavegenerator.resize(5);
    EXPECT_EQ(waveCount(recipesOnly), 5);
    EXPECT_EQ(waveCount(BattleLevel{}), 1);
    EXPECT_EQ(timelineBound(BattleLevel{}), 0);
}

TEST_F(Waves, KeepTheirTiming) {
    settings.speedMode = 1.25;
    // Speed 1.25 divides the delays: 40 becomes 32, so the first monster comes on tick 33, and 5
    // becomes a countdown of 4. Later spawns come two ticks beyond their delay: 37 + 4 + 2 = 43.
    start(R"("waves": [[{"id": 0, "delay": 40}, {"id": 0, "number": 3}], {"1": {"id": 1, "d": 5}, "wd": 2}])");
    run(60);
    EXPECT_THAT(spawnTicks, ElementsAre(33, 35, 36, 37, 43));
    EXPECT_THAT(countdowns, ElementsAre(4));
    EXPECT_EQ(orders.back().difficulty, 2);
    EXPECT_TRUE(spawner->currentWave().finished);
}

TEST_F(Waves, AClearFieldHurriesOnlySubWaves) {
    // The first entry still waits until tick 11 on the empty field; only the 40 of the second is
    // cut, which brings it on tick 13.
    crowded = false;
    start(R"("waves": [[{"id": 0}, {"id": 0, "d": 40}]])");
    run(20);
    EXPECT_THAT(spawnTicks, ElementsAre(11, 13));
}

TEST_F(Waves, MonstersStartAtThePointsOfTheirGroup) {
    points[1].type = 2;
    start(R"("waves": [[{"id": 1, "number": 9}, {"id": 1, "solo": false}]])");
    run(30);
    ASSERT_EQ(orders.size(), 11U);
    // Only the first entry's nine orders are checked; the other two of the 11 come from the entry
    // with `solo` false.
    for (int index = 0; index < 9; ++index) EXPECT_EQ(orders[index].position, points[1].centre);
}

TEST_F(Waves, BadWavesAreSkippedButTheTownNeverEnds) {
    // Id 2 lies beyond the two types, as does 9; with "x" and the empty wave that makes four
    // errors. The last wave's 1 is a valid id and gives the single order.
    start(R"("waves": [[{"id": 2}, 9, "x"], [], [1]])");
    // Set after `start`, yet the spawner obeys it, because it reads this very level and not a
    // copy.
    level.town = true;
    run(30);
    EXPECT_FALSE(spawner->currentWave().finished);
    level.town = false;
    run(30);
    EXPECT_EQ(orders.size(), 1U);
    EXPECT_EQ(log.errors().size(), 4U);
    EXPECT_TRUE(spawner->currentWave().finished);
}

TEST_F(Waves, InfinityModeRepeatsEverHarder) {
    // Each repeat adds one more to the difficulty of the wave it repeats: -4 gives 10 + 1, 0 + 2,
    // 10 + 3, while 9, past the last wave, repeats that one as 20 + 1, 20 + 2, 20 + 3.
    for (const auto& [repP, expected] :
         {std::pair{"-4", std::vector{0, 10, 20, 11, 2, 13}}, {"9", {0, 10, 20, 21, 22, 23}}}) {
        orders.clear();
        start(R"("waves": [[{"id": 0, "d": 0}], {"1": 0, "wd": 10}, {"1": 0, "wd": 20}], "infM": 1, "repP": )" +
              std::string(repP));
        run(12);
        std::vector<int> difficulties;
        for (const SpawnOrder& order : orders) difficulties.push_back(static_cast<int>(order.difficulty));
        EXPECT_EQ(difficulties, expected);
    }
}

// A repeat of an endless level's wave does not exist yet when the cursor reaches it: no countdown, no bonus for
// skipping one, and its first monster comes on the next tick. Its later entries keep their delays.
TEST_F(Waves, AnEndlessRepeatComesAtOnceWithoutACountdown) {
    start(R"("waves": [[{"id": 0, "d": 4}], [{"id": 0, "d": 6}, {"id": 1, "d": 3}], [{"id": 0, "d": 6}]], )"
          R"("infM": 1, "repP": 2)");
    std::vector<double> delays;
    std::vector<double> bonuses;
    for (int ticks = 0; ticks < 40; ++ticks) {
        const int index = spawner->currentWave().index;
        run(1);
        if (spawner->currentWave().index == index) continue;
        delays.push_back(spawner->currentWave().delayRemaining);
        // Skips only on repeats, so that the countdowns of waves 2 and 3 run out undisturbed.
        if (spawner->currentWave().index > 3) bonuses.push_back(spawner->skipCountdown());
    }
    // Wave 1 after its 4 ticks; waves 2 and 3 after their countdowns of 6; the repeats of wave 2 (index 4 and 5) each
    // on the tick after the cursor reaches them, their second entries 3 ticks after their first.
    EXPECT_THAT(spawnTicks, ElementsAre(5, 13, 18, 26, 28, 33, 35, 40));
    EXPECT_THAT(countdowns, ElementsAre(6, 6));
    EXPECT_THAT(delays, ElementsAre(6, 6, testing::Le(0), testing::Le(0)));
    EXPECT_THAT(bonuses, ElementsAre(0, 0));
}

TEST_F(Waves, SkippingPaysOnceAndNeverCosts) {
    start(R"("waves": [[{"id": 0}], [{"id": 0, "d": 0.5}]])");
    run(5);
    EXPECT_EQ(spawner->skipCountdown(), 15);
    EXPECT_EQ(spawner->skipCountdown(), 0);
    run(3);
    // Makes sure that the half-tick delay has been counted past zero, the case where a bonus
    // reckoned from the remaining time could turn negative.
    ASSERT_LT(spawner->currentWave().delayRemaining, 0);
    EXPECT_EQ(spawner->skipCountdown(), 0);
}

}  // namespace
}  // namespace drunvald
