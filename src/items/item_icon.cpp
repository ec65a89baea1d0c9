/*
 * Turns an item into a stack of square pictures, pushed bottom first, so that drawing them in
 * order gives the finished icon. The emblem, the badge and the stars are added just where the item
 * calls for them. A second function gathers the pictures from the tables without looking at an
 * item, so an image newly used by the layers has to be added there too.
 */
#include "items/item_icon.h"

#include "items/item_sets.h"

namespace drunvald {
namespace {

constexpr std::string_view kBacking = "images/items/setBG.png";
constexpr std::string_view kStar = "images/items/round-star.png";
constexpr std::string_view kVoidBacking = "images/items/setBG_glowing.png";
constexpr std::string_view kVoidEmblem = "images/items/voidlord.png";
constexpr double kEmblemSize = 0.45;
constexpr double kEmblemBackingSize = 1.2 * kEmblemSize;
constexpr double kBadgeSize = 0.3;
constexpr double kBadgeBackingSize = 0.33;
constexpr double kBadgeOffset = 0.25;
constexpr double kStarSize = 0.14;
constexpr double kStarColumn = -0.33;
constexpr double kStarCorner = -0.4;
constexpr double kIconEdge = 0.5;
constexpr int kLevelsPerLargeStar = 5;

void addBadge(std::vector<ItemIconLayer>& layers, std::string_view backing, std::string_view emblem) {
    // The backing goes in first and is 0.03 wider, so a thin rim of it shows round the emblem.
    layers.push_back({backing, kBadgeBackingSize, kBadgeOffset, kBadgeOffset});
    layers.push_back({emblem, kBadgeSize, kBadgeOffset, kBadgeOffset});
}

/// A large star stands for five levels and a larger one for ten. The small ones stop at the icon's edge.
void addStars(std::vector<ItemIconLayer>& layers, int level) {
    double top = kStarCorner;
    if (level >= kLevelsPerLargeStar) {
        const bool isTen = level >= 2 * kLevelsPerLargeStar;
        const double size = kStarSize * (isTen ? 2 : 1.5);
        layers.push_back({kStar, size, kStarCorner + size / 2, kStarCorner + size / 2});
        level -= kLevelsPerLargeStar * (isTen ? 2 : 1);
        top += size;
    }
    // At level 7 the large star is 0.21 wide, which moves `top` from -0.4 to -0.19, and two small
    // stars follow at -0.12 and 0.02. The edge matters above level 14: below the star for ten just
    // four small ones fit, so level 16 looks like 14.
    for (int star = 0; star < level && top + kStarSize * (star + 1) <= kIconEdge; ++star) {
        layers.push_back({kStar, kStarSize, kStarColumn, top + kStarSize * (star + 0.5)});
    }
}

}  // namespace

std::vector<ItemIconLayer> itemIconLayers(const Item& item) {
    std::vector<ItemIconLayer> layers;
    if (const ItemSubTypeRow* subType = item.subType(); subType && !subType->bottomImage.empty()) {
        layers.push_back({kBacking, kEmblemBackingSize});
        layers.push_back({subType->bottomImage, kEmblemSize});
    }
    layers.push_back({.image = item.alloy().itemSheet, .frame = itemSheetFrame(item)});
    // A void effect hides the set's badge, since both would sit in the same place.
    if (voidEffectOf(item)) {
        addBadge(layers, kVoidBacking, kVoidEmblem);
    } else if (const ItemSetRow* set = itemSetOf(item)) {
        addBadge(layers, kBacking, set->setImage);
    }
    addStars(layers, item.upgradeLvl.value_or(0));
    return layers;
}

std::vector<std::string_view> itemIconPictures() {
    std::vector<std::string_view> pictures{kBacking, kStar, kVoidBacking, kVoidEmblem};
    // Alloy ids must run from 1 without a gap, because the first id that is not found ends the
    // loop.
    for (int id = 1; const AlloyRow* alloy = findAlloy(id); ++id) pictures.push_back(alloy->itemSheet);
    for (const ItemSetRow& set : allItemSets()) pictures.push_back(set.setImage);
    using enum ItemClass;
    for (const ItemClass itemClass : {Armour, Accessory, Weapon, Consumable, Rune, Material, Recipe}) {
        for (int id = 1; id <= countSubTypes(itemClass); ++id) {
            const std::string_view emblem = getSubTypeByClass(itemClass, id)->bottomImage;
            if (!emblem.empty()) pictures.push_back(emblem);
        }
    }
    return pictures;
}

}  // namespace drunvald
