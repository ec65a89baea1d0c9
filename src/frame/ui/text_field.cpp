/*
 * Shows the end of a text that is kept in a `TextInput`; what is drawn is derived from it and
 * never read back as the content. A touch on the box leads to `setActive`, which asks for the
 * keyboard, and the input's events then come back to the listener, which redraws before it tells
 * the caller. Whatever changes the text, the mask or the hidden snippet has to end in
 * `updateDisplay`. The caret's blinking runs apart from this, once a frame.
 */
#include "frame/ui/text_field.h"

#include "engine/core/utf8.h"
#include "frame/state/string_operations.h"

namespace drunvald {
namespace {

constexpr double kPadding = 10;
// Leaves room for the caret behind the text: a box 300 wide has 280 between its paddings, and the
// text may fill 252 of them.
constexpr double kWritableShare = 0.9;
constexpr int kCaretShownFrames = 16;
constexpr int kBlinkFrames = 31;
constexpr Color kPaper{1, 1, 0.8};
constexpr Color kEdge = Color::bytes(255, 216, 53);

}  // namespace

TextField::TextField(Group& parent, Frame& frame, Params params)
    : Group(parent, params.position),
      frame_(frame),
      box_(add<Rect>(Vec2{}, params.size, kPaper)),
      drawn_(addLine(params.size, kBlack)),
      placeholder_(addLine(params.size, kBlack.withAlpha(0.5))),
      caret_(add<Rect>(Vec2{}, Size{2, 0.96 * params.size.height}, kBlack)),
      input_(add<TextInput>(params.inputType)) {
    box_.setStroke(1, kEdge);
    caret_.isVisible = false;
    setPlaceholder(params.placeholder);
    setText(std::move(params.text));

    box_.onTouch([this](const TouchEvent& touch) {
        if (touch.phase == TouchPhase::Ended) setActive();
        return true;
    });
    input_.events.add(*this, [this, onInput = std::move(params.onInput)](InputPhase phase) {
        // Restarting the blink at each event keeps the caret visible while the player types.
        blinkFrame_ = 0;
        if (phase == InputPhase::Ended) frame_.writeLog("textfieldGroup no longer active");
        if (phase == InputPhase::Began || phase == InputPhase::Editing) frame_.writeLog("textListener - setActive");
        updateDisplay();
        if (onInput) onInput(phase);
    });
    frame.eachframe.add(*this, [this] { blink(); });
}

Text& TextField::addLine(Size size, Color color) {
    // The box is centred on the group's origin, so its left edge lies at minus half its width. A
    // box 300 wide starts its text at -140, where the left anchor holds it however long it grows.
    auto& line = add<Text>({.position = {kPadding - size.width / 2, 0},
                            .font = kInfotextFont,
                            .fontSize = 0.8 * size.height,
                            .color = color});
    line.anchorX = 0;
    return line;
}

void TextField::setPlaceholder(std::string_view text) {
    // An earlier, longer placeholder may have shrunk the font, so the full size is set again
    // before fitting.
    placeholder_.setFontSize(drawn_.fontSize());
    placeholder_.setText(text);
    placeholder_.shrinkToFit({box_.width() - 2 * kPadding, 0});
}

void TextField::setText(std::string text) {
    input_.setText(std::move(text));
    updateDisplay();
}

void TextField::setIsSecure(bool secure) {
    isSecure_ = secure;
    updateDisplay();
}

void TextField::hideTextSnippet(std::string snippet) {
    hiddenSnippet_ = std::move(snippet);
    updateDisplay();
}

// The text is kept whole, with the hidden snippet still in it.
Value TextField::keptInput() const {
    return Value::object({{"text", text()}, {"hidden", hiddenSnippet_}, {"typing", isActive()}});
}

void TextField::restoreInput(const Value& kept) {
    if (!kept.isObject()) return;
    setText(kept["text"].stringOr(""));
    // An empty entry leaves a snippet that is already set in place.
    if (const std::string hidden = kept["hidden"].stringOr(""); !hidden.empty()) hideTextSnippet(hidden);
    if (kept["typing"].boolOr(false)) giveKeyboardBackWhenShown();
}

// A screen built again is built out of sight, and the keyboard goes to nothing hidden. It comes back quietly: the
// player goes on typing, so a field that empties itself when its input begins keeps the text.
void TextField::giveKeyboardBackWhenShown() {
    frame_.eachframe.add(keyboardComing_, [this] {
        if (!isShown()) return;
        // The waiting ends with the first frame that shows the field, whatever follows: if a popup
        // lies above it then, the keyboard is not offered again later.
        keyboardComing_.cancelAll();
        if (frame_.popups.isBeneathTop(*this)) return;
        blinkFrame_ = 0;
        engine().input.moveKeyboardFocusQuietly(&input_);
    });
}

void TextField::setActive() {
    if (frame_.popups.isBeneathTop(*this)) return;
    frame_.writeLog("textfieldGroup:setActive()");
    blinkFrame_ = 0;
    input_.takeKeyboard();
}

std::string TextField::displayText() const {
    // The snippet is masked along with the rest here, not left out.
    if (isSecure_) return std::string(text().size(), '#');
    return replaceAll(text(), hiddenSnippet_, "");
}

void TextField::updateDisplay() {
    const std::string shown = displayText();
    // Acts only on a change, so that the log does not get a line for every keystroke.
    if (placeholder_.isVisible != shown.empty()) {
        placeholder_.isVisible = shown.empty();
        frame_.writeLog("set placeholder " + placeholder_.text() + (shown.empty() ? " visible" : " invisible"));
    }
    const std::string drawnBefore = drawn_.text();

    // Growing from the end keeps the work small however much was pasted.
    const double room = kWritableShare * (box_.width() - 2 * kPadding);
    size_t start = shown.size();
    // Tries one more character at the front until the text is too wide. With room for 100 and
    // letters 20 wide, "abcdefg" grows to "cdefg", which just fits; "bcdefg" at 120 ends the loop
    // with `start` still at 2. Stepping by code points never cuts a character in two.
    while (start > 0) {
        const size_t next = previousCodePointStart(shown, start);
        drawn_.setText(std::string_view(shown).substr(next));
        if (drawn_.width() > room) break;
        start = next;
    }
    // Takes back the last trial, which was too wide, and clears the line when there is nothing to
    // show, since the loop does not run then.
    drawn_.setText(std::string_view(shown).substr(start));
    caret_.x = drawn_.x + drawn_.width();
    if (drawn_.text() != drawnBefore) frame_.writeLog("textWidget.text: " + drawn_.text());
}

void TextField::blink() {
    // Frames 0 to 15 show the caret and 16 to 30 hide it. The test comes before the step, so a
    // reset to 0 gives the full 16 frames.
    caret_.isVisible = isActive() && blinkFrame_ < kCaretShownFrames;
    blinkFrame_ = (blinkFrame_ + 1) % kBlinkFrames;
}

}  // namespace drunvald
