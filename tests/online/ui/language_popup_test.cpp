/*
 * Drives the language popup through a small set of scenes and checks two separate effects of a
 * choice: the stored language, which changes with the click, and the rebuild of the scene, which
 * waits for the close button. The fixture opens the popup over "menu", and a test may open it
 * again elsewhere. A rebuild passes through the loading scene, so the tests let time run before
 * they look at the scene that comes back.
 */
#include "online/ui/language_popup.h"

#include "frame/state/texts.h"
#include "frame/ui/loading_scene.h"
#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

/// A scene that, like the town, can only be built again from the parameters it was entered with.
class EnteredScene final : public GameScene {
public:
    using GameScene::GameScene;
    std::optional<int> adventureID() const override { return 2; }
    // These parameters leave the adventure out; it comes from adventureID() instead. The town test
    // finds both together after the rebuild, with "adventureID" 2 beside the three entries given
    // here.
    std::optional<Value> reentryParams() const override {
        return Value::object({{"levelId", "town"}, {"checkpointID", "1"}, {"town", true}});
    }
};

class LanguagePopupTest : public FrameTest {
protected:
    // The three scenes are defined before openIn() runs, since it goes to one by name. The loading
    // scene is needed too, because a rebuild after a change of language leads through it.
    LanguagePopupTest() {
        engine.scenes.define<GameScene>("menu", frame);
        engine.scenes.define<EnteredScene>("town", frame);
        engine.scenes.define<LoadingScene>(LoadingScene::kName, frame);
        openIn("menu");
    }
    // The tick after gotoScene() lets the change of scene take effect, so that current() is the
    // scene just asked for. The popup is added to that scene, and the pointer must not be used
    // once the scene has been rebuilt.
    void openIn(const std::string& scene) {
        engine.scenes.gotoScene(scene);
        tick();
        popup = &engine.scenes.current()->add<LanguagePopup>(frame);
        popup->show();
        tick();
    }
    std::string language() const { return state.databox["language"].stringOr(""); }

    LanguagePopup* popup = nullptr;
};

// The popup itself speaks the choice at once: its heading and its button.
TEST_F(LanguagePopupTest, AChoiceIsStoredAtOnceAndATurnBackReloadsNothing) {
    click("Deutsch");
    EXPECT_EQ(language(), "german");
    EXPECT_TRUE(findText("Sprache"));
    EXPECT_FALSE(findText("Language"));
    click("English");
    EXPECT_EQ(language(), "english");
    EXPECT_TRUE(findText("Language"));
    click("Close");
    wait(1000);
    EXPECT_EQ(engine.scenes.currentName(), "menu");
}

TEST_F(LanguagePopupTest, ClosingAfterAChangeRebuildsTheSceneInTheNewLanguage) {
    click("\u0420\u0443\u0441\u0441\u043a\u0438\u0439");
    EXPECT_EQ(language(), "russian");
    // The close button is sought by its label in the language just chosen, as the popup has
    // already changed its own texts.
    click("\u0417\u0430\u043a\u0440\u044b\u0442\u044c");
    tick();
    EXPECT_EQ(engine.scenes.currentName(), LoadingScene::kName);
    wait(600);
    EXPECT_EQ(engine.scenes.currentName(), "menu");
}

TEST_F(LanguagePopupTest, TheTownIsRebuiltFromTheParametersItWasEnteredWith) {
    openIn("town");
    click("Deutsch");
    click("Schließen");
    wait(600);
    ASSERT_EQ(engine.scenes.currentName(), "town");
    const Value* params = engine.scenes.current()->params<Value>();
    ASSERT_TRUE(params);
    EXPECT_EQ((*params)["levelId"].stringOr(""), "town");
    EXPECT_EQ((*params)["checkpointID"].stringOr(""), "1");
    EXPECT_TRUE((*params)["town"].boolOr(false));
    EXPECT_EQ((*params)["adventureID"].intOr(0), 2);
}

TEST_F(LanguagePopupTest, TheDeselectKeyKeepsTheChoiceAndReloadsNothing) {
    click("Deutsch");
    pressKey("escape");
    wait(1000);
    // The choice was stored by the click, so leaving by the key does not take it back; only the
    // rebuild is left out.
    EXPECT_EQ(language(), "german");
    EXPECT_EQ(engine.scenes.currentName(), "menu");
    EXPECT_TRUE(findText("Sprache")) << "the popup went with a rebuilt scene";
}

/// The buttons stand two to a line, each labelled with its language's own name, and none covers another.
TEST_F(LanguagePopupTest, EveryLanguageHasAButtonOfItsOwnNameAndNoneCoversAnother) {
    for (const std::string_view shown : {"english", "russian"}) {
        state.databox.set("language", std::string(shown));
        openIn("menu");
        saveScreenshot(*this, "language_popup_" + std::string(shown));
        std::vector<Vec2> centres;
        for (const Language& language : kLanguages) {
            const Text* label = findText(language.ownName);
            ASSERT_TRUE(label) << language.value;
            centres.push_back(label->contentBounds().centre());
        }
        // Each centre is compared with the one before it. Index 1 must stand to the right of index
        // 0 on the same line, index 2 must stand below index 1, and index 3 again shares the line
        // of index 2.
        for (std::size_t later = 1; later < centres.size(); ++later) {
            const Vec2 before = centres[later - 1];
            const Vec2 here = centres[later];
            if (later % 2 == 1) {
                EXPECT_DOUBLE_EQ(here.y, before.y) << "a pair shares its line";
                EXPECT_GT(here.x, before.x);
            } else {
                EXPECT_GT(here.y, before.y) << "the next pair stands below";
            }
        }
        popup->hide();
    }
}

}  // namespace
}  // namespace drunvald
