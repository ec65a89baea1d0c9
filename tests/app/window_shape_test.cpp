#include "frame/ui/alert_popup.h"
#include "frame/ui/loading_scene.h"
#include "tests/app/game_fixture.h"

namespace drunvald {
namespace {

/// A scene that places its pieces by shares of the screen is built again when the window takes another shape, so that
/// a 4:3 window shows no menu laid out for 16:9 with its right side cut off.
class WindowShape : public GameTest {
protected:
    void startShown() {
        start();
        engine.scenes.define<LoadingScene>(LoadingScene::kName, *frame);
        tick(2);
        ASSERT_EQ(answers.builds, 1);
    }

    void resize(Size pixels) {
        engine.window.reportChange(pixels, WindowMode::Normal);
        tick();
    }

    /// Long enough for the sizes to settle and the loading scene to lead back.
    void settle() {
        wait(1000);
        tick(3);
    }
};

TEST_F(WindowShape, BuildsTheSceneAgainOnlyForAnotherShape) {
    struct Case {
        const char* name;
        std::vector<Size> sizes;
        bool follows;
        int builds;
    };
    const Case cases[] = {
        {.name = "4:3", .sizes = {{1024, 768}}, .follows = false, .builds = 2},
        {.name = "a larger 16:9", .sizes = {{1920, 1080}}, .follows = false, .builds = 1},
        {.name = "dragged through many sizes",
         .sizes = {{1200, 720}, {1100, 740}, {1024, 768}},
         .follows = false,
         .builds = 2},
        {.name = "a scene that lays itself out", .sizes = {{1024, 768}}, .follows = true, .builds = 1},
    };
    for (const Case& each : cases) {
        answers = {.followsShape = each.follows};
        engine.window.reportChange({1280, 720}, WindowMode::Normal);
        startShown();
        for (const Size size : each.sizes) resize(size);
        settle();
        EXPECT_EQ(answers.builds, each.builds) << each.name;
        EXPECT_EQ(engine.scenes.currentName(), Application::kFirstScene) << each.name;
        settle();
        EXPECT_EQ(answers.builds, each.builds) << each.name << ", built again with nothing changed";
    }
}

TEST_F(WindowShape, WaitsUntilThePopupOverTheSceneIsAnswered) {
    startShown();
    auto& alert = engine.scenes.current()->add<AlertPopup>(*frame, AlertPopup::Params{});
    alert.show();
    resize({1024, 768});
    settle();
    EXPECT_EQ(answers.builds, 1);
    EXPECT_TRUE(alert.isVisible);

    alert.hide();
    settle();
    EXPECT_EQ(answers.builds, 2);
    EXPECT_EQ(dynamic_cast<GameScene&>(*engine.scenes.current()).builtSize(), frame->screen.size());
}

}  // namespace
}  // namespace drunvald
