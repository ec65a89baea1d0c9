/*
 * Builds a panel from the top down and turns taps and keys into one numbered choice. The
 * constructor passes a running `top` through the paragraphs to the button row, and only then sizes
 * the sheet and centres the panel. Buttons count from 1 and `faces_` holds their rectangles in the
 * same order, so one number serves the taps, the mark and the callback. Taps and keys both end in
 * `choose`, which takes the alert down before it reports.
 */
#include "engine/stage/native_alert.h"

#include <algorithm>

#include "engine/stage/engine.h"
#include "engine/stage/shape.h"
#include "engine/stage/text.h"

namespace drunvald {
namespace {

constexpr double kPanelWidth = 620;
constexpr double kMargin = 28;
constexpr double kTextWidth = kPanelWidth - 2 * kMargin;
constexpr double kMaxMessageHeight = 600;
constexpr double kButtonHeight = 60;
constexpr double kButtonGap = 16;
constexpr double kMaxButtonWidth = 240;
constexpr Size kBeyondAnyWindow = square(100'000);

constexpr Color kInk = Color::bytes(52, 32, 20);
constexpr Color kParchment = Color::bytes(243, 226, 184);
constexpr Color kParchmentShade = Color::bytes(222, 194, 138);
constexpr Color kWood = Color::bytes(140, 92, 50);
constexpr Color kWoodShade = Color::bytes(98, 60, 32);
constexpr Color kBrass = Color::bytes(240, 184, 64);

/// Adds a centred paragraph at `top` and gives the y at which the next thing may start.
double addParagraph(Group& panel, double top, std::string text, std::string_view font, double fontSize) {
    // An empty text takes no room, not even a margin: without title and message the buttons start
    // at `kMargin`.
    if (text.empty()) return top;
    Text& label = panel.add<Text>({.text = std::move(text),
                                   .position = {0, top},
                                   .font = font,
                                   .fontSize = fontSize,
                                   .color = kInk,
                                   .width = kTextWidth,
                                   .align = TextAlign::Center});
    label.anchorY = 0;
    label.shrinkToFit({0, kMaxMessageHeight});
    return top + label.height() + kMargin;
}

}  // namespace

NativeAlert::NativeAlert(Group& parent, Params params) : Group(parent), params_(std::move(params)) {
    // The code below needs at least one button: it divides by the count, and `mark` clamps to a
    // range that starts at 1.
    if (params_.buttons.empty()) params_.buttons = Params().buttons;
    add<Rect>(Vec2{}, kBeyondAnyWindow, kBlack.withAlpha(0.55));

    Group& panel = add<Group>();
    Rect& sheet = panel.add<Rect>(Vec2{}, Size{}, kParchment);
    double top = addParagraph(panel, kMargin, params_.title, kSystemFontBold, 34);
    top = addParagraph(panel, top, params_.message, kSystemFont, 27);

    const int count = static_cast<int>(params_.buttons.size());
    // The pitch is a button and the gap after it. Two buttons get min(256, 580 / 2) = 256, so each
    // is 240 wide; three get 580 / 3, about 193, and shrink to about 177 to fill the text width.
    const double pitch = std::min(kMaxButtonWidth + kButtonGap, (kTextWidth + kButtonGap) / count);
    for (int number = 1; number <= count; ++number) {
        // Counted from the middle of the row: two centres lie at -0.5 and 0.5 pitches, three at
        // -1, 0 and 1.
        const Vec2 centre{(number - (count + 1) / 2.0) * pitch, top + kButtonHeight / 2};
        addButton(panel, number, Bounds::around(centre, {pitch - kButtonGap, kButtonHeight}));
    }
    // Has to follow the loop, since the mark is clamped to the faces added so far.
    mark(1);

    sheet.setSize({kPanelWidth, top + kButtonHeight + kMargin});
    sheet.anchorY = 0;
    sheet.cornerRadius = 18;
    sheet.bottomColor = kParchmentShade;
    sheet.setStroke(6, kInk);
    // The sheet hangs down from the panel's origin, so raising the panel by half its height puts
    // its middle on the alert's own position.
    panel.y = -sheet.height() / 2;

    const auto centre = [this] {
        const Size content = engine().window.contentSize();
        setPosition({content.width / 2, content.height / 2});
    };
    centre();
    engine().window.resized.add(*this, centre);
}

void NativeAlert::addButton(Group& panel, int number, Bounds area) {
    Rect& face = panel.add<Rect>(area.centre(), area.size(), kWood);
    face.bottomColor = kWoodShade;
    face.cornerRadius = 12;
    face.onTap([this, number](const TapEvent&) {
        choose(number);
        return true;
    });
    faces_.push_back(&face);
    panel
        .add<Text>({.text = params_.buttons[static_cast<std::size_t>(number - 1)],
                    .position = area.centre(),
                    .font = kSystemFontBold,
                    .fontSize = 26,
                    .color = kParchment})
        .shrinkToFit({area.width() - kButtonGap, 0});
}

void NativeAlert::pressKey(const KeyEvent& key) {
    const std::string& name = key.keyName;
    if (name == "left") mark(marked_ - 1);
    if (name == "right") mark(marked_ + 1);
    if (name == "enter" || name == "buttonA") choose(marked_);
    if (name == "escape" || name == "buttonB") choose(static_cast<int>(faces_.size()));
}

void NativeAlert::mark(int number) {
    // The mark stops at either end instead of wrapping round: going left from button 1 stays on 1.
    marked_ = std::clamp(number, 1, static_cast<int>(faces_.size()));
    for (int each = 0; Rect * face : faces_) face->setStroke(4, ++each == marked_ ? kBrass : kInk);
}

void NativeAlert::choose(int number) {
    remove();
    if (params_.onChoice) params_.onChoice(number);
}

}  // namespace drunvald
