#pragma once

#include "engine/stage/group.h"
#include "items/item.h"

namespace drunvald {

/// The item's picture, `size` square, as a group of its icon layers centred on `position`: the alloy's frame beneath
/// the item's own drawing, a set's badge and the stars above.
Group& addItemPicture(Group& parent, const Item& item, double size, Vec2 position = {});

}  // namespace drunvald
