/*
 * Builds the credits and community popups on one shared frame. `addInfoFrame` lays the parchment,
 * bars, heading and close button first and returns the parchment's size, from which each
 * constructor derives its own measures before placing its contents on top. Widths, bars and text
 * all scale with the parchment's width, while its height is the screen's. The community popup
 * decides with `canOpen` which services get a button, and `open` puts the same question to the
 * window again when one is tapped.
 */
#include "online/ui/info_popups.h"

#include "engine/stage/image.h"
#include "frame/ui/wheel_scroll_view.h"

namespace drunvald {
namespace {

constexpr double kWidthShare = 0.6;
/// The bars' height, as a share of the parchment's width.
constexpr double kBarShare = 0.12;
constexpr double kTextShare = 0.045;
constexpr double kHeadingScale = 1.5;

}  // namespace

// Shows the heading exactly as given and translates only "Close", so a caller that wants a
// translated heading passes it in translated, as `LanguagePopup` does. The returned heading and
// button are references into the popup and must not be used after it is gone.
InfoFrame addInfoFrame(Popup& popup, Frame& frame, std::string_view heading, Button::Callback onClose) {
    // On a screen of 1000 by 800 the parchment is 600 by 800, each bar 72 high, plain text 27 and
    // the heading 40.5.
    const Size size{kWidthShare * frame.screen.width(), frame.screen.height()};
    const double bar = kBarShare * size.width;
    const double textSize = kTextShare * size.width;
    popup.add<Image>("images/background/townBG_down.png", size);
    // Positions count from the popup's middle with y growing downwards. For a height of 800 and a
    // bar of 72 the top bar's middle lies at (72 - 800) / 2 = -364, and the bottom bar mirrors it
    // at 364.
    const Vec2 top{0, (bar - size.height) / 2};
    popup.add<Image>("images/background/bottomBarBackground.png", Size{size.width, bar}, top);
    Text& title = popup.add<Text>({.text = std::string(heading),
                                   .position = top,
                                   .font = kButtonFont,
                                   .fontSize = kHeadingScale * textSize,
                                   .color = kFontColor,
                                   .align = TextAlign::Center});
    const Vec2 bottom{0, (size.height - bar) / 2};
    popup.add<Image>("images/background/bottomBarBackground.png", Size{size.width, bar}, bottom);
    Button& close = popup.add<Button>(frame, {.position = bottom,
                                              .size = {0.3 * size.width, 0.6 * bar},
                                              .defaultFile = "images/buttons/play2.png",
                                              .overFile = "images/buttons/play2-over.png",
                                              .label = frame.translate("Close"),
                                              .fontSize = textSize,
                                              .onRelease = std::move(onClose)});
    return {.size = size, .heading = title, .close = close};
}

// Built at the first call and kept until the program ends, so the returned reference and the views
// on string literals in it stay valid.
const std::array<CreditsPopup::Section, 5>& CreditsPopup::sections() {
    static const std::array<Section, 5> kSections{{
        {"Creators", {"CreditsTeam"}, true},
        {"Music By", {"CreditsTeam"}, true},
        {"Graphics By", {"CreditsTeam"}, true},
        // What the game links, as its build files name it, and the fonts behind the game's font names; each licence
        // by its standard identifier, which reads the same in every language.
        {"CreditsLibraries",
         {"SDL2, SDL2_image: Zlib", "libepoxy: MIT", "FreeType: FTL", "HarfBuzz: MIT", "utfcpp: BSL-1.0",
          "OpenAL Soft: LGPL-2.0-or-later", "libsndfile: LGPL-2.1-or-later", "libcurl: curl",
          "libsecret: LGPL-2.1-or-later", "JSON for Modern C++: MIT", "pugixml: MIT", "{fmt}: MIT"}},
        {"CreditsFonts",
         {"Vollkorn: OFL-1.1", "Linux Biolinum: GPL-2.0-or-later WITH Font-exception-2.0 OR OFL-1.1",
          "Liberation Sans, Liberation Mono: GPL-2.0-only WITH Font-exception-2.0"}},
    }};
    return kSections;
}

CreditsPopup::CreditsPopup(Group& parent, Frame& frame) : Popup(parent, frame.screen, frame.popups) {
    const Size size = addInfoFrame(*this, frame, "Credits", [this] { hide(); }).size;
    const double bar = kBarShare * size.width;
    const double textSize = kTextShare * size.width;
    // Fills the height between the two bars. It needs no position, since the bars are equally high
    // and the space between them is centred on the popup.
    auto& view = add<WheelScrollView>(
        ScrollView::Params{.size = {size.width, size.height - 2 * bar}, .horizontalScrollDisabled = true});
    view_ = &view;
    double top = 0.5 * textSize;
    // Adds one line at `top` and moves `top` down by 1.3 font sizes, so the calls must come in
    // reading order. Within the content x counts from the left edge, which makes half the width
    // the middle.
    const auto line = [&](std::string text, double fontSize) {
        auto& shown = view.content().add<Text>({.text = text,
                                                .position = {size.width / 2, top},
                                                .font = kButtonFont,
                                                .fontSize = fontSize,
                                                .color = kFontColor,
                                                .align = TextAlign::Center});
        shown.anchorY = 0;
        // Only the width of a long line is reined in here. `top` still advances by the font size
        // asked for, so a shrunken line keeps the same spacing as its neighbours.
        shown.shrinkToFit({0.9 * size.width, 0});
        top += 1.3 * fontSize;
    };
    for (const Section& section : sections()) {
        // With a text size of 27, `top` starts at 13.5, the first heading stands at 21.6 and its
        // first name at 56.7; names then follow 24.57 apart.
        top += 0.3 * textSize;
        line(frame.translate(section.heading), textSize);
        for (std::string_view name : section.names) {
            line(section.namesAreKeys ? frame.translate(name) : std::string(name), 0.7 * textSize);
        }
    }
    // Set after the loop because only then does `top` hold the full height of the text; the extra
    // text size leaves a margin below the last line.
    view.setScrollHeight(top + textSize);
}

// The constructor uses one index for this list and for `links.community`, so both must keep the
// same order. Too many entries would not compile, but too few would leave empty ones at the end.
const std::array<CommunityPopup::Service, kCommunityServices.size()>& CommunityPopup::services() {
    static const std::array<Service, kCommunityServices.size()> kServices{{
        {"Discord", "images/buttons/discord.png"},
        {"Reddit", "images/buttons/reddit.png"},
        {"Facebook", "images/buttons/facebook.png"},
        {"Twitter", "images/buttons/twitter.png"},
        {"Instagram", "images/buttons/instagram.png"},
    }};
    return kServices;
}

bool CommunityPopup::canOpen(Window& window, const CommunityLink& link) {
    return window.canOpenUrl(link.link) || window.canOpenUrl(link.fallbackLink);
}

bool CommunityPopup::offersAny(Window& window, const OutsideLinks& links) {
    return std::ranges::any_of(links.community, [&window](const CommunityLink& link) { return canOpen(window, link); });
}

CommunityPopup::CommunityPopup(Group& parent, Frame& frame, const OutsideLinks& links)
    : Popup(parent, frame.screen, frame.popups), frame_(frame) {
    const Size size = addInfoFrame(*this, frame, "Community", [this] { hide(); }).size;
    // Holds indices rather than services, since an index leads to both the label and the link.
    // Rows are numbered by their place in this list, so a service left out leaves no gap.
    std::vector<std::size_t> offered;
    for (std::size_t index = 0; index < services().size(); ++index) {
        if (canOpen(frame.engine.window, links.community[index])) offered.push_back(index);
    }
    const Size button{0.5 * size.width, 0.09 * size.width};
    const double step = 1.3 * button.height;
    // Centres the column of buttons: three rows lie at -step, 0 and step, a single one at 0. The
    // count becomes a double before 1 is taken off, as an unsigned 0 would wrap around.
    const double first = -step * (static_cast<double>(offered.size()) - 1) / 2;
    for (std::size_t row = 0; row < offered.size(); ++row) {
        const Service& service = services()[offered[row]];
        // The callback holds its own copy of the link, so a tap does not depend on `links`
        // outliving the constructor.
        auto& shown = add<Button>(frame, {.position = {0, first + step * static_cast<double>(row)},
                                          .size = button,
                                          .defaultFile = "images/buttons/play2.png",
                                          .overFile = "images/buttons/play2-over.png",
                                          .label = std::string(service.label),
                                          .fontSize = 0.8 * kTextShare * size.width,
                                          .labelOffset = {0.1 * button.width, 0},
                                          .writableSpace = 0.65,
                                          .onRelease = [this, link = links.community[offered[row]]] { open(link); }});
        // Placed from the button's middle: the icon is 0.8 button heights wide and its middle lies
        // half a height from the left edge, which leaves a margin of 0.1 heights. The label is
        // shifted right to make room.
        auto& icon = shown.add<Image>(std::string(service.icon), square(0.8 * button.height),
                                      Vec2{0.5 * button.height - button.width / 2, 0});
        shown.addSensitivityElement(icon);
    }
}

void CommunityPopup::open(const CommunityLink& link) {
    Window& window = frame_.engine.window;
    // The fallback is opened without a check of its own: for a link that was given a button,
    // `canOpen` has already found that one of the two can be opened.
    window.openUrl(window.canOpenUrl(link.link) ? link.link : link.fallbackLink);
}

}  // namespace drunvald
