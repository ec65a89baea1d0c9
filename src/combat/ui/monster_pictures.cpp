/*
 * Draws monsters from the catalogue's shared sheets as still pictures or buttons. Both take their
 * side length from `monsterPictureFactor`, and the scroll view uses the same factor for its slots,
 * so spacing follows the drawn size.
 */
#include "combat/ui/monster_pictures.h"

#include <set>

namespace drunvald {
namespace {

constexpr double kHiddenWhenDisabled = -0.9;
constexpr double kFirstSlot = 0.1;
constexpr double kSlotShare = 1.1;

}  // namespace

double monsterPictureFactor(SpriteCatalogue& sprites, const MonsterItem& monster) {
    // A sheet that is not registered has no option, and the diameter alone then counts.
    const SheetOption* option = sprites.sheetOption(&sprites.sheet(monster.look()));
    return monster.diameter() * (option ? option->sizeMulti : 1);
}

Image& addMonsterImg(Group& parent, SpriteCatalogue& sprites, const MonsterItem& monster, Vec2 position, double size) {
    // At size 50, with a diameter of 1.2 and a `sizeMulti` of 1.5, the side is 90 and the
    // picture's centre lies 45 above `position.y`.
    const double side = size * monsterPictureFactor(sprites, monster);
    Image& picture = parent.add<Image>(sprites.sheet(monster.look()), monster.defaultFrame, Size{side, side},
                                       Vec2{position.x, position.y - 0.5 * side});
    if (monster.fillColor) picture.fillColor = *monster.fillColor;
    return picture;
}

Button& addMonsterBtn(Group& parent, Frame& frame, SpriteCatalogue& sprites, const MonsterItem& monster, double y,
                      double size, Button::Callback onRelease) {
    const double side = size * monsterPictureFactor(sprites, monster);
    return parent.add<Button>(frame, {.position = {0, y},
                                      .size = {side, side},
                                      .sheet = &sprites.sheet(monster.look()),
                                      .defaultFrame = monster.defaultFrame,
                                      .fillColor = monster.fillColor,
                                      .insensitiveIntensity = kHiddenWhenDisabled,
                                      .onRelease = std::move(onRelease)});
}

void fillEnemiesScrollview(std::span<const std::vector<int>> idLists, ScrollView& view, Frame& frame,
                           SpriteCatalogue& sprites, double size, std::vector<Ref<Button>>& buttons) {
    std::set<int> shown;
    double left = kFirstSlot * size;
    for (const std::vector<int>& ids : idLists) {
        for (const int id : ids) {
            const MonsterItem* monster = findMonsterByID(id);
            // The set spans all the lists, so an id repeated in a later list is skipped too, and
            // neither case uses up a slot.
            if (!monster || !shown.insert(id).second) continue;
            // At size 50 and factor 1 a slot is 55 wide. The first starts at 5 and centres its
            // button on 32.5, the second on 87.5, which leaves a gap of 5 between them.
            const double slot = size * kSlotShare * monsterPictureFactor(sprites, *monster);
            Button& button = addMonsterBtn(view.content(), frame, sprites, *monster, view.height() / 2, size);
            button.x = left + slot / 2;
            buttons.emplace_back(button);
            left += slot;
        }
    }
}

}  // namespace drunvald
