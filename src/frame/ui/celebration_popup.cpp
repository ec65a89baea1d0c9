/*
 * Builds the whole popup in its constructor: background, text, a centred row of icons and the
 * answer buttons. The order matters, because the text may be shrunk to fit and its final font size
 * then limits the size of the icons. An icon with something to tell opens an `AlertPopup` beside
 * this popup, in the same parent.
 */
#include "frame/ui/celebration_popup.h"

#include <algorithm>

#include "frame/ui/alert_popup.h"

namespace drunvald {
namespace {

/// Shares of the background's height.
constexpr double kFontSize = 0.07;
constexpr double kTextRoom = 0.7;
constexpr double kTextUp = 0.25;
constexpr double kIconsDown = 0.06;
/// Of its width.
constexpr double kTextWidth = 0.7;
constexpr double kRowShare = 0.7;
/// Of the text's font size.
constexpr double kLargestIcon = 5;
/// Of the icon's side.
constexpr double kIconGap = 0.1;

// Decides both how many places the row has and which entries get a button; the two must agree or
// the row would be off centre.
bool hasPicture(const CelebrationIcon& entry) {
    return !entry.fileName.empty() || entry.imageSheet;
}

}  // namespace

// Both sides are taken from the screen's width, which keeps the background at 3 by 2: a screen
// 1000 wide gives 600 by 400.
CelebrationPopup::CelebrationPopup(Group& parent, Frame& frame, Params params)
    : Popup(parent, frame.screen, frame.popups), size_(Size{0.6, 0.4} * frame.screen.width()) {
    add<Image>("images/buttons/alert.png", size_);
    text_ = &add<Text>({.text = params.alertText ? std::move(*params.alertText) : frame.translate("Congratulations!"),
                        .position = {0, -kTextUp * size_.height},
                        .font = kInfotextFont,
                        .fontSize = kFontSize * size_.height,
                        .color = kFontColor,
                        .width = kTextWidth * size_.width,
                        .align = TextAlign::Center});
    const double room = kTextRoom * size_.height;
    // On a background 400 high the room is 280, so a text that comes out 400 high goes from size
    // 28 to 19.6.
    if (text_->height() > room) text_->setFontSize(text_->fontSize() * room / text_->height());

    addIcons(frame, params.itemList);
    addAnswers(*this, frame, size_,
               {.onButtonYes = std::move(params.onButtonYes),
                .onButtonOK = std::move(params.onButtonOK),
                .onButtonNO = std::move(params.onButtonNO)});
}

// An entry without a picture takes no place in the row, so that the pictures that are there stay centred.
void CelebrationPopup::addIcons(Frame& frame, const std::vector<CelebrationIcon>& itemList) {
    const auto drawn = std::ranges::count_if(itemList, hasPicture);
    // Avoids a division by zero below, and still leaves one null for each entry so that indexes
    // match `itemList`.
    if (drawn == 0) {
        icons_.assign(itemList.size(), nullptr);
        return;
    }
    const double count = static_cast<double>(drawn);
    // On a background 600 wide with text of size 28, four icons get the smaller of 105 and 140.
    // The step is then 115.5 and the first icon lies at -173.25; a single icon lies at 0.
    const double side = std::min(size_.width / count * kRowShare, kLargestIcon * text_->fontSize());
    const double step = side * (1 + kIconGap);
    double across = -step * (count / 2 - 0.5);
    for (const CelebrationIcon& entry : itemList) {
        icons_.push_back(addIcon(frame, entry, {across, kIconsDown * size_.height}, side));
        if (icons_.back()) across += step;
    }
}

Button* CelebrationPopup::addIcon(Frame& frame, const CelebrationIcon& entry, Vec2 position, double side) {
    if (!hasPicture(entry)) return nullptr;
    Button::Params look{.position = position, .size = square(side)};
    if (!entry.fileName.empty()) {
        look.defaultFile = "images/blocks/" + entry.fileName + ".png";
    } else {
        look.sheet = entry.imageSheet;
        look.defaultFrame = entry.defaultFrame;
    }
    if (!entry.description.empty() || !entry.additionalInfo.empty()) {
        // The entry is copied because the list belongs to the constructor's parameters and is gone
        // by the time of a tap. The frame is held by reference and must outlive the button.
        look.onRelease = [this, &frame, entry] { tellAbout(frame, entry); };
    }
    return &add<Button>(frame, std::move(look));
}

void CelebrationPopup::tellAbout(Frame& frame, const CelebrationIcon& entry) {
    std::string text = entry.name.empty() ? "" : frame.translate(entry.name) + "\n\n";
    // `additionalInfo` is used only when there is no description; the two are not joined.
    text += frame.translate(entry.description.empty() ? entry.additionalInfo : entry.description);
    parent()->add<AlertPopup>(frame, {.alertText = std::move(text)}).show();
}

}  // namespace drunvald
