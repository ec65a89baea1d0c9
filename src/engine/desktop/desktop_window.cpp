#include "engine/desktop/desktop_window.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/desktop/desktop_input.h"
#include "engine/desktop/frame_pacer.h"
#include "engine/desktop/stop_signals.h"
#include "engine/render/renderer.h"
#include "engine/stage/engine.h"

namespace drunvald {
namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kSmallestWidth = 480;
constexpr int kSmallestHeight = 360;

double realTime() {
    return Milliseconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Asked before SDL starts, since its search for a display prints lines of its own.
bool namesDisplay() {
    const auto isSet = [](const char* value) { return value && *value; };
    return isSet(SDL_getenv("DISPLAY")) || isSet(SDL_getenv("WAYLAND_DISPLAY")) || SDL_GetHint(SDL_HINT_VIDEODRIVER);
}

/// With no display SDL falls back on drivers that show nothing, and the game would run where nobody can see it.
bool hasDisplay() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return SDL_GetHint(SDL_HINT_VIDEODRIVER) || (driver != "offscreen" && driver != "dummy");
}

/// The window system may forget what the window showed, and then it must be drawn again though nothing changed.
bool losesPicture(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: return true;
        default: return false;
    }
}

}  // namespace

DesktopWindow::DesktopWindow(const std::string& title, Size size) {
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SDL would turn a stop signal into the same event as a closed window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    catchStopSignals();
    if (!namesDisplay() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !hasDisplay())
        fail("There is no display to open a window on.");
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // The game is played as well without.

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, toInt(size.width),
                               toInt(size.height), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) fail(std::string("No window with OpenGL ES 3 could be opened: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, kSmallestWidth, kSmallestHeight);
    SDL_GL_SetSwapInterval(1);
}

DesktopWindow::~DesktopWindow() {
    close();
}

void DesktopWindow::fail(const std::string& what) {
    close();
    throw std::runtime_error(what);
}

void DesktopWindow::close() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

std::size_t DesktopWindow::textureBytes() const {
    return renderer_ ? renderer_->textureBytes() : 0;
}

void DesktopWindow::run(Engine& engine) {
    Renderer renderer(engine);
    renderer_ = &renderer;
    const struct Forget {
        const Renderer*& drawing;
        ~Forget() { drawing = nullptr; }
    } forget{renderer_};
    DesktopInput input(engine, *window_);
    FramePacer pacer(realTime());
    bool isSuspended = false;
    bool hasShownAFrame = false;
    while (!engine.window.isExitRequested()) {
        for (SDL_Event event; SDL_PollEvent(&event);) {
            if (losesPicture(event)) renderer.redrawNext();
            input.handle(event);
        }
        if (takeStopSignal()) engine.window.requestExit(ExitCause::StopSignal);
        engine.window.reportChange(pixelSize(), mode());
        if (isSuspended != isMinimized()) {
            isSuspended = !isSuspended;
            engine.window.applicationEvents(isSuspended ? ApplicationEvent::Suspend : ApplicationEvent::Resume);
        }

        // Frames go on while minimised, so that the server's answers are still booked. A frame that would look like
        // the one on the screen is neither drawn nor swapped in: the window keeps showing it.
        const int dueFrames = pacer.takeDueFrames(realTime());
        for (int i = 0; i < dueFrames; ++i) engine.tick();
        if (dueFrames > 0 && !isSuspended && renderer.drawIfChanged()) {
            SDL_GL_SwapWindow(window_);
            // The start-up time is measured up to this line.
            if (!std::exchange(hasShownAFrame, true)) engine.system.log.info("The first frame is on screen");
        }
        std::this_thread::sleep_for(Milliseconds(pacer.timeUntilNextFrame(realTime())));
    }
    engine.window.applicationEvents(ApplicationEvent::Exit);
}

Size DesktopWindow::pixelSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {static_cast<double>(width), static_cast<double>(height)};
}

WindowMode DesktopWindow::mode() const {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & SDL_WINDOW_FULLSCREEN) return WindowMode::Fullscreen;
    return flags & SDL_WINDOW_MAXIMIZED ? WindowMode::Maximized : WindowMode::Normal;
}

bool DesktopWindow::isMinimized() const {
    return SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED;
}

void DesktopWindow::setMode(WindowMode mode) {
    SDL_SetWindowFullscreen(window_, mode == WindowMode::Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (mode == WindowMode::Maximized) SDL_MaximizeWindow(window_);
    if (mode == WindowMode::Normal) SDL_RestoreWindow(window_);
}

void DesktopWindow::requestSize(Size pixels) {
    SDL_SetWindowSize(window_, toInt(pixels.width), toInt(pixels.height));
}

std::string DesktopWindow::clipboardText() {
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

/// Web pages only: the desktop's opener would start a local file just as readily.
bool DesktopWindow::canOpenUrl(std::string_view url) {
    return url.starts_with("https://") || url.starts_with("http://");
}

bool DesktopWindow::openUrl(std::string_view url) {
    return SDL_OpenURL(std::string(url).c_str()) == 0;
}

}  // namespace drunvald
