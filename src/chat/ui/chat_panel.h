#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chat/chat_lines.h"
#include "chat/chat_protocol.h"
#include "engine/stage/scroll_view.h"
#include "frame/ui/button.h"
#include "frame/ui/journal_resender.h"
#include "frame/ui/text_field.h"
#include "items/ui/item_popup.h"
#include "online/requests.h"
#include "online/ui/outside_links.h"

namespace drunvald {

/// What the chat reaches beyond its own screen: the item popup for links, another player's character and the trade.
struct ChatServices {
    Frame& frame;
    Requests& requests;
    ItemPopupServices items;
    /// Shows the character of that user id; without it the profile button only says it cannot.
    std::function<void(int userId)> openProfile{};
    /// Asks that account for a trade; without it the button only logs.
    std::function<void(const std::string& accountName)> requestTrade{};
    /// Sends the journals that wait for the server again, from the sync button.
    JournalResender* journals = nullptr;
    /// The installation's community pages; the scene's community button leads to the Discord invitation.
    OutsideLinks links{};
};

struct ChatPanelParams {
    /// The scene's view, into which the panel goes.
    Group& view;
    AdventureId adventureID = 1;
    /// The scale that `initialize` will be given (the battle's). Rows, buttons and their labels are laid out larger by
    /// its inverse, so that they keep the chat screen's size on the screen while the panel as a whole shrinks.
    double shownScale = 1;
};

/// The channel tabs, the message view, the input line with Send, and the buttons that hide or close the panel. It
/// joins the chosen channel, polls it on a timer and sends what the player typed; the lines come and go with the
/// panel, the private history stays in the chat box.
class ChatPanel final : public Group {
public:
    static constexpr double kPollMs = 4000;
    /// Several timers on one scene never poll twice within this.
    static constexpr double kPollGuardMs = 3000;
    static constexpr size_t kRingSize = 201;

    ChatPanel(Group& parent, ChatServices services, ChatPanelParams params);

    /// Joins the channel chosen last and starts polling; `scale` shrinks and fades the panel, as the battle wants it.
    void initialize(std::optional<double> scale = {}, std::optional<double> pollMs = {});
    void update();
    void minimize();
    void maximize();
    void destroy();
    void setPanelVisible(bool visible);
    /// Gives the input line the keyboard; false when there is none to give it to.
    bool activateChatInput();

    void pollChat();
    void sendButtonPressed();
    void chooseTab(int type);
    /// Handles a reply as the chat's listener does, for tests of lines that no server sends.
    void onReplyForTest(std::string_view text) { onReply({.status = HttpReply::kOk, .text = std::string(text)}); }

    TextField* inputField() const { return inputField_; }
    Button* sendButton() const { return sendButton_; }
    ScrollView* messageView() const { return msgScrollView_; }
    Button* tabButton(int type, bool selected) const;
    const ChatSession& session() const { return session_; }
    /// The drawn lines, oldest first.
    const std::deque<Group*>& messageGroups() const { return messages_; }
    bool isPaused() const { return pausefetch_; }
    const std::optional<std::string>& pendingMessage() const { return pendingMsg_; }
    bool isMinimized() const { return minimized_; }
    bool isDestroyed() const { return destroyed_; }

private:
    struct Tab {
        int type = 0;
        Button* btn = nullptr;
        Button* btnActive = nullptr;
    };

    // Layout (chat_panel.cpp).
    void build();
    void buildForNewScreen();
    void buildTabs();
    void buildView();
    void buildInputRow();
    void buildCornerButtons();
    void applyScale(double scale);

    // Requests and replies (chat_panel_requests.cpp).
    void enterChat(int type);
    /// True when the request went out now.
    bool sendChatRequest(const std::string& key, const std::string& command, std::vector<std::string> arguments,
                         bool force);
    void sendQueuedMessage();
    void onReply(const HttpReply& reply);
    void applyEffect(const ChatReplyEffect& effect);

    // The message view (chat_panel_lines.cpp).
    void refillChat();
    void emptyView();
    Group* createChatMessage(const std::string& text);
    void addPieces(Group& group, const ChatLine& line, double left, double size);
    void scrollToNewest(double viewHeight);
    void openItem(const Item& item);
    void openContact(const ChatLine& line, const DisplayObject& name);

    /// A row's, button's or label's size in the panel, for its size on the chat screen.
    double fixed(double size) const { return size * unit_; }
    /// The size of a line's text with the given base: larger with the font setting, and kept at its chat screen size
    /// by undoing the panel's scale.
    double lineFont(double base) const;

    ChatServices services_;
    ChatPanelParams params_;
    Frame& frame_;
    ChatSession session_;
    double scale_ = 1;
    /// The scale that the battle gave the panel, which a new layout takes again.
    std::optional<double> battleScale_;
    double unit_ = 1;
    double width_ = 0;
    double viewHeight_ = 0;
    std::vector<Tab> tabs_;
    Image* background_ = nullptr;
    ScrollView* msgScrollView_ = nullptr;
    Text* placeholder_ = nullptr;
    std::deque<Group*> messages_;
    double maxX_ = 0;
    bool customPosActive_ = false;
    TextField* inputField_ = nullptr;
    Button* sendButton_ = nullptr;
    Button* scrollDownButton_ = nullptr;
    Ref<Button> syncButton_;
    Ref<Button> maximizeButton_;
    Timer chatTimer_;
    std::optional<double> lastChatUpdate_;
    /// The channel whose "ENTER" the request layer could not take; the next poll step sends it.
    std::optional<int> unjoinedType_;
    bool pausefetch_ = false;
    std::optional<std::string> pendingMsg_;
    bool minimized_ = false;
    bool destroyed_ = false;
};

}  // namespace drunvald
