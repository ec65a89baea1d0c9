#include "frame/ui/popup.h"

#include <algorithm>

namespace drunvald {

Popup* PopupStack::top() const {
    const auto newest =
        std::find_if(popups_.rbegin(), popups_.rend(), [](const Ref<Popup>& entry) { return bool(entry); });
    return newest == popups_.rend() ? nullptr : newest->get();
}

bool PopupStack::closeLastPopup() {
    Popup* popup = top();
    if (!popup || !popup->isVisible || !popup->closesOnDeselectKey) return false;
    popup->dismiss();
    return true;
}

void PopupStack::push(Popup& popup) {
    std::erase_if(popups_, [&](const Ref<Popup>& entry) { return !entry || entry == &popup; });
    popups_.emplace_back(popup);
}

void PopupStack::pop(const Popup& popup) {
    std::erase(popups_, &popup);
    if (!top()) emptied();
}

Popup::Popup(Group& parent, Screen& screen, PopupStack& stack)
    : Group(parent), screen_(screen), stack_(stack), builtFor_(screen.size()) {
    isVisible = false;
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

// Popups are measured in shares of the screen, so they keep those shares when the window changes its shape.
void Popup::fitScreen() {
    const Size now = screen_.size();
    setScale(std::min(now.width / builtFor_.width, now.height / builtFor_.height));
}

void Popup::moveToScreenPosition() {
    setPosition(parent()->contentToLocal(screenPosition.value_or(screen_.centre())));
}

}  // namespace drunvald
