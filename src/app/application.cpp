#include "app/application.h"

#include "frame/ui/loading_scene.h"
#include "frame/ui/quit_question.h"

namespace drunvald {
namespace {

constexpr double kBackSlideTime = 500;
/// A window dragged to a new size reports many sizes; the scene is built again once they have stopped coming.
constexpr double kReshapeSettleTime = 400;

std::string_view systemMessage(ApplicationEvent event) {
    switch (event) {
        case ApplicationEvent::Suspend: return "applicationSuspend";
        case ApplicationEvent::Resume: return "applicationResume";
        case ApplicationEvent::Exit: return "applicationExit";
    }
    return {};
}

WindowMode nextWindowMode(WindowMode mode) {
    switch (mode) {
        case WindowMode::Fullscreen: return WindowMode::Normal;
        case WindowMode::Maximized: return WindowMode::Fullscreen;
        case WindowMode::Normal: return WindowMode::Maximized;
    }
    return WindowMode::Maximized;
}

}  // namespace

void Application::startUp(const std::string& serverAddress) {
    // The game's state has opened the boxes with their defaults, cleared the stored credential and set the platform's
    // defaults; its frame has applied the overscan. What is left is ordered here.
    if (DeviceSettings* device = engine_.system.device) {
        device->hideStatusBar();
        device->enableMultiTouch();
    }
    assignEscapeOnce();
    applyDeviceSettings();
    if (platform() == Platform::MacOs || platform() == Platform::Win || platform() == Platform::Android) {
        engine_.input.keys.add(*this, [this](const KeyEvent& key) { return onKey(key); });
    }
    if (isDesktop(platform())) {
        applyWindowMode();
        connectSteam();
    }
    if (platform() == Platform::Win || platform() == Platform::Android) {
        engine_.input.everyMouse.add(*this,
                                     [this](const MouseEvent& mouse) { state_.globalData.mouse = mouse.position; });
    }
    seedRandom();
    setSceneVariables();
    if (platform() == Platform::Android) {
        engine_.input.keys.add(*this, [this](const KeyEvent& key) { return onBackKey(key); });
    }
    state_.globalData.httpAddress = serverAddress;
    state_.globalData.loggedIn = false;
    engine_.window.applicationEvents.add(*this, [this](ApplicationEvent event) { onSystemEvent(event); });
    followWindowShape();
    engine_.scenes.gotoScene(kFirstScene);
}

/// A scene that cannot lay itself out anew is built again for the window's new shape, once no popup is open over it,
/// so that nothing the player is answering goes away under the pointer.
void Application::followWindowShape() {
    frame_.screen.relayout.add(*this, [this] { reshapeSettlesAt_ = engine_.clock.now() + kReshapeSettleTime; });
    engine_.enterFrame.add(*this, [this] {
        if (!reshapeSettlesAt_ || engine_.clock.now() < *reshapeSettlesAt_ || engine_.scenes.isChanging()) return;
        GameScene* current = scene();
        if (!current || current->followsWindowShape() || current->builtSize() == frame_.screen.size()) {
            reshapeSettlesAt_.reset();
        } else if (!frame_.popups.top()) {
            reshapeSettlesAt_.reset();
            reenterScene(*current, 0);
        }
    });
}

/// Once for each installation: a player who binds the key elsewhere later keeps that.
void Application::assignEscapeOnce() {
    if (state_.databox["escape_assigned"].isSet()) return;
    state_.databox.addToBoxNoSaving("key_deselect_element", "escape");
    state_.databox.addToBoxNoSaving("escape_assigned", true);
    state_.databox.saveBox();
}

void Application::applyDeviceSettings() {
    DeviceSettings* device = engine_.system.device;
    if (!device) return;
    if (platform() == Platform::TvOs) device->keepScreenOn();
    if (platform() == Platform::Android) {
        device->setImmersiveSticky();
        device->enableMultiTouch();
    }
}

void Application::applyWindowMode() {
    engine_.window.setMode(windowModeNamed(state_.databox["windowMode"].stringOr("normal")));
}

void Application::connectSteam() {
    SteamClient* steam = engine_.system.steam;
    state_.globalData.steamworks = steam;
    if (!steam) return;
    GlobalData& shared = state_.globalData;
    steam->onOverlay(*this, [&shared](bool shown) {
        if (shared.onOverlayStatusChanged) shared.onOverlayStatusChanged(shown);
    });
    steam->onUserInfoUpdated(*this, [&shared](const std::string& userId) {
        if (shared.onSteamUserInfoUpdated) shared.onSteamUserInfoUpdated(userId);
    });
}

/// Two games started in the same second still draw differently: the milliseconds since start differ.
void Application::seedRandom() {
    const double seconds = engine_.system.wallClock.seconds();
    state_.random.seed(static_cast<std::uint64_t>(seconds + engine_.clock.now()));
}

void Application::setSceneVariables() {
    // Build switches for the level designers; a player's build has both off.
    state_.globalData.editorMode = DRUNVALD_EDITOR_MODE;
    state_.globalData.testMode = DRUNVALD_TEST_MODE;
    state_.globalData.logfile = false;
}

GameScene* Application::scene() const {
    return dynamic_cast<GameScene*>(engine_.scenes.current());
}

bool Application::isBoundTo(const KeyEvent& key, std::string_view setting) const {
    return key.phase == KeyPhase::Down && key.keyName == state_.databox[setting].stringOr("");
}

bool Application::isWindowModeKey(const KeyEvent& key) const {
    if (key.phase != KeyPhase::Down) return false;
    if (platform() == Platform::MacOs) return key.keyName == "f" && key.isCommandDown && key.isCtrlDown;
    if (platform() != Platform::Win) return false;
    return key.keyName == "f10" || key.keyName == "f11" || (key.keyName == "enter" && key.isAltDown);
}

/// Every step looks at the key on its own, so one key may do several things: Alt+Enter also opens the chat.
bool Application::onKey(const KeyEvent& key) {
    if (isWindowModeKey(key)) cycleWindowMode();
    if (!isBoundTo(key, "key_deselect_element") || !deselect()) quitStep(key);
    if (isBoundTo(key, "key_open_chat")) {
        if (GameScene* current = scene()) current->activateChatInput();
    }
    if (key.phase == KeyPhase::Down && key.keyName == "enter") {
        if (GameScene* current = scene()) current->onEnterPressed();
    }
    return false;
}

void Application::cycleWindowMode() {
    const WindowMode mode = nextWindowMode(engine_.window.mode());
    engine_.window.setMode(mode);
    state_.databox.set("windowMode", windowModeName(mode));
    engine_.system.log.info("Window mode: {}", windowModeName(mode));
}

/// True when a popup was closed or the board had something to deselect.
bool Application::deselect() {
    if (frame_.popups.closeLastPopup()) return true;
    GameScene* current = scene();
    return current && current->deselectElement().value_or(false);
}

void Application::quitStep(const KeyEvent& key) {
    if (platform() != Platform::Win || key.phase != KeyPhase::Down || key.keyName != "escape") return;
    GameScene* current = scene();
    if (!current || !current->externalPause()) askToQuit();
}

void Application::askToQuit() {
    drunvald::askToQuit(frame_);
}

bool Application::onBackKey(const KeyEvent& key) {
    if (key.phase != KeyPhase::Down || key.keyName != "back") return false;
    GameScene* current = scene();
    if (!current) return false;
    if (current->gotoPreviousScene()) return true;
    const std::optional<std::string> previous = current->previousSceneName();
    if (!previous) return false;
    engine_.scenes.gotoScene(*previous, {.effect = SceneEffect::SlideRight, .time = kBackSlideTime});
    return true;
}

void Application::onSystemEvent(ApplicationEvent event) {
    state_.globalData.lastSystemMessage = systemMessage(event);
    const bool isPause = event == ApplicationEvent::Suspend || event == ApplicationEvent::Resume;
    if (isPause && platform() == Platform::Android && engine_.system.device)
        engine_.system.device->setImmersiveSticky();
}

}  // namespace drunvald
