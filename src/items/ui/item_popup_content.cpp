// The scrolling content of the item popup: heading, icon, requirements, comparison, stats and the sections of sets,
// void effects and kinds.

#include <algorithm>

#include "engine/stage/image.h"
#include "engine/stage/scroll_view.h"
#include "frame/ui/alert_popup.h"
#include "frame/ui/frame.h"
#include "guardian/guardian.h"
#include "items/item_names.h"
#include "items/item_sets.h"
#include "items/ui/item_popup.h"
#include "items/ui/item_slot.h"
#include "items/ui/skins_popup.h"

namespace drunvald {
namespace {

// Lays out the popup's scrolling content from top to bottom. The section methods take the height
// at which they start and return the height where the next section may begin, so buildContent
// carries one running offset through them. Sections that do not apply to the item hand the offset
// back unchanged. The comparison figures and the stat values start as empty texts kept in members;
// updateComparisonValues and refreshColumns fill them once everything stands, and can run again
// when the item or the guardian changes. The figures and columns themselves are worked out by the
// functions of item_popup_rules.
constexpr double kIconSize = 80;
constexpr double kMargin = 10;
constexpr double kColumnGap = 20;
constexpr double kSmallShare = 0.8;
// An item with this alloyID gets the red "Account Bound" mark in addHeading.
constexpr int kAccountBoundAlloy = 7;
constexpr Color kRequirementMissed{1, 0.1, 0.1};
constexpr Color kMaximumGreen{0, 1, 0.1};
constexpr Color kBonusGreen{0, 1, 0};
constexpr Color kPartNotWorn = Color::grey(0.5);
constexpr double kComparisonIconShare = 1.5;
constexpr double kComparisonFigureShare = 0.6;
constexpr double kComparisonMaxShare = 0.7;
// The wrap shares are taken of panel_.width, not of the scroll view's width that addHeading and
// addIconAndRequirements use.
constexpr double kSetTextWrapShare = 0.6;
constexpr double kSectionWrapShare = 0.8;
constexpr double kExtraScrollShare = 0.3;
constexpr double kSkinsShare = 0.4;
constexpr double kSkinsWidthShare = 0.9;

struct ComparisonIcon {
    std::string_view image, tooltipKey;
};
// The order must stay tower, offense, defense: the index of an entry here is also the index into
// the three arrays of WorthComparison, and so picks the figures shown beside the icon.
constexpr std::array<ComparisonIcon, 3> kComparisonIcons{{
    {"images/icons/stats_tower_icon.png", "TowerStatsComparison"},
    {"images/icons/stats_hero_icon.png", "OffenseStatsComparison"},
    {"images/icons/stats_defense_icon.png", "DefenseStatsComparison"},
}};

// The separator goes in only when the text so far is not empty, so {"a", "b"} with ", " gives "a,
// b" and an empty list gives "". Empty pieces at the front leave no separator behind.
std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string text;
    for (const std::string& piece : pieces) text += (text.empty() ? "" : std::string(separator)) + piece;
    return text;
}

}  // namespace

// The order of the calls is the order on the screen. The last two calls write into texts that the
// section methods create, so they must come after them.
void ItemPopup::buildContent() {
    double top = addHeading(kMargin);
    top = addIconAndRequirements(top);
    // Without a guardian there is nothing to compare with: comparisonRow_ stays null, no room is
    // taken, and updateComparisonValues returns at once.
    if (params_.guardian) {
        addComparisonRow(top);
        // addComparisonRow returns no height, so the room is counted here: at a font size of 20
        // the icons are 30 high and the content moves on by 60.
        top += 2 * fontSize() * kComparisonIconShare;
    }
    top = addStatRows(top);
    // A UID that refreshColumns puts at the end of the values column comes after the last stat
    // row, and this gap is where it falls.
    top += 1.5 * fontSize();
    top = addSetSection(top);
    top = addVoidSection(top);
    top = addExtraInformation(top);
    // The extra share of the screen height lets the last section be scrolled up clear of the
    // view's lower end.
    setScrollLength(top + kExtraScrollShare * services_.frame.screen.height());
    updateComparisonValues();
    refreshColumns();
}

double ItemPopup::addHeading(double top) {
    Group& content = scroll_->content();
    const double middle = scroll_->width() / 2;
    const double size = fontSize();
    const Item& item = params_.item;
    const Color rarity = item.rarity().color;
    // Placed at height 0 in half size and left out of the running offset, so the name below sits
    // at the same height with or without it.
    if (item.alloyID == kAccountBoundAlloy) {
        addText(content, services_.frame.translate("Account Bound"), {kMargin, 0}, size / 2, kRequirementMissed,
                TextAlign::Left);
    }
    const Text& name = addText(content, getItemName(services_.frame.state, item), {middle, top}, size, rarity,
                               TextAlign::Center, scroll_->width() - 2 * kMargin);
    // A long name may wrap within the margins, so the measured height is added and not a fixed
    // line height.
    top += name.height();
    // A set item of a rarity named "Rare" reads "Set Item, Rare"; other items show the rarity
    // alone.
    std::string grade = itemSetOf(item) ? services_.frame.translate("Set Item") + ", " : "";
    grade += services_.frame.translate(item.rarity().name);
    return top + addText(content, grade, {middle, top}, size, rarity, TextAlign::Center).height() + kMargin;
}

// Creates the group that replaceIcon needs. The background goes in once, and only for a rarity
// that has one; the picture and its frame are left to replaceIcon, so that they can be exchanged
// later without touching the background.
void ItemPopup::addIcon(Vec2 centre) {
    itemGroup_ = &scroll_->content().add<Group>();
    itemGroup_->setPosition(centre);
    if (!params_.item.rarity().itemBG.empty()) itemGroup_->add<Image>(params_.item.rarity().itemBG, square(kIconSize));
    replaceIcon();
}

// Needs itemGroup_ from addIcon. On the first call both pointers are null and nothing is removed;
// later calls overwrite each pointer right after its image is removed, so none is left pointing at
// the old one.
void ItemPopup::replaceIcon() {
    if (itemImage_) itemImage_->remove();
    itemImage_ = &addItemPicture(*itemGroup_, params_.item, kIconSize);
    // The frame's file does not change, but it is added anew so that it still comes after the new
    // picture in the group.
    if (frame_) frame_->remove();
    frame_ = &itemGroup_->add<Image>("images/items/itemBox.png", square(kIconSize));
}

// Two columns side by side: the icon with its optional skins button on the left, the class and
// level requirements on the right. The returned height lies below the longer of the two.
double ItemPopup::addIconAndRequirements(double top) {
    Group& content = scroll_->content();
    const Frame& frame = services_.frame;
    const Item& item = params_.item;
    addIcon({kMargin + kIconSize / 2, top + kIconSize / 2});
    double iconBottom = top + kIconSize;
    if (params_.changeType) {
        // The button's callback may run when the popup no longer exists. It therefore holds this
        // reference and tests it first, where a plain pointer could not tell.
        const Ref<ItemPopup> self(*this);
        const Button* skins =
            newCosmeticsButton({services_.frame, services_.requests, services_.upload},
                               {.g = content,
                                .item = item,
                                .position = {kMargin + kIconSize / 2, iconBottom + kSkinsShare * kIconSize},
                                .size = kSkinsShare * kIconSize,
                                .width = kSkinsWidthShare * kIconSize,
                                .update = [self] {
                                    if (!self) return;
                                    if (self->params_.update) self->params_.update();
                                    self->exitItemPopup();
                                }});
        // Room is taken only when a button was really made. With the icon at 80 the button has
        // size 32 and its centre 32 below the icon, so its lower edge lies at 32 + 16 = 48, which
        // is the 1.5 * 32 added here.
        if (skins) iconBottom += 1.5 * kSkinsShare * kIconSize;
    }

    const std::string path = advbox_["guardianPath"].stringOr("");
    std::vector<std::string> classes;
    // An item without a subtype, or whose subtype lists no classes, is open to every path and
    // shows "None". Once there is a list, the guardian's path has to be found in it.
    bool pathAllowed = true;
    if (const ItemSubTypeRow* subType = item.subType(); subType && !subType->classes.empty()) {
        pathAllowed = false;
        // The loop does not stop at a match, because it also collects the translated names of all
        // the classes for the text. The comparison uses the untranslated name, as the box stores
        // it.
        for (GuardianPath allowed : subType->classes) {
            classes.push_back(frame.translate(guardianPathName(allowed)));
            pathAllowed = pathAllowed || guardianPathName(allowed) == path;
        }
    }
    const std::string names = classes.empty() ? frame.translate("None") : join(classes, ", ");
    const double left = 2 * kMargin + kIconSize;
    const Text& restriction =
        addText(content, frame.translate("Class Restriction") + ": \n" + names, {left, top}, fontSize(),
                pathAllowed ? kFontColor : kRequirementMissed, TextAlign::Left, scroll_->width() - left - kMargin);
    const int required = levelRestriction(item);
    const Value& level = advbox_["guardianLevel"];
    // With no guardian level stored the requirement is not marked as missed. Otherwise an item of
    // level 20 turns red at level 19 and is normal at 20.
    const bool levelMet = !level.isSet() || required <= level.intOr(0);
    const Text& minimum = addText(content, frame.translate("Minimum Level") + ": " + std::to_string(required),
                                  {left, top + restriction.height()}, fontSize(),
                                  levelMet ? kFontColor : kRequirementMissed, TextAlign::Left);
    // The right column can be the longer one when the class list wraps over several lines, so both
    // ends are compared.
    const double below = std::max(iconBottom, minimum.y + minimum.height());
    return below + 0.5 * fontSize();
}

// Builds the row with empty figures, placed from the row's own left edge. updateComparisonValues
// writes the figures and then shifts the whole group to the middle.
void ItemPopup::addComparisonRow(double top) {
    comparisonRow_ = &scroll_->content().add<Group>();
    comparisonRow_->setPosition({0, top});
    const double icon = kComparisonIconShare * fontSize();
    const double figure = kComparisonFigureShare * fontSize();
    double left = 0;
    for (size_t category = 0; category < kComparisonIcons.size(); ++category) {
        const ComparisonIcon& row = kComparisonIcons[category];
        // A missing text leaves the icon without a tooltip instead of showing the key.
        const std::optional<std::string> tooltip = services_.frame.state.texts.find(row.tooltipKey);
        comparisonRow_->add<Button>(
            services_.frame, {.position = {left + icon / 2, icon / 2},
                              .size = square(icon),
                              .defaultFile = std::string(row.image),
                              .overIntensity = 0.3,
                              .tooltip = tooltip.value_or(""),
                              .onRelease = [this] {
                                  add<AlertPopup>(services_.frame,
                                                  {.alertText = services_.frame.translate("ComparisonRestriction")})
                                      .show();
                              }});
        const Vec2 at{left + icon + kMargin / 2, 0};
        comparisonNow_[category] = &addText(*comparisonRow_, "", at, figure, kFontColor, TextAlign::Left);
        // The "Max" line sits 1.2 figure heights below the current figure and is smaller, so that
        // both fit beside one icon: at a font size of 20 it starts at 14.4 and is 8.4 high, within
        // the icon's 30.
        comparisonMax_[category] = &addText(*comparisonRow_, "", at + Vec2{0, figure * 1.2},
                                            figure * kComparisonMaxShare, kMaximumGreen, TextAlign::Left);
        // The step is fixed, with four figure heights kept for the text, so the icons stay in
        // place whatever the figures say. At a font size of 20 it is 30 + 5 + 48 + 15 = 98.
        left += icon + kMargin / 2 + 4 * figure + icon / 2;
    }
}

// Can be called again after params_ has changed. The row exists only if there was a guardian when
// the content was built; if the guardian is gone since, the row is hidden and not removed, so that
// it can come back.
void ItemPopup::updateComparisonValues() {
    if (!comparisonRow_) return;
    if (!params_.guardian) {
        comparisonRow_->isVisible = false;
        return;
    }
    const WorthComparison worth = compareWithWornGear(params_.item, params_.guardian->itemStats);
    double width = 0;
    for (size_t category = 0; category < comparisonNow_.size(); ++category) {
        comparisonNow_[category]->setText(comparisonFigure(worth.current[category], worth.guardian[category]));
        comparisonMax_[category]->setText("Max " + comparisonFigure(worth.maximum[category], worth.guardian[category]));
        // The right edge of the widest reach is measured after the new texts are set. Positions
        // count from the row's left edge, so this is the row's whole width: 280 in a view of 400
        // puts the row at 60.
        width = std::max({width, comparisonNow_[category]->x + comparisonNow_[category]->width(),
                          comparisonMax_[category]->x + comparisonMax_[category]->width()});
    }
    comparisonRow_->x = (scroll_->width() - width) / 2;
    comparisonRow_->isVisible = true;
}

// Each label is a button of its own so that it can carry a tooltip, while the values and the
// bonuses are one text each with a line for each row. statRows_ records which stats have rows and
// which labels take two lines; without it the columns could not be lined up with the labels. The
// rows are appended and not cleared first, so this belongs in a single build of the content.
double ItemPopup::addStatRows(double top) {
    Group& content = scroll_->content();
    const Frame& frame = services_.frame;
    double widest = 0;
    double y = top;
    for (size_t stat : shownStats(params_.item)) {
        const std::string_view name = allItemStats()[stat].name;
        StatRow row = makeStatRow(stat, frame.translate(statLabelKey(name)));
        const std::optional<std::string> tooltip = frame.state.texts.find(std::string(name) + "_desc");
        auto& label = content.add<Button>(services_.frame, {.textButton = row.label,
                                                            .font = kButtonFont,
                                                            .fontSize = fontSize(),
                                                            .textAlignment = TextAlign::Left,
                                                            .tooltip = tooltip.value_or("")});
        // A button is placed by its centre, hence the half width and half height; the label's left
        // edge then stands at the margin.
        label.setPosition({kMargin + label.width() / 2, y + label.height() / 2});
        widest = std::max(widest, label.width());
        y += label.height();
        // Moved only after the button has taken its text from row.label.
        statRows_.push_back(std::move(row));
    }
    // The widest label is known only after the loop, so the columns are created here. Both start
    // at the same place; refreshColumns moves the bonuses to the right of the values.
    const double valuesLeft = kMargin + widest + kColumnGap;
    itemStatsValuesText_ = &addText(content, "", {valuesLeft, top}, fontSize(), kFontColor, TextAlign::Left);
    itemUpgradeValuesText_ = &addText(content, "", {valuesLeft, top}, fontSize(), kBonusGreen, TextAlign::Left);
    return y;
}

// Writes the values again after a change of the item, using the rows fixed by addStatRows. Before
// those texts exist it does nothing.
void ItemPopup::refreshColumns() {
    if (!itemStatsValuesText_) return;
    std::optional<std::string> uid;
    // An item without a UID passes an empty string here, which adds nothing visible to the column.
    if (services_.frame.state.databox["displayUID"].isSet()) uid = params_.item.uid.value_or("");
    itemStatsValuesText_->setText(statValuesColumn(params_.item, statRows_, uid));
    // At upgrade level 0 the bonus text is not touched; it is empty from its creation.
    if (params_.item.upgradeLvl.value_or(0) > 0) {
        itemUpgradeValuesText_->setText(statBonusColumn(params_.item, statRows_));
    }
    // Has to follow the setText of the values, since the place of the bonuses depends on how wide
    // the new values are.
    itemUpgradeValuesText_->x = itemStatsValuesText_->x + itemStatsValuesText_->width() + kColumnGap;
}

double ItemPopup::addSetSection(double top) {
    const ItemSetRow* set = itemSetOf(params_.item);
    const ItemSetVariant* variant = setVariantOf(params_.item);
    if (!set || !variant) return top;
    Group& content = scroll_->content();
    const Frame& frame = services_.frame;
    const double size = fontSize();
    const double small = kSmallShare * size;
    // Prefix and extension of a variant may be empty; these are kept away from the translation and
    // add nothing to the title.
    const auto textOf = [&](std::string_view key) { return key.empty() ? std::string() : frame.translate(key); };
    const std::string title =
        textOf(variant->namePrefix) + frame.translate(set->name) + textOf(variant->nameExt) + frame.translate(" Set");
    top += addText(content, title, {kMargin, top}, size, kSetTitleColor, TextAlign::Left).height();

    const WornSet* worn = nullptr;
    if (params_.guardian) {
        const auto& sets = params_.guardian->itemStats.itemSets;
        // Looks for the very variant of this item among the worn sets, so worn pieces of another
        // variant of the same set do not count. If none is found, worn stays null, all parts are
        // grey and the count is 0.
        const auto found = std::ranges::find(sets, variant, &WornSet::variant);
        if (found != sets.end()) worn = &*found;
    }
    const int wornCount = worn ? worn->count() : 0;
    for (std::string_view part : set->itemTypeReq) {
        const bool isWorn = worn && std::ranges::find(worn->equippedParts, part) != worn->equippedParts.end();
        const std::string line = "   " + std::string(set->name) + " " + std::string(part);
        top +=
            addText(content, line, {kMargin, top}, small, isWorn ? kSetColor : kPartNotWorn, TextAlign::Left).height();
    }
    top += size;
    // The place in setboni gives the number of parts needed: index 0 is the bonus for one part.
    // With three parts worn, indexes 0 to 2 are coloured as active and index 3, "4-Set:", stays
    // white.
    for (size_t index = 0; index < variant->setboni.size(); ++index) {
        const SetBonus& bonus = variant->setboni[index];
        // An entry without a stat only keeps the numbering of those after it right, so it is
        // passed over and not counted out.
        if (bonus.stat.empty()) continue;
        const int parts = static_cast<int>(index) + 1;
        const Color colour = parts <= wornCount ? kSetColor : kWhite;
        top += addText(content, std::to_string(parts) + frame.translate("-Set:"), {kMargin, top}, small, colour,
                       TextAlign::Left)
                   .height();
        // The line break with a space at the end makes the measured height include an empty line,
        // which parts this bonus from the next.
        top += addText(content, frame.translate(bonus.text) + "\n ", {kMargin + size, top}, small, colour,
                       TextAlign::Left, kSetTextWrapShare * panel_.width)
                   .height();
    }
    return top;
}

double ItemPopup::addVoidSection(double top) {
    const VoidItemRow* effect = voidEffectOf(params_.item);
    if (!effect) return top;
    Group& content = scroll_->content();
    const Frame& frame = services_.frame;
    top += addText(content, frame.translate("Voidlords_Blessing"), {kMargin, top}, fontSize(), kVoidItemTitleColor,
                   TextAlign::Left)
               .height();
    // The text is translated first and filled afterwards, because the placeholders stand in the
    // translated text.
    const std::string text =
        fillVoidText(frame.translate(effect->text), params_.item, effect->minvalue, effect->maxvalue);
    return top + addText(content, text, {kMargin, top}, kSmallShare * fontSize(), kVoidItemColor, TextAlign::Left,
                         kSectionWrapShare * panel_.width)
                     .height();
}

// Adds nothing, not even a gap, for an item without a subtype or a subtype without additional
// information.
double ItemPopup::addExtraInformation(double top) {
    const ItemSubTypeRow* subType = params_.item.subType();
    if (!subType || subType->additionalInfo.empty()) return top;
    // Orbs name a text; the other kinds hold the English text itself, under which the other languages keep theirs.
    const std::string text =
        services_.frame.state.texts.find(subType->additionalInfo).value_or(std::string(subType->additionalInfo));
    return top + addText(scroll_->content(), text, {kMargin, top}, kSmallShare * fontSize(), kItemInfoColor,
                         TextAlign::Left, kSectionWrapShare * panel_.width)
                     .height();
}

}  // namespace drunvald
