#pragma once

#include "campaign/ui/level_popup.h"
#include "campaign/ui/world_map_scene.h"
#include "frame/ui/loading_scene.h"
#include "tests/support/frame_test.h"

namespace drunvald {

/// Notes what the map asks of the game around it.
struct FakeWorldMapMenus final : WorldMapMenus {
    std::vector<std::string> calls;

    bool offersSettings() const override { return true; }
    void openSettings(Group&) override { calls.push_back("settings"); }
    void openEncyclopaedia(Group&) override { calls.push_back("encyclopaedia"); }
    void addNavigationColumn(Group&, AdventureId, Statusbar&) override { calls.push_back("navigation"); }
    /// Takes the note over, as the items do when no other journal is open.
    void reportUsedItems(const std::string& uses) override {
        calls.push_back("used " + uses);
        if (settings) settings->set("lastUsedItemsString", {});
    }
    StorageBox* settings = nullptr;
    void checkAchievements(StorageBox&) override { calls.push_back("achievements"); }
    void showScores(std::string_view fields, StorageBox&) override { calls.push_back("scores " + std::string(fields)); }
    void sendLevelSuccessMessage(Group&, bool, std::function<void()>) override { calls.push_back("resend result"); }
    void itemRequestAllowed(Group&, bool, std::function<void()>) override { calls.push_back("resend items"); }
};

/// A logged-in player on the world map of adventure 1, with the real content and a fake server.
class WorldMapTest : public FrameTest {
protected:
    WorldMapTest() {
        engine.scenes.define<WorldMapScene>(WorldMapScene::kName, frame, requests, menus);
        engine.scenes.define("saveFile", [](Group& parent) -> Scene& { return parent.add<Scene>(); });
        engine.scenes.define<LoadingScene>(LoadingScene::kName, frame);
        engine.scenes.define("game", [](Group& parent) -> Scene& { return parent.add<Scene>(); });
        state.globalData.sconString = "ann|4f";
        menus.settings = &state.databox;
        state.advbox.setAdvbox(1);
        adventure().set("guardianLevel", 1);
        // Its picture is the guardian's portrait, which these tests do not need.
        state.databox.set("tut_items1_shown", true);
    }

    StorageBox& adventure() { return state.advbox.slot(1); }
    WorldMapScene& open(int adventureId = 1) {
        engine.scenes.gotoScene(WorldMapScene::kName, {.params = adventureId});
        tick();
        wait(50);
        return map();
    }
    WorldMapScene& map() const { return *dynamic_cast<WorldMapScene*>(engine.scenes.current()); }
    LevelPopup& popup() const { return *map().levelPopup(); }
    /// The popup of a checkpoint, once the tutorial that its first visit may show is out of the way.
    LevelPopup& openPopup(int checkpoint) {
        map().onCheckpointTap(checkpoint);
        tick();
        return popup();
    }
    void winLevel(const std::string& level, int difficulty = 0, int wins = 1) {
        adventure().set(level + "d" + std::to_string(difficulty), wins);
    }
    std::string lastBody() const { return fakes.http.requests.empty() ? "" : fakes.http.requests.back().body; }
    void answer(std::string text) {
        fakes.http.answer(std::move(text));
        tick();
    }
    const Value* sceneParams() const {
        const Scene* scene = engine.scenes.current();
        return scene ? scene->params<Value>() : nullptr;
    }
    bool shows(std::string_view text) const { return findText(text) != nullptr; }

    FakeWorldMapMenus menus;
    Requests requests{state, engine.timers, [this] { return dynamic_cast<RequestScreen*>(engine.scenes.current()); }};
};

}  // namespace drunvald
