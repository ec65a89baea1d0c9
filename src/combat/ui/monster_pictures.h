#pragma once

#include <span>
#include <vector>

#include "combat/rows/monster_items.h"
#include "combat/sprites/sprite_catalogue.h"
#include "engine/stage/scroll_view.h"
#include "frame/ui/button.h"

namespace drunvald {

/// How large a monster's picture is drawn for a given size: its diameter, and more for a sheet whose figure fills only
/// part of its frame.
double monsterPictureFactor(SpriteCatalogue& sprites, const MonsterItem& monster);

/// The monster's picture, `size` times its factor square, standing with its bottom edge at `position.y`.
Image& addMonsterImg(Group& parent, SpriteCatalogue& sprites, const MonsterItem& monster, Vec2 position, double size);

/// The same picture as a button, centred on `y`.
Button& addMonsterBtn(Group& parent, Frame& frame, SpriteCatalogue& sprites, const MonsterItem& monster, double y,
                      double size, Button::Callback onRelease = {});

/// One button for each monster found in the lists, each once, left to right along the middle of the view: the level
/// popup's preview and the battle's strip of the coming horde. The buttons are also handed to `buttons`.
void fillEnemiesScrollview(std::span<const std::vector<int>> idLists, ScrollView& view, Frame& frame,
                           SpriteCatalogue& sprites, double size, std::vector<Ref<Button>>& buttons);

}  // namespace drunvald
