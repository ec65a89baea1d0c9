/*
 * Builds, fills and places the box that describes the item picked in the upgrade overlay.
 * makeDescriptionBox has to run first, because it creates the texts and the background that the
 * other methods reach through description_. Each selection then sets the title and text, lets
 * describeNumbers collect a tower's figures as two parallel lists, and ends with the layout, which
 * measures the finished texts. A tower with a range also gets a circle on the board, remembered in
 * rangeCircle_.
 */
#include <fmt/format.h>

#include "board/grid/auras.h"
#include "engine/core/numbers.h"
#include "hud/upgrade_overlay.h"

namespace drunvald {
namespace {

constexpr double kTitleFont = 30;
constexpr double kTextFont = 21;
constexpr double kTitleRoomShare = 0.95;
/// Where the scene has no navigation column, the box keeps this share of the screen free at its edge.
constexpr double kScreenMarginShare = 0.1;
constexpr double kBackgroundPerTitle = 1.1;
constexpr double kTextWidthShare = 0.9;
constexpr double kWidestRing = 1.6;
constexpr double kDescriptionGap = 0.5;
constexpr double kDescriptionMargin = 3;

constexpr double kColumnGap = 15;
constexpr double kHeightPerText = 1.2;
constexpr double kHeightPadding = 30;
constexpr double kTitleTop = -0.45;
constexpr double kColumnsBelowTitle = 24;

constexpr Color kRangeFill{0.1, 1, 0, 0.1};
constexpr Color kRangeEdge{1, 0, 0};
constexpr double kRangeEdgeWidth = 1;

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i];
    return text;
}

}  // namespace

void UpgradeOverlay::makeDescriptionBox() {
    const double b = block();
    const double widestRing = (kWidestRing + kDescriptionGap) * b + kDescriptionMargin;
    const double screen = frame_.screen.width();
    const double edge = navigationWidth_ ? *navigationWidth_ / 2 : kScreenMarginShare * screen;
    // The title gets what is left of half the screen beside the widest ring and the edge. With a
    // screen of 1000, blocks of 50 and no navigation column that is 0.95 * (500 - 108 - 100) =
    // 277.4.
    const double titleWidth = kTitleRoomShare * (screen / 2 - widestRing - edge);
    const double width = kBackgroundPerTitle * titleWidth;

    Group& group = add<Group>();
    description_.group = &group;
    description_.background = &group.add<Image>("images/background/infoBG.png", Size{width, width});
    description_.title = &group.add<Text>({.font = kButtonFont,
                                           .fontSize = kTitleFont,
                                           .color = kFontColor,
                                           .width = titleWidth,
                                           .align = TextAlign::Center});
    description_.title->anchorY = 0;
    description_.text = &group.add<Text>({.font = kDescriptionFont,
                                          .fontSize = kTextFont,
                                          .color = kFontColor,
                                          .width = kTextWidthShare * width,
                                          .align = TextAlign::Center});
    description_.text->anchorY = 0;
    // Both columns are anchored at their top left corner, unlike the centred title and text, so
    // layoutDescription can set their left edges directly.
    for (Text** column : {&description_.names, &description_.values}) {
        *column = &group.add<Text>({.font = kInfotextFont, .fontSize = kTextFont, .color = kFontColor});
        (*column)->setAnchor(0, 0);
    }
}

void UpgradeOverlay::selectedAdvancedItem(const ElementRow& row) {
    if (scene_.editorMode()) return;
    description_.title->setText(frame_.translate(row.name));
    description_.group->isVisible = true;
    description_.group->toFront();
    std::vector<std::string> names;
    std::vector<std::string> values;
    description_.text->setText(row.description.empty() ? "" : frame_.translate(row.description));
    describeNumbers(row, names, values);
    // Additional info replaces the description set above, so a row that has both shows only this
    // one.
    if (!row.additionalInfo.empty()) description_.text->setText(frame_.translate(row.additionalInfo));
    description_.names->setText(joinLines(names));
    description_.values->setText(joinLines(values));
    // Has to come last: box height and column positions follow from the sizes of the texts just
    // set.
    layoutDescription();
}

// Appends to both lists in step, since line n of the names stands beside line n of the values once
// they are joined. A row without tower columns adds nothing.
void UpgradeOverlay::describeNumbers(const ElementRow& row, std::vector<std::string>& names,
                                     std::vector<std::string>& values) {
    if (!row.tower) return;
    const TowerColumns& tower = *row.tower;
    const TowerBonuses bonuses = board_.guardian.towerBonuses();
    if (tower.damage > 0) {
        names.push_back(frame_.translate("Avg. Damage") + ":");
        names.push_back(frame_.translate("Speed") + ":");
        values.push_back(fmt::format("{:.1f}", calculateTowerDamage(tower.damage, bonuses)));
        // The helper's result is a time between attacks, so its reciprocal is shown: 0.5 becomes
        // "2.0".
        values.push_back(fmt::format("{:.1f}", 1 / calculateTowerAttSpeed(tower.speed, bonuses.towerQuality)));
    }
    if (tower.range > 0) {
        // The old circle goes first, because showRangeCircle overwrites the reference without
        // removing what it pointed to.
        removeRangeCircle();
        const double blocks = calculateTowerRange(tower.range, 1, bonuses.towerQuality);
        names.push_back(frame_.translate("Range") + ":");
        values.push_back(fmt::format("{:.1f}", blocks));
        showRangeCircle(blocks);
    }
    if (tower.auraIDs.empty()) return;
    names.insert(names.end(), {"", frame_.translate("Auraeffects") + ": "});
    // Two empty values match the blank line and the heading, which keeps the effects below level
    // with their numbers.
    values.insert(values.end(), {"", ""});
    for (const ElementId id : tower.auraIDs) {
        const AuraItem* aura = findAuraByID(id);
        // An id without an aura in the table is skipped, and the remaining ones are still listed.
        if (!aura) continue;
        for (const AuraEffect& effect : aura->effects) {
            names.push_back("  " + frame_.translate(effect.description) + ": ");
            values.push_back(numberText(effect.value * 100) + " " + std::string(effect.unit));
        }
    }
}

void UpgradeOverlay::showRangeCircle(double blocks) {
    const BoardElement* element = element_.get();
    if (!element) return;
    // The circle lives in a layer of the board and not in the description's group, so hiding or
    // moving the box leaves it alone. Its radius turns blocks into stage units.
    Circle& circle = board_.field.layers.topAnimation.add<Circle>(element->position(), blocks * block(), kRangeFill);
    circle.setStroke(kRangeEdgeWidth, kRangeEdge);
    circle.toBack();
    rangeCircle_ = circle;
}

void UpgradeOverlay::removeRangeCircle() {
    if (Circle* circle = rangeCircle_.get()) circle->remove();
    rangeCircle_ = {};
}

void UpgradeOverlay::layoutDescription() {
    DescriptionBox& box = description_;
    Text& names = *box.names;
    Text& values = *box.values;
    const double columnsWidth = names.width() + kColumnGap + values.width();
    const double width = box.background->width();

    // The dividing line is the middle of the area beside the navigation column: 400 for a screen
    // of 1000 and a column of 200. A choice left of it puts the box on the right, any other on the
    // left.
    const double centre = frame_.screen.centre().x - (navigationWidth_ ? *navigationWidth_ / 2 : 0);
    const double offset = width / 2 + descriptionOffset_;
    box.group->setPosition({event_.x < centre ? offset : -offset, 0});

    // Text, names and title of 40, 60 and 30 give 1.2 * 130 + 30 = 186. The title then starts at
    // -83.7, the columns at -29.7 and the text at 30.3, measured from the box's centre.
    const double height = kHeightPerText * (box.text->height() + names.height() + box.title->height()) + kHeightPadding;
    box.background->setSize({width, height});
    box.title->setPosition({0, kTitleTop * height});
    const double columnsTop = box.title->y + box.title->height() + kColumnsBelowTitle;
    names.setPosition({-columnsWidth / 2, columnsTop});
    values.setPosition({names.x + names.width() + kColumnGap, columnsTop});
    box.text->setPosition({0, columnsTop + std::max(names.height(), values.height())});
}

}  // namespace drunvald
