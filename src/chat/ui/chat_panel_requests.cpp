// When the chat's requests go out and what their replies do to the panel.

#include "chat/ui/chat_panel.h"
#include "engine/core/numbers.h"

namespace drunvald {
namespace {

constexpr std::string_view kEnterKey = "enterChat";
constexpr std::string_view kFetchKey = "fetchChat";
constexpr std::string_view kSendKey = "sendMsg";

}  // namespace

/// A panel built while no screen can take requests (the battle behind the loading scene) joins on its next poll.
void ChatPanel::enterChat(int type) {
    // The key doubles as the handle for isUnderWay below, so both calls must use the same one.
    const std::string key(kEnterKey);
    const bool isSent = sendChatRequest(key, "ENTER", {numberText(type)}, true);
    // type is a copy, so this reset does not disturb it even when pollChat passes *unjoinedType_
    // itself.
    unjoinedType_.reset();
    // A refusal with nothing under way for this key means the join was not taken, so the type is
    // kept for pollChat to try again. If a join is already under way, that one is left to finish
    // and nothing is kept.
    if (!isSent && !services_.requests.isUnderWay(key)) unjoinedType_ = type;
}

// A false result alone does not say why the request was not sent, which is why enterChat also asks
// isUnderWay. The force flag sets two options at once: ENTER is forced and leaves noWaitPopup off,
// FETCH is unforced and turns it on.
bool ChatPanel::sendChatRequest(const std::string& key, const std::string& command, std::vector<std::string> arguments,
                                bool force) {
    return services_.requests.createRequest({.key = key,
                                             .path = std::string(kChatPath),
                                             .body = chatBody(frame_.state.globalData.sconString, command, arguments),
                                             .listener =
                                                 [panel = Ref<ChatPanel>(*this)](const HttpReply& reply) {
                                                     if (panel) panel->onReply(reply);
                                                 },
                                             .noWaitPopup = !force,
                                             .force = force});
}

// A poll does at most one thing, in this order of rank: a join still owed, a queued message, a
// fetch.
void ChatPanel::pollChat() {
    if (destroyed_ || !frame_.state.globalData.loggedIn) return;
    if (unjoinedType_) return enterChat(*unjoinedType_);
    // A pause without pendingMsg_ means the request layer already has the message; polls then stay
    // idle until its update callback or a reply's endPause lifts the pause.
    if (pausefetch_) {
        if (pendingMsg_) sendQueuedMessage();
        return;
    }
    const ChatRecord* chat = session_.activeChat();
    if (!chat) return;
    sendChatRequest(std::string(kFetchKey), "FETCH", {numberText(chat->id), numberText(chat->curMsgID)}, false);
}

/// The message leaves the queue and the input line only once the request layer has taken it; whatever becomes of
/// it then (an answer of any kind, no answer, a give-up) lets fetching go on.
void ChatPanel::sendQueuedMessage() {
    Requests& requests = services_.requests;
    // Must be read before createRequest: afterwards, a key under way could belong to the earlier
    // send or to this one.
    const bool wasUnderWay = requests.isUnderWay(std::string(kSendKey));
    const bool isSent = requests.createRequest({.key = std::string(kSendKey),
                                                .path = std::string(kChatPath),
                                                .body = *pendingMsg_,
                                                .listener =
                                                    [panel = Ref<ChatPanel>(*this)](const HttpReply& reply) {
                                                        if (panel) panel->onReply(reply);
                                                    },
                                                .update =
                                                    [panel = Ref<ChatPanel>(*this)] {
                                                        if (panel) panel->pausefetch_ = false;
                                                    },
                                                .noWaitPopup = true});
    // A false result still counts as taken when the key was free before and is under way now. In
    // the other refusals the message stays queued for the next poll.
    if (!isSent && (wasUnderWay || !requests.isUnderWay(std::string(kSendKey)))) return;
    pendingMsg_.reset();
    if (inputField_) inputField_->setText("");
}

void ChatPanel::sendButtonPressed() {
    if (destroyed_ || !inputField_) return;
    const std::string typed = inputField_->text();
    if (!typed.empty()) {
        const ChatRecord* chat = session_.activeChat();
        if (!chat) {
            services_.requests.alert("Error:\nNo active chat found!");
            return;
        }
        if (!isSendableChatText(typed)) return;
        // Set before pollChat, which would otherwise fetch instead of sending. There is one slot:
        // a second press before the first message has left replaces it.
        pausefetch_ = true;
        // Escaping and curMsgID are fixed at the press, so a retry sends the same body.
        pendingMsg_ = chatBody(frame_.state.globalData.sconString, "MSG",
                               {numberText(chat->id), numberText(chat->curMsgID), escapeChatText(typed)});
        pollChat();
    }
    update();
}

void ChatPanel::onReply(const HttpReply& reply) {
    if (destroyed_ || reply.status != HttpReply::kOk) return;
    applyEffect(session_.onReply(reply.text, frame_.engine.system.wallClock.localTime()));
}

void ChatPanel::applyEffect(const ChatReplyEffect& effect) {
    if (effect.endPause) pausefetch_ = false;
    if (effect.clearInput && inputField_) inputField_->setText("");
    if (effect.alert) services_.requests.alert(*effect.alert);
    if (effect.refill) refillChat();
    for (const std::string& line : effect.newLines) createChatMessage(line);
    if (effect.pmWaitingChanged) update();
}

}  // namespace drunvald
