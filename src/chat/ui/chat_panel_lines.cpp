// The message view: one group per line, at most a ring's worth, the newest kept in sight.

#include "chat/ui/chat_contact_popup.h"
#include "chat/ui/chat_panel.h"
#include "frame/state/global_data.h"
#include "items/item_names.h"

namespace drunvald {
namespace {

constexpr double kFirstLineY = 50;
constexpr double kLineLeft = 22;
constexpr double kNameFont = 10;
constexpr double kStampFont = 7;
// The newest line's top is aimed at this share of the view's height, which leaves the last tenth
// for the line itself.
constexpr double kNewestLineShare = 0.9;

// The anchor at the top left makes `left` the piece's left edge, so callers can place the next
// piece at left plus width().
Text& addPiece(Group& group, std::string text, double left, double size, std::string_view font, Color colour) {
    Text& piece = group.add<Text>(
        Text::Params{.text = std::move(text), .position = {left, 0}, .font = font, .fontSize = size, .color = colour});
    piece.setAnchor(0, 0);
    return piece;
}

}  // namespace

// Groups and pointers go together, since createChatMessage reads the last pointer to place the
// next line. The placeholder stays in the content.
void ChatPanel::emptyView() {
    for (Group* group : messages_) group->remove();
    messages_.clear();
}

void ChatPanel::refillChat() {
    emptyView();
    // The lines must come oldest first, because each is placed below the one drawn before it.
    for (const std::string& line : session_.shownLines()) createChatMessage(line);
}

// Draws one line as time stamp, name and text from left to right, then places it, grows the scroll
// area and trims the oldest. Returns null, with nothing drawn, when there is no view or the text
// does not parse.
Group* ChatPanel::createChatMessage(const std::string& text) {
    if (!msgScrollView_) return nullptr;
    const auto line = parseChatLine(text, frame_.state.databox["username"].stringOr(""));
    if (!line) return nullptr;
    Group& content = msgScrollView_->content();
    Group& group = content.add<Group>();
    group.setPosition({fixed(kLineLeft), messages_.empty() ? fixed(kFirstLineY) : 0});
    const ChatRecord* chat = session_.activeChat();
    const Color colour = chatColour(line->colour).value_or(kFontColor);
    Text& stamp = addPiece(group, chatTimeStamp(line->hour, line->minute, chat ? chat->timeoffset : 0), 0,
                           lineFont(kStampFont), kMonospaceFont, colour);
    const double nameLeft = stamp.width();
    if (line->shadow) {
        // The shadow is a second copy of the name, one unit to the right and down, added before
        // the name itself.
        addPiece(group, line->shownName, nameLeft + 1, lineFont(kNameFont), kDescriptionFont,
                 chatColour(*line->shadow).value_or(kFontColor))
            .y = 1;
    }
    Text& name = addPiece(group, line->shownName + ": ", nameLeft, lineFont(kNameFont), kDescriptionFont, colour);
    // The handler keeps its own copy of the parsed line, which is local to this method. The menu
    // opens when the touch ends, not when it begins.
    name.onTouch([this, shown = *line, &name](const TouchEvent& touch) {
        if (touch.phase == TouchPhase::Ended) openContact(shown, name);
        return true;
    });
    addPieces(group, *line, nameLeft + name.width(), lineFont(kNameFont));
    if (!messages_.empty()) {
        const Group& newest = *messages_.back();
        group.y = newest.y + newest.height();
    }
    placeholder_->y = group.y + 2 * group.height();
    // A line at 90 with height 20 puts the placeholder at 130, and a view of 555 then needs 685.
    // The scroll height never falls below two screens.
    msgScrollView_->setScrollHeight(std::max(2 * frame_.screen.height(), placeholder_->y + viewHeight_));
    // Trimming before the push keeps at most kRingSize groups. The remaining lines keep their y,
    // so the next one still follows the newest and the content goes on growing downwards.
    if (messages_.size() >= kRingSize) {
        messages_.front()->remove();
        messages_.pop_front();
    }
    messages_.push_back(&group);
    if (const double width = group.width(); width > maxX_) {
        maxX_ = width;
        msgScrollView_->setScrollWidth(maxX_ + width_ / 2);
    }
    // A reader who has scrolled away is not moved; the scroll-down button shines instead.
    if (!customPosActive_) {
        scrollToNewest(viewHeight_);
    } else if (scrollDownButton_) {
        scrollDownButton_->setShine(true);
    }
    return &group;
}

// `left` advances by each piece's width, so text and links follow one another: a text at 80 that
// is 40 wide puts the next link at 120.
void ChatPanel::addPieces(Group& group, const ChatLine& line, double left, double size) {
    for (const ChatTextPiece& piece : splitItemLinks(line.text)) {
        if (!piece.item) {
            left += addPiece(group, piece.text, left, size, kDescriptionFont, kFontColor).width();
            continue;
        }
        const Item& item = *piece.item;
        Text& link = addPiece(group, "[" + getItemName(frame_.state, item) + "]", left, size, kDescriptionFont,
                              item.rarity().color);
        // The item is captured by value because the piece it comes from ends with the loop.
        link.onTouch([this, item](const TouchEvent& touch) {
            if (touch.phase == TouchPhase::Ended) openItem(item);
            return true;
        });
        left += link.width();
    }
}

// Keeps the horizontal position. With a view of 555 and the newest line at 1000 the target is
// 499.5 - 1000 = -500.5; with no lines, 0 stands in for the line's y.
void ChatPanel::scrollToNewest(double viewHeight) {
    const double newest = messages_.empty() ? 0 : messages_.back()->y;
    msgScrollView_->scrollToPosition({msgScrollView_->contentPosition().x, viewHeight * kNewestLineShare - newest});
}

void ChatPanel::openItem(const Item& item) {
    if (destroyed_) return;
    // The popup goes into the scene's view, so it does not take on the panel's scale or alpha.
    newItemPopup(services_.items,
                 {.g = params_.view, .item = item, .adventureID = params_.adventureID, .removable = false})
        .show();
}

void ChatPanel::openContact(const ChatLine& line, const DisplayObject& name) {
    if (destroyed_) return;
    const Bounds bounds = name.contentBounds();
    params_.view
        .add<ChatContactPopup>(
            frame_,
            ChatContactPopup::Params{
                .target = {.name = line.shownName, .accountName = line.accountName, .userId = line.userId},
                .nameBounds = bounds,
                .openProfile =
                    [this](const ChatContact& contact) {
                        // The server's own lines carry user id -1 and have no profile to open, so
                        // they get the alert too.
                        if (contact.userId == -1 || !services_.openProfile) {
                            services_.requests.alert("Couldn't find the user profile of " + contact.name + "!");
                            return;
                        }
                        services_.openProfile(contact.userId);
                    },
                .writePrivate =
                    [panel = Ref<ChatPanel>(*this)](const ChatContact& contact) {
                        // The Ref covers a panel that is gone, and the null field one that
                        // destroy() has closed.
                        if (!panel || !panel->inputField_) return;
                        const std::string address = "@" + std::to_string(contact.userId);
                        // The address goes in front of what is already typed: id 42, name "Anna"
                        // and "hello" give "@42@Anna hello". The "@42" part is then hidden, which
                        // has to follow setText because it refers to text in the field.
                        panel->inputField_->setText(address + "@" + contact.name + " " + panel->inputField_->text());
                        panel->inputField_->hideTextSnippet(address);
                        panel->inputField_->setActive();
                    },
                .requestTrade =
                    [this](const ChatContact& contact) {
                        if (services_.requestTrade) {
                            services_.requestTrade(contact.accountName);
                        } else {
                            frame_.engine.system.log.info("No trade can be asked for here");
                        }
                    }})
        .show();
}

}  // namespace drunvald
