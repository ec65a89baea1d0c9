#include <algorithm>

#include <fmt/format.h>

#include "battle/flow/level_flow.h"
#include "battle/input/battle_hud.h"
#include "board/stage/tower.h"
#include "combat/rows/monster_items.h"
#include "content/wave_generator.h"
#include "guardian/guardian_wheel.h"
#include "hud/pause_sidebar.h"
#include "hud/statusbar.h"
#include "hud/upgrade_overlay.h"
#include "items/catalogue.h"
#include "items/item.h"
#include "items/item_string.h"
#include "online/ui/guardian_creation_scene.h"
#include "talents/guardian_path.h"
#include "tests/battle/scene/battle_scene_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

constexpr ElementId kArcher = 1001;
constexpr ElementId kArcherII = 1003;

constexpr std::string_view kFirstLevel = "spidercaves1";
constexpr std::uint64_t kWaveSeed = 7;

/// The first level's start data as the server sends it at difficulty 0: every wave of the level's own recipes, filled
/// by the game's wave generator, its entries naming monsters by their place among the level's types.
Value firstLevelStartData(ContentLibrary& library) {
    const LevelTable level = library.levelAt(1, kFirstLevel);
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
    const MonsterCosts costs = [](int id) -> std::optional<int> {
        const MonsterItem* monster = findMonsterByID(id);
        return monster ? std::optional<int>(monster->wavedif) : std::nullopt;
    };
    Random random(kWaveSeed);
    const std::vector<MainWave> generated = generateWaves(level.types, level.wavegenerator, costs, random);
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
        if (entries.size() > 0) waves.push(std::move(entries));
    }
    Value conversion = Value::array();
    for (const int id : typeConv) conversion.push(id);
    return Value::object({{"waves", std::move(waves)},
                          {"types", std::move(types)},
                          {"typeConv", std::move(conversion)},
                          {"items", Value::array()},
                          {"diff", 0}});
}

constexpr double kFirstWeaponDamage = 4;

/// The weapon that a new guardian is given with its path: copper, of the one kind only that path wields, with a
/// little weapon damage.
std::string firstWeapon(GuardianPath path) {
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
    weapon.stats.at(static_cast<std::size_t>(damage - stats.begin())) = kFirstWeaponDamage;
    weapon.uid = "100001";
    return itemToString(weapon);
}

/// Game time a level may take at most before the journey calls it stuck.
constexpr double kLongestLevel = 15 * 60 * 1000;
constexpr double kStep = 500;
/// Archers built before the first upgrade, and at most.
constexpr std::size_t kFirstArchers = 2;
constexpr std::size_t kMostArchers = 8;

/// The first level as a player meets it: entered as the level popup enters it, played only through taps on the map,
/// the build spots and the ring's buttons, and the keys of the wheel. Every error the battle logs, a failed guarded
/// stage among them, fails the journey.
class FirstLevelJourney : public BattleSceneTest {
protected:
    /// A replay: the second ranks of the towers open with the level's first win, so a new player cannot upgrade here.
    BattleScene& enterFirstLevel(std::string_view path, bool wonBefore = true) {
        const GuardianPath guardianPath = *parseGuardianPath(path);
        storeNewGuardian(state, AdventureId{1}, {.name = "Journey", .path = guardianPath}, firstWeapon(guardianPath));
        if (wonBefore) state.advbox.slot(1).set("spidercaves1d0", 1);
        ContentLibrary library(engine.system.resources);
        Value params = levelSceneParams(kFirstLevel, 1, 1, 0);
        params.set("level_table", firstLevelStartData(library));
        BattleScene& battle = enterWith(std::move(params));
        wait(1500);  // the battle takes touches a second after it began
        return battle;
    }

    Vec2 onScreen(Vec2 mapPoint) const { return scene().map().physicsGroup.localToContent(mapPoint); }

    void rightClick(Vec2 position) {
        engine.input.sendMouse({.action = MouseAction::Down, .position = position, .isSecondaryButtonDown = true});
        engine.input.sendMouse({.action = MouseAction::Up, .position = position});
        tick();
    }

    void closeLessons() {
        for (int guard = 0; guard < 10 && frame.popups.top() && findText("OK"); ++guard) click("OK");
    }

    const PixelPath& way() const { return *scene().board()->grid.pathing().spawnPoints.front().paths.front(); }

    std::vector<const BoardElement*> buildSpots() const {
        std::vector<const BoardElement*> spots;
        for (const Ref<BoardElement>& element : scene().board()->blocks()) {
            if (element && element->id == kBuildingSpotId) spots.push_back(element.get());
        }
        return spots;
    }

    /// How far an archer reaches, from the middle of its cell.
    double archerReach() const { return (findItemByID(kArcher)->tower->range + 0.5) * scene().blockSize(); }

    /// The point of the way that most build spots reach: there the guardian holds the monsters under the archers.
    Vec2 killingGround() const {
        const std::vector<const BoardElement*> spots = buildSpots();
        const double reach = archerReach();
        Vec2 best = way().front();
        std::size_t most = 0;
        for (const Vec2 point : way()) {
            const auto covering = static_cast<std::size_t>(std::ranges::count_if(
                spots, [&](const BoardElement* spot) { return (spot->position() - point).length() < reach; }));
            if (covering > most) {
                most = covering;
                best = point;
            }
        }
        return best;
    }

    /// The build spots, the nearest to the killing ground first.
    std::vector<GridPos> spotsAround(Vec2 ground) const {
        std::vector<const BoardElement*> spots = buildSpots();
        std::ranges::sort(spots, {}, [&](const BoardElement* spot) { return (spot->position() - ground).length(); });
        std::vector<GridPos> cells;
        for (const BoardElement* spot : spots) cells.push_back(spot->cell);
        return cells;
    }

    /// Taps the element, then the ring's choice and its check mark. True when the order was paid.
    bool order(GridPos cell, ElementId choice) {
        Board& board = *scene().board();
        BoardElement* element = board.getElementByCoordinates(cell);
        const ElementRow* row = findItemByID(choice);
        const CostRow* cost = row ? findCostByID(row->costID) : nullptr;
        if (!element || !cost || scene().metalScraps() < cost->metalScraps.value_or(0)) return false;
        const double before = scene().metalScraps();
        click(onScreen(element->position()));
        tick();
        const ChoiceControl* control = scene().upgradeOverlay()->choiceFor(choice);
        if (!control || !control->group->isVisible || !control->button->isVisible) {
            rightClick(onScreen(scene().guardian()->position()));  // closes the ring
            return false;
        }
        click(*control->button);
        click(*control->toggle);
        closeLessons();
        return scene().metalScraps() < before;
    }

    /// Presses the key of every ability that is ready; a targeted one is released on the monster nearest the guardian.
    int castReadyAbilities() {
        Guardian* guardian = scene().guardian();
        GuardianWheel* wheel = scene().guardianWheel();
        if (!guardian || !guardian->isAlive || !wheel || monsters().empty()) return 0;
        int casts = 0;
        for (int slot = 1; slot <= AbilityWheel::kSlotCount; ++slot) {
            const Ability* ability = wheel->wheel()->abilityInSlot(slot);
            if (!ability || wheel->wheel()->isCooldownVisible(slot) || !wheel->isButtonEnabled(*ability)) continue;
            pressKey(state.databox["key_ability" + std::to_string(slot)].stringOr(""));
            if (guardian->itemOnCursor()) {
                std::vector<Monster*> near = monsters();
                std::ranges::sort(near, {}, [&](const Monster* monster) {
                    return (monster->position() - guardian->position()).length();
                });
                click(onScreen(near.front()->position()));
            }
            if (wheel->wheel()->isCooldownVisible(slot)) ++casts;
        }
        return casts;
    }

    struct Play;
    std::string describe(const Play& result) const;
    struct Play {
        int built = 0;
        int upgraded = 0;
        int casts = 0;
        bool won = false;
        bool ended = false;
    };

    /// Builds two archers around the killing ground, then upgrades them as money allows and builds more once all
    /// are upgraded; keeps the guardian on the killing ground, or behind it while hurt, and casts whatever is ready,
    /// until the level ends. `stopWhen` may end the play early.
    Play play(bool act, const std::function<bool()>& stopWhen = {}) {
        Play result;
        const Vec2 ground = killingGround();
        std::vector<GridPos> spots = spotsAround(ground);
        std::vector<GridPos> towers;
        for (double time = 0; time < kLongestLevel; time += kStep) {
            closeLessons();
            if (scene().flow()->levelEnd.hasEnded()) {
                result.ended = true;
                result.won = scene().field().monsters.empty() && scene().scores().remainingLives > 0 &&
                             scene().isGuardianAlive();
                return result;
            }
            if (!act && scene().tutorialOngoing()) {
                // The idle player only taps the wave button, which ends the lessons' hold on the waves.
                click(*scene().statusbar().findItemByID(CounterId::Wave)->image);
            }
            if (stopWhen && stopWhen()) return result;
            if (act && !scene().isPaused()) {
                buildOrUpgrade(spots, towers, result);
                holdTheGround(ground, towers.size());
                result.casts += castReadyAbilities();
            }
            wait(kStep);
        }
        return result;
    }

    void buildOrUpgrade(const std::vector<GridPos>& spots, std::vector<GridPos>& towers, Play& result) {
        const auto upgraded = static_cast<std::size_t>(result.upgraded);
        const bool mayBuild = towers.size() < spots.size() && towers.size() < kMostArchers;
        if (mayBuild && (towers.size() < kFirstArchers || upgraded == towers.size())) {
            if (order(spots[towers.size()], kArcher)) {
                towers.push_back(spots[towers.size()]);
                ++result.built;
            }
        } else if (upgraded < towers.size() && order(towers[upgraded], kArcherII)) {
            ++result.upgraded;
        }
    }

    /// A point of the way some cells past the killing ground, where only the monsters that got through come.
    Vec2 fallBackPoint(Vec2 ground) const {
        const PixelPath& path = way();
        const auto from = std::ranges::min_element(path, {}, [&](Vec2 point) { return (point - ground).length(); });
        for (auto point = from; point != path.end(); ++point) {
            if ((*point - ground).length() >= kFallBackCells * scene().blockSize()) return *point;
        }
        return path.back();
    }

    /// A right click on the killing ground: the lesson on walking asks for one, and the guardian goes back there
    /// whenever a fight has drawn it away. A hurt guardian falls back behind the towers until it has healed.
    void holdTheGround(Vec2 ground, std::size_t towers) {
        const Guardian* guardian = scene().guardian();
        if (!guardian || !guardian->isAlive || towers < 2) return;
        if (guardian->hp < kHurt * guardian->maxHp) fallingBack_ = true;
        if (guardian->hp >= kHealed * guardian->maxHp) fallingBack_ = false;
        const Vec2 target = fallingBack_ && !scene().tutorialOngoing() ? fallBackPoint(ground) : ground;
        const double away = (onScreen(guardian->position()) - onScreen(target)).length();
        if (scene().tutorialOngoing() || away > scene().blockSize()) rightClick(onScreen(target));
    }

    /// Shares of its life below which the guardian falls back and above which it returns.
    static constexpr double kHurt = 0.35;
    static constexpr double kHealed = 0.8;
    static constexpr double kFallBackCells = 5;
    bool fallingBack_ = false;
};

std::string FirstLevelJourney::describe(const Play& result) const {
    return fmt::format(
        "built {}, upgraded {}, casts {}, wave {}, monsters {}, lives {}, paused {} ({} holds), "
        "tutorial {}, texts {}",
        result.built, result.upgraded, result.casts, scene().currentWave().index, monsters().size(),
        scene().scores().remainingLives, scene().isPaused(), scene().pauseHolds().size(), scene().tutorialOngoing(),
        testing::PrintToString(shownTexts()));
}

class EachPath : public FirstLevelJourney, public testing::WithParamInterface<const char*> {};

// A new guardian of each path, as the guardian's creation stores it (its first weapon and, for the Magician, the bolt
// of its first specialization), wins the first level on a replay with archers and their second rank, holding the
// ground under them, falling back when hurt and casting what is ready: the last wave's broodmother lays her eggs under
// the archers.
TEST_P(EachPath, WinsTheFirstLevelByBuildingUpgradingAndCasting) {
    enterFirstLevel(GetParam());
    const Play result = play(true);
    ASSERT_TRUE(result.ended) << "the level never ended: " << describe(result);
    EXPECT_TRUE(result.won) << "lives left: " << scene().scores().remainingLives << ", " << describe(result);
    EXPECT_GE(result.built, 2);
    EXPECT_GE(result.upgraded, 1) << describe(result);
    EXPECT_GE(result.casts, 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, EachPath, testing::Values("Fighter", "Builder", "Magician"));

// A new Magician builds two towers, closes the lesson on walking and right-clicks the monsters' way at once and again
// a quarter of a second later: the guardian walks, the next lessons follow, and nothing of this asks the game to end.
TEST_F(FirstLevelJourney, ARightClickOnTheWayAfterTheWalkingLessonOnlyWalks) {
    enterFirstLevel("Magician", false);
    closeLessons();
    std::vector<GridPos> spots = spotsAround(killingGround());
    int built = 0;
    for (std::size_t spot = 0; spot < spots.size() && built < 2; ++spot) built += order(spots[spot], kArcher) ? 1 : 0;
    ASSERT_EQ(built, 2);
    ASSERT_TRUE(scene().tutorialHooks().onGuardianMoved) << "the lesson on walking was not given";
    closeLessons();
    const PixelPath& way = *scene().board()->grid.pathing().spawnPoints.front().paths.front();
    const Size screen = engine.window.contentSize();
    const auto shown = std::ranges::find_if(way, [&](Vec2 point) {
        const Vec2 at = onScreen(point);
        return at.x > screen.width / 4 && at.x < screen.width * 3 / 4 && at.y > screen.height / 4 &&
               at.y < screen.height * 3 / 4;
    });
    ASSERT_NE(shown, way.end()) << "no part of the way is in view";
    // The first lands on the closing lesson's shade while it fades for a fifth of a second, the second on the map.
    rightClick(onScreen(*shown));
    EXPECT_FALSE(engine.window.isExitRequested());
    wait(250);
    rightClick(onScreen(*shown));
    EXPECT_FALSE(scene().tutorialHooks().onGuardianMoved) << "the right click did not walk the guardian";
    for (int step = 0; step < 20; ++step) {
        wait(kStep);
        EXPECT_FALSE(engine.window.isExitRequested()) << "after " << step * kStep << " ms";
        closeLessons();
    }
}

/// The first level at its busiest, in English and in German, to be looked at: a wave on the killing ground, the ring of
/// a tower, the pause menu and the corner of the exit under the wheel. Written only when DRUNVALD_SCREENSHOTS names a
/// folder.
TEST_F(FirstLevelJourney, PicturesOfTheBusyFirstLevel) {
    if (!std::getenv("DRUNVALD_SCREENSHOTS")) GTEST_SKIP() << "DRUNVALD_SCREENSHOTS names no folder for the pictures";
    constexpr std::size_t kBusy = 6;
    for (const std::string language : {"english", "german"}) {
        state.databox.set("language", language);
        state.texts.initializeLanguage();
        enterFirstLevel("Fighter");
        const Vec2 ground = killingGround();
        play(true, [&] { return monsters().size() >= kBusy && !scene().isPaused(); });
        ASSERT_GE(monsters().size(), kBusy);
        scene().centreCameraOn(ground);
        tick(2);
        saveScreenshot(*this, "first_level_busy_" + language);

        const BoardElement* tower = nullptr;
        for (const Ref<BoardElement>& element : scene().board()->blocks()) {
            if (element && element->id == kArcherII) tower = element.get();
        }
        ASSERT_NE(tower, nullptr);
        click(onScreen(tower->position()));
        tick(10);
        saveScreenshot(*this, "first_level_ring_" + language);
        rightClick(onScreen(scene().guardian()->position()));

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

TEST_F(FirstLevelJourney, DoingNothingLosesTheFirstLevel) {
    enterFirstLevel("Fighter", false);
    const Play result = play(false);
    ASSERT_TRUE(result.ended) << "the level never ended: " << describe(result);
    EXPECT_FALSE(result.won);
}

}  // namespace
}  // namespace drunvald
