/*
 * Filters typed and pasted text and edits it at the end. pressKey() sends Enter and pastes through
 * type(), so they meet the same filter and size limit as typing. Changes are told to the listeners
 * of events; who has the keyboard is kept by the engine's input, not here.
 */
#include "engine/stage/text_input.h"

#include "engine/core/utf8.h"
#include "engine/stage/engine.h"

namespace drunvald {
namespace {

/// More than anybody types; it keeps a stray paste from stalling the layout.
constexpr std::size_t kMaxBytes = 16'384;

bool isEmoji(char32_t c) {
    // The last two tests catch variation selectors and the zero width joiner, which would
    // otherwise stay behind unseen when an emoji is refused.
    return c > 0xFFFF || (c >= 0x2600 && c <= 0x27BF) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D;
}

bool accepts(InputType type, char32_t c) {
    // Line breaks are decided first, as the next test refuses control characters.
    if (c == U'\n') return type == InputType::MultiLine;
    if (c < U' ' || c == 0x7F || c == kReplacementCharacter || isEmoji(c)) return false;
    if (type == InputType::Number) return c >= U'0' && c <= U'9';
    return type != InputType::Email || c != U' ';
}

bool isFunctionKey(std::string_view name) {
    // A plain "f" is a letter to type, hence the length test.
    return name.size() > 1 && name[0] == 'f' && name[1] >= '1' && name[1] <= '9';
}

}  // namespace

TextInput::TextInput(Group& parent, InputType type) : DisplayObject(parent, DisplayKind::Nothing), type_(type) {}

void TextInput::takeKeyboard() {
    engine().input.setKeyboardFocus(this);
}

bool TextInput::hasKeyboard() const {
    return engine().input.keyboardFocus() == this;
}

void TextInput::type(std::string_view text) {
    const std::size_t before = text_.size();
    for (const char32_t c : codePoints(utf8Prefix(text, kMaxBytes))) {
        if (accepts(type_, c) && text_.size() < kMaxBytes) text_ += toUtf8(c);
    }
    // A paste sends one event however long it is, and none if nothing was accepted.
    if (text_.size() != before) events(InputPhase::Editing);
}

bool TextInput::pressKey(const KeyEvent& key) {
    const std::string& name = key.keyName;
    if (name == "deleteBack" && !text_.empty()) {
        // Cuts a whole code point, so a two-byte letter never leaves half of itself.
        text_.resize(previousCodePointStart(text_, text_.size()));
        events(InputPhase::Editing);
    } else if (name == "enter" && type_ == InputType::MultiLine) {
        type("\n");
    } else if (name == "enter" && !key.isRepeat) {
        events(InputPhase::Submitted);
    } else if ((name == "v" && (key.isCtrlDown || key.isCommandDown) && !key.isAltDown) ||
               (name == "insert" && key.isShiftDown)) {
        type(engine().window.clipboardText());
    }
    // The answer depends on the key alone: deleteBack is claimed even when the text is empty.
    return name != "escape" && name != "back" && name != "tab" && !name.starts_with("button") && !isFunctionKey(name);
}

}  // namespace drunvald
