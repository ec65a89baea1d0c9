/*
 * Shows a background with a turning logo while another scene is built, then moves on to that
 * scene. The parameters decide both the target and the wait. `willShow` replaces the target with a
 * fresh one, and `didShow` starts the timer that leads to it, so the wait is counted from when
 * this scene is on screen. `reenterScene` packs a running scene's own parameters in the form that
 * `target` and `wait` read.
 */
#include "frame/ui/loading_scene.h"

#include "engine/stage/image.h"
#include "engine/stage/transitions.h"

namespace drunvald {
namespace {

constexpr const char* kBackground = "images/background/Drunvald_Screen.png";
constexpr const char* kLogo = "images/logo/logo2.png";
/// Of the screen's height.
constexpr double kLogoShare = 0.25;
constexpr double kFullTurn = 360;

}  // namespace

std::string LoadingScene::target() const {
    // Null when the parameters are no table; the empty `none` then stands in, so that the lookup
    // falls through to the default name.
    const Value* table = params<Value>();
    const Value none;
    return (table ? *table : none)["newScene"].asString().value_or(kDefaultTarget);
}

double LoadingScene::wait() const {
    const Value* table = params<Value>();
    // A `delay` counts only beside a `newScene` that is a string: a table with just a `delay` of
    // 500 still waits 2000 ms.
    if (!table || !(*table)["newScene"].isString()) return kDefaultWait;
    return (*table)["delay"].numberOr(kDefaultWait);
}

void LoadingScene::create() {
    GameScene::create();
    addBackground();
    addTurningLogo();
}

void LoadingScene::addBackground() {
    Screen& screen = frame.screen;
    auto& picture = add<Image>(kBackground, screen.size(), screen.centre());
    screen.relayout.add(picture, [&picture, &screen] {
        picture.setSize(screen.size());
        picture.setPosition(screen.centre());
    });
}

void LoadingScene::addTurningLogo() {
    Screen& screen = frame.screen;
    // The logo turns inside a holder, so a relayout only has to move the holder and leaves the
    // running rotation alone. The logo keeps the size it got here.
    auto& holder = add<Group>();
    holder.setPosition(screen.centre());
    const double side = screen.height() * kLogoShare;
    auto& logo = holder.add<Image>(kLogo, Size{side, side});
    logo.transitionTo({.time = kLogoTurnTime, .rotation = kFullTurn, .iterations = kEndless});
    screen.relayout.add(holder, [&holder, &screen] { holder.setPosition(screen.centre()); });
}

/// The target is built before this scene comes on screen. An old one of the same name, even the scene that is being
/// left, goes first: its state is not taken over.
void LoadingScene::willShow() {
    Scenes& scenes = frame.engine.scenes;
    const std::string name = target();
    scenes.removeScene(name);
    scenes.loadScene(name, anyParams());
}

void LoadingScene::didShow() {
    frame.engine.timers.after(*this, wait(), [this, name = target()] {
        frame.engine.scenes.gotoScene(name, {.params = anyParams(), .effect = SceneEffect::None});
    });
}

void reenterScene(GameScene& scene, double delay) {
    // The scene's own parameters come first and the keys below are set over them, so a `delay` or
    // `newScene` among them does not survive. `newScene` has to be set, or `wait` would ignore the
    // delay.
    Value params = scene.reentryParams().value_or(Value::object());
    params.set("delay", delay);
    params.set("newScene", std::string(scene.name()));
    if (const std::optional<int> adventure = scene.adventureID()) params.set("adventureID", *adventure);
    if (Value kept = scene.keptInput(); !kept.isNull()) params.set(GameScene::kKeptInputKey, std::move(kept));
    scene.frame.engine.scenes.gotoScene(LoadingScene::kName, {.params = std::move(params)});
}

}  // namespace drunvald
