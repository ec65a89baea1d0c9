#include "tests/battle/scene/battle_scene_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

/// A battle under way, in English and in Russian, to be looked at. Written only when DRUNVALD_SCREENSHOTS names a
/// folder.
TEST_F(BattleSceneTest, PictureOfARunningBattle) {
    if (!screenshotFolder()) GTEST_SKIP() << "DRUNVALD_SCREENSHOTS names no folder for the pictures";
    for (const char* language : {"english", "russian"}) {
        state.databox.set("language", language);
        state.texts.initializeLanguage();
        BattleScene& battle = enter();
        buildTowersBesideTheWay(1001, 4);
        wait(7000);
        if (!monsters().empty()) battle.centreCameraOn(monsters().front()->position());
        tick(2);
        saveScreenshot(*this, std::string("battle_") + language);
        engine.scenes.gotoScene("level_select");
        tick(3);
    }
}

}  // namespace
}  // namespace drunvald
