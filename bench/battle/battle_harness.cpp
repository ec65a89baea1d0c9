/*
 * Puts the real battle scene on the test driver's engine and steps it by hand, so that a benchmark
 * decides when time passes and when a frame is drawn. Control runs from entering the level through
 * building towers, which also calls the wave, to filling the field with monsters; the methods that
 * touch the board or the field need the battle to be the current scene. The measuring functions
 * walk the engine's display tree afresh at each call and store nothing between calls. Errors
 * gather in the driver's log until they are reported, at the latest on destruction.
 */
#include "bench/battle/battle_harness.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <epoxy/gl.h>

#include "board/stage/board.h"
#include "board/stage/tower.h"
#include "engine/core/json.h"
#include "engine/render/renderer.h"
#include "engine/stage/image.h"
#include "engine/stage/text.h"

namespace drunvald {
namespace {

// Serves three ends: a monster's hit points, the scraps that pay for the towers, and the starting
// value when searching for a least distance.
constexpr double kUnkillable = 1e12;
constexpr double kBuildingWait = 6000;
constexpr double kKilobytesPerMegabyte = 1024;
/// Towers of every kind that a bare spot can take.
constexpr std::array kTowerKinds = {1001, 1005, 1006, 1008, 1023, 1026, 1029, 1035, 1038, 1041};
/// The spawn ticks that three hundred monsters need, and some more.
constexpr int kMostFillFrames = 30 * 60;

// Drops one leading sign, then accepts only digits and dots: "-125" and "3.5" count, while "+"
// alone, "x2" and an empty text do not.
bool readsAsNumber(std::string_view text) {
    if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);
    return !text.empty() && std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

void collectNumbers(const Group& group, int& count) {
    for (const DisplayObject& child : group) {
        // A hidden or transparent group is skipped before the descent, so its whole subtree goes
        // uncounted, even children that are visible in themselves.
        if (!child.isVisible || child.alpha <= 0) continue;
        if (child.isGroup()) collectNumbers(static_cast<const Group&>(child), count);
        if (child.kind() == DisplayKind::Text && readsAsNumber(static_cast<const Text&>(child).text())) ++count;
    }
}

// Indexed by the numeric value of DisplayKind, so the order here must follow that enum.
constexpr std::array kKindNames = {"group", "container", "snapshot", "image",   "text",
                                   "rect",  "circle",    "line",     "polygon", "nothing"};

/// Only what the renderer draws: shown, not transparent, and at least partly on screen. Pictures count by file, the
/// rest by kind.
void collectCoverage(const Group& group, Bounds screen, std::map<std::string, double>& areas) {
    for (const DisplayObject& child : group) {
        if (!child.isVisible || child.alpha <= 0) continue;
        if (child.isGroup()) {
            collectCoverage(static_cast<const Group&>(child), screen, areas);
            continue;
        }
        const Bounds box = child.contentBounds();
        // On a screen 1280 wide, a box from -20 to 100 overlaps by 100 - 0 = 100; one from -50 to
        // -5 gives -5, which means no overlap. Each side is tested on its own below, since two
        // negative sides would multiply to a positive area.
        const double width = std::min(box.xMax, screen.xMax) - std::max(box.xMin, screen.xMin);
        const double height = std::min(box.yMax, screen.yMax) - std::max(box.yMin, screen.yMin);
        if (width <= 0 || height <= 0) continue;
        const auto* image = child.kind() == DisplayKind::Image ? static_cast<const Image*>(&child) : nullptr;
        // An image without a file falls back to its kind's name, "image".
        const std::string name =
            image && image->file() ? image->file()->path : kKindNames[static_cast<std::size_t>(child.kind())];
        // A 640 x 360 picture on a 1280 x 720 screen adds 0.25, and eight copies of it add up to
        // 2, so a share can exceed 1.
        areas[name] += width * height / (screen.width() * screen.height());
    }
}

}  // namespace

double statusKilobytes(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The colon must follow directly, so a field name that is merely the beginning of a longer
        // one does not match.
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
            // stod skips the blanks before the number and stops at the unit behind it.
            return std::stod(line.substr(field.size() + 1));
        }
    }
    // Zero stands for a field that was not found or a status file that could not be opened.
    return 0;
}

double megabytes(double kilobytes) {
    return kilobytes / kKilobytesPerMegabyte;
}

BattleHarness::BattleHarness() {
    engine.scenes.define(BattleScene::kName, [this](Group& parent) -> Scene& {
        return parent.add<BattleScene>(frame, requests, BattleScene::Services{.account = account, .items = items_});
    });
    engine.scenes.define("level_select", [](Group& parent) -> Scene& { return parent.add<Scene>(); });
    state.globalData.sconString = "ann|4f";
    state.advbox.setAdvbox(1);
    StorageBox& adventure = state.advbox.slot(1);
    adventure.set("guardianLevel", 1);
    adventure.set("guardianPath", "Magician");
    // At the least zoom the board just fills the screen: all its width and most of its height, so most monsters,
    // towers and numbers are drawn.
    state.databox.set("zoomValue", 0);
    account.multipliers.update({});
}

BattleHarness::~BattleHarness() {
    reportErrors();
    // The engine belongs to the base class and would outlive the members that the battle scene was
    // given, so it is shut down here, while they still exist.
    engine.shutDown();
}

BattleScene& BattleHarness::enter(std::string_view startData) {
    Value params = levelSceneParams(kBusyLevel, kBusyCheckpoint, 1, 0);
    // The start data must be valid JSON: the parsed result is dereferenced at once.
    params.set("level_table", *parseJson(startData));
    engine.scenes.gotoScene(BattleScene::kName, {.params = std::move(params)});
    tick(2);
    return scene();
}

void BattleHarness::leave() {
    engine.scenes.gotoScene("level_select");
    tick(3);
}

// Valid only while the battle is the current scene, as the cast is dereferenced unchecked;
// inBattle() compares names only and can be asked first.
BattleScene& BattleHarness::scene() const {
    return *dynamic_cast<BattleScene*>(engine.scenes.current());
}

bool BattleHarness::inBattle() const {
    return engine.scenes.currentName() == BattleScene::kName;
}

int BattleHarness::buildTowers(int count) {
    Board& board = *scene().board();
    std::vector<const PixelPath*> ways;
    for (const SpawnPoint& point : board.grid.pathing().spawnPoints) {
        for (const std::optional<PixelPath>& path : point.paths) {
            if (path) ways.push_back(&*path);
        }
    }
    // Measures to the points of the ways, not to the lines between them.
    const auto distanceToWays = [&ways](const BoardElement& element) {
        double best = kUnkillable;
        for (const PixelPath* way : ways) {
            for (const Vec2 point : *way) best = std::min(best, (element.position() - point).length());
        }
        return best;
    };
    std::vector<BoardElement*> spots;
    for (const Ref<BoardElement>& element : board.blocks()) {
        if (element && element->id == kBuildingSpotId) spots.push_back(element.get());
    }
    std::ranges::sort(spots, {}, [&](const BoardElement* spot) { return distanceToWays(*spot); });
    // Only ever shortens the list: with 12 spots and 40 towers asked for, 12 are built.
    spots.resize(std::min(spots.size(), static_cast<std::size_t>(count)));
    scene().setMetalScraps(kUnkillable);
    std::vector<GridPos> cells;
    for (BoardElement* spot : spots) {
        cells.push_back(spot->cell);
        board.selectElement(*spot);
        // The cell is already in the list, so the first tower takes index 1, kind 1005, and the
        // tenth wraps round to index 0, kind 1001.
        board.upgradeCurrentElement(kTowerKinds[cells.size() % kTowerKinds.size()]);
        // Only so many constructions run at once.
        if (cells.size() % Board::kConstructionBarCount == 0) wait(kBuildingWait);
    }
    wait(kBuildingWait);
    scene().nextWave();
    // Looks each cell up again on the board, so a spot where no tower came about lowers the
    // result.
    return static_cast<int>(std::ranges::count_if(
        cells, [&](GridPos cell) { return board.getElementByCoordinates(cell)->asTower() != nullptr; }));
}

std::vector<Monster*> BattleHarness::standingMonsters() const {
    std::vector<Monster*> found;
    for (const Ref<BattleUnit>& unit : scene().field().monsters) {
        if (auto* monster = dynamic_cast<Monster*>(unit.get()); monster && monster->isStanding()) {
            found.push_back(monster);
        }
    }
    return found;
}

bool BattleHarness::fillWithUnkillableMonsters(int count) {
    for (int frames = 0; frames < kMostFillFrames; ++frames) {
        const std::vector<Monster*> standing = standingMonsters();
        // Runs before the count is checked, so every monster counted on success already has its
        // hit points. It also refills earlier arrivals each frame, undoing the damage they took
        // meanwhile.
        for (Monster* monster : standing) monster->hp = monster->maxHp = kUnkillable;
        if (std::ssize(standing) >= count) return true;
        tick();
    }
    return false;
}

void BattleHarness::draw() {
    renderer().draw();
    // Without this the call could return with drawing commands still queued, and a timing taken
    // around it would come out too short.
    glFinish();
}

std::string BattleHarness::glRenderer() {
    // Called for its effect alone: glGetString needs a current graphics context.
    renderer();
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

std::vector<std::pair<std::string, double>> BattleHarness::coverageByFile() const {
    std::map<std::string, double> areas;
    const Size size = engine.window.contentSize();
    collectCoverage(engine.tree(), {.xMin = 0, .yMin = 0, .xMax = size.width, .yMax = size.height}, areas);
    std::vector<std::pair<std::string, double>> sorted(areas.begin(), areas.end());
    // The map is ordered by name; callers that want the largest shares take them from the front of
    // this list.
    std::ranges::sort(sorted, std::greater{}, &std::pair<std::string, double>::second);
    return sorted;
}

int BattleHarness::shownNumbers() const {
    int count = 0;
    collectNumbers(engine.tree(), count);
    return count;
}

int BattleHarness::reportErrors() {
    // Taking the errors empties the log, so each call counts only those since the one before.
    const std::vector<std::string> errors = fakes.log.takeErrors();
    for (const std::string& error : errors) std::fprintf(stderr, "error in the battle: %s\n", error.c_str());
    return static_cast<int>(errors.size());
}

}  // namespace drunvald
