#pragma once

#include "chat/ui/chat_panel.h"
#include "online/ui/navigation_overlay.h"
#include "online/ui/online_scene.h"

namespace drunvald {

/// The chat at full size outside a battle: the panel, a way back to the world map, the community's own chat outside
/// the game, and the navigation column, whose bag links items into the input line.
class ChatScene final : public OnlineScene {
public:
    static constexpr const char* kName = "chat";

    ChatScene(Group& parent, ChatServices services, BagOpener* bag);

    bool gotoPreviousScene() override;
    bool activateChatInput() override;
    std::optional<int> adventureID() const override { return adventureID_; }
    /// The line as far as it is typed, with the hidden address of a whisper.
    Value keptInput() const override;

    ChatPanel* panel() const { return panel_.get(); }

protected:
    void create() override;
    void didShow() override;
    void willHide() override;

private:
    void addCommunityButton(const Button& back);

    ChatServices services_;
    BagOpener* bag_;
    AdventureId adventureID_ = 1;
    Ref<ChatPanel> panel_;
};

}  // namespace drunvald
