#pragma once

#include "guardian/guardian_host.h"

namespace drunvald {

/// The surroundings of a figure on a menu: no battle, nothing paused, nothing to die of.
class StillFigureHost : public GuardianHost {
public:
    bool isSceneAlive() const override { return true; }
    bool isPaused() const override { return false; }
    bool movementShadeUp() const override { return false; }
    bool editorMode() const override { return false; }
    bool isTown() const override { return false; }
    double gameSpeed() const override { return 1; }
    bool immunity() const override { return false; }
    void loseAllLives() override {}
    void centreCameraOn(Vec2) override {}
    void updateInfobar(const Guardian&) override {}
    void showError(std::string_view, AdventureId) override {}
};

}  // namespace drunvald
