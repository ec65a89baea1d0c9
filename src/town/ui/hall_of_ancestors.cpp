/*
 * Builds a popup that lists supporters on three titled walls, one below the other, in a single
 * vertical scroll. The constructor decodes the stored text into three lists of supporters, then
 * lays out the walls in turn, handing the same running height from one to the next, so the order
 * of those calls is the order on the screen. A tap on an entry either hands its account id to the
 * caller's callback or raises an alert.
 */
#include "town/ui/hall_of_ancestors.h"

#include "engine/core/json.h"
#include "engine/core/numbers.h"
#include "engine/stage/image.h"
#include "frame/ui/alert_popup.h"
#include "frame/ui/wheel_scroll_view.h"
#include "town/rules/building_rules.h"

namespace drunvald {
namespace {

constexpr std::string_view kBackground = "images/background/townBG_down.png";
constexpr std::string_view kTitleBackground = "images/background/hall_title_bg.png";
constexpr double kWidthShare = 0.8;  ///< Of the screen.
/// The title plates: a share of the background's width, in the plate picture's own proportions.
constexpr double kTitleWidth = 0.36;
// Width over height, so the height comes from dividing by it: on a background 1000 wide a plate is
// 360 wide and 360 / (640 / 280) = 157.5 high.
constexpr double kTitleAspect = 640.0 / 280.0;
constexpr double kTitleFont = 0.2;  ///< Of a title's height.
/// An entry is as wide as the background and a fifth of a title high.
constexpr double kEntryShare = 0.2;
constexpr double kEntryFont = 0.7;  ///< Of an entry's height.
constexpr double kEntryFillAlpha = 0.06;
constexpr double kGap = 0.02;  ///< Of the background's height.
constexpr Color kShadow{0, 0, 0};
constexpr std::string_view kNoAccount = "This supporter has no active account listed to his name yet.";

// Each entry is read by position: name, text, account id. A position that is absent or null leaves
// the supporter's default in place, so a short entry still gives a row.
std::vector<Supporter> readWall(const Value& list) {
    std::vector<Supporter> wall;
    for (const Value& entry : list.items()) {
        Supporter supporter;
        const auto text = [&](std::size_t k) -> std::optional<std::string> {
            if (k >= entry.items().size() || entry[k].isNull()) return std::nullopt;
            return entry[k].toText();
        };
        if (const auto name = text(0)) supporter.name = *name;
        if (const auto said = text(1)) supporter.text = *said;
        // Account ids may come as text.
        if (entry.items().size() > 2) {
            // A number is taken as it is and anything else is parsed from its text, so 42 and "42"
            // name the same account.
            supporter.accountId = entry[2].asNumber() ? entry[2].asNumber() : parseNumber(entry[2].toText());
        }
        wall.push_back(std::move(supporter));
    }
    return wall;
}

}  // namespace

// Takes either an object that is already decoded or a string holding its JSON. Anything that does
// not end up as an object gives nothing, which the hall's constructor turns into three empty walls
// under their titles.
std::optional<SupporterWalls> readSupporters(const Value& text) {
    const std::optional<Value> decoded = text.isObject() ? std::optional(text) : parseJson(text.stringOr(""));
    if (!decoded || !decoded->isObject()) return std::nullopt;
    return SupporterWalls{.legends = readWall((*decoded)["legends"]),
                          .heroes = readWall((*decoded)["heroes"]),
                          .defenders = readWall((*decoded)["defenders"])};
}

HallOfAncestors& HallOfAncestors::openHallOfAncestors(Group& g, Services services, std::function<void()> onClose) {
    HallOfAncestors& hall = g.add<HallOfAncestors>(std::move(services));
    hall.onClose = std::move(onClose);
    return hall;
}

// The base class reads `services` before it is moved into the member, so the body must use
// `services_` only.
HallOfAncestors::HallOfAncestors(Group& g, Services services)
    : Popup(g, services.frame.screen, services.frame.popups), services_(std::move(services)) {
    const Size screen = services_.frame.screen.size();
    background_ = {kWidthShare * screen.width, kBuildingPanelHeightShare * screen.height};
    closesOnTapOutside = true;
    add<Image>(std::string(kBackground), background_);
    scroll_ = &add<WheelScrollView>(
        ScrollView::Params{.position = {}, .size = background_, .horizontalScrollDisabled = true});

    const SupporterWalls walls = readSupporters(services_.supporterTable["supporters"]).value_or(SupporterWalls{});
    double top = kGap * background_.height;
    addWall("Wall of Legends", walls.legends, top);
    addWall("Wall of Heroes", walls.heroes, top);
    addWall("Wall of Defenders", walls.defenders, top);
}

// `top` is the upper edge of the next free strip and is moved past what is added here. With a
// background of 1000 by 800 the gap is 16: a plate from 16 ends at 173.5, its rows of 31.5 start
// at 189.5, and after two of them the next wall starts at 268.5. An empty wall still shows its
// title.
void HallOfAncestors::addWall(std::string_view title, const std::vector<Supporter>& supporters, double& top) {
    Frame& frame = services_.frame;
    const Size plate{kTitleWidth * background_.width, kTitleWidth * background_.width / kTitleAspect};
    titles_.push_back(&scroll_->content().add<Button>(
        frame, Button::Params{.position = {background_.width / 2, top + plate.height / 2},
                              .size = plate,
                              .defaultFile = std::string(kTitleBackground),
                              .label = frame.translate(title),
                              .labelShadow = kShadow,
                              .fontSize = kTitleFont * plate.height}));
    top += plate.height + kGap * background_.height;

    const Size row{background_.width, kEntryShare * plate.height};
    for (const Supporter& supporter : supporters) {
        // The handler holds its own copy of the supporter, because the lists live only as long as
        // the constructor runs.
        Button& entry = scroll_->content().add<Button>(
            frame, Button::Params{.position = {background_.width / 2, top + row.height / 2},
                                  .size = row,
                                  .defaultFill = Color{1, 1, 1, kEntryFillAlpha},
                                  .label = supporter.name + " - " + supporter.text,
                                  .labelShadow = kShadow,
                                  .fontSize = kEntryFont * row.height,
                                  .onRelease = [this, supporter] { tapped(supporter); }});
        // A plain fill, without the edge that marks a missing picture.
        if (auto* fill = dynamic_cast<Rect*>(&entry.defaultButton())) fill->setStroke(0, kShadow);
        entries_.push_back(&entry);
        top += row.height;
    }
    top += kGap * background_.height;
}

// Both an account id and a callback are needed to open an account; when either is absent the alert
// is shown instead. The alert is added to the hall's parent, beside the hall and not inside it.
void HallOfAncestors::tapped(const Supporter& supporter) {
    if (supporter.accountId && services_.openAccount) return services_.openAccount(*supporter.accountId, *this);
    parent()
        ->add<AlertPopup>(services_.frame, AlertPopup::Params{.alertText = services_.frame.translate(kNoAccount)})
        .show();
}

}  // namespace drunvald
