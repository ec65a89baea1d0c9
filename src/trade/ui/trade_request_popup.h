#pragma once

#include "frame/ui/popup.h"
#include "online/requests.h"

namespace drunvald {

class Frame;

/// Another player asks for a trade: Accept or Decline. Every way of closing it but Accept and the requester's own
/// withdrawal declines, exactly once.
class TradeRequestPopup final : public Popup {
public:
    struct Params {
        std::string user;
        std::function<void(const std::string& user)> accept;
        std::function<void(const std::string& user)> decline;
        /// Asks whether to block the user for the run; given, Decline asks it and `block` takes an OK.
        std::function<void(const std::string& question, std::function<void()> onOk, std::function<void()> onEnd)>
            askBlock{};
        std::function<void(const std::string& user)> block{};
    };

    TradeRequestPopup(Group& parent, Frame& frame, Params params);

    const std::string& user() const { return params_.user; }
    /// Closes; unless `answered`, declines first. A closed popup does nothing.
    void hideRequest(bool answered);
    void dismiss() override { hideRequest(false); }

private:
    void addChoice(double x, Size size, std::string label, std::function<void()> action);
    void onDecline();

    Frame& frame_;
    Params params_;
    bool open_ = true;
    bool declined_ = false;
};

}  // namespace drunvald
