#pragma once

#include <string>

#include "engine/stage/window.h"

struct SDL_Window;

namespace drunvald {

class Engine;
class Renderer;

/// The game's window on a desktop, and the main loop that runs an engine in it.
class DesktopWindow : public WindowHost {
public:
    /// Throws `std::runtime_error`, with one line for the player, when there is no display or no OpenGL ES 3.
    DesktopWindow(const std::string& title, Size size);
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;
    ~DesktopWindow() override;

    /// On a high-resolution screen this is more than the size that was asked for.
    Size pixelSize() const;

    /// Returns when the window is closed or the game asks to exit.
    void run(Engine& engine);

    void setMode(WindowMode mode) override;
    void requestSize(Size pixels) override;
    std::string clipboardText() override;
    bool canOpenUrl(std::string_view url) override;
    bool openUrl(std::string_view url) override;
    std::size_t textureBytes() const override;

private:
    [[noreturn]] void fail(const std::string& what);
    void close();
    WindowMode mode() const;
    bool isMinimized() const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    /// While `run` draws.
    const Renderer* renderer_ = nullptr;
};

}  // namespace drunvald
