/*
 * Lays out the chat panel and runs its life: building, scaling, polling, hiding and closing. The
 * constructor builds the controls, and initialize then sets the scale, joins the stored channel
 * and starts the timer that calls pollChat. The stored "activeChatType" is the shared record of
 * the chosen tab: chooseTab writes it, and update shows the matching buttons. Some buttons live in
 * the scene's view instead of the panel, so they have to be shown, scaled and removed separately.
 */
#include "chat/ui/chat_panel.h"

#include <algorithm>

#include "frame/ui/standard_buttons.h"
#include "frame/ui/wheel_scroll_view.h"

namespace drunvald {
namespace {

constexpr double kPanelShare = 0.99;
// This sixth of the screen's width stays free; the panel takes kPanelShare of the rest.
constexpr double kColumnShare = 1.0 / 6;
constexpr double kTabRow = 40;
constexpr double kViewTop = 41;
constexpr double kInputRow = 45;
constexpr double kViewShare = 0.8;
constexpr double kInputGap = 6;
constexpr double kTabShare = 0.98;
constexpr double kTabFont = 20;
constexpr double kCornerButton = 70;
constexpr double kCornerGap = 2;
// A size setting of 50 gives 0.5 + 50 * 0.01 = 1, so the default leaves the given scale as it is;
// 100 gives 1.5.
constexpr double kSizeBase = 0.5;
constexpr double kSizeStep = 0.01;
// An alpha setting of 50 gives 0.5 + 50 * 0.005 = 0.75, and 100 gives full opacity.
constexpr double kAlphaBase = 0.5;
constexpr double kAlphaStep = 0.005;
constexpr double kDefaultSetting = 50;
constexpr double kScreenEdge = 3;
constexpr Color kSelectedLabel{1, 1, 0.8};
constexpr Color kUnselectedLabel{1, 1, 0.6};

struct TabRow {
    int type;
    std::string_view label;
    bool translated;
};

// The order here is the order of the tabs from left to right.
constexpr std::array<TabRow, 4> kTabRows{{
    {chat_channels::kGeneral, "General", true},
    {chat_channels::kTrade, "Trade", true},
    {chat_channels::kTest, "Test Chat", true},
    {chat_channels::kPrivate, "PM", false},
}};

}  // namespace

// The session keeps a reference to pm_msg_waiting, the same flag that update reads for the private
// tab's shine. unit_ has to be set before build(), because every fixed() size is multiplied by it.
ChatPanel::ChatPanel(Group& parent, ChatServices services, ChatPanelParams params)
    : Group(parent),
      services_(std::move(services)),
      params_(params),
      frame_(services_.frame),
      session_(frame_.state.chatbox, frame_.state.globalData.pm_msg_waiting),
      unit_(1 / params_.shownScale) {
    frame_.state.advbox.setAdvbox(params_.adventureID);
    build();
    frame_.screen.relayout.add(*this, [this] { buildForNewScreen(); });
}

// The two measures come first because the builders below use them. On a screen of 1200 by 800 with
// unit_ 1, the width is 0.99 * (1200 - 200) = 990 and the view's height is 640 - 45 - 40 = 555.
// The view goes before the input row, and applyScale later needs the background it makes.
void ChatPanel::build() {
    const Size screen = frame_.screen.size();
    width_ = kPanelShare * (screen.width - screen.width * kColumnShare);
    viewHeight_ = kViewShare * screen.height - fixed(kInputRow) - fixed(kTabRow);
    buildTabs();
    buildView();
    buildInputRow();
    buildCornerButtons();
}

// The battle and the town keep their panel when the window changes its shape (the chat screen is built again with its
// scene, which hands the typed line on). It is measured in shares of the screen's width and height, so it is built
// again for the new screen, with the lines, the typed text and its state.
void ChatPanel::buildForNewScreen() {
    // Only a panel that initialize gave a scale is rebuilt here.
    if (destroyed_ || !battleScale_) return;
    const std::string typed = inputField_ ? inputField_->text() : "";
    removeChildren();
    // This button is a child of the scene's view, so removeChildren() does not reach it.
    if (maximizeButton_) maximizeButton_->remove();
    // The pointers in both lists refer to children just removed. Resetting maxX_ lets the new view
    // get its scroll width from the redrawn lines, and resetting customPosActive_ makes them
    // scroll to the newest.
    messages_.clear();
    tabs_.clear();
    maxX_ = 0;
    customPosActive_ = false;
    build();
    inputField_->setText(typed);
    refillChat();
    applyScale(*battleScale_);
    // build() leaves the new button hidden, but a panel that is still minimized needs it to come
    // back.
    if (maximizeButton_) maximizeButton_->isVisible = minimized_;
    update();
}

// With base 10, the default setting of 50 and scale_ 0.5 the size is (10 + 5) / 0.5 = 30, which
// the panel's scale brings back to 15. scale_ leaves out the size setting, so that setting still
// enlarges or shrinks the lines.
double ChatPanel::lineFont(double base) const {
    return (base + frame_.state.databox["chatFontSize"].numberOr(kDefaultSetting) / 10) / scale_;
}

void ChatPanel::buildTabs() {
    std::vector<TabRow> rows;
    const bool testAccount =
        frame_.state.databox["username"].stringOr("") == "System" || frame_.state.globalData.testMode;
    // The test channel's tab is left out for ordinary accounts, and the remaining tabs share the
    // full width: 990 gives three tabs 330 each, or four 247.5 each.
    for (const TabRow& row : kTabRows) {
        if (row.type != chat_channels::kTest || testAccount) rows.push_back(row);
    }
    const double share = width_ / static_cast<double>(rows.size());
    for (size_t index = 0; index < rows.size(); ++index) {
        const TabRow& row = rows[index];
        const std::string label = row.translated ? frame_.translate(row.label) : std::string(row.label);
        const Vec2 centre{share * (static_cast<double>(index) + 0.5), fixed(kTabRow) / 2};
        // Each tab is two buttons at the same place, one per look, and update shows one of them.
        // Both call chooseTab, which ignores a tap on the channel already chosen.
        const auto make = [&](std::string file, Color colour) -> Button& {
            return add<Button>(frame_, {.position = centre,
                                        .size = {kTabShare * share, fixed(kTabRow)},
                                        .defaultFile = std::move(file),
                                        .label = label,
                                        .labelColor = colour,
                                        .fontSize = fixed(kTabFont),
                                        .writableSpace = 0.9,
                                        .onRelease = [this, type = row.type] { chooseTab(type); }});
        };
        Tab tab{.type = row.type};
        tab.btnActive = &make("images/buttons/chat-tab-over.png", kSelectedLabel);
        tab.btn = &make("images/buttons/chat-tab.png", kUnselectedLabel);
        tabs_.push_back(tab);
    }
}

void ChatPanel::buildView() {
    const Vec2 centre{width_ / 2, fixed(kViewTop) + viewHeight_ / 2};
    background_ = &add<Image>("images/background/chat_bg.png", Size{width_, viewHeight_}, centre);
    auto& view = add<WheelScrollView>(ScrollView::Params{
        .position = centre, .size = {width_, viewHeight_}, .scrollHeight = 2 * frame_.screen.height()});
    msgScrollView_ = &view;
    // A blank text that createChatMessage moves below the newest line, so that the content reaches
    // past it.
    placeholder_ = &view.content().add<Text>(Text::Params{.text = " ", .position = {0, 0}});
    // Dragged or wheeled away from the newest line, the view stays where the player reads.
    const auto holdPosition = [this] {
        customPosActive_ = true;
        // The view is built before the scroll-down button, so the pointer can still be null here.
        if (scrollDownButton_) scrollDownButton_->isVisible = true;
    };
    view.moved.add(*this, holdPosition);
    view.onScroll = [holdPosition](Vec2) { holdPosition(); };
}

void ChatPanel::buildInputRow() {
    const double rowCentre = fixed(kViewTop) + viewHeight_ + fixed(kInputRow) / 2;
    // The wide button stands taller than the row, which lies at the screen's foot: it is flattened to the row's height.
    const ButtonPlace place{
        .group = *this, .screenHeight = fixed(frame_.screen.height()), .rowHeight = fixed(kInputRow)};
    sendButton_ = &newDefaultButton(frame_, place, "Send", {}, [this] { sendButtonPressed(); });
    const Size send = sendButton_->boundsInParent().size();
    // Send ends flush with the panel's right edge, and the field takes what is left after the gap:
    // 990 - 150 - 6 = 834 for a button 150 wide.
    sendButton_->setPosition({width_ - send.width / 2, rowCentre});
    const double fieldWidth = width_ - send.width - fixed(kInputGap);
    inputField_ = &add<TextField>(frame_, TextField::Params{.position = {fieldWidth / 2, rowCentre},
                                                            .size = {fieldWidth, fixed(kInputRow)},
                                                            .onInput = [this](InputPhase phase) {
                                                                if (phase == InputPhase::Submitted) sendButtonPressed();
                                                            }});
    scrollDownButton_ = &add<Button>(frame_, {.position = {width_ - send.height / 2, rowCentre - send.height},
                                              .size = square(send.height),
                                              .defaultFile = "images/buttons/chat_down.png",
                                              .overIntensity = 0.3,
                                              .onRelease = [this] {
                                                  // Clearing the flag makes later lines scroll into
                                                  // view again instead of only lighting this button.
                                                  customPosActive_ = false;
                                                  scrollDownButton_->isVisible = false;
                                                  scrollDownButton_->setShine(false);
                                                  scrollToNewest(viewHeight_);
                                              }});
    scrollDownButton_->isVisible = false;
}

void ChatPanel::buildCornerButtons() {
    const double side = fixed(kCornerButton);
    add<Button>(frame_, {.position = {side / 2, -side / 2},
                         .size = square(side),
                         .defaultFile = "images/buttons/button_down.png",
                         .overFile = "images/buttons/button_down-over.png",
                         .onRelease = [this] { minimize(); }});
    newCloseButton(frame_, {.g = *this,
                            .size = side,
                            .position = {side * 1.5 + fixed(kCornerGap), -side / 2},
                            .onRelease = [this] { destroy(); }});
    // Placed in the scene's view because minimize hides the panel with its children, and this
    // button must be visible just then.
    Group& view = params_.view;
    maximizeButton_ = view.add<Button>(frame_, {.position = {side / 2, frame_.screen.height() - side / 2},
                                                .size = square(side),
                                                .defaultFile = "images/buttons/button_up.png",
                                                .overFile = "images/buttons/button_up-over.png",
                                                .onRelease = [this] { maximize(); }});
    maximizeButton_->isVisible = false;
}

void ChatPanel::applyScale(double scale) {
    const double chatSize = frame_.state.databox["chatSize"].numberOr(kDefaultSetting);
    const double chatAlpha = frame_.state.databox["chatAlpha"].numberOr(kDefaultSetting);
    const double s = scale * (kSizeBase + chatSize * kSizeStep);
    setScale(s);
    alpha = kAlphaBase + chatAlpha * kAlphaStep;
    // Puts the foot of the input row kScreenEdge above the screen's bottom. With a screen 800
    // high, s = 1, unit_ 1 and a view of 555, the foot lies at 41 + 555 + 45 = 641 in the panel,
    // so y = 800 - 641 - 3 = 156.
    y = frame_.screen.height() - s * (background_->y + viewHeight_ / 2 + fixed(kInputRow)) - kScreenEdge;
    if (maximizeButton_) {
        const double side = s * fixed(kCornerButton);
        maximizeButton_->setScale(s);
        maximizeButton_->x = kCornerGap + side / 2;
        maximizeButton_->y = frame_.screen.height() - side / 2;
    }
}

// Without a scale, applyScale is not called, so the size and alpha settings have no effect, and a
// new screen shape does not rebuild the panel. scale_ is set before the channel is entered because
// lineFont divides by it for each line drawn.
void ChatPanel::initialize(std::optional<double> scale, std::optional<double> pollMs) {
    StorageBox& settings = frame_.state.databox;
    if (!settings["activeChatType"].isSet()) settings.set("activeChatType", chat_channels::kGeneral);
    minimized_ = false;
    scale_ = scale.value_or(1);
    battleScale_ = scale;
    if (scale) applyScale(*scale);
    enterChat(settings["activeChatType"].intOr(chat_channels::kGeneral));
    update();
    chatTimer_ = every(pollMs.value_or(kPollMs), [this] {
        const double now = frame_.engine.clock.now();
        // With pollMs 1000 the ticks at 1000 and 4000 poll and those at 2000 and 3000 are skipped.
        // The time is stored only when a poll goes ahead, so skipped ticks do not push the next
        // one back.
        if (lastChatUpdate_ && now - *lastChatUpdate_ < kPollGuardMs) return;
        lastChatUpdate_ = now;
        pollChat();
    });
}

// Does nothing while minimized; maximize calls it again to catch up.
void ChatPanel::update() {
    if (minimized_ || destroyed_) return;
    const int active = frame_.state.databox["activeChatType"].intOr(chat_channels::kGeneral);
    for (const Tab& tab : tabs_) {
        tab.btnActive->isVisible = tab.type == active;
        tab.btn->isVisible = tab.type != active;
        if (tab.type == chat_channels::kPrivate) tab.btn->setShine(frame_.state.globalData.pm_msg_waiting);
    }
    if (syncButton_ || !services_.journals) return;
    // The button sits in the scene's view, so its callback holds a Ref and checks that the panel
    // still exists. It drops the old button before calling update, which asks for a new one only
    // while syncButton_ is null.
    syncButton_ = newSyncButton(frame_, params_.view, *services_.journals, [panel = Ref<ChatPanel>(*this)] {
        if (!panel) return;
        if (panel->syncButton_) panel->syncButton_->remove();
        panel->syncButton_ = nullptr;
        panel->update();
    });
}

// Pausing the timer stops its polls until maximize resumes it.
void ChatPanel::minimize() {
    if (destroyed_) return;
    chatTimer_.pause();
    isVisible = false;
    minimized_ = true;
    if (maximizeButton_) maximizeButton_->isVisible = true;
}

void ChatPanel::maximize() {
    if (destroyed_) return;
    chatTimer_.resume();
    isVisible = true;
    minimized_ = false;
    if (maximizeButton_) maximizeButton_->isVisible = false;
    update();
}

// Can be called more than once. The flag is set first so that the other methods turn away, and the
// cleared inputField_ tells callbacks that there is no line to type in. The maximize and sync
// buttons are removed by hand because they are not the panel's children, and remove() comes last,
// after the final use of the members.
void ChatPanel::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    chatTimer_.cancel();
    messages_.clear();
    inputField_ = nullptr;
    if (maximizeButton_) maximizeButton_->remove();
    if (syncButton_) syncButton_->remove();
    remove();
}

void ChatPanel::setPanelVisible(bool visible) {
    // A minimized panel stays hidden, or it would show together with its maximize button.
    if (!minimized_ && !destroyed_) isVisible = visible;
}

bool ChatPanel::activateChatInput() {
    if (!inputField_ || destroyed_ || !isShown()) return false;
    inputField_->setActive();
    return true;
}

// Null when that channel has no tab, as with the test channel for an ordinary account.
Button* ChatPanel::tabButton(int type, bool selected) const {
    const auto found = std::ranges::find(tabs_, type, &Tab::type);
    if (found == tabs_.end()) return nullptr;
    return selected ? found->btnActive : found->btn;
}

void ChatPanel::chooseTab(int type) {
    StorageBox& settings = frame_.state.databox;
    if (settings["activeChatType"].intOr(chat_channels::kGeneral) == type) return;
    settings.set("activeChatType", type);
    // A channel joined before has stored lines, which are drawn at once and then brought up to
    // date by a poll outside the timer's guard. Any other channel has to be entered first.
    if (session_.selectType(type)) {
        refillChat();
        pollChat();
    } else {
        enterChat(type);
    }
    update();
}

}  // namespace drunvald
