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

Size addInfoFrame(Popup& popup, Frame& frame, std::string_view heading, Button::Callback onClose) {
    const Size size{kWidthShare * frame.screen.width(), frame.screen.height()};
    const double bar = kBarShare * size.width;
    const double textSize = kTextShare * size.width;
    popup.add<Image>("images/background/townBG_down.png", size);
    const Vec2 top{0, (bar - size.height) / 2};
    popup.add<Image>("images/background/bottomBarBackground.png", Size{size.width, bar}, top);
    popup.add<Text>({.text = std::string(heading),
                     .position = top,
                     .font = kButtonFont,
                     .fontSize = kHeadingScale * textSize,
                     .color = kFontColor,
                     .align = TextAlign::Center});
    const Vec2 bottom{0, (size.height - bar) / 2};
    popup.add<Image>("images/background/bottomBarBackground.png", Size{size.width, bar}, bottom);
    popup.add<Button>(frame, {.position = bottom,
                              .size = {0.3 * size.width, 0.6 * bar},
                              .defaultFile = "images/buttons/play2.png",
                              .overFile = "images/buttons/play2-over.png",
                              .label = frame.translate("Close"),
                              .fontSize = textSize,
                              .onRelease = std::move(onClose)});
    return size;
}

const std::array<CreditsPopup::Section, 3>& CreditsPopup::sections() {
    static const std::array<Section, 3> kSections{{
        {"Creators", {"Mara Holt", "Tobias Renn"}},
        {"Music By", {"Ilse Varga"}},
        {"Graphics By",
         {"Mara Holt: the interface", "Tobias Renn: the maps and the town", "Ilse Varga: the monsters",
          "Jonas Brey: the towers", "Pia Lund: the items", "Edda Kross: the guardians",
          "Fonts: Vollkorn, Linux Libertine, Liberation Mono"}},
    }};
    return kSections;
}

CreditsPopup::CreditsPopup(Group& parent, Frame& frame) : Popup(parent, frame.screen, frame.popups), frame_(frame) {
    const Size size = addInfoFrame(*this, frame, "Credits", [this] {
        frame_.state.sounds.play("tap");
        hide();
    });
    const double bar = kBarShare * size.width;
    const double textSize = kTextShare * size.width;
    auto& view = add<WheelScrollView>(
        ScrollView::Params{.size = {size.width, size.height - 2 * bar}, .horizontalScrollDisabled = true});
    double top = 0.5 * textSize;
    const auto line = [&](std::string_view text, double fontSize) {
        auto& shown = view.content().add<Text>({.text = std::string(text),
                                                .position = {size.width / 2, top},
                                                .font = kButtonFont,
                                                .fontSize = fontSize,
                                                .color = kFontColor,
                                                .align = TextAlign::Center});
        shown.anchorY = 0;
        shown.shrinkToFit({0.9 * size.width, 0});
        top += 1.3 * fontSize;
    };
    for (const Section& section : sections()) {
        top += 0.3 * textSize;
        line(section.heading, textSize);
        for (std::string_view name : section.names) line(name, 0.7 * textSize);
    }
}

const std::array<CommunityPopup::Service, 5>& CommunityPopup::services() {
    static const std::array<Service, 5> kServices{{
        {"Discord", "images/buttons/discord.png", "discord://invite/drunvald", "https://discord.gg/drunvald"},
        {"Reddit", "images/buttons/reddit.png", "reddit://r/drunvald", "https://m.reddit.com/r/drunvald"},
        {"Facebook", "images/buttons/facebook.png", "fb://page/drunvald", "https://m.facebook.com/drunvald"},
        {"Twitter", "images/buttons/twitter.png", "twitter://user?screen_name=drunvald",
         "https://mobile.twitter.com/drunvald"},
        {"Instagram", "images/buttons/instagram.png", "instagram://user?username=drunvald",
         "https://m.instagram.com/drunvald"},
    }};
    return kServices;
}

CommunityPopup::CommunityPopup(Group& parent, Frame& frame) : Popup(parent, frame.screen, frame.popups), frame_(frame) {
    const Size size = addInfoFrame(*this, frame, "Community", [this] { hide(); });
    const Size button{0.5 * size.width, 0.09 * size.width};
    const double step = 1.3 * button.height;
    const double first = -step * (static_cast<double>(services().size()) - 1) / 2;
    for (size_t index = 0; index < services().size(); ++index) {
        const Service& service = services()[index];
        auto& shown = add<Button>(frame, {.position = {0, first + step * static_cast<double>(index)},
                                          .size = button,
                                          .defaultFile = "images/buttons/play2.png",
                                          .overFile = "images/buttons/play2-over.png",
                                          .label = std::string(service.label),
                                          .fontSize = 0.8 * kTextShare * size.width,
                                          .labelOffset = {0.1 * button.width, 0},
                                          .writableSpace = 0.65,
                                          .onRelease = [this, &service] { open(service); }});
        auto& icon = shown.add<Image>(std::string(service.icon), square(0.8 * button.height),
                                      Vec2{0.5 * button.height - button.width / 2, 0});
        shown.addSensitivityElement(icon);
    }
}

void CommunityPopup::open(const Service& service) {
    Window& window = frame_.engine.window;
    window.openUrl(window.canOpenUrl(service.link) ? service.link : service.fallbackLink);
    frame_.state.sounds.play("tap");
}

}  // namespace drunvald
