#pragma once

#include <functional>
#include <string>
#include <vector>

#include "online/request_screen.h"

namespace drunvald {

/// A scene for the game's requests that shows nothing: it only notes whether its wait popup would be up, and the texts
/// that it would alert or confirm.
struct QuietRequestScreen final : RequestScreen {
    bool isWaiting = false;
    std::vector<std::string> alerts;

    void showWaitPopup() override { isWaiting = true; }
    void hideWaitPopup() override { isWaiting = false; }
    void alert(const std::string& text, std::function<void()>) override { alerts.push_back(text); }
    void confirm(const std::string& text, std::function<void()>) override { alerts.push_back(text); }
    void goToLogin() override {}
    void onPushedEvent(const PushedEvent&) override {}
};

}  // namespace drunvald
