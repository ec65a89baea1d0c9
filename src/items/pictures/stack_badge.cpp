/*
 * Adds a background and a count to a slot's group when the item's subtype has a stack limit, and
 * returns references to both parts. Their sizes and positions are shares of the slot's edge,
 * measured from its centre.
 */
#include "items/pictures/stack_badge.h"

#include "engine/core/numbers.h"
#include "frame/state/global_data.h"

namespace drunvald {
namespace {

constexpr std::string_view kBadgeImage = "images/talents/talentCountBG.png";
// In shares of the slot's edge, from its centre, x right and y down.
constexpr Size kBadgeShare{0.3, 0.2};
constexpr Vec2 kBadgeCentreShare{0.3, 0.35};
constexpr double kCountShare = 0.75;  ///< Of the badge's height.

}  // namespace

StackBadge createStackBG(Group& slotGroup, const Item& item, double size) {
    const ItemSubTypeRow* subType = item.subType();
    if (!subType || !subType->stack) return {};
    // For a slot 100 wide the badge is 30 by 20, centred at (30, 35), and the count's font size is
    // 15.
    const Size badgeSize = kBadgeShare * size;
    const Vec2 centre = Vec2{kBadgeCentreShare.x, kBadgeCentreShare.y} * size;
    Image& badge = slotGroup.add<Image>(kBadgeImage, badgeSize, centre);
    // A stackable item without a count is shown as 1.
    Text& count = slotGroup.add<Text>({.text = numberText(item.count.value_or(1)),
                                       .position = centre,
                                       .font = kInfotextFont,
                                       .fontSize = kCountShare * badgeSize.height,
                                       .color = kFontColor,
                                       .align = TextAlign::Center});
    return {Ref<Image>(badge), Ref<Text>(count)};
}

std::string_view stackBadgePicture() {
    return kBadgeImage;
}

}  // namespace drunvald
