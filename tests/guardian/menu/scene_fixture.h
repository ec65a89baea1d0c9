/*
 * Puts the menu fixture inside real scene changes: it registers the equipment scene and a bare
 * world map, and lets a test enter the former for a chosen slot. The journal double stores the
 * answer callback, so the test decides when the server has replied.
 */
#pragma once

#include "guardian/menu/guardian_menu_scene.h"
#include "online/requests.h"
#include "tests/guardian/menu/menu_fixture.h"

namespace drunvald {

/// Notes which journals the sync button sends again, and answers when the test says.
struct FakeJournals final : JournalResender {
    void sendLevelSuccessMessage(Group&, bool, std::function<void()> onAnswered) override {
        ++levelResends;
        // Stored and not called, which keeps the request open until the test runs pending. A
        // further request replaces it.
        pending = std::move(onAnswered);
    }
    void itemRequestAllowed(Group&, bool, std::function<void()> onAnswered) override {
        ++itemResends;
        pending = std::move(onAnswered);
    }
    int levelResends = 0, itemResends = 0;
    std::function<void()> pending;
};

/// The guardian menu scene of adventure 1, with the world map it leads back to.
class MenuSceneTest : public MenuTest {
protected:
    MenuSceneTest() {
        engine.scenes.define(GuardianMenuScene::kName, [this](Group& parent) -> Scene& {
            return parent.add<GuardianMenuScene>(frame, requests,
                                                 GuardianMenuScene::Services{.popups = popups, .journals = journals});
        });
        engine.scenes.define("level_select", [](Group& parent) -> Scene& { return parent.add<Scene>(); });
        state.globalData.sconString = "ann|4f";
    }

    GuardianMenuScene& enter(AdventureId adventure = 1) {
        engine.scenes.gotoScene(GuardianMenuScene::kName, {.params = adventure});
        tick();
        wait(50);
        return scene();
    }
    // Valid only while the equipment scene is the current one, because the result of the cast is
    // dereferenced unchecked.
    GuardianMenuScene& scene() const { return *dynamic_cast<GuardianMenuScene*>(engine.scenes.current()); }
    double shownDiamonds() { return scene().statusbar()->findItemByID(CounterId::Diamonds)->value; }

    FakeJournals journals;
    // The current scene is looked up at each call, and the cast gives null when that scene is no
    // RequestScreen.
    Requests requests{state, engine.timers, [this] { return dynamic_cast<RequestScreen*>(engine.scenes.current()); }};
};

}  // namespace drunvald
