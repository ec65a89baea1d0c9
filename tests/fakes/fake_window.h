#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/stage/window.h"

namespace drunvald {

/// Notes what the game asks of its window.
struct FakeWindow : WindowHost {
    void setMode(WindowMode wanted) override { mode = wanted; }
    void requestSize(Size pixels) override { requestedSize = pixels; }
    std::string clipboardText() override { return clipboard; }
    bool canOpenUrl(std::string_view url) override { return !unopenable.contains(std::string(url)); }
    bool openUrl(std::string_view url) override { return openedUrls.emplace_back(url), true; }
    std::size_t textureBytes() const override { return textures ? textures() : 0; }

    WindowMode mode = WindowMode::Normal;
    Size requestedSize;
    std::string clipboard;
    std::vector<std::string> openedUrls;
    /// Links for which the device has no application.
    std::set<std::string> unopenable;
    /// What the test's renderer has loaded, where it has one.
    std::function<std::size_t()> textures;
};

}  // namespace drunvald
