/*
 * Keeps the window's size and mode and converts pixels to content units. Requests go out to the
 * host, and what really happened comes back through reportChange(), which updates the state and
 * then tells the listeners of resized.
 */
#include "engine/stage/window.h"

#include <algorithm>

namespace drunvald {
namespace {

constexpr Size kSmallestContent{640, 960};

}  // namespace

std::string_view windowModeName(WindowMode mode) {
    return mode == WindowMode::Fullscreen ? "fullscreen" : mode == WindowMode::Maximized ? "maximized" : "normal";
}

WindowMode windowModeNamed(std::string_view name) {
    for (const WindowMode mode : {WindowMode::Maximized, WindowMode::Fullscreen}) {
        if (name == windowModeName(mode)) return mode;
    }
    return WindowMode::Normal;
}

std::string_view exitCauseText(ExitCause cause) {
    switch (cause) {
        case ExitCause::PlayerChoice: return "the player chose to quit";
        case ExitCause::WindowClosed: return "the window was closed";
        case ExitCause::StopSignal: return "a stop signal came from outside the game";
    }
    return "";
}

double Window::pixelsPerUnit() const {
    // The tighter side sets the scale: 1280 x 960 pixels give min(2, 1) = 1, so the content is
    // 1280 x 960 units.
    return std::min(pixels_.width / kSmallestContent.width, pixels_.height / kSmallestContent.height);
}

Size Window::contentSize() const {
    return {pixels_.width / pixelsPerUnit(), pixels_.height / pixelsPerUnit()};
}

void Window::setMode(WindowMode mode) {
    // Stored first, so a report of this mode at an unchanged size counts as no change.
    mode_ = mode;
    host_.setMode(mode);
}

void Window::reportChange(Size pixels, WindowMode mode) {
    if (pixels.width < 1 || pixels.height < 1 || (pixels == pixels_ && mode == mode_)) return;
    // Once set it stays set, which ends the effect of requestSize(). A change of mode alone does
    // not set it.
    hasChangedShape_ |= pixels != pixels_;
    pixels_ = pixels;
    mode_ = mode;
    resized();
}

}  // namespace drunvald
