#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/geometry.h"
#include "engine/core/listeners.h"

namespace drunvald {

enum class WindowMode { Normal, Maximized, Fullscreen };

/// "normal", "maximized" and "fullscreen"; any other name reads as normal.
std::string_view windowModeName(WindowMode mode);
WindowMode windowModeNamed(std::string_view name);

enum class ApplicationEvent { Suspend, Resume, Exit };

/// Why the main loop ended: the log must tell a player's own choice from a stop that came from outside the game.
enum class ExitCause { PlayerChoice, WindowClosed, StopSignal };

std::string_view exitCauseText(ExitCause cause);

/// What the desktop, or a test, does for the window.
class WindowHost {
public:
    virtual ~WindowHost() = default;

    virtual void setMode(WindowMode mode) = 0;
    virtual void requestSize(Size pixels) = 0;
    virtual std::string clipboardText() = 0;
    virtual bool canOpenUrl(std::string_view url) = 0;
    virtual bool openUrl(std::string_view url) = 0;
    /// What the pictures loaded for drawing take up; 0 where nothing draws.
    virtual std::size_t textureBytes() const { return 0; }
};

/// The game's view of its window. The content area has the window's shape and covers at least 640 x 960 units, with
/// (0, 0) at its top left corner.
class Window {
public:
    Window(WindowHost& host, Size pixels) : host_(host), pixels_(pixels) {}

    Listeners<void()> resized;
    Listeners<void(ApplicationEvent)> applicationEvents;

    Size pixelSize() const { return pixels_; }
    double pixelsPerUnit() const;
    Size contentSize() const;

    WindowMode mode() const { return mode_; }
    void setMode(WindowMode mode);
    /// Asks for the game's own window size until the window has taken another shape once: a size that the player
    /// gave the window stays when a screen that asks for the size is built again.
    void requestSize(Size pixels) {
        if (!hasChangedShape_) host_.requestSize(pixels);
    }

    std::string clipboardText() { return host_.clipboardText(); }
    bool canOpenUrl(std::string_view url) { return !url.empty() && host_.canOpenUrl(url); }
    bool openUrl(std::string_view url) { return canOpenUrl(url) && host_.openUrl(url); }
    std::size_t textureBytes() const { return host_.textureBytes(); }

    /// The main loop ends after this frame. The first cause given is kept.
    void requestExit(ExitCause cause = ExitCause::PlayerChoice) {
        if (!exitCause_) exitCause_ = cause;
    }
    bool isExitRequested() const { return exitCause_.has_value(); }
    std::optional<ExitCause> exitCause() const { return exitCause_; }

    /// For the host: the window has a new size or mode.
    void reportChange(Size pixels, WindowMode mode);

private:
    WindowHost& host_;
    Size pixels_;
    bool hasChangedShape_ = false;
    WindowMode mode_ = WindowMode::Normal;
    std::optional<ExitCause> exitCause_;
};

}  // namespace drunvald
