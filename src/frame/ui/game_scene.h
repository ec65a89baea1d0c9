#pragma once

#include <optional>
#include <string>

#include "engine/stage/scenes.h"
#include "frame/ui/frame.h"
#include "frame/ui/log_overlay.h"

namespace drunvald {

/// A scene of the game. Entering it empties the popup stack. The application's key handler asks the current scene for
/// the few things that some scenes offer; each answer says whether the scene offers it at all.
class GameScene : public Scene {
public:
    /// Where the parameters of a scene that is built again carry its `keptInput`.
    static constexpr const char* kKeptInputKey = "keptInput";

    GameScene(Group& parent, Frame& frame);

    Frame& frame;
    /// The scene's on-screen log, for the scenes that make one.
    Ref<LogOverlay> logOutput;

    /// Deselects the board's element or closes its overlay, and says whether there was one. Empty for a scene without a
    /// board.
    virtual std::optional<bool> deselectElement() { return std::nullopt; }
    /// The battle pauses, or asks whether to leave when it is paused already. False for a scene that has no pause.
    virtual bool externalPause() { return false; }
    /// Focuses the chat's input line. False for a scene without a chat.
    virtual bool activateChatInput() { return false; }
    /// False for a scene that does nothing on Enter.
    virtual bool onEnterPressed() { return false; }
    /// The back key: true when the scene went back by itself.
    virtual bool gotoPreviousScene() { return false; }
    /// The adventure that the scene shows, so that a rebuild in another language shows the same one.
    virtual std::optional<int> adventureID() const { return std::nullopt; }
    /// What a rebuild in another language enters the scene with, for a scene that needs more than its adventure.
    virtual std::optional<Value> reentryParams() const { return std::nullopt; }
    /// What the player has chosen and typed here and not yet sent, for the scene that is built again in this one's
    /// place (for another shape of the window or another language) to show as it was. Null for a scene without any.
    virtual Value keptInput() const { return {}; }
    /// The back key's scene when the scene does not go back by itself.
    virtual std::optional<std::string> previousSceneName() const { return std::nullopt; }
    /// True for a scene that lays itself out anew when the window changes its shape. Any other is built again, since it
    /// places its pieces by shares of the screen that it was built on.
    virtual bool followsWindowShape() const { return false; }
    /// The content area's size when the scene was built.
    Size builtSize() const { return builtSize_; }

protected:
    /// The widget kit's scene entry: the popups of the scene before are gone.
    void create() override;
    /// What the scene that stood here before kept for this one; null for a scene entered afresh.
    const Value& keptInputOnEntry() const;

private:
    Size builtSize_;
};

}  // namespace drunvald
