#pragma once

#include <array>
#include <string>
#include <string_view>

namespace drunvald {

/// The community services whose pages the community popup offers, as the installation's settings name them.
inline constexpr std::array<std::string_view, 5> kCommunityServices{"discord", "reddit", "facebook", "twitter",
                                                                    "instagram"};

/// The game's page on one community service: the link for the device's own app of that service, and the same page on
/// the service's site, which a device without that app still opens.
struct CommunityLink {
    std::string link;
    std::string fallbackLink;
};

/// The places outside the game that the installation's settings name. Each is empty unless the settings give it, and
/// the game offers no button that would lead to an empty one.
struct OutsideLinks {
    /// The e-mail address that the support notice names.
    std::string supportAddress;
    /// Where the new-version prompt leads.
    std::string storePage;
    /// In the order of `kCommunityServices`.
    std::array<CommunityLink, kCommunityServices.size()> community;
};

}  // namespace drunvald
