#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/battle_scene.h"
#include "campaign/ui/level_requests.h"
#include "combat/world/monster.h"
#include "frame/ui/frame.h"
#include "items/item_requests.h"
#include "online/account_services.h"
#include "tests/support/silent_item_server.h"
#include "tests/support/test_driver.h"

namespace drunvald {

/// The largest board of the campaign, the Maelstrom's: 39 x 30 cells with four spawn points.
inline constexpr std::string_view kBusyLevel = "maelstrom20";
inline constexpr int kBusyCheckpoint = 13;

/// One wave of three hundred monsters of three kinds, seventy-five from each of the four spawn points, as fast as the
/// spawn tick lets them out. Its countdown leaves time to build; the benchmarks cut it short once their towers stand.
inline constexpr std::string_view kCrowdWave =
    R"({"waves":[[{"id":0,"number":25,"delay":160,"solo":false},{"id":1,"number":25,"delay":1,"solo":false},)"
    R"({"id":2,"number":25,"delay":1,"solo":false}]],)"
    R"("types":[[2001,2011,2021]],"typeConv":[2001,2011,2021],"items":[],"diff":0})";

/// Three such waves, twenty seconds apart, each tougher than the one before: a whole level.
inline constexpr std::string_view kThreeCrowds =
    R"({"waves":[)"
    R"([{"id":0,"number":25,"delay":160,"solo":false,"robustness":4},)"
    R"({"id":1,"number":25,"delay":1,"solo":false,"robustness":4},)"
    R"({"id":2,"number":25,"delay":1,"solo":false,"robustness":4}],)"
    R"([{"id":0,"number":25,"delay":80,"solo":false,"robustness":8},)"
    R"({"id":1,"number":25,"delay":1,"solo":false,"robustness":8},)"
    R"({"id":2,"number":25,"delay":1,"solo":false,"robustness":8}],)"
    R"([{"id":0,"number":25,"delay":80,"solo":false,"robustness":12},)"
    R"({"id":1,"number":25,"delay":1,"solo":false,"robustness":12},)"
    R"({"id":2,"number":25,"delay":1,"solo":false,"robustness":12}]],)"
    R"("types":[[2001,2011,2021]],"typeConv":[2001,2011,2021],"items":[],"diff":0})";

/// Kilobytes, from /proc/self/status: `VmRSS` (resident now) or `VmHWM` (the most ever resident).
double statusKilobytes(std::string_view field);
double megabytes(double kilobytes);

/// A logged-in player with the real content, the real battle scene "game" and a fake server, on the fake clock, as
/// the scene tests have it. The world map is a blank scene.
class BattleHarness : public TestDriver {
public:
    BattleHarness();
    ~BattleHarness();

    GameState state{fakes.system};
    Frame frame{engine, state};
    Requests requests{state, engine.timers, [this] { return dynamic_cast<RequestScreen*>(engine.scenes.current()); }};
    AccountServices account{state, requests, engine.clock};

    /// Enters the busy level with this start data, as the level popup does, and lets play begin.
    BattleScene& enter(std::string_view startData);
    /// Back to the world map, letting the battle's teardown run.
    void leave();
    BattleScene& scene() const;
    bool inBattle() const;

    /// Builds `count` towers of mixed kinds on the building spots nearest to the ways, waits until they stand, and
    /// calls the next wave. Returns how many stand.
    int buildTowers(int count);
    std::vector<Monster*> standingMonsters() const;
    /// Plays until `count` monsters stand, making each one unkillable as it comes; false if they never do.
    bool fillWithUnkillableMonsters(int count);

    /// One frame drawn through the real renderer, waited for until the graphics card is done.
    void draw();
    /// What draws: the OpenGL renderer's own name.
    std::string glRenderer();
    /// The pictures drawn in a frame, by file, and the share of the screen that each covers, summed over its copies:
    /// how often the rasteriser fills each pixel.
    std::vector<std::pair<std::string, double>> coverageByFile() const;
    /// Texts on screen that read as a number: the damage numbers in flight.
    int shownNumbers() const;
    /// Prints the log's errors and forgets them; returns how many there were.
    int reportErrors();

private:
    SilentItemServer itemServer_;
    ItemRequests items_{state, itemServer_};
};

}  // namespace drunvald
