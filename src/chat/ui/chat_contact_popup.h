#pragma once

#include <functional>
#include <string>

#include "engine/core/geometry.h"
#include "frame/ui/popup.h"

namespace drunvald {

class Frame;

/// The writer of a line, as a tap on its name gives it.
struct ChatContact {
    std::string name;
    std::string accountName;
    /// -1 for the server's own lines.
    int userId = -1;
};

/// The small menu beside a tapped sender name: the profile, a private message, a trade request, or nothing. Each
/// button closes it after its action.
class ChatContactPopup final : public Popup {
public:
    struct Params {
        ChatContact target;
        /// Of the tapped name, on the screen.
        Bounds nameBounds;
        std::function<void(const ChatContact&)> openProfile, writePrivate, requestTrade;
    };

    ChatContactPopup(Group& parent, Frame& frame, Params params);

private:
    void addChoice(int row, std::string label, std::function<void(const ChatContact&)> action);

    Frame& frame_;
    Params params_;
    Size button_;
};

}  // namespace drunvald
