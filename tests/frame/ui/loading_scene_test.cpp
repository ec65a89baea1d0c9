/*
 * Checks how the loading scene builds a target scene, waits, and then hands over to it together
 * with the parameters it was given. The fixture registers the loading scene and two targets,
 * "game" and "menu", which write their life events into one shared list. A test enters through
 * load(), looks at what has been built by then, and counts the frames until the target is current
 * with framesUntil().
 */
#include "frame/ui/loading_scene.h"

#include <algorithm>
#include <cstdlib>

#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

/// A target that writes down what happens to it, with its own number.
class Target final : public GameScene {
public:
    // The shared counter rises with each target built, whatever its name, so the number tells
    // instances apart and shows their order. The references must outlive the scene; the fixture
    // holds what they refer to.
    Target(Group& parent, Frame& frame, std::vector<std::string>& events, int& made)
        : GameScene(parent, frame), events_(events), number_(std::to_string(++made)) {}

protected:
    void create() override { note("create"); }
    void didShow() override { note("show"); }
    void didHide() override { note("hide"); }

private:
    // Writes entries such as "game1 create": scene name, instance number, event.
    void note(std::string_view what) { events_.push_back(name() + number_ + " " + std::string(what)); }

    std::vector<std::string>& events_;
    std::string number_;
};

class LoadingSceneTest : public FrameTest {
protected:
    LoadingSceneTest() {
        engine.scenes.define<LoadingScene>(LoadingScene::kName, frame);
        for (const char* name : {"game", "menu"}) engine.scenes.define<Target>(name, frame, events, made);
    }

    // Enters the loading scene and runs one frame. The any keeps the exact type of the argument,
    // which a test must name again when it reads params<Value>() or params<int>().
    void load(std::any params) {
        engine.scenes.gotoScene(LoadingScene::kName, {.params = std::move(params)});
        tick();
    }

    /// How long after entering the loading scene the target came, in frames.
    int framesUntil(std::string_view target) {
        // Counts from 1 and leaves out the tick that load() has already made. After 199 frames
        // without the target it gives up with -1, which matches none of the expected counts.
        for (int frames = 1; frames < 200; ++frames) {
            tick();
            if (engine.scenes.currentName() == target) return frames;
        }
        return -1;
    }

    std::vector<std::string> events;
    int made = 0;
};

// Both constants rest on the same frame length: 2000 / 60 and 500 / 15 are each 33.3.
constexpr int kFramesOf2000 = 60;
constexpr int kFramesOf500 = 15;

TEST_F(LoadingSceneTest, LeadsToItsTargetAfterItsWait) {
    struct Case {
        Value params;
        const char* target;
        int frames;
    };
    // Without "newScene" the target is "game" and a "delay" has no effect: the second case still
    // takes 60 frames. Only the last case, with both keys, gets the short wait.
    const Case cases[] = {
        {Value::object({{"levelID", 0}, {"town", true}}), "game", kFramesOf2000},
        {Value::object({{"delay", 500}}), "game", kFramesOf2000},
        {Value::object({{"newScene", "menu"}}), "menu", kFramesOf2000},
        {Value::object({{"newScene", "menu"}, {"delay", 500}, {"adventureID", 2}}), "menu", kFramesOf500},
    };
    for (const Case& each : cases) {
        load(each.params);
        const std::string text = each.params.toText();
        // Built while the loading picture is up, and not shown yet.
        const std::string created = fmt::format("{}{} create", each.target, made);
        EXPECT_NE(std::find(events.begin(), events.end(), created), events.end()) << text;
        EXPECT_NE(engine.scenes.currentName(), each.target) << text;
        EXPECT_EQ(framesUntil(each.target), each.frames) << text;
        EXPECT_EQ(*engine.scenes.current()->params<Value>(), each.params) << text;
    }
}

TEST_F(LoadingSceneTest, HandsOnParametersOfAnyKind) {
    // A plain int carries no keys to read, so the default target and wait apply, and the number
    // still arrives unchanged.
    load(7);
    EXPECT_EQ(framesUntil("game"), kFramesOf2000);
    EXPECT_EQ(*engine.scenes.current()->params<int>(), 7);
}

TEST_F(LoadingSceneTest, RemovesTheOldInstanceBeforeBuildingTheNew) {
    engine.scenes.gotoScene("game");
    tick();
    // The Ref turns empty once the scene is gone, which is how the test sees the removal.
    const Ref<Scene> old = engine.scenes.current();
    // Drops the entries of the first visit, so that the list compared below starts with load().
    events.clear();

    load(Value::object({{"levelID", 3}}));
    EXPECT_FALSE(old);
    EXPECT_EQ(events, (std::vector<std::string>{"game1 hide", "game2 create"}));
    EXPECT_EQ(framesUntil("game"), kFramesOf2000);
    EXPECT_EQ(events.back(), "game2 show");
    EXPECT_EQ(made, 2);
}

TEST_F(LoadingSceneTest, AlsoAHiddenInstanceThatWasLoadedBefore) {
    // Builds the scene without making it current, so it has to be fetched as the top child of the
    // stage.
    engine.scenes.loadScene("game", Value::object({{"levelID", 1}}));
    const Ref<Scene> loaded = dynamic_cast<Scene*>(engine.scenes.stage().topChild());
    ASSERT_TRUE(loaded);
    load(Value::object({{"levelID", 2}}));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(framesUntil("game"), kFramesOf2000);
    // The value 2 shows that the parameters come from the second request, not from the instance
    // loaded with 1.
    EXPECT_EQ((*engine.scenes.current()->params<Value>())["levelID"], Value(2));
}

/// The picture fills the screen and the logo turns at its centre, also after the window has changed its size.
TEST_F(LoadingSceneTest, ShowsItsPictureAndTheTurningLogo) {
    load(Value::object());
    wait(450);
    for (const Size size : {Size{1280, 720}, Size{1920, 1080}}) {
        engine.window.reportChange(size, WindowMode::Normal);
        tick();
        const Bitmap picture = render();
        ASSERT_EQ(picture.width, size.width);
        const std::string at = fmt::format("at {}", picture.width);
        // The logo is recognised by contrast: the centre pixel must differ from pixels three steps
        // inside two opposite corners, and those must differ from an empty Pixel. At 1280 by 720
        // the second one is (1277, 717).
        const Pixel centre = picture.at(picture.width / 2, picture.height / 2);
        for (const auto& [x, y] : {std::pair{3, 3}, {picture.width - 3, picture.height - 3}}) {
            EXPECT_NE(picture.at(x, y), Pixel{}) << "no background " << at;
            EXPECT_NE(centre, picture.at(x, y)) << "no logo " << at;
        }
        saveScreenshot(*this, fmt::format("loading_scene_{}", picture.width));
    }
}

}  // namespace
}  // namespace drunvald
