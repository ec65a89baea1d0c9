#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace drunvald {

/// News of a trade that the server put in front of some reply: "INC", "REQ_DENIED", "OUT", "UPD", "X", "XREQ", "SUC".
struct PushedEvent {
    std::string word;
    std::vector<std::string> arguments;
};

/// What the request layer needs of the scene on which a request is booked. Each scene has its own.
class RequestScreen : public Mortal {
public:
    virtual ~RequestScreen() = default;

    /// Does nothing when the popup is up already.
    virtual void showWaitPopup() = 0;
    virtual void hideWaitPopup() = 0;
    /// `onOk` may be empty.
    virtual void alert(const std::string& text, std::function<void()> onOk) = 0;
    /// With OK and Cancel.
    virtual void confirm(const std::string& text, std::function<void()> onOk) = 0;
    virtual void goToLogin() = 0;
    virtual void onPushedEvent(const PushedEvent& event) = 0;

    /// When the scene was shown, in seconds of the wall clock. A scene that sets it keeps its wait popup up a little
    /// after a reply, so that it does not flicker between requests.
    std::optional<double> creationTime;

private:
    friend class Requests;
    Lifetime waitPopupHiding_;
};

}  // namespace drunvald
