#include "frame/ui/popup.h"

#include <algorithm>

namespace drunvald {

Popup* PopupStack::top() const {
    const auto shown = std::ranges::find_if(entries_.rbegin(), entries_.rend(),
                                            [](const Entry& entry) { return entry.window && entry.popup; });
    return shown == entries_.rend() ? nullptr : shown->popup;
}

bool PopupStack::closeLastPopup() {
    const auto last = std::ranges::find_if(entries_.rbegin(), entries_.rend(),
                                           [](const Entry& entry) { return entry.window != nullptr; });
    if (last == entries_.rend() || !last->window->isVisible) return false;
    if (Popup* popup = last->popup) {
        if (!popup->closesOnDeselectKey) return false;
        popup->dismiss();
        return true;
    }
    const std::function<void()> dismiss = last->dismiss;
    dismiss();
    return true;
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
    std::erase_if(entries_, [&](const Entry& old) { return !old.window || old.window == window; });
    entries_.push_back(std::move(entry));
}

void PopupStack::erase(const Group& window) {
    std::erase_if(entries_, [&](const Entry& entry) { return entry.window == &window; });
    if (!top()) emptied();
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
        Shade::Params shade{.popup = this, .alpha = shadeAlpha};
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
