#pragma once

#include "items/item.h"

namespace drunvald {

/// One square picture of an item's icon. Its edge and centre are in multiples of the icon's size, from the middle.
struct ItemIconLayer {
    std::string_view image;
    double size = 1;
    double x = 0;
    double y = 0;
    int frame = 0;  ///< Above 0 when the image is an alloy's sheet.
};

/// The layers of an item's icon from bottom to top: an orb's emblem, the picture, a set's badge, the upgrade stars.
std::vector<ItemIconLayer> itemIconLayers(const Item& item);

/// Every picture that some item's icon draws.
std::vector<std::string_view> itemIconPictures();

}  // namespace drunvald
