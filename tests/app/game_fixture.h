#pragma once

#include <optional>

#include <gtest/gtest.h>

#include "app/application.h"
#include "engine/core/json.h"
#include "tests/support/test_driver.h"

namespace drunvald {

/// What a scene was asked by the application's handlers, and what it answers.
struct ProbeAnswers {
    std::optional<bool> deselect;
    bool pauses = false;
    bool hasChat = false;
    bool hasEnter = false;
    bool goesBack = false;
    std::optional<std::string> previous;
    bool followsShape = false;

    int deselects = 0;
    int pausesAsked = 0;
    int chats = 0;
    int enters = 0;
    int backs = 0;
    int builds = 0;
};

class ProbeScene final : public GameScene {
public:
    ProbeScene(Group& parent, Frame& frame, ProbeAnswers& answers) : GameScene(parent, frame), answers_(answers) {}

    std::optional<bool> deselectElement() override { return ++answers_.deselects, answers_.deselect; }
    bool externalPause() override { return ++answers_.pausesAsked, answers_.pauses; }
    bool activateChatInput() override { return ++answers_.chats, answers_.hasChat; }
    bool onEnterPressed() override { return ++answers_.enters, answers_.hasEnter; }
    bool gotoPreviousScene() override { return ++answers_.backs, answers_.goesBack; }
    std::optional<std::string> previousSceneName() const override { return answers_.previous; }
    bool followsWindowShape() const override { return answers_.followsShape; }

protected:
    void create() override {
        GameScene::create();
        ++answers_.builds;
    }

private:
    ProbeAnswers& answers_;
};

/// A whole game started on a platform of the test's choice, from the settings that a test has stored. Its first scene
/// is a probe.
class GameTest : public testing::Test, public TestDriver {
protected:
    ~GameTest() override { engine.shutDown(); }

    void storeSettings(const Value& settings) { fakes.documents.files["databox.json"] = toJson(settings); }

    /// The first scene comes with the next frame. Also starts a new game in place of the one before, on the same files.
    void start(Platform platform = Platform::Win, LaunchSwitches switches = {}) {
        application.reset();
        frame.reset();
        state.reset();
        fakes.system.platform = platform;
        state.emplace(fakes.system);
        frame.emplace(engine, *state);
        engine.scenes.define<ProbeScene>(Application::kFirstScene, *frame, answers);
        application.emplace(engine, *frame);
        application->startUp("https://game.example", switches);
    }

    StorageBox& settings() { return state->databox; }

    ProbeAnswers answers;
    std::optional<GameState> state;
    std::optional<Frame> frame;
    std::optional<Application> application;
};

}  // namespace drunvald
