#include "battle/input/battle_hud.h"
#include "battle/input/battle_input.h"
#include "frame/ui/loading_scene.h"
#include "online/ui/settings_popup.h"
#include "tests/battle/scene/battle_scene_fixture.h"

namespace drunvald {
namespace {

constexpr ElementId kArrowTower = 1001;

/// The options of the settings popup as the battle feels them: the popup stores each in the settings, and the battle
/// built afterwards, or its town, behaves accordingly.
class SettingsEffectsTest : public BattleSceneTest {
protected:
    SettingsEffectsTest() {
        engine.scenes.define<LoadingScene>(LoadingScene::kName, frame);
        // As the game wires it: the town's settings button opens the one settings popup.
        engine.scenes.define(BattleScene::kName, [this](Group& parent) -> Scene& {
            return parent.add<BattleScene>(
                frame, requests,
                BattleScene::Services{
                    .account = account, .items = items, .parts = {.openSettings = [this](Group& view) {
                                                            view.add<SettingsPopup>(frame).show();
                                                        }}});
        });
    }

public:
    /// Floating numbers over the monsters: a unit keeps the texts of its numbers once it has shown one.
    int numbersOverMonsters() const {
        int count = 0;
        for (const Monster* monster : monsters()) count += textsIn(*monster);
        return count;
    }
    static int textsIn(const Group& group) {
        int count = 0;
        for (const DisplayObject& child : group) {
            if (dynamic_cast<const Text*>(&child)) ++count;
            if (const auto* inner = dynamic_cast<const Group*>(&child)) count += textsIn(*inner);
        }
        return count;
    }
    bool anyMonsterAnimates() const {
        for (const Monster* monster : monsters()) {
            if (monster->look() && monster->look()->isPlaying()) return true;
        }
        return false;
    }
};

/// What one option changes in a battle, read once the battle has been played for a while.
struct OptionEffect {
    std::string_view key;
    Value off;
    Value on;
    std::function<double(SettingsEffectsTest&, BattleScene&)> observe;
};

class BattleOptionEffects : public SettingsEffectsTest {
protected:
    /// Plays the first level with the option so, and towers beside the way, until the monsters are under fire; gives
    /// the most that `observe` saw meanwhile.
    double playWith(const OptionEffect& effect, const Value& value) {
        state.databox.set(effect.key, value);
        BattleScene& battle = enter();
        buildTowersBesideTheWay(kArrowTower, 4);
        double most = effect.observe(*this, battle);
        battle.map().snapCameraTo();
        for (int step = 0; step < kLooks; ++step) {
            // Numbers show only strictly inside the screen, so the camera keeps the foremost monster in the middle of
            // the view, as a player would.
            if (!monsters().empty()) {
                battle.map().moveCamera(monsters().front()->position() - frame.screen.centre() / battle.zoomFactor(),
                                        true);
            }
            wait(kLookInterval);
            most = std::max(most, effect.observe(*this, battle));
        }
        EXPECT_FALSE(monsters().empty()) << "no monster came";
        return most;
    }

    static constexpr int kLooks = 60;
    static constexpr double kLookInterval = 150;
};

TEST_F(BattleOptionEffects, EachOptionChangesWhatTheBattleDoes) {
    const std::vector<OptionEffect> effects{
        {"zoomValue", Value(0), Value(100),
         [](SettingsEffectsTest&, BattleScene& battle) { return battle.zoomFactor(); }},
        {"showJoystick", Value(false), Value(true),
         [](SettingsEffectsTest&, BattleScene& battle) { return battle.input()->movementPad() ? 1.0 : 0.0; }},
        {"isMonsterAnimeOn", Value(false), Value(true),
         [](SettingsEffectsTest& test, BattleScene&) { return test.anyMonsterAnimates() ? 1.0 : 0.0; }},
        {"isTowerDamageOn", Value(false), Value(true),
         [](SettingsEffectsTest& test, BattleScene&) { return double(test.numbersOverMonsters()); }},
    };
    // Only the towers fight here, so the guardian's numbers stay out of the count.
    state.databox.set("isHeroDamageOn", false);
    for (const OptionEffect& effect : effects) {
        const double off = playWith(effect, effect.off);
        const double on = playWith(effect, effect.on);
        EXPECT_LT(off, on) << effect.key;
    }
}

TEST_F(SettingsEffectsTest, ALanguageChangeInTheTownBuildsTheTownAgainInTheNewLanguage) {
    state.advbox.setAdvbox(2);
    state.advbox.slot(2).set("guardianLevel", 1);
    state.advbox.slot(2).set("guardianPath", "Magician");
    state.npcTable.set("elder1", 2);  // the elder has greeted this guardian already
    BattleScene& town = enterWith(levelSceneParams("0", 0, 2, 0));
    ASSERT_TRUE(town.isTown());
    ASSERT_TRUE(town.isPlayable());
    click(*town.hud()->settingsButton());
    ASSERT_TRUE(dynamic_cast<SettingsPopup*>(frame.popups.top()));
    click(frame.translate("Language"));
    click("Deutsch");
    click("Close");  // made in English, before the choice
    tick();
    EXPECT_EQ(current(), LoadingScene::kName);
    wait(LoadingScene::kDefaultWait + 1500);

    ASSERT_EQ(current(), BattleScene::kName);
    BattleScene& again = scene();
    EXPECT_TRUE(again.isTown());
    EXPECT_TRUE(again.isPlayable());
    EXPECT_EQ(again.adventureID(), 2);
    EXPECT_EQ(state.databox["language"], Value("german"));
    click(*again.hud()->settingsButton());
    EXPECT_NE(findText("Einstellungen"), nullptr) << "the rebuilt town speaks German";
}

}  // namespace
}  // namespace drunvald
