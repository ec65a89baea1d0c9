#pragma once

#include "frame/ui/game_scene.h"

namespace drunvald {

/// "reload_game": stands between a scene and a heavy one that follows it. It builds the target in the background with
/// the parameters that it was given, waits and then shows the target with the same parameters.
///
/// Its parameters are a table (`Value`) or anything else. A table may name the target in `newScene` and the wait in
/// milliseconds in `delay`; without `newScene` the target is "game" and the wait 2000 ms, whatever `delay` says. The
/// whole parameters go to the target unchanged.
class LoadingScene final : public GameScene {
public:
    static constexpr const char* kName = "reload_game";
    static constexpr const char* kDefaultTarget = "game";
    static constexpr double kDefaultWait = 2000;
    static constexpr double kLogoTurnTime = 1800;

    using GameScene::GameScene;

    /// The scene that it leads to, and after how many milliseconds.
    std::string target() const;
    double wait() const;
    bool followsWindowShape() const override { return true; }

protected:
    void create() override;
    void willShow() override;
    void didShow() override;

private:
    void addBackground();
    void addTurningLogo();
};

/// Builds the scene afresh behind the loading scene after `delay` milliseconds, with its adventure and whatever else
/// it needs to show the same place.
void reenterScene(GameScene& scene, double delay);

}  // namespace drunvald
