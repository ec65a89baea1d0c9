#include "frame/ui/popup.h"

#include <algorithm>

namespace drunvald {

const PopupStack::Entry* PopupStack::topEntry() const {
    const auto last = std::ranges::find_if(entries_.rbegin(), entries_.rend(),
                                           [](const Entry& entry) { return entry.window != nullptr; });
    return last == entries_.rend() ? nullptr : &*last;
}

Group* PopupStack::top() const {
    const Entry* entry = topEntry();
    return entry ? entry->window.get() : nullptr;
}

Popup* PopupStack::topPopup() const {
    const Entry* entry = topEntry();
    return entry ? entry->popup : nullptr;
}

bool PopupStack::topRefusesKeys() const {
    const Entry* entry = topEntry();
    return entry && entry->popup && entry->window->isVisible && !entry->popup->closesOnDeselectKey;
}

bool PopupStack::closeLastPopup() {
    const Entry* last = topEntry();
    if (!last || !last->window->isVisible) return false;
    if (topRefusesKeys()) return true;
    if (Popup* popup = last->popup) {
        popup->dismiss();
        return true;
    }
    const std::function<void()> dismiss = last->dismiss;
    dismiss();
    return true;
}

bool PopupStack::isBeneathTop(const DisplayObject& object) const {
    const Entry* entry = topEntry();
    return entry && !object.isInside(*entry->window);
}

void PopupStack::push(Popup& popup) {
    push({.window = Ref<Group>(popup), .popup = &popup});
}

void PopupStack::pop(const Popup& popup) {
    erase(popup);
}

void PopupStack::pushWindow(Group& window, std::function<void()> dismiss) {
    push({.window = Ref<Group>(window), .dismiss = std::move(dismiss)});
}

void PopupStack::popWindow(const Group& window) {
    erase(window);
}

void PopupStack::push(Entry entry) {
    const Group* window = entry.window.get();
    const auto shownBefore = std::ranges::find(entries_, window, [](const Entry& old) { return old.window.get(); });
    if (shownBefore != entries_.end()) entry.keyboardTaken = shownBefore->keyboardTaken;
    std::erase_if(entries_, [&](const Entry& old) { return !old.window || old.window == window; });
    takeKeyboard(entry);
    entries_.push_back(std::move(entry));
}

void PopupStack::erase(const Group& window) {
    const auto leaving = std::ranges::find(entries_, &window, [](const Entry& entry) { return entry.window.get(); });
    if (leaving == entries_.end()) {
        if (!top()) emptied();
        return;
    }
    giveKeyboardBack(leaving);
    entries_.erase(leaving);
    std::erase_if(entries_, [](const Entry& entry) { return !entry.window; });
    if (!top()) emptied();
}

// Quietly: the field has not finished its input, it only waits for the popup to be answered.
void PopupStack::takeKeyboard(Entry& entry) {
    TextInput* typing = input_.keyboardFocus();
    if (!typing || typing->isInside(*entry.window)) return;
    entry.keyboardTaken = Ref<TextInput>(*typing);
    input_.moveKeyboardFocusQuietly(nullptr);
}

// A popup that closes under another hands what it took on to that one, unless the one above took a field of its own
// that stays open; the topmost gives it back to the field, unless the player has moved the keyboard elsewhere since.
void PopupStack::giveKeyboardBack(std::vector<Entry>::iterator leaving) {
    TextInput* taken = leaving->keyboardTaken.get();
    if (!taken) return;
    const Group& window = *leaving->window;
    const auto above =
        std::find_if(std::next(leaving), entries_.end(), [](const Entry& entry) { return entry.window; });
    if (above != entries_.end()) {
        const TextInput* aboveTook = above->keyboardTaken.get();
        if (!aboveTook || aboveTook->isInside(window)) above->keyboardTaken = leaving->keyboardTaken;
        return;
    }
    const TextInput* typing = input_.keyboardFocus();
    if (!typing || typing->isInside(window)) input_.moveKeyboardFocusQuietly(taken);
}

Popup::Popup(Group& parent, Screen& screen, PopupStack& stack)
    : Group(parent), screen_(screen), stack_(stack), builtFor_(screen.size()) {
    isVisible = false;
    fitScreen();
    screen.relayout.add(*this, [this] {
        fitScreen();
        moveToScreenPosition();
    });
}

void Popup::show() {
    if (!exists()) return;
    if (shade_) shade_->hide();
    if (!isNotice) {
        Shade::Params shade{
            .popup = this, .alpha = shadeAlpha, .log = stack_.shadeLog, .onPointer = stack_.pointerOverShade};
        if (closesOnTapOutside) shade.onTap = [this] { hide(); };
        shade_ = parent()->add<Shade>(screen_, std::move(shade));
    }
    toFront();
    if (!isNotice) stack_.push(*this);
    moveToScreenPosition();
    isVisible = true;
}

void Popup::hide() {
    if (!exists()) return;
    stack_.pop(*this);
    remove();
    if (onClose) onClose();
}

// However the popup goes, its shade must not stay behind to block the screen.
void Popup::onRemoved() {
    if (shade_) shade_->hide();
}

double Popup::share() const {
    const Size now = screen_.size();
    return std::min(now.width / builtFor_.width, now.height / builtFor_.height);
}

// Popups are measured in shares of the screen, so they keep those shares when the window changes its shape. A popup
// opened inside another (a question over the level window) is scaled with it already, so it takes only what its own
// share differs from that popup's; the outer one was made first and has fitted itself by then.
void Popup::fitScreen() {
    double outerShare = 1;
    for (const Group* group = parent(); group; group = group->parent()) {
        if (const auto* outer = dynamic_cast<const Popup*>(group)) {
            outerShare = outer->share();
            break;
        }
    }
    setScale(share() / outerShare);
}

void Popup::moveToScreenPosition() {
    setPosition(parent()->contentToLocal(screenPosition.value_or(screen_.centre() + centreOffset * share())));
}

}  // namespace drunvald
