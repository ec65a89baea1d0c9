#pragma once

#include <array>

#include "engine/stage/scroll_view.h"
#include "frame/ui/button.h"
#include "online/ui/outside_links.h"

namespace drunvald {

/// The frame that the small popups of the settings share: a parchment 60 % of the screen wide and as high as the
/// screen, a title bar with the heading and a bottom bar with "Close". Gives the parchment's size, and the heading and
/// the button, which a popup that changes the language speaks anew.
struct InfoFrame {
    Size size;
    Text& heading;
    Button& close;
};
InfoFrame addInfoFrame(Popup& popup, Frame& frame, std::string_view heading, Button::Callback onClose);

/// Who made the game, and the libraries and fonts that it is built with, each with its licence.
class CreditsPopup final : public Popup {
public:
    struct Section {
        /// A text key.
        std::string_view heading;
        /// Names of their own, shown as they stand; text keys where `namesAreKeys` is set.
        std::vector<std::string_view> names;
        bool namesAreKeys = false;
    };

    CreditsPopup(Group& parent, Frame& frame);

    static const std::array<Section, 5>& sections();
    ScrollView& view() const { return *view_; }

private:
    ScrollView* view_ = nullptr;
};

/// Links to the game's pages on five community services, as the installation's settings name them. A link that the
/// device cannot open falls back to the same page on the service's site for phones; a service of which the device can
/// open neither gets no button.
class CommunityPopup final : public Popup {
public:
    struct Service {
        std::string_view label;
        std::string_view icon;
    };
    /// In the order of `kCommunityServices`.
    static const std::array<Service, kCommunityServices.size()>& services();

    CommunityPopup(Group& parent, Frame& frame, const OutsideLinks& links);

    /// Whether the device can open the service's page through either of its links.
    static bool canOpen(Window& window, const CommunityLink& link);
    /// Whether any service would get a button.
    static bool offersAny(Window& window, const OutsideLinks& links);
    void open(const CommunityLink& link);

private:
    Frame& frame_;
};

}  // namespace drunvald
