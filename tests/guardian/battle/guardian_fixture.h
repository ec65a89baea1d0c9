#pragma once

#include <algorithm>
#include <memory>

#include "board/stage/board.h"
#include "combat/world/battlefield.h"
#include "combat/world/monster.h"
#include "engine/render/bitmap.h"
#include "guardian/guardian.h"
#include "guardian/guardian_casting.h"
#include "guardian/guardian_link.h"
#include "tests/board/grid/sketch.h"
#include "tests/board/stage/board_fixture.h"
#include "tests/support/frame_test.h"

namespace drunvald {

/// The battle scene as the guardian sees it; a test sets what it needs and counts the calls.
struct FakeGuardianHost final : GuardianHost {
    bool isSceneAlive() const override { return alive; }
    bool isPaused() const override { return paused; }
    bool movementShadeUp() const override { return shade; }
    bool editorMode() const override { return editor; }
    bool isTown() const override { return town; }
    double gameSpeed() const override { return speed; }
    bool immunity() const override { return immune; }
    void loseAllLives() override { livesLost = true; }
    void centreCameraOn(Vec2 point) override { cameraCentre = point; }
    void updateInfobar(const Guardian&) override { ++infobarUpdates; }
    void onGuardianAttacked() override { ++attacked; }
    void onGuardianAttacks() override { ++attacks; }
    void onGuardianMoved() override { ++moved; }
    void showError(std::string_view code, AdventureId) override { errors.emplace_back(code); }

    bool alive = true;
    bool paused = false;
    bool shade = false;
    bool editor = false;
    bool town = false;
    double speed = 1;
    bool immune = false;
    bool livesLost = false;
    std::optional<Vec2> cameraCentre;
    int infobarUpdates = 0;
    int attacked = 0;
    int attacks = 0;
    int moved = 0;
    std::vector<std::string> errors;
};

/// The units' view of the scene: everything is on screen.
struct OpenBattleHost final : BattleHost {
    bool isGuardianAlive() const override { return true; }
    bool isOnScreen(Vec2 point) const override { return !screen || screen->contains(point); }
    void reportAchievement(std::string_view) override {}
    std::optional<Bounds> screen;
};

struct QuietSelection final : SelectionListener {
    void elementSelected(BoardElement&, std::optional<Vec2>) override {}
    bool elementDeselected() override { return false; }
    bool isButton(Vec2, Vec2) const override { return false; }
    void showInfo(const BoardElement*) override {}
};

/// The wheel's cooldown bars, one for each slot, of which a test makes some run.
struct FakeWheel final : AbilityWheelView {
    void show() override { shown = true; }
    void hide() override { shown = false; }
    void rebuild() override { ++rebuilt; }
    void reduceRunningCooldowns(double percent) override {
        for (double& left : cooldowns) left *= 1 - percent / 100;
    }
    bool isButtonEnabled(const Ability&) const override { return true; }
    void hideSelectionFrame() override {}

    bool shown = false;
    int rebuilt = 0;
    std::vector<double> cooldowns = std::vector<double>(8, 0.0);
};

/// The wheel's buttons as the casts see them: every button can be pressed.
struct OpenButtons final : AbilityButtons {
    bool isEnabled(const Ability&) const override { return true; }
    void startCooldown(const Ability& ability, double) override { cooling.emplace_back(ability.name); }
    void enable(const Ability&) override {}
    void showAmmo(const Ability&) override {}
    void showSelection(const Ability*) override {}
    void showToggled(const Ability&, bool) override {}
    std::vector<std::string> cooling;
};

struct TestCastingScene final : CastingScene {
    bool isPaused() const override { return paused; }
    std::optional<Vec2> mouseOnMap() const override { return {}; }
    QuickCast quickCast() const override { return QuickCast::Off; }
    double screenWidth() const override { return 1280; }
    bool paused = false;
};

struct FakeConsumableBar final : ConsumableBarView {
    void setVisible(bool visible) override { shown = visible; }
    bool shown = false;
};

/// A figure of two parts that stands in for the guardian's own file, so that the tests do not hang on the art.
inline constexpr const char* kTestFigure = R"(<spriter_data>
  <folder><file name="body.png" width="40" height="60" pivot_x="0.5" pivot_y="0.5"/>
          <file name="axe.png" width="20" height="40" pivot_x="0.5" pivot_y="0.5"/></folder>
  <entity>
    <animation name="_WALK" length="500"><mainline><key><object_ref timeline="0" z_index="0"/>
      <object_ref timeline="1" z_index="1"/></key></mainline>
      <timeline><key><object folder="0" file="0"/></key></timeline>
      <timeline><key><object folder="0" file="1" x="20"/></key></timeline></animation>
  </entity></spriter_data>)";

/// A battle board of 80 pixel cells at 50 ms a tick, with a guardian that a test makes on a cell of its choice.
class GuardianTest : public FrameTest {
protected:
    static constexpr double kBlock = 80;
    static constexpr double kInterval = 50;

    /// The behaviour's tests stand the guardian in a figure of their own; the pictures' tests wear the real one.
    explicit GuardianTest(bool realFigure = false) {
        multipliers.update({});
        boardHost.metal = 0;
        adventure().set("guardianPath", "Fighter");
        adventure().set("gender", "male");
        if (realFigure) return;
        auto& files = fakes.resources.files;
        files["spriter/guardian/guardian.scml"] = kTestFigure;
        // Every picture that the bare figures of both genders and all paths put on the two parts.
        for (const char* body : {"body", "body_male", "body_copper_cloth_male", "body_mithril", "body_mithril_male"}) {
            files[std::string("spriter/guardian/") + body + ".png"] = encodePng(Bitmap(40, 60, {200, 60, 40, 255}));
        }
        for (const char* weapon : {"axe", "mace", "hammer_mithril", "wand", "mace_hardened_steel"}) {
            files[std::string("spriter/guardian/") + weapon + ".png"] = encodePng(Bitmap(20, 40, {90, 90, 90, 255}));
        }
    }
    ~GuardianTest() override { engine.shutDown(); }

    StorageBox& adventure() { return state.advbox.slot(1); }
    Battlefield& field() { return *fieldPointer; }

    /// '.' open, 'S' spawn, 'E' exit, 'o' building spot, anything else darkness.
    Board& makeBoard(const std::vector<std::string_view>& lines) {
        plan = sketch(lines);
        grid = std::make_unique<Grid>(plan, kBlock);
        fieldPointer = std::make_unique<Battlefield>(
            Battlefield::Services{engine, sprites, state.sounds, state.random, multipliers}, layers,
            Battlefield::Params{
                .blockSize = kBlock, .actionInterval = kInterval, .host = &battleHost, .board = grid.get()});
        field().launcher = &field().projectiles;
        board = std::make_unique<Board>(Board::Services{field(), *grid, boardHost, link, selection, counters, serial},
                                        Board::Params{.plan = &plan, .physicsGroup = &physics});
        return *board;
    }

    Vec2 cellCentre(int i, int j) const { return {i * kBlock - kBlock / 2, j * kBlock - kBlock / 2}; }

    Guardian& makeGuardian(Vec2 at) {
        guardian = &layers.units.add<Guardian>(frame, GuardianParams{.position = at,
                                                                     .board = board.get(),
                                                                     .field = fieldPointer.get(),
                                                                     .host = &host,
                                                                     .view = &view,
                                                                     .link = &link,
                                                                     .actionInterval = kInterval,
                                                                     .castingScene = &castingScene,
                                                                     .abilityButtons = &buttons});
        guardian->abilityOverlay = &wheel;
        guardian->itemAbilityOverlay = &consumableBar;
        field().allies.emplace_back(*guardian);
        return *guardian;
    }

    Monster& spawn(int id, Vec2 at, MonsterParams params = {}) {
        params.item = findMonsterByID(id);
        params.position = at;
        params.fixedCoordinates = true;
        Monster& monster = *Monster::make(layers.units, field(), params);
        field().monsters.emplace_back(monster);
        return monster;
    }

    /// One frame of the battle, in the scene's order.
    void frameTick() {
        tick();
        if (guardian && guardian->isStanding()) guardian->performAction(field().monsters);
        // By index: a monster that acts may spawn others, which are appended.
        for (std::size_t index = 0; index < field().monsters.size(); ++index) {  // NOLINT(modernize-loop-convert)
            if (auto* monster = dynamic_cast<Monster*>(field().monsters[index].get())) monster->performAction();
        }
        field().performEffects();
    }
    void frames(int count) {
        while (count-- > 0) frameTick();
    }

    bool played(std::string_view part) const {
        return std::ranges::any_of(fakes.audio.played,
                                   [part](const std::string& path) { return path.find(part) != std::string::npos; });
    }

    SpriteCatalogue sprites;
    ServerMultipliers multipliers;
    OpenBattleHost battleHost;
    Group& view = engine.root.add<Group>();
    Group& physics = view.add<Group>();
    Battlefield::Layers layers = Board::addLayers(physics);
    std::unique_ptr<Battlefield> fieldPointer;
    FakeGuardianHost host;
    GuardianLink link;
    FakeBoardHost boardHost;
    QuietSelection selection;
    CounterLog counters;
    int serial = 0;
    FakeWheel wheel;
    OpenButtons buttons;
    TestCastingScene castingScene;
    FakeConsumableBar consumableBar;
    BoardPlan plan;
    std::unique_ptr<Grid> grid;
    std::unique_ptr<Board> board;
    /// Empty once the body has gone.
    Ref<Guardian> guardian;
};

}  // namespace drunvald
