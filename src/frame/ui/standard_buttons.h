#pragma once

#include <vector>

#include "frame/ui/button.h"
#include "frame/ui/journal_resender.h"

namespace drunvald {

/// Where a standard button goes: into `group`, and also into `list` when one is given, such as the buttons that a
/// controller moves between. Their sizes follow the screen's height.
struct ButtonPlace {
    Group& group;
    std::vector<Ref<Button>>* list = nullptr;
    double screenHeight = 0;
    /// Above 0, a row lower than the button: the wide button is flattened to it and keeps its width, so that a long
    /// label stays as large as the row allows.
    double rowHeight = 0;
};

/// The wide wooden button with a translated label.
Button& newDefaultButton(Frame& frame, ButtonPlace place, std::string_view labelKey, Vec2 position,
                         Button::Callback onRelease = {});

/// The arrow in the bottom left corner that leads back.
Button& newBackButton(Frame& frame, ButtonPlace place, Button::Callback onRelease);
/// A back button anywhere, with a label whose font shrinks for labels longer than six bytes.
Button& newBackButtonInternal(Frame& frame, ButtonPlace place, std::string_view labelKey, Vec2 position,
                              Button::Callback onRelease);

struct CloseButtonParams {
    Group& g;
    double size = 0;
    Vec2 position;
    Button::Callback onRelease;
};

/// The red cross of a window.
Button& newCloseButton(Frame& frame, CloseButtonParams params);

/// A button in the middle of the screen that sends the unconfirmed journals again, or null when none is pending.
/// `onAnswered` runs when the server has answered; the callers remove the button there.
Button* newSyncButton(Frame& frame, Group& group, JournalResender& resender, std::function<void()> onAnswered);

}  // namespace drunvald
