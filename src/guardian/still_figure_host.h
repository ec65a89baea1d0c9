#pragma once

#include "guardian/guardian_host.h"

namespace drunvald {

/// The surroundings of a figure on a menu: no battle, nothing paused, nothing to die of. It goes at the game speed
/// that the battles use, so that its sequences and the cooldowns its abilities show are those of a battle.
class StillFigureHost : public GuardianHost {
public:
    StillFigureHost() = default;
    /// `speedMode` is the player's game speed, read whenever it is asked for.
    explicit StillFigureHost(const double& speedMode) : speedMode_(&speedMode) {}

    bool isSceneAlive() const override { return true; }
    bool isPaused() const override { return false; }
    bool movementShadeUp() const override { return false; }
    bool editorMode() const override { return false; }
    bool isTown() const override { return false; }
    double gameSpeed() const override { return speedMode_ ? *speedMode_ : 1; }
    bool immunity() const override { return false; }
    void loseAllLives() override {}
    void centreCameraOn(Vec2) override {}
    void updateInfobar(const Guardian&) override {}
    void showError(std::string_view, AdventureId) override {}

private:
    const double* speedMode_ = nullptr;
};

}  // namespace drunvald
