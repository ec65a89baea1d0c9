#pragma once

#include "battle/flow/movement_shade.h"
#include "engine/stage/scroll_view.h"
#include "frame/ui/button.h"
#include "story/conversation.h"

namespace drunvald {

/// A conversation to open. The tables must outlive the window.
struct ConversationRequest {
    const Conversation& conversation;
    const ConversationSteps& commonTexts;
    /// Shown on the plate under the partner's picture.
    std::string name = "?";
    /// Called once a closing answer is chosen; without it, the level is won.
    std::function<void()> onComplete;
};

/// The window of one conversation: the partner's picture and name on the left, what is said on the right, and up to
/// three answers below. A closing answer stores the outcome, lifts the movement shade and hides the window.
class ConversationWindow final : public Group {
public:
    static constexpr std::size_t kAnswerButtons = 3;

    struct Services {
        Frame& frame;
        MovementShade& shade;
        StorageBox& npcTable;
        std::function<void()> endLevelWin;
    };

    ConversationWindow(Group& parent, Services services, ConversationRequest request);

    const Dialogue& dialogue() const { return dialogue_; }
    const Text& text() const { return *text_; }
    const Image& partner() const { return *partner_; }
    const std::vector<Ref<Button>>& answers() const { return answers_; }
    /// What a release of answer button `index` does.
    void choose(std::size_t index);

private:
    void build(const std::string& name);
    void showStep();
    void close();

    Services services_;
    Dialogue dialogue_;
    std::function<void()> onComplete_;
    Size screen_;
    Size background_;
    Image* partner_ = nullptr;
    ScrollView* scroll_ = nullptr;
    Text* text_ = nullptr;
    std::vector<Ref<Button>> answers_;
};

/// Opens conversations over the scene's view, each in a window of its own; nothing when it has no start.
ConversationWindow* startNewConversation(Group& view, const ConversationWindow::Services& services,
                                         ConversationRequest request);

}  // namespace drunvald
