#pragma once

#include "battle/battle_scene.h"
#include "board/stage/board.h"
#include "campaign/ui/level_requests.h"
#include "combat/world/monster.h"
#include "content/ui/tiled_map.h"
#include "engine/core/json.h"
#include "frame/ui/loading_scene.h"
#include "guardian/guardian.h"
#include "items/item_requests.h"
#include "online/account_services.h"
#include "tests/support/frame_test.h"
#include "tests/support/silent_item_server.h"

namespace drunvald {

/// Two waves of workerlings, as the server would start the first level.
inline constexpr std::string_view kTwoWaves =
    R"({"waves":[[{"id":0,"number":4,"delay":12}],[{"id":0,"number":4,"delay":40}]],)"
    R"("types":[[2001]],"typeConv":[2001],"items":[],"diff":0})";

/// A logged-in player with the real content, the real battle scene and a fake server. The world map is a blank scene
/// here: a test only asks whether the battle led there.
class BattleSceneTest : public FrameTest {
protected:
    BattleSceneTest() {
        engine.scenes.define(BattleScene::kName, [this](Group& parent) -> Scene& {
            return parent.add<BattleScene>(frame, requests, BattleScene::Services{.account = account, .items = items});
        });
        engine.scenes.define("level_select", [](Group& parent) -> Scene& { return parent.add<Scene>(); });
        state.globalData.sconString = "ann|4f";
        state.advbox.setAdvbox(1);
        StorageBox& adventure = state.advbox.slot(1);
        adventure.set("guardianLevel", 1);
        adventure.set("guardianPath", "Magician");
        multipliersReady();
    }

    /// The server's tables, as the item placement leaves them.
    void multipliersReady() { account.multipliers.update({}); }

    /// Enters the level as the level popup does, and lets play begin.
    BattleScene& enter(std::string_view level = "spidercaves2", int checkpoint = 1,
                       std::optional<std::string_view> startData = kTwoWaves) {
        Value params = levelSceneParams(level, checkpoint, 1, 0);
        if (startData) params.set("level_table", *parseJson(*startData));
        return enterWith(std::move(params));
    }
    /// Enters the level through the loading scene, as the level popup's start does, and waits past the loading.
    void enterThroughTheLoadingScene(std::string_view level = "spidercaves2") {
        engine.scenes.define<LoadingScene>(LoadingScene::kName, frame);
        Value params = levelSceneParams(level, 1, 1, 0);
        params.set("level_table", *parseJson(kTwoWaves));
        engine.scenes.gotoScene(LoadingScene::kName, {.params = std::move(params)});
        tick();
        wait(LoadingScene::kDefaultWait + 1000);
    }
    BattleScene& enterWith(Value params) {
        engine.scenes.gotoScene(BattleScene::kName, {.params = std::move(params)});
        tick(2);
        return scene();
    }
    BattleScene& scene() const { return *dynamic_cast<BattleScene*>(engine.scenes.current()); }
    std::string_view current() const { return engine.scenes.currentName(); }

    std::vector<Monster*> monsters() const {
        std::vector<Monster*> found;
        for (const Ref<BattleUnit>& unit : scene().field().monsters) {
            if (auto* monster = dynamic_cast<Monster*>(unit.get()); monster && monster->isStanding()) {
                found.push_back(monster);
            }
        }
        return found;
    }
    std::vector<Vec2> positions() const {
        std::vector<Vec2> at;
        for (const Monster* monster : monsters()) at.push_back(monster->position());
        return at;
    }

    /// Whether two boxes share any area (touching edges share none).
    static bool overlap(const Bounds& a, const Bounds& b) {
        return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
    }
    /// The board's blocks of one kind that the screen shows at least in part.
    std::vector<BoardElement*> blocksInView(ElementId id) const {
        const Bounds screen{0, 0, frame.screen.width(), frame.screen.height()};
        std::vector<BoardElement*> shown;
        for (const Ref<BoardElement>& element : scene().board()->blocks()) {
            if (element && element->id == id && overlap(element->contentBounds(), screen))
                shown.push_back(element.get());
        }
        return shown;
    }

    /// Builds towers on the building spots nearest to the first way, and waits for them to stand.
    std::vector<Tower*> buildTowersBesideTheWay(ElementId tower, std::size_t count) {
        Board& board = *scene().board();
        const PixelPath& way = *board.grid.pathing().spawnPoints.front().paths.front();
        const auto distanceToWay = [&way](const BoardElement& element) {
            double best = 1e12;
            for (const Vec2 point : way) best = std::min(best, (element.position() - point).length());
            return best;
        };
        std::vector<BoardElement*> spots;
        for (const Ref<BoardElement>& element : board.blocks()) {
            if (element && element->id == kBuildingSpotId) spots.push_back(element.get());
        }
        std::ranges::sort(spots, {}, [&](const BoardElement* spot) { return distanceToWay(*spot); });
        spots.resize(std::min(spots.size(), count));
        scene().setMetalScraps(100000);
        std::vector<GridPos> cells;
        for (BoardElement* spot : spots) {
            cells.push_back(spot->cell);
            board.selectElement(*spot);
            board.upgradeCurrentElement(tower);
        }
        wait(6000);
        std::vector<Tower*> built;
        for (const GridPos cell : cells) {
            if (Tower* standing = board.getElementByCoordinates(cell)->asTower()) built.push_back(standing);
        }
        if (built.size() != count) throw std::runtime_error("not every tower was built");
        return built;
    }

    Requests requests{state, engine.timers, [this] { return dynamic_cast<RequestScreen*>(engine.scenes.current()); }};
    AccountServices account{state, requests, engine.clock};
    SilentItemServer itemServer;
    ItemRequests items{state, itemServer};
};

}  // namespace drunvald
