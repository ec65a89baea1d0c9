#pragma once

#include "frame/ui/alert_popup.h"
#include "frame/ui/game_scene.h"
#include "frame/ui/wait_popup.h"
#include "online/requests.h"

namespace drunvald {

/// A scene that shows what the player's item placement holds. The placement sync calls `update` on the current scene
/// after each rebuild of the boxes, so that the scene shows the new state at once.
class PlacementScreen {
public:
    virtual ~PlacementScreen() = default;
    virtual void update() = 0;
};

/// A scene that talks to the game server. The request layer shows its wait popup and its alerts on it, and leads from
/// it to the login when the server asks for a new one.
class OnlineScene : public GameScene, public RequestScreen {
public:
    OnlineScene(Group& parent, Frame& frame, Requests& requests);

    Requests& requests;

    void showWaitPopup() override;
    void hideWaitPopup() override;
    void alert(const std::string& text, std::function<void()> onOk) override;
    void confirm(const std::string& text, std::function<void()> onOk) override;
    void goToLogin() override;
    /// The trade's news go to the request layer's `tradeEvents`; without that the scene only logs them.
    void onPushedEvent(const PushedEvent& event) override;

protected:
    /// Turns null once the scene is removed, for the replies that arrive later.
    template <class T>
    Ref<T> self(T& scene) {
        return Ref<T>(scene, static_cast<const RequestScreen&>(*this));
    }
    /// The request layer lets go of the scene with its view.
    void onRemoved() override;
    /// Called before the scene shows any alert of its own or of the request layer.
    virtual void beforeAlert() {}
    /// Shows an alert over the scene.
    AlertPopup& showAlert(AlertPopup::Params params);

private:
    Ref<WaitPopup> waitPopup_;
};

}  // namespace drunvald
