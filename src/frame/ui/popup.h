#pragma once

#include "engine/stage/input.h"
#include "engine/stage/text_input.h"
#include "frame/ui/shade.h"

namespace drunvald {

class Popup;

/// The popups that are open, in the order in which they were shown. One that is removed with its scene leaves by
/// itself. The topmost one has the keyboard: a field beneath it that was typing into gives the keyboard up while the
/// popup is open, and gets it back when the popup closes.
class PopupStack {
public:
    explicit PopupStack(Input& input) : input_(input) {}

    /// Called when the last popup has been hidden, so that the screen below can refresh its text fields.
    Listeners<void()> emptied;
    /// What the popups' shades tell of themselves and of the pointer (`Shade::Params`).
    std::function<void(std::string_view)> shadeLog;
    std::function<void(Vec2)> pointerOverShade;

    /// The topmost popup or window, the one that the deselect key speaks to; null when none is open.
    Group* top() const;
    /// The topmost when it is a popup; null when none is open or a window lies on top.
    Popup* topPopup() const;
    /// For the deselect key: hides the topmost popup or window if it is visible and allows that. True when the key
    /// stops here: one was closed, or the topmost is a question that must be answered.
    bool closeLastPopup();
    /// Whether the topmost is a question that the deselect key may not close: no key reaches past it.
    bool topRefusesKeys() const;
    /// Whether a popup or window is open that the object does not belong to, so that it must not take the keyboard.
    bool isBeneathTop(const DisplayObject& object) const;
    /// Forgets every popup, as a new scene does: those of the scene before go with its view.
    void clear() { entries_.clear(); }

    /// A window that lays itself out and shades itself, such as a selection list, and that the deselect key closes
    /// like a popup while it is the topmost. `dismiss` closes it; it then calls `popWindow`.
    void pushWindow(Group& window, std::function<void()> dismiss);
    void popWindow(const Group& window);

private:
    friend class Popup;

    struct Entry {
        Ref<Group> window;
        /// Null for a window that is no popup.
        Popup* popup = nullptr;
        std::function<void()> dismiss;
        /// The field that had the keyboard when this was shown, beneath it.
        Ref<TextInput> keyboardTaken;
    };

    const Entry* topEntry() const;
    void takeKeyboard(Entry& entry);
    void giveKeyboardBack(std::vector<Entry>::iterator leaving);

    void push(Popup& popup);
    void pop(const Popup& popup);
    void push(Entry entry);
    void erase(const Group& window);

    Input& input_;
    std::vector<Entry> entries_;
};

/// A window over a shade. It is built hidden around its own origin, shown in the middle of the screen, and removed when
/// it is hidden. When the window changes its shape, the popup keeps its share of the screen.
class Popup : public Group {
public:
    Popup(Group& parent, Screen& screen, PopupStack& stack);

    bool closesOnTapOutside = false;
    /// Off for a question that must be answered.
    bool closesOnDeselectKey = true;
    /// Called once, after the popup has gone.
    std::function<void()> onClose;
    /// A notice that asks for nothing: it is shown without a shade and kept off the stack, so that the deselect key
    /// neither closes nor stops at it.
    bool isNotice = false;
    /// Where on the screen `show` puts the popup's origin; the centre when unset.
    std::optional<Vec2> screenPosition;
    /// Without `screenPosition`, how far from the screen's centre the origin lies, at the size the popup was built
    /// for; it follows the centre and the popup's scale when the window changes.
    Vec2 centreOffset;
    /// Of the shade that `show` lays under the popup.
    double shadeAlpha = 0.5;

    void show();
    void hide();
    /// What the deselect key does to the popup, when it may close it.
    virtual void dismiss() { hide(); }

protected:
    void onRemoved() override;

private:
    /// The popup's share of the screen now, against the screen it was built for.
    double share() const;
    void fitScreen();
    void moveToScreenPosition();

    Screen& screen_;
    PopupStack& stack_;
    /// The size of the screen when the popup was made.
    Size builtFor_;
    Ref<Shade> shade_;
};

}  // namespace drunvald
