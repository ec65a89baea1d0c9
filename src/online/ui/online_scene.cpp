/*
 * Connects a scene with the request layer, which shows its wait popup, alerts and questions
 * through these overrides. One wait popup exists at a time, and both kinds of message pass through
 * `showAlert`, so `beforeAlert` runs before each.
 */
#include "online/ui/online_scene.h"

namespace drunvald {

OnlineScene::OnlineScene(Group& parent, Frame& gameFrame, Requests& serverRequests)
    : GameScene(parent, gameFrame), requests(serverRequests) {}

void OnlineScene::showWaitPopup() {
    if (waitPopup_) return;
    waitPopup_ = add<WaitPopup>(frame, {.alertText = frame.translate("Connecting_to_server_please_wait")});
    waitPopup_->show();
}

void OnlineScene::hideWaitPopup() {
    if (waitPopup_) waitPopup_->hide(true);
    // Forgetting the popup lets the next `showWaitPopup` build a new one.
    waitPopup_ = nullptr;
}

void OnlineScene::alert(const std::string& text, std::function<void()> onOk) {
    showAlert({.alertText = text, .onButtonOK = std::move(onOk)});
}

void OnlineScene::confirm(const std::string& text, std::function<void()> onOk) {
    showAlert({.alertText = text, .onButtonYes = std::move(onOk)});
}

void OnlineScene::goToLogin() {
    frame.engine.scenes.gotoScene("login_screen");
}

void OnlineScene::onPushedEvent(const PushedEvent& event) {
    if (requests.tradeEvents) return requests.tradeEvents(*this, event);
    frame.engine.system.log.info("The scene {} has no trade window for the news {}", name(), event.word);
}

void OnlineScene::onRemoved() {
    // Ends the request side first, so references from `self` are already null while the scene
    // itself is taken down.
    RequestScreen::endLife();
    GameScene::onRemoved();
}

AlertPopup& OnlineScene::showAlert(AlertPopup::Params params) {
    beforeAlert();
    auto& popup = add<AlertPopup>(frame, std::move(params));
    popup.show();
    return popup;
}

}  // namespace drunvald
