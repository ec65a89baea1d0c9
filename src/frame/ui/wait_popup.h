#pragma once

#include <optional>
#include <string>

#include "frame/ui/button.h"

namespace drunvald {

/// A message that stays while the game waits for something, such as the server's answer. It has no OK; a Cancel only
/// when there is something to withdraw.
class WaitPopup : public Popup {
public:
    struct Params {
        /// The translated "Warning" when absent.
        std::optional<std::string> alertText;
        /// Gives the popup its Cancel button.
        Button::Callback onButtonCancel;
    };

    WaitPopup(Group& parent, Frame& frame, Params params);

    /// Unless `silent`, withdraws what is waited for first.
    void hide(bool silent);
    void dismiss() override { hide(false); }

private:
    Button::Callback onButtonCancel_;
};

}  // namespace drunvald
