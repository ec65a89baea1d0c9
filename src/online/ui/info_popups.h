#pragma once

#include <array>

#include "frame/ui/button.h"

namespace drunvald {

/// The frame that the small popups of the settings share: a parchment 60 % of the screen wide and as high as the
/// screen, a title bar with the heading and a bottom bar with "Close". Gives the parchment's size.
Size addInfoFrame(Popup& popup, Frame& frame, std::string_view heading, Button::Callback onClose);

/// The people and sources behind the game, in three sections.
class CreditsPopup final : public Popup {
public:
    struct Section {
        std::string_view heading;
        std::vector<std::string_view> names;
    };

    CreditsPopup(Group& parent, Frame& frame);

    static const std::array<Section, 3>& sections();

private:
    Frame& frame_;
};

/// Links to the game's pages on five community services. A link that the device cannot open falls back to the same
/// page on the service's site for phones.
class CommunityPopup final : public Popup {
public:
    struct Service {
        std::string_view label;
        std::string_view icon;
        std::string_view link;
        std::string_view fallbackLink;
    };
    static const std::array<Service, 5>& services();

    CommunityPopup(Group& parent, Frame& frame);

    void open(const Service& service);

private:
    Frame& frame_;
};

}  // namespace drunvald
