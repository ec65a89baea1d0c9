/*
 * Builds a popup from shares of its background's size: pictures first, then the text to their
 * right, then the title and the answer button. That order matters, because addPictures sets
 * textLeft_, from which the text and an aligned title take their place. setText and setTitle may
 * be called again at any time after that. Both start from the full font size and shrink only what
 * does not fit, so repeated calls do not make the letters ever smaller.
 */
#include "frame/ui/description_popup.h"

#include <cmath>

namespace drunvald {
namespace {

/// Shares of the background's width.
constexpr double kFingerScale = 0.15;
constexpr double kSecondImageScale = 0.15;
constexpr double kTitleRoom = 0.7;
constexpr double kTextGap = 0.02;
/// Shares of the background's height: how far the pictures move apart when there are two, and where the text lies.
constexpr double kPicturesApart = 0.15;
constexpr double kTextUp = 0.08;
constexpr double kTextUpUnderTitle = 0.0;
/// How much of the background's height the text may fill, without and with a title.
constexpr double kTextRoom = 0.55;
constexpr double kTextRoomUnderTitle = 0.42;
/// A text that is too tall shrinks by less than the whole excess, which keeps it readable.
constexpr double kShrinkDamping = 0.7;
constexpr double kTitleShadowOffset = 1;
constexpr double kFadeDelay = 3000;
constexpr double kFadeTime = 2000;

// A picture that reports no width keeps its own scale, which avoids a division by zero. One 480
// wide that should fill 120 is scaled by 0.25.
Image& addScaled(Group& group, const std::string& path, double width, Vec2 position) {
    auto& image = group.add<Image>(path);
    if (image.width() > 0) image.setScale(width / image.width());
    image.setPosition(position);
    return image;
}

}  // namespace

// The font sizes are computed from size_, so size_ has to stay declared before them. On a screen
// 1000 wide the default is 600 by 400, and a textSize of 0.07 gives a font of 28.
DescriptionPopup::DescriptionPopup(Group& parent, Frame& frame, Params params)
    : Popup(parent, frame.screen, frame.popups),
      size_(params.size.value_or(Size{0.6, 0.4} * frame.screen.width())),
      textSize_(params.textSize * size_.height),
      titleSize_(params.titleSize * size_.height),
      hasTitle_(params.title.has_value()) {
    isNotice = params.noButton;
    screenPosition = params.position;
    onClose = std::move(params.onClose);
    add<Image>(params.background, size_);
    addPictures(params);

    // Made without words or a font size, since setText below supplies both. Negative y is above
    // the middle.
    text_ = &add<Text>({.position = {textLeft_, -(hasTitle_ ? kTextUpUnderTitle : kTextUp) * size_.height},
                        .font = kInfotextFont,
                        .color = kFontColor,
                        .width = params.textWidth * size_.width,
                        .align = params.textAlignment});
    // textLeft_ is the block's left edge, not its middle.
    text_->anchorX = 0;
    setText(params.alertText);
    if (hasTitle_) addTitle(params);

    if (params.noButton) return;
    // One button only: it answers yes when the caller asks that.
    addAnswers(*this, frame, size_,
               {.onButtonOK = params.onButtonYes ? std::move(params.onButtonYes) : std::move(params.onButtonOK)});
}

// Positions count from the popup's middle: with a width of 600, an imageOffset of 0.1 puts the
// picture at -240. A second picture sends the first up by 0.15 of the height and lies as far below
// the middle.
void DescriptionPopup::addPictures(const Params& params) {
    const double across = (params.imageOffset - 0.5) * size_.width;
    const double down = params.imagefile2.empty() ? 0 : -kPicturesApart * size_.height;
    const Image& picture = addScaled(*this, params.imagefile, params.imageScale * size_.width, {across, down});
    Bounds covered = picture.boundsInParent();
    if (!params.imagefile2.empty()) {
        addScaled(*this, params.imagefile2, kSecondImageScale * size_.width, {across, kPicturesApart * size_.height});
    }
    // The hand is placed a quarter of the picture's size right of and below its centre. Its bounds
    // then replace the picture's, so that the text starts beyond the hand.
    if (!params.noFinger) {
        const Vec2 lowerRight{covered.centre().x + covered.width() / 4, covered.centre().y + covered.height() / 4};
        covered = addScaled(*this, "images/icons/click.png", kFingerScale * size_.width, lowerRight).boundsInParent();
    }
    textLeft_ = covered.xMax + kTextGap * size_.width;
}

// Needs params.title to be set, and textLeft_ to be known already.
void DescriptionPopup::addTitle(const Params& params) {
    const double across = params.titleLabelAligned ? textLeft_ + params.textWidth * size_.width / 2 : 0;
    const Text::Params look{.text = *params.title,
                            .position = {across, (params.titlePos - 0.5) * size_.height},
                            .font = kInfotextFont,
                            .fontSize = titleSize_,
                            .color = kFontColor};
    Text::Params shadow = look;
    shadow.position = look.position + Vec2{kTitleShadowOffset, kTitleShadowOffset};
    shadow.color = kBlack;
    // Added before the title so that the title is drawn over it.
    titleShadow_ = &add<Text>(std::move(shadow));
    title_ = &add<Text>(Text::Params(look));
    fitTitle();
}

// Both texts must exist. Each goes back to titleSize_ before it is measured, so a short title
// after a long one regains its full size. With room for 420, a title 500 wide at size 32 drops to
// 26.88.
void DescriptionPopup::fitTitle() {
    const double room = kTitleRoom * size_.width;
    for (Text* text : {titleShadow_, title_}) {
        text->setFontSize(titleSize_);
        if (text->width() > room) text->setFontSize(titleSize_ * room / text->width());
    }
}

void DescriptionPopup::showFading() {
    if (!exists()) return;
    // A fade left from an earlier call would otherwise go on and hide the popup too soon.
    cancelTransitions();
    isVisible = true;
    alpha = 1;
    toFront();
    transitionTo({.time = kFadeTime, .delay = kFadeDelay, .alpha = 0, .onComplete = [this] { isVisible = false; }});
}

void DescriptionPopup::setTitle(std::string_view text) {
    // title_ stays null in a popup made without a title.
    if (!exists() || !title_) return;
    for (Text* title : {titleShadow_, title_}) title->setText(text);
    fitTitle();
}

void DescriptionPopup::setText(std::string_view text) {
    if (!exists()) return;
    // Measured at full size first, as an earlier text may have been shrunk. With a height of 400
    // and no title the room is 220: a text 440 high takes 0.5 to the power 0.7, about 0.62, so a
    // font of 28 becomes about 17.
    text_->setFontSize(textSize_);
    text_->setText(text);
    const double room = (hasTitle_ ? kTextRoomUnderTitle : kTextRoom) * size_.height;
    if (text_->height() > room) {
        text_->setFontSize(text_->fontSize() * std::pow(room / text_->height(), kShrinkDamping));
    }
}

}  // namespace drunvald
