#pragma once

#include "guardian/guardian_host.h"
#include "guardian/menu/menu_popups.h"

namespace drunvald {

/// The surroundings of a figure on a menu: no battle, nothing paused, nothing to die of.
class MenuFigureHost final : public GuardianHost {
public:
    /// The popups hear of every recomputation of the figure's gear; none in a test that needs no popups.
    explicit MenuFigureHost(MenuPopups* popups) : popups_(popups) {}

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
    void onGearTotalled(const Guardian& guardian) override {
        if (popups_) popups_->gearTotalled(guardian);
    }

private:
    MenuPopups* popups_;
};

}  // namespace drunvald
