#pragma once

#include "guardian/menu/menu_popups.h"
#include "guardian/still_figure_host.h"

namespace drunvald {

/// The equipment screen's figure, whose popups hear of every recomputation of its gear.
class MenuFigureHost final : public StillFigureHost {
public:
    /// No popups in a test that needs none.
    MenuFigureHost(MenuPopups* popups, const double& speedMode) : StillFigureHost(speedMode), popups_(popups) {}

    void onGearTotalled(const Guardian& guardian) override {
        if (popups_) popups_->gearTotalled(guardian);
    }

private:
    MenuPopups* popups_;
};

}  // namespace drunvald
