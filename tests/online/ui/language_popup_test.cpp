#include "online/ui/language_popup.h"

#include "frame/ui/loading_scene.h"
#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

class LanguagePopupTest : public FrameTest {
protected:
    LanguagePopupTest() {
        engine.scenes.define<GameScene>("menu", frame);
        engine.scenes.define<LoadingScene>(LoadingScene::kName, frame);
        engine.scenes.gotoScene("menu");
        tick();
        popup = &engine.scenes.current()->add<LanguagePopup>(frame);
        popup->show();
        tick();
    }
    std::string language() const { return state.databox["language"].stringOr(""); }

    LanguagePopup* popup = nullptr;
};

TEST_F(LanguagePopupTest, AChoiceIsStoredAtOnceAndATurnBackReloadsNothing) {
    click("Deutsch");
    EXPECT_EQ(language(), "german");
    EXPECT_EQ(frame.translate("Close"), "Schließen");
    click("English");
    EXPECT_EQ(language(), "english");
    click("Close");  // the texts on screen keep the language they were made in
    wait(1000);
    EXPECT_EQ(engine.scenes.currentName(), "menu");
}

TEST_F(LanguagePopupTest, ClosingAfterAChangeRebuildsTheSceneInTheNewLanguage) {
    click("P\u0443\u0441\u0441\u043a\u0438\u0439");
    EXPECT_EQ(language(), "russian");
    click("Close");
    tick();
    EXPECT_EQ(engine.scenes.currentName(), LoadingScene::kName);
    wait(600);
    EXPECT_EQ(engine.scenes.currentName(), "menu");
}

}  // namespace
}  // namespace drunvald
