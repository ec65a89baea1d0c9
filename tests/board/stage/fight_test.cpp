#include "tests/board/stage/board_fixture.h"

namespace drunvald {
namespace {

constexpr int kOrc = 2041;
constexpr int kCrawler = 2003;

/// Towers of every kind along one road, against waves of orcs and crawlers, with real projectiles and no window.
class FightTest : public BoardTest {
public:
    struct Outcome {
        int killed = 0;
        int escaped = 0;
        double hpLeft = 0;

        bool operator==(const Outcome&) const = default;
    };

    FightTest() {
        field.launcher = &field.projectiles;
        makeBoard({"oooooooooooo", "S..........E", "oooooooooooo"});
        boardHost.metal = 1'000'000;
        ally({-500, -500});  // the guardian stands far off, so that only the towers fight
        const ElementId towers[] = {1001, 1002, 1021, 1039, 1024, 1027, 1030, 1033, 1036, 1010, 1007};
        for (std::size_t index = 0; index < std::size(towers); ++index) {
            const int column = 2 + static_cast<int>(index % 9);
            build(column, index < 9 ? 1 : 3, towers[index]);
        }
    }

    void spawnWave(int count) {
        const PixelPath& road = *grid->pathing().spawnPoints.front().paths.front();
        for (int index = 0; index < count; ++index) {
            Monster& monster = spawn(index % 2 == 0 ? kOrc : kCrawler,
                                     {.position = road.front(), .path = road, .spawn = {.difficulty = 3}});
            walkers.emplace_back(monster);
        }
    }

    /// One display frame of the battle, in the order the battle scene keeps.
    void frame() {
        tick();
        board->performAction();
        act();
        field.performEffects();
    }

    Outcome fight() {
        for (int wave = 0; wave < 3; ++wave) {
            spawnWave(6);
            for (int step = 0; step < 30 * 12; ++step) frame();
        }
        Outcome outcome;
        for (const Ref<Monster>& monster : walkers) {
            if (!monster || !monster->isAlive) {
                ++outcome.killed;
            } else if (grid->pathing().exitPoints.front().swallows(monster->position())) {
                ++outcome.escaped;
            }
            if (monster && monster->isAlive) outcome.hpLeft += monster->hp;
        }
        return outcome;
    }

    std::vector<Ref<Monster>> walkers;
};

TEST_F(FightTest, TowersOfEveryKindHoldTheRoadWithTheirShotsSlowsAndBuffs) {
    const Outcome first = fight();
    EXPECT_GT(first.killed, 0);
    EXPECT_LT(first.escaped, 18);

    // The slowing tower and the damage tower have spread their auras.
    bool slowed = false;
    for (const Ref<BattleUnit>& unit : field.monsters) {
        if (const auto* monster = dynamic_cast<const Monster*>(unit.get());
            monster && monster->auras().running(AuraEffectName::Slow)) {
            slowed = true;
        }
    }
    spawnWave(2);
    for (int step = 0; step < 30 * 3; ++step) frame();
    for (const Ref<BattleUnit>& unit : field.monsters) {
        if (const auto* monster = dynamic_cast<const Monster*>(unit.get());
            monster && monster->isAlive && monster->auras().running(AuraEffectName::Slow)) {
            slowed = true;
        }
    }
    EXPECT_TRUE(slowed);

    // The support towers on the lower row lend more damage to the towers beside them.
    EXPECT_EQ(towerAt(2, 3).state().auras().valueOf(AuraEffectName::Damage), 0.15);
}

/// The same battle once more, in a world of its own.
struct SecondBattle final : FightTest {
    using FightTest::fight;
    void TestBody() override {}
};

TEST_F(FightTest, TheSameSeedGivesTheSameBattle) {
    const Outcome first = fight();
    SecondBattle again;
    EXPECT_EQ(again.fight(), first);
}

}  // namespace
}  // namespace drunvald
