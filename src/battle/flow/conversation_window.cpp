#include "battle/flow/conversation_window.h"

#include <algorithm>

#include "frame/ui/wheel_scroll_view.h"

namespace drunvald {
namespace {

/// Shares of the screen.
constexpr double kWidth = 0.75;
constexpr double kBackgroundHeight = 0.55;
constexpr double kTextSize = 0.04;
constexpr double kAnswerExtra = 0.075;
/// Shares of the background: the answers' height together, the picture's side and the text's column.
constexpr double kAnswersHeight = 0.6;
constexpr double kPictureSide = 0.62;
constexpr double kPictureLeft = 0.05;
constexpr double kPlateHeight = 0.13;
constexpr double kPlateWidth = 0.3;
constexpr double kColumnGap = 0.04;
/// The text's column keeps clear of the window's frame.
constexpr double kTextRight = 0.07;
constexpr double kTextTop = 0.13;
constexpr double kTextHeight = 0.74;
constexpr double kAnswerGap = 3;
constexpr double kScrollTime = 50;
constexpr double kAnswerFont = 0.42;
/// Of an answer strip's width: how far the label is moved right, clear of the mark, and how much of the width it may
/// fill.
constexpr double kMarkShare = 0.035;
constexpr double kLabelRoom = 0.84;

}  // namespace

ConversationWindow::ConversationWindow(Group& parent, Services services, ConversationRequest request)
    : Group(parent),
      services_(std::move(services)),
      dialogue_(request.conversation, request.commonTexts, services_.npcTable),
      onComplete_(std::move(request.onComplete)),
      screen_(services_.frame.screen.size()),
      background_{kWidth * screen_.width, kBackgroundHeight * screen_.height} {
    build(request.name);
    showStep();
    services_.frame.screen.keepShare(*this);
}

void ConversationWindow::build(const std::string& name) {
    const double answersHeight = kAnswersHeight * background_.height;
    // The background and the answers below it stand in the middle of the screen together.
    setPosition(services_.frame.screen.centre() + Vec2{0, -answersHeight / 2});
    add<Image>("images/background/npcBG.png", background_);

    const double left = -background_.width / 2;
    const double top = -background_.height / 2;
    const double side = kPictureSide * background_.height;
    const Vec2 pictureCentre{left + kPictureLeft * background_.width + side / 2,
                             top + 0.08 * background_.height + side / 2};
    partner_ = &add<Image>(dialogue_.partnerImage(), square(side), pictureCentre);

    const Size plate{kPlateWidth * background_.width, kPlateHeight * background_.height};
    const Vec2 plateCentre = pictureCentre + Vec2{0, side / 2 + plate.height * 0.7};
    add<Image>("images/background/points_background.png", plate, plateCentre);
    // A townsman's name is spelt as his own lines spell it in the player's language; a name without a text stands.
    Text& plateText = add<Text>({.text = services_.frame.state.texts.find(name).value_or(name),
                                 .position = plateCentre,
                                 .font = kInfotextFont,
                                 .fontSize = plate.height * 0.55,
                                 .color = kFontColor,
                                 .align = TextAlign::Center});
    plateText.shrinkToFit({plate.width * 0.9, plate.height * 0.8});

    const double textLeft = pictureCentre.x + side / 2 + kColumnGap * background_.width;
    const Size column{background_.width / 2 - kTextRight * background_.width - textLeft,
                      kTextHeight * background_.height};
    scroll_ = &add<WheelScrollView>(ScrollView::Params{
        .position = {textLeft + column.width / 2, top + kTextTop * background_.height + column.height / 2},
        .size = column,
        .horizontalScrollDisabled = true});
    text_ = &scroll_->content().add<Text>({.font = kInfotextFont,
                                           .fontSize = kTextSize * screen_.height,
                                           .color = kInkColor,
                                           .width = column.width,
                                           .align = TextAlign::Left});
    text_->anchorX = 0;
    text_->anchorY = 0;
}

void ConversationWindow::showStep() {
    text_->setText(services_.frame.translate(dialogue_.textKey()));
    scroll_->setScrollHeight(text_->height() + scroll_->height() / 2);
    scroll_->scrollToTop(kScrollTime);
    partner_->setImage(dialogue_.partnerImage());

    for (const Ref<Button>& button : answers_) {
        if (button) button->remove();
    }
    answers_.clear();
    const double height = (kAnswersHeight * background_.height - 2 * kAnswerGap) / kAnswerButtons;
    const double fullWidth = kWidth * screen_.width;
    // The content has no step with more than three answers; a fourth would find no button.
    const std::size_t count = std::min(dialogue_.answers().size(), kAnswerButtons);
    for (std::size_t index = 0; index < count; ++index) {
        const double y =
            background_.height / 2 + kAnswerGap + height / 2 + static_cast<double>(index) * (height + kAnswerGap);
        const std::string label = services_.frame.translate(dialogue_.answers()[index].label);
        const double fontSize = kAnswerFont * height;
        // The strip fits its label, beside the mark at its left end.
        const double width = std::min(labelWidth(label, fontSize) + kAnswerExtra * screen_.width, fullWidth);
        Button& button = add<Button>(services_.frame, Button::Params{.position = {0, y},
                                                                     .size = {width, height},
                                                                     .defaultFile = "images/background/npcAnswerBG.png",
                                                                     .overIntensity = 0.3,
                                                                     .label = label,
                                                                     .labelColor = kInkColor,
                                                                     .font = kInfotextFont,
                                                                     .fontSize = fontSize,
                                                                     .labelOffset = {kMarkShare * width, 0},
                                                                     .writableSpace = kLabelRoom,
                                                                     .onRelease = [this, index] { choose(index); }});
        answers_.emplace_back(button);
    }
}

double ConversationWindow::labelWidth(const std::string& label, double fontSize) {
    Text& probe = add<Text>({.text = label, .font = kInfotextFont, .fontSize = fontSize});
    const double width = probe.width();
    probe.remove();
    return width;
}

void ConversationWindow::choose(std::size_t index) {
    dialogue_.choose(index);
    if (dialogue_.isOver()) {
        close();
    } else {
        showStep();
    }
}

void ConversationWindow::close() {
    services_.shade.remove();
    std::function<void()> done = onComplete_ ? std::move(onComplete_) : services_.endLevelWin;
    remove();  // freed at the end of the frame, so the callback may still run
    if (done) done();
}

ConversationWindow* startNewConversation(Group& view, const ConversationWindow::Services& services,
                                         ConversationRequest request) {
    if (request.conversation.startText.empty()) return nullptr;
    return &view.add<ConversationWindow>(services, std::move(request));
}

}  // namespace drunvald
