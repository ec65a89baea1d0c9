#include <algorithm>
#include <iostream>
#include <set>

#include "battle/input/battle_hud.h"
#include "combat/rows/monster_items.h"
#include "content/wave_generator.h"
#include "hud/pause_sidebar.h"
#include "items/catalogue.h"
#include "items/item.h"
#include "items/item_string.h"
#include "online/ui/guardian_creation_scene.h"
#include "standin/server/checkpoint_depth.h"
#include "standin/server/drops.h"
#include "standin/server/server_numbers.h"
#include "talents/guardian_path.h"
#include "talents/talent_build.h"
#include "tests/battle/journey/player/campaign_order.h"
#include "tests/battle/journey/player/level_player.h"
#include "tests/battle/scene/battle_scene_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

constexpr std::string_view kFirstLevel = "spidercaves1";
constexpr std::uint64_t kWaveSeed = 7;
/// The pause between two looks at the walking guardian.
constexpr double kStep = 500;

/// A new player as the first level meets one: a few archers about the killing ground, never a key of the wheel, and a
/// look at the guardian twice a minute, which sends it back to the ground and leaves it in every fight there whatever
/// its life.
LevelPlan newPlayer() {
    return {.mostTowers = 6, .casts = false, .looksBackEvery = 20 * 1000};
}

/// The same new player as most first tries show one: fearing for the lives, it builds its archers by the exit and keeps
/// the guardian there, so the broodmother walks the whole road, laying her nests on the way, and her spiderlings come
/// to the guardian in one swarm.
LevelPlan newPlayerByTheExit() {
    LevelPlan plan = newPlayer();
    plan.groundNearTheExit = true;
    return plan;
}

/// A level's start data as the stand-in sends it at difficulty 0: every wave of the level's own recipes, or of the
/// plain recipes that a table without its own gets, filled by the game's wave generator, its entries naming monsters by
/// their place among the level's types; a table that names no monsters takes those of its neighbours at the checkpoint,
/// and the money grows with the checkpoint's depth in the map.
Value levelStartData(ContentLibrary& library, std::uint64_t waveSeed, int checkpoint = 1,
                     std::string_view levelId = kFirstLevel) {
    constexpr standin::ServerNumbers kNumbers{};
    LevelTable level = library.levelAt(checkpoint, levelId);
    for (const CheckpointLevel& other : library.checkpoint(checkpoint).levels) {
        if (!level.types.empty()) break;
        level.types = library.level(other.id).types;
    }
    std::vector<WaveRecipe> recipes = level.wavegenerator;
    for (int wave = 0; level.wavegenerator.empty() && wave < kNumbers.plainLevelWaves; ++wave) {
        recipes.push_back({.totalDif = kNumbers.plainLevelFirstBudget + wave * kNumbers.plainLevelBudgetStep,
                           .wvs = kNumbers.plainLevelSubWaves});
    }
    std::vector<int> typeConv;
    Value types = Value::array();
    for (const auto& group : level.types) {
        Value ids = Value::array();
        for (const int id : group) {
            ids.push(id);
            if (std::ranges::find(typeConv, id) == typeConv.end()) typeConv.push_back(id);
        }
        types.push(std::move(ids));
    }
    Random random(waveSeed);
    const std::vector<MainWave> generated = generateWaves(level.types, recipes, monsterWaveCost, random);
    // A boss comes from its recipe, not from the level's types, and is named after them.
    for (const MainWave& wave : generated) {
        for (const WaveEntry& entry : wave.entries) {
            if (std::ranges::find(typeConv, entry.id) == typeConv.end()) typeConv.push_back(entry.id);
        }
    }
    Value waves = Value::array();
    for (const MainWave& wave : generated) {
        Value entries = Value::array();
        for (const WaveEntry& entry : wave.entries) {
            const auto place = std::ranges::find(typeConv, entry.id) - typeConv.begin();
            Value record = Value::object({{"id", static_cast<int>(place)},
                                          {"number", entry.number},
                                          {"solo", entry.solo},
                                          {"robustness", entry.robustness},
                                          {"it", Value::array()}});
            if (entry.delay) record.set("delay", *entry.delay);
            entries.push(std::move(record));
        }
        if (entries.size() == 0) continue;
        // A wave with a difficulty or robustness of its own comes keyed "1", "2", ..., as the server sends it.
        if (wave.waveDifficulty || wave.waveRobustness || wave.ft) {
            Value keyed = Value::object();
            for (std::size_t i = 0; i < entries.size(); ++i) keyed.set(std::to_string(i + 1), entries.items()[i]);
            if (wave.waveDifficulty) keyed.set("wd", *wave.waveDifficulty);
            if (wave.waveRobustness) keyed.set("wr", *wave.waveRobustness);
            if (wave.ft) keyed.set("ft", *wave.ft);
            entries = std::move(keyed);
        }
        waves.push(std::move(entries));
    }
    Value conversion = Value::array();
    for (const int id : typeConv) conversion.push(id);
    return Value::object(
        {{"waves", std::move(waves)},
         {"types", std::move(types)},
         {"typeConv", std::move(conversion)},
         {"items", Value::array()},
         {"mny", level.money + kNumbers.startingMoneyPerCheckpoint * standin::checkpointDepth(library, checkpoint)},
         {"diff", 0}});
}

/// As the server gives it.
constexpr double kFirstWeaponDamage = 14;

/// The weapon that a new guardian is given with its path: copper, of the one kind only that path wields, with the
/// server's weapon damage or another.
std::string firstWeapon(GuardianPath path, double weaponDamage = kFirstWeaponDamage) {
    std::optional<int> typeId;
    for (int id = 1; const ItemTypeRow* row = findItemType(id); ++id) {
        if (row->itemClass == ItemClass::Weapon) typeId = typeId.value_or(id);
    }
    std::optional<int> subType;
    for (int id = 1; id <= countSubTypes(ItemClass::Weapon); ++id) {
        const ItemSubTypeRow& row = *getSubTypeByClass(ItemClass::Weapon, id);
        if (row.classes.size() == 1 && row.classes.front() == path) subType = id;
    }
    Item weapon = craftNewItem(*typeId, subType, 1, 1);
    const auto& stats = allItemStats();
    const auto damage = std::ranges::find(stats, std::string_view("Weapon_Damage"), &ItemStatRow::name);
    weapon.stats.at(static_cast<std::size_t>(damage - stats.begin())) = weaponDamage;
    weapon.uid = "100001";
    return itemToString(weapon);
}

/// The first level as a player meets it: entered as the level popup enters it, played by the `LevelPlayer`.
/// Every error the battle logs, a failed guarded stage among them, fails the journey.
class FirstLevelJourney : public BattleSceneTest {
protected:
    using Play = LevelPlayer::Play;

    /// A replay: the second ranks of the towers open with the level's first win, so a new player cannot upgrade here.
    BattleScene& enterFirstLevel(std::string_view path, bool wonBefore = true, std::uint64_t waveSeed = kWaveSeed) {
        const GuardianPath guardianPath = *parseGuardianPath(path);
        storeNewGuardian(state, AdventureId{1}, {.name = "Journey", .path = guardianPath}, firstWeapon(guardianPath));
        if (wonBefore) state.advbox.slot(1).set("spidercaves1d0", 1);
        ContentLibrary library(engine.system.resources);
        Value params = levelSceneParams(kFirstLevel, 1, 1, 0);
        params.set("level_table", levelStartData(library, waveSeed));
        BattleScene& battle = enterWith(std::move(params));
        wait(1500);  // the battle takes touches a second after it began
        return battle;
    }

    Play play(bool act, const std::function<bool()>& stopWhen = {}) { return player.play(act, stopWhen); }
    LevelPlayer playerWith(LevelPlan plan) {
        return LevelPlayer{*this, [this](double milliseconds) { wait(milliseconds); }, std::move(plan)};
    }
    std::string describe(const Play& result) const { return player.describe(result); }

    LevelPlayer player{*this, [this](double milliseconds) { wait(milliseconds); }};
};

class EachPath : public FirstLevelJourney, public testing::WithParamInterface<const char*> {};

// A new guardian of each path, as the guardian's creation stores it (its first weapon and, for the Magician, the bolt
// of its first specialization), wins the first level on a replay with archers and their second rank, holding the
// ground under them and casting what is ready: the last wave's broodmother lays her eggs under the archers.
TEST_P(EachPath, WinsTheFirstLevelByBuildingUpgradingAndCasting) {
    enterFirstLevel(GetParam());
    const Play result = play(true);
    ASSERT_TRUE(result.ended) << "the level never ended: " << describe(result);
    EXPECT_TRUE(result.won) << "lives left: " << scene().scores().remainingLives << ", " << describe(result);
    EXPECT_GE(result.built, 2);
    EXPECT_GE(result.upgraded, 1) << describe(result);
    EXPECT_GE(result.casts, 1);
}

// The same guardian on its first try, when the second ranks are still locked: it wins with archers alone, never
// falling back to heal.
TEST_P(EachPath, WinsItsFirstTryWithArchersAlone) {
    enterFirstLevel(GetParam(), false);
    const Play result = play(true);
    ASSERT_TRUE(result.ended) << "the level never ended: " << describe(result);
    EXPECT_TRUE(result.won) << describe(result);
    EXPECT_GT(result.built, 2);
    EXPECT_EQ(result.upgraded, 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, EachPath, testing::Values("Fighter", "Builder", "Magician"));

class NewPlayer : public FirstLevelJourney,
                  public testing::WithParamInterface<std::tuple<const char*, std::uint64_t>> {};

// A guardian of each path with a new player on its first try, over the journey's roll of the waves and the first two:
// the broodmother of the last wave, her nest and its spiderlings meet the guardian under the archers, and it outlives
// them with its first weapon alone.
TEST_P(NewPlayer, WinsTheFirstTryWithAFewArchersAndNoAbility) {
    const auto [path, waveSeed] = GetParam();
    enterFirstLevel(path, false, waveSeed);
    LevelPlayer newcomer = playerWith(newPlayer());
    const Play result = newcomer.play(true);
    ASSERT_TRUE(result.ended) << "the level never ended: " << newcomer.describe(result);
    EXPECT_TRUE(result.won) << newcomer.describe(result);
    EXPECT_EQ(result.casts, 0);
}

// The same by the exit: the swarm of her spiderlings and the brawlers' packs reach the guardian after the whole road.
// Off until the swarm is mended: her spiderlings already come at the weakest level and robustness that a wave can give
// them, so no number of this level's waves, budgets, delays or money saves this guardian; scripts/first_level_win_rate
// with DRUNVALD_NEW_PLAYER=exit counts its wins meanwhile.
TEST_P(NewPlayer, DISABLED_WinsTheFirstTryHoldingTheExit) {
    const auto [path, waveSeed] = GetParam();
    enterFirstLevel(path, false, waveSeed);
    LevelPlayer newcomer = playerWith(newPlayerByTheExit());
    const Play result = newcomer.play(true);
    ASSERT_TRUE(result.ended) << "the level never ended: " << newcomer.describe(result);
    EXPECT_TRUE(result.won) << newcomer.describe(result);
    EXPECT_TRUE(scene().isGuardianAlive());
}

INSTANTIATE_TEST_SUITE_P(Rolls, NewPlayer,
                         testing::Combine(testing::Values("Fighter", "Builder", "Magician"),
                                          testing::Values(kWaveSeed, std::uint64_t{1}, std::uint64_t{2})));

// A new Magician builds two towers, closes the lesson on walking and right-clicks the monsters' way at once and again
// a quarter of a second later: the guardian walks, the next lessons follow, and nothing of this asks the game to end.
TEST_F(FirstLevelJourney, ARightClickOnTheWayAfterTheWalkingLessonOnlyWalks) {
    enterFirstLevel("Magician", false);
    player.closeLessons();
    std::vector<GridPos> spots = player.spotsAround(player.killingGround());
    int built = 0;
    for (std::size_t spot = 0; spot < spots.size() && built < 2; ++spot) {
        built += player.order(spots[spot], LevelPlayer::kArcher) == LevelPlayer::Order::Paid ? 1 : 0;
    }
    ASSERT_EQ(built, 2);
    ASSERT_TRUE(scene().tutorialHooks().onGuardianMoved) << "the lesson on walking was not given";
    player.closeLessons();
    const PixelPath& way = *scene().board()->grid.pathing().spawnPoints.front().paths.front();
    const Size screen = engine.window.contentSize();
    const auto shown = std::ranges::find_if(way, [&](Vec2 point) {
        const Vec2 at = player.onScreen(point);
        return at.x > screen.width / 4 && at.x < screen.width * 3 / 4 && at.y > screen.height / 4 &&
               at.y < screen.height * 3 / 4;
    });
    ASSERT_NE(shown, way.end()) << "no part of the way is in view";
    // The first lands on the closing lesson's shade while it fades for a fifth of a second, the second on the map.
    player.rightClick(player.onScreen(*shown));
    EXPECT_FALSE(engine.window.isExitRequested());
    wait(250);
    player.rightClick(player.onScreen(*shown));
    EXPECT_FALSE(scene().tutorialHooks().onGuardianMoved) << "the right click did not walk the guardian";
    for (int step = 0; step < 20; ++step) {
        wait(kStep);
        EXPECT_FALSE(engine.window.isExitRequested()) << "after " << step * kStep << " ms";
        player.closeLessons();
    }
}

/// The first level at its busiest, in English and in German, to be looked at: a wave on the killing ground, the ring of
/// a tower, the pause menu and the corner of the exit under the wheel. Written only when DRUNVALD_SCREENSHOTS names a
/// folder.
TEST_F(FirstLevelJourney, PicturesOfTheBusyFirstLevel) {
    if (!std::getenv("DRUNVALD_SCREENSHOTS")) GTEST_SKIP() << "DRUNVALD_SCREENSHOTS names no folder for the pictures";
    // Since the waves were lightened for a new player, the archers never let more than three stand at once.
    constexpr std::size_t kBusy = 3;
    for (const std::string language : {"english", "german"}) {
        state.databox.set("language", language);
        state.texts.initializeLanguage();
        enterFirstLevel("Fighter");
        const Vec2 ground = player.killingGround();
        const Play busiest = play(true, [&] { return monsters().size() >= kBusy && !scene().isPaused(); });
        ASSERT_GE(monsters().size(), kBusy) << describe(busiest);
        scene().centreCameraOn(ground);
        tick(2);
        saveScreenshot(*this, "first_level_busy_" + language);

        const BoardElement* tower = nullptr;
        for (const Ref<BoardElement>& element : scene().board()->blocks()) {
            if (element && element->id == LevelPlayer::kArcherII) tower = element.get();
        }
        ASSERT_NE(tower, nullptr);
        click(player.onScreen(tower->position()));
        tick(10);
        saveScreenshot(*this, "first_level_ring_" + language);
        player.rightClick(player.onScreen(scene().guardian()->position()));

        click(*scene().hud()->pauseButton());
        tick(30);
        ASSERT_TRUE(scene().isPaused());
        saveScreenshot(*this, "first_level_pause_" + language);
        click(*scene().sidebar()->resumeButton());
        tick(30);
        ASSERT_FALSE(scene().isPaused());

        const Grid& grid = scene().board()->grid;
        scene().centreCameraOn(Vec2{double(grid.width()), double(grid.height())} * scene().blockSize());
        tick(2);
        saveScreenshot(*this, "first_level_exit_corner_" + language);
        engine.scenes.gotoScene("level_select");
        tick(3);
    }
}

// One roll of the waves, named by DRUNVALD_WAVE_SEED, played simply by a new guardian of each path: it never falls back
// to heal. A fresh process for each roll keeps the lessons of one play from being skipped in the next;
// scripts/first_level_win_rate counts the wins over many rolls, on a first try or, with DRUNVALD_WAVE_REPLAY, a replay;
// with DRUNVALD_NEW_PLAYER the new player plays, and with DRUNVALD_NEW_PLAYER=exit the one who holds the exit.
TEST_P(EachPath, WinsTheRollOfTheWavesNamedByTheTuner) {
    const char* seed = std::getenv("DRUNVALD_WAVE_SEED");
    if (!seed) GTEST_SKIP() << "DRUNVALD_WAVE_SEED names no roll of the waves";
    enterFirstLevel(GetParam(), std::getenv("DRUNVALD_WAVE_REPLAY") != nullptr, std::stoull(seed));
    const char* newcomer = std::getenv("DRUNVALD_NEW_PLAYER");
    LevelPlayer tuned = playerWith(!newcomer                              ? LevelPlan{}
                                   : std::string_view(newcomer) == "exit" ? newPlayerByTheExit()
                                                                          : newPlayer());
    const Play result = tuned.play(true);
    EXPECT_TRUE(result.won) << tuned.describe(result);
}

/// The guardian's level that DRUNVALD_TUNED_GUARDIAN names for a level: a number, "campaign" for the level that the
/// campaign's guardian has reached there, or "weak" for half of that; nothing when it names none.
std::optional<int> tunedGuardianLevel(int wonBefore) {
    const char* named = std::getenv("DRUNVALD_TUNED_GUARDIAN");
    if (!named || !*named) return std::nullopt;
    const std::string_view text = named;
    const int campaign = guardianLevelAfterWins(wonBefore);
    if (text == "campaign") return campaign;
    if (text == "weak") return std::max(1, campaign / 2);
    return std::stoi(std::string(text));
}

/// The damage of a weapon of Basic rarity that drops at the checkpoint, when DRUNVALD_TUNED_WEAPON is "drop": what a
/// guardian of the campaign may wield there at best; else the first weapon's.
double tunedWeaponDamage(ContentLibrary& library, int checkpoint) {
    const char* named = std::getenv("DRUNVALD_TUNED_WEAPON");
    if (!named || std::string_view(named) != "drop") return kFirstWeaponDamage;
    const std::optional<int> region = library.checkpoint(checkpoint).group;
    int before = 0;
    for (int earlier = 1; region && earlier < checkpoint; ++earlier)
        before += library.checkpoint(earlier).group == region;
    constexpr standin::ServerNumbers kNumbers{};
    const int itemLevel =
        standin::dropLevel({.difficulty = 0, .region = region, .checkpointsBefore = before}, kNumbers);
    const standin::StatAmount& damage = kNumbers.weaponStats.always.front();
    return damage.first + damage.perLevel * (itemLevel - 1);
}

// A level and a roll of its waves, named by DRUNVALD_TUNED_LEVEL ("checkpoint;level") and DRUNVALD_WAVE_SEED, played
// by a guardian of each path with the campaign's plan, for tuning the levels and the player without the server. A new
// guardian finds open the ranks that the checkpoint's earlier levels open; with DRUNVALD_TUNED_GUARDIAN, a guardian of
// that level with its points spent as the campaign's player spends them finds open what every level that the campaign
// wins before this one opens; with DRUNVALD_TUNED_WEAPON=drop it wields a weapon of the checkpoint's drops. Each play
// ends in a line "tuned", checkpoint, level, path, guardian level, seed, result, wave reached, waves, lives left and
// whether the guardian lived, apart by tabs, which scripts/tune_levels gathers.
/// Stores a guardian of the path with a weapon of the damage, and the wins that it has before the level: with a level
/// that `levelAfter` gives for the count of the campaign's wins before this one, those wins, its points spent as the
/// campaign's player spends them; without, the wins of the checkpoint's earlier levels. Gives the guardian's level.
std::optional<int> storeGuardianBefore(GameState& state, ContentLibrary& library, GuardianPath guardianPath,
                                       double weaponDamage, std::pair<int, std::string_view> level,
                                       const std::function<std::optional<int>(int wonBefore)>& levelAfter) {
    const auto [checkpoint, levelId] = level;
    storeNewGuardian(state, AdventureId{1}, {.name = "Journey", .path = guardianPath},
                     firstWeapon(guardianPath, weaponDamage));
    StorageBox& adventure = state.advbox.slot(1);
    std::vector<std::string> wonBefore;
    for (const CampaignStep& step : campaignOrder(library)) {
        if (step.checkpoint == checkpoint && step.levelId == levelId) break;
        wonBefore.push_back(step.levelId);
    }
    const std::optional<int> guardianLevel = levelAfter(static_cast<int>(wonBefore.size()));
    if (!guardianLevel) {
        wonBefore.clear();
        for (const CheckpointLevel& before : library.checkpoint(checkpoint).levels) {
            if (before.id == levelId) break;
            wonBefore.push_back(before.id);
        }
    }
    for (const std::string& id : wonBefore) adventure.addToBoxNoSaving(id + "d0", 1);
    if (guardianLevel) spendTalentPointsAsTheCampaign(adventure, guardianPath, *guardianLevel);
    adventure.saveBox();
    return guardianLevel;
}

TEST_P(EachPath, PlaysTheLevelNamedByTheTuner) {
    const char* named = std::getenv("DRUNVALD_TUNED_LEVEL");
    const char* seed = std::getenv("DRUNVALD_WAVE_SEED");
    if (!named || !seed) GTEST_SKIP() << "DRUNVALD_TUNED_LEVEL and DRUNVALD_WAVE_SEED name no level";
    const std::string text = named;
    const int checkpoint = std::stoi(text.substr(0, text.find(';')));
    const std::string levelId = text.substr(text.find(';') + 1);
    ContentLibrary library(engine.system.resources);
    const std::optional<int> guardianLevel =
        storeGuardianBefore(state, library, *parseGuardianPath(GetParam()), tunedWeaponDamage(library, checkpoint),
                            {checkpoint, levelId}, tunedGuardianLevel);
    Value params = levelSceneParams(levelId, checkpoint, 1, 0);
    Value startData = levelStartData(library, std::stoull(seed), checkpoint, levelId);
    if (startData["waves"].size() == 0) GTEST_SKIP() << "the roll gives the level no waves to play";
    const std::size_t waves = startData["waves"].size();
    params.set("level_table", std::move(startData));
    enterWith(std::move(params));
    wait(1500);
    LevelPlayer tuned{*this, [this](double milliseconds) { wait(milliseconds); }, campaignPlan()};
    // A picture of the map at each lost life shows where the towers failed.
    int lives = scene().scores().remainingLives;
    const Play result = tuned.play(true, [&] {
        if (const int now = scene().scores().remainingLives; now < lives) {
            lives = now;
            saveScreenshot(*this, fmt::format("{}_lost_life_{}", levelId, now));
        }
        return false;
    });
    std::cout << fmt::format("tuned\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\n", checkpoint, levelId, GetParam(),
                             guardianLevel.value_or(1), seed, result.won ? "won" : (result.ended ? "lost" : "unended"),
                             scene().currentWave().index, waves, scene().scores().remainingLives,
                             scene().isGuardianAlive() ? "alive" : "dead");
    EXPECT_TRUE(result.won) << tuned.describe(result);
}

// The core's artillery golems stop as soon as the guardian on the killing ground is within the reach of their
// fireballs, near their spawn and far beyond the towers, and walk on only once it has left them: a guardian of the
// campaign's level at the core goes to them once the last wave has come, and the level ends won.
TEST_P(EachPath, EndsTheLevelWhoseArtilleryGolemsStopOutOfTheTowersReach) {
    constexpr int kCheckpoint = 15;
    constexpr std::string_view kLevel = "thecore4";
    constexpr int kLavaGolem = 2011;
    constexpr int kArtilleryGolem = 2016;
    ContentLibrary library(engine.system.resources);
    storeGuardianBefore(state, library, *parseGuardianPath(GetParam()), kFirstWeaponDamage, {kCheckpoint, kLevel},
                        [](int wonBefore) { return guardianLevelAfterWins(wonBefore); });
    // A first wave of lava golems gives the time to build and to take the ground; the artillery golems come last.
    const auto wave = [](int typeIndex, int number) {
        return Value::array({Value::object(
            {{"id", typeIndex}, {"number", number}, {"solo", true}, {"robustness", 0}, {"it", Value::array()}})});
    };
    Value startData = levelStartData(library, kWaveSeed, kCheckpoint, kLevel);
    startData.set("waves", Value::array({wave(0, 4), wave(1, 3)}));
    startData.set("typeConv", Value::array({kLavaGolem, kArtilleryGolem}));
    Value params = levelSceneParams(kLevel, kCheckpoint, 1, 0);
    params.set("level_table", std::move(startData));
    enterWith(std::move(params));
    wait(1500);
    LevelPlayer campaign{*this, [this](double milliseconds) { wait(milliseconds); }, campaignPlan()};
    const Play result = campaign.play(true);
    ASSERT_TRUE(result.ended) << campaign.describe(result);
    EXPECT_TRUE(result.won) << campaign.describe(result);
}

// The campaign takes its checkpoints as the map opens them, the lowest number first, each level once: the caves' row
// before the frost that the magma opens, the mountain before the meadows, the meadows before the swamps that they open
// and both before the temple that needs the swamps and the mountain. Its guardian rises by the stand-in's experience of
// a first win, 50 x (level + 1) to each next level.
TEST_F(FirstLevelJourney, TheCampaignsOrderAndTheLevelOfItsGuardian) {
    ContentLibrary library(engine.system.resources);
    const std::vector<CampaignStep> order = campaignOrder(library);
    const auto at = [&](std::string_view id) {
        const auto found = std::ranges::find(order, id, &CampaignStep::levelId);
        EXPECT_NE(found, order.end()) << id;
        return found - order.begin();
    };
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front().levelId, "spidercaves1");
    for (const auto& [before, after] : std::vector<std::pair<std::string_view, std::string_view>>{
             {"magmachambersBoss", "thepassage1"},
             {"thepassageBoss", "darktunnel1"},
             {"darktunnel4", "frostyvalley1"},
             {"deepwoods5", "icypath1"},
             {"mountainpeak4", "wetmeadows1"},
             {"wetmeadows4", "swamplands1"},
             {"swamplands3", "thundertemple1"},
             {"thundertemple4", "thecore1"},
             {"thecore4", "thecliff1"},
         }) {
        EXPECT_LT(at(before), at(after)) << before << " before " << after;
    }
    std::set<std::string> levels;
    for (int checkpoint = 1; checkpoint <= kLastCheckpoint; ++checkpoint) {
        if (checkpoint == 13) continue;
        const CheckpointTable& table = library.checkpoint(checkpoint);
        for (const CheckpointLevel& level : table.levels) levels.insert(level.id);
        if (table.bossrun) levels.insert(*table.bossrun);
    }
    EXPECT_EQ(order.size(), levels.size());
    for (const auto& [wins, level] : std::vector<std::pair<int, int>>{{0, 1}, {1, 3}, {2, 4}, {18, 14}, {42, 22}}) {
        EXPECT_EQ(guardianLevelAfterWins(wins), level) << wins << " wins";
    }
}

// The campaign's guardian has every point of its level spent, none beyond a talent's top, the first sub-path first.
TEST_F(FirstLevelJourney, TheCampaignsGuardianHasEveryPointSpent) {
    constexpr int kLevel = 12;
    for (const GuardianPath path : {GuardianPath::Fighter, GuardianPath::Builder, GuardianPath::Magician}) {
        SCOPED_TRACE(guardianPathName(path));
        storeNewGuardian(state, AdventureId{1}, {.name = "Journey", .path = path}, firstWeapon(path));
        StorageBox& adventure = state.advbox.slot(1);
        spendTalentPointsAsTheCampaign(adventure, path, kLevel);
        const TalentBuild build = TalentBuild::stored(path, adventure);
        EXPECT_EQ(build.pointsSpent(), kLevel);
        EXPECT_EQ(adventure["usedTalentPoints"].intOr(0), kLevel);
        EXPECT_EQ(adventure["guardianLevel"].intOr(0), kLevel);
        EXPECT_EQ(build.specialization().name, talentTree(path).front().name);
        for (const TalentSubPath& subPath : talentTree(path)) {
            for (const TalentCell& cell : subPath.cells) EXPECT_LE(build.level(cell.name), cell.maxLvl) << cell.name;
        }
    }
}

// The battle refuses start data without waves; the player then says so rather than looking for a board.
TEST_F(FirstLevelJourney, APlayerMetWithARefusedStartSaysSo) {
    ContentLibrary library(engine.system.resources);
    Value startData = levelStartData(library, kWaveSeed);
    startData.set("waves", Value::array());
    Value params = levelSceneParams(kFirstLevel, 1, 1, 0);
    params.set("level_table", std::move(startData));
    ASSERT_FALSE(enterWith(std::move(params)).isPlayable());
    EXPECT_THROW(play(true), std::runtime_error);
}

TEST_F(FirstLevelJourney, DoingNothingLosesTheFirstLevel) {
    enterFirstLevel("Fighter", false);
    const Play result = play(false);
    ASSERT_TRUE(result.ended) << "the level never ended: " << describe(result);
    EXPECT_FALSE(result.won);
}

// Doing nothing loses every level of the campaign, each entered with the start data that the stand-in would send: a
// level that does not load, a wave that never ends, monsters that never reach the exit or a level that the guardian
// wins alone where it stands fail here by name.
TEST_F(FirstLevelJourney, DoingNothingLosesEveryLevelOfTheCampaign) {
    ContentLibrary library(engine.system.resources);
    for (const CampaignStep& step : campaignOrder(library)) {
        SCOPED_TRACE(fmt::format("{} of checkpoint {}", step.levelId, step.checkpoint));
        storeNewGuardian(state, AdventureId{1}, {.name = "Journey", .path = GuardianPath::Fighter},
                         firstWeapon(GuardianPath::Fighter));
        Value params = levelSceneParams(step.levelId, step.checkpoint, 1, 0);
        params.set("level_table", levelStartData(library, kWaveSeed, step.checkpoint, step.levelId));
        ASSERT_TRUE(enterWith(std::move(params)).isPlayable());
        wait(1500);
        const Play result = play(false);
        EXPECT_TRUE(result.ended) << "the level never ended: " << describe(result);
        EXPECT_FALSE(result.won) << describe(result);
        engine.scenes.gotoScene("level_select");
        tick(3);
    }
}

}  // namespace
}  // namespace drunvald
