#pragma once

#include "items/item_requests.h"

namespace drunvald {

/// Item requests that go nowhere and are never answered, for screens and battles that send none of their own.
struct SilentItemServer final : ItemServer {
    void send(std::string_view, std::string, std::function<void(std::string_view)>) override {}
    void resendLevelResult() override {}
    void reloadPlacement() override {}
    void goToMainMenu() override {}
    void alert(std::string_view) override {}
    long long runningMilliseconds() const override { return 0; }
    bool isUnderWay(std::string_view) const override { return false; }
};

}  // namespace drunvald
