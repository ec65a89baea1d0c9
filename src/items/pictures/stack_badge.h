#pragma once

#include "engine/stage/group.h"
#include "engine/stage/image.h"
#include "engine/stage/text.h"
#include "items/item.h"

namespace drunvald {

/// The count of a stack, drawn on its slot. Both parts are null for an item that does not stack.
struct StackBadge {
    Ref<Image> stackBG;
    Ref<Text> stackSizeText;
};

/// Adds the count badge to the lower right of a slot group `size` wide, when the item's kind stacks.
StackBadge createStackBG(Group& slotGroup, const Item& item, double size);

/// The badge's background picture.
std::string_view stackBadgePicture();

}  // namespace drunvald
