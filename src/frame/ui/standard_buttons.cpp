/*
 * Makes the buttons that many screens share, with sizes taken from the screen's height, and adds
 * them to the caller's group. The wide and the back buttons also pass through `place`, which
 * enters them in the caller's list. The synchronise button depends on two journals in the databox:
 * they are checked when it is made and again at each press, and the level journal goes before the
 * item journal.
 */
#include "frame/ui/standard_buttons.h"

#include <algorithm>

#include "frame/ui/alert_popup.h"

namespace drunvald {
namespace {

constexpr double kLabelShare = 0.4;
/// Of the screen's height.
constexpr double kLabelHeight = 1.0 / 11;
constexpr double kBackButtonSize = 1.0 / 8;
/// The back button's centre lies this many of its sizes in from the corner.
constexpr double kBackButtonInset = 0.6;
/// Labels up to this many bytes keep the full size on a back button.
constexpr double kBackLabelBytes = 6;
constexpr double kSyncButtonSize = 1.0 / 5;
constexpr double kSyncFontSize = 15;
constexpr double kCloseOverIntensity = -0.5;

constexpr std::string_view kLevelJournal = "msg_lvlSuccess";
constexpr std::string_view kItemUseJournal = "use_items_string";

// Returns the same button, so that making and listing it fit into one expression.
Button& place(ButtonPlace where, Button& button) {
    if (where.list) where.list->emplace_back(button);
    return button;
}

// An empty key means no label and is not looked up; `newBackButton` relies on this.
std::string translated(const Frame& frame, std::string_view key) {
    return key.empty() ? std::string{} : frame.translate(key);
}

}  // namespace

Button& newDefaultButton(Frame& frame, ButtonPlace where, std::string_view labelKey, Vec2 position,
                         Button::Callback onRelease) {
    const double height = where.screenHeight;
    const double standing = height / 12;
    // On a height of 720 the button stands 60 high and 120 wide. A row of 45 gives 0.75, so it
    // becomes 120 by 45 and its font shrinks by the same factor. A row of 80 is capped at 60 and
    // changes nothing, and 0 stands for no limit.
    const double flattened = where.rowHeight > 0 ? std::min(where.rowHeight, standing) / standing : 1;
    return place(where, where.group.add<Button>(frame, {.position = position,
                                                        .size = {height / 6, flattened * standing},
                                                        .defaultFile = "images/buttons/play2.png",
                                                        .overFile = "images/buttons/play2-over.png",
                                                        .label = translated(frame, labelKey),
                                                        .fontSize = flattened * height * kLabelHeight * kLabelShare,
                                                        .onRelease = std::move(onRelease)}));
}

Button& newBackButton(Frame& frame, ButtonPlace where, Button::Callback onRelease) {
    // On a height of 720 the button measures 90 and its inset is 54, which puts the centre at (54,
    // 666) and leaves 9 between the button and the two edges.
    const double inset = kBackButtonInset * kBackButtonSize * where.screenHeight;
    return newBackButtonInternal(frame, where, "", {inset, where.screenHeight - inset}, std::move(onRelease));
}

Button& newBackButtonInternal(Frame& frame, ButtonPlace where, std::string_view labelKey, Vec2 position,
                              Button::Callback onRelease) {
    const double height = where.screenHeight;
    std::string label = translated(frame, labelKey);
    // Twelve bytes halve the font. Bytes are counted, not letters, so a label in a script that
    // takes two bytes a letter starts to shrink after three letters. The empty label is handled
    // first, as it would divide by zero. This must come before the label is moved into the button.
    const double shrink = label.empty() ? 1 : std::min(1.0, kBackLabelBytes / static_cast<double>(label.size()));
    return place(where, where.group.add<Button>(frame, {.position = position,
                                                        .size = square(height * kBackButtonSize),
                                                        .defaultFile = "images/buttons/back.png",
                                                        .overFile = "images/buttons/back-over.png",
                                                        .label = std::move(label),
                                                        .fontSize = height * kLabelHeight * kLabelShare * shrink,
                                                        .onRelease = std::move(onRelease)}));
}

// One image serves both states; under the pointer only its intensity changes, so there is no
// second file as with the other buttons.
Button& newCloseButton(Frame& frame, CloseButtonParams params) {
    return params.g.add<Button>(frame, {.position = params.position,
                                        .size = square(params.size),
                                        .defaultFile = "images/buttons/close.png",
                                        .overIntensity = kCloseOverIntensity,
                                        .onRelease = std::move(params.onRelease)});
}

Button* newSyncButton(Frame& frame, Group& group, JournalResender& resender, std::function<void()> onAnswered) {
    const StorageBox& settings = frame.state.databox;
    // The caller has to check for null, which is the usual result once both journals are cleared.
    if (!settings[kLevelJournal].isSet() && !settings[kItemUseJournal].isSet()) return nullptr;

    // The server may have answered since the button was made, so the journals are looked at again.
    const auto resend = [&frame, &group, &resender, onAnswered = std::move(onAnswered)] {
        const StorageBox& box = frame.state.databox;
        std::string_view notice;
        // One press sends one journal. When both are pending, the item journal waits for a press
        // that finds the level journal cleared.
        if (box[kLevelJournal].isSet()) {
            resender.sendLevelSuccessMessage(group, true, onAnswered);
            notice = "Synchronising level progression with server...";
        } else if (box[kItemUseJournal].isSet()) {
            resender.itemRequestAllowed(group, true, onAnswered);
            notice = "Synchronising item state with server...";
        } else {
            // Neither is pending any more, so no request goes out and no notice appears.
            return;
        }
        group.add<AlertPopup>(frame, {.alertText = std::string(notice)}).show();
    };
    const double size = kSyncButtonSize * frame.screen.height();
    return &group.add<Button>(frame, {.position = frame.screen.centre(),
                                      .size = square(size),
                                      .defaultFile = "images/buttons/synchronise.png",
                                      .overFile = "images/buttons/synchronise-over.png",
                                      .label = "",
                                      .fontSize = kSyncFontSize,
                                      .onRelease = resend});
}

}  // namespace drunvald
