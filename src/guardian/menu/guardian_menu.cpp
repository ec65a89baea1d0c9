/*
 * Shows a guardian with its equipment, stats, talents and skills, either the player's own for
 * changing or another player's for viewing. The constructor builds all widgets around the figure,
 * and update() then brings them in line with the adventure's storage box. Popups opened from here
 * receive a context whose callback leads back to update(), so a change made in them shows at once.
 * A self-renewing timer keeps the figure moving from show() until destroy(), after which the
 * menu's entry points do nothing.
 */
#include "guardian/menu/guardian_menu.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/numbers.h"
#include "frame/state/string_operations.h"
#include "frame/ui/description_popup.h"
#include "frame/ui/standard_buttons.h"
#include "guardian/guardian.h"
#include "guardian/menu/menu_figure_host.h"
#include "guardian/menu/menu_marks.h"
#include "guardian/skills/skills_popup.h"
#include "items/item_string.h"
#include "items/ui/bag_rules.h"
#include "items/ui/item_slot.h"
#include "online/ui/guardian_preview.h"

namespace drunvald {
namespace {

constexpr double kReadOnlyShare = 0.8;
constexpr double kSideOffset = 200;
constexpr double kReadOnlySideOffset = 160;
constexpr double kVerticalMargins = 200;
constexpr double kInnerMargin = 10;
constexpr double kBottomBarShare = 1.8 / 12;
constexpr double kStatShare = 0.3;
constexpr double kReadOnlyFigureShift = 0.1;
constexpr double kMenuActionInterval = 10000;
constexpr double kShadeAlpha = 0.01;
constexpr double kMarkShare = 0.3;

constexpr double kTitleWidth = 0.8;
constexpr double kTitleHeight = 0.35;
constexpr double kTitleDrop = 0.1;
constexpr double kTitleFont = 0.075;
constexpr double kTitleWritable = 0.8;

constexpr double kBigButtonWidth = 1.0 / 6;
constexpr double kBigButtonHeight = 1.0 / 12;
constexpr double kBigButtonFont = 0.4;
constexpr double kLongLabelBytes = 7;
constexpr double kSkillsDistance = 1.1;
constexpr double kTalentsMarkInset = 8;
constexpr Color kBigButtonLabel{1, 1, 0.6};

constexpr double kBackInsetShare = 1.0 / 80;
constexpr double kEncyclopaediaDistance = 1.2;
constexpr double kEncyclopaediaOver = -0.5;
constexpr double kEncyclopaediaOverSize = 0.95;

constexpr double kIdleInterval = 2000;
constexpr double kUpdateSwing = 500;

/// The figure idles through the same three sequences as the guardian's portrait on its creation.
constexpr auto& kIdleAnimations = GuardianPreview::kSequences;

// The sheet holds one picture per slot: the slot's number, counted from 1, picks the frame.
const ImageSheet kEmptySlotSheet{
    .path = "images/background/defaultItemBackground.png", .frameSize = {100, 100}, .frameCount = 20};
}  // namespace

GuardianMenu::GuardianMenu(Group& parent, Frame& frame, GuardianMenuParams params)
    : Popup(parent, frame.screen, frame.popups),
      frame_(frame),
      params_(std::move(params)),
      figureHost_(std::make_unique<MenuFigureHost>(params_.popups, frame.state.globalData.speedMode)) {
    const Size screen = frame_.screen.size();
    const double share = params_.otherPlayerStats ? kReadOnlyShare : 1;
    // The panel's origin is its centre. On a screen of 1000 by 600 a read-only menu measures 800
    // by 480, so x runs from -400 to 400, and the bottom bar takes 0.15 * 480 = 72.
    panel_ = Bounds::around({}, {share * screen.width, share * screen.height});
    sideOffset_ = params_.otherPlayerStats ? kReadOnlySideOffset : kSideOffset;
    bottomBarHeight_ = kBottomBarShare * panel_.height();
    isNotice = !params_.otherPlayerStats;
    shadeAlpha = kShadeAlpha;
    addBackground();
    // The order matters from here on: the columns need the figure's position, the title needs the
    // item size and column height, and the talents and skills buttons line up with the right
    // column.
    addFigure();
    addColumns();
    addTitle();
    addTalentsAndSkills();
    statPanel_ = &add<StatPanel>(frame_, StatPanel::Params{.panel = panel_,
                                                           .bottomBarHeight = bottomBarHeight_,
                                                           .onTabChosen = [this] { update(); },
                                                           .alertParent = this->parent()});
    addBackAndEncyclopaedia();
}

GuardianMenu::~GuardianMenu() = default;

StorageBox& GuardianMenu::advbox() const {
    return frame_.state.advbox.slot(params_.adventureID);
}

std::string GuardianMenu::slotKey(int slot) const {
    return fmt::format("guardianSlot{}", slot);
}

// Made anew for each call, so that a popup gets the current view and figure. Without a view in the
// parameters the menu's parent serves.
MenuPopupContext GuardianMenu::context() {
    return {.view = params_.view ? *params_.view : *parent(),
            .adventureID = params_.adventureID,
            .guardian = *guardian_,
            .otherPlayerStats = params_.otherPlayerStats,
            .update = [self = Ref<GuardianMenu>(*this)] {
                // A popup may outlive the menu or close after destroy() has begun, so the callback
                // tests both the reference and the flag before it touches anything.
                if (self && !self->destroyed_) self->update();
            }};
}

void GuardianMenu::addBackground() {
    add<Image>("images/background/townBG_down.png", panel_.size());
    // The navigation width is left free at the right end. With a panel of 1000 and a navigation of
    // 200 the bar is 800 wide and its centre lies at -500 + 400 = -100.
    const double barWidth = panel_.width() - params_.navigationWidth;
    add<Image>("images/background/bottomBarBackground.png", Size{barWidth, bottomBarHeight_},
               Vec2{panel_.xMin + barWidth / 2, panel_.yMax - bottomBarHeight_ / 2});
}

void GuardianMenu::addFigure() {
    const double width = frame_.screen.width();
    // The player's own figure stands midway between the left 30% of the panel and the navigation.
    // With a width of 1000 and a navigation of 100 that is the middle of 300 and 900, which is 600
    // from the left or 100 right of the centre.
    const double x = params_.otherPlayerStats
                         ? kReadOnlyFigureShift * panel_.width()
                         : (width - params_.navigationWidth + kStatShare * panel_.width()) / 2 - width / 2;
    figurePosition_ = {x, 0};
    guardian_ = &add<Guardian>(frame_, GuardianParams{.position = figurePosition_,
                                                      .blocksize = 2 * sideOffset_,
                                                      .host = figureHost_.get(),
                                                      .adventureID = params_.adventureID,
                                                      .actionInterval = kMenuActionInterval,
                                                      .otherPlayerStats = params_.otherPlayerStats,
                                                      .noTouch = true});
}

void GuardianMenu::addColumns() {
    columnHeight_ = panel_.height() - kVerticalMargins;
    // The slots share what the inner margins leave over: a panel 820 high gives columns of 620, of
    // which the slots divide 600 evenly.
    itemSize_ = (columnHeight_ - 2 * kInnerMargin) / kColumnSlots;
    const Size columnSize{itemSize_ + 2 * kInnerMargin, columnHeight_};
    leftItemGroup_ = &add<Group>(figurePosition_ - Vec2{sideOffset_, 0});
    rightItemGroup_ = &add<Group>(figurePosition_ + Vec2{sideOffset_, 0});
    for (Group* column : {leftItemGroup_, rightItemGroup_}) {
        column->add<Image>("images/background/itemBackground.png", columnSize);
    }
    // The left column takes the numbers from 1 and the right column those that follow, with the
    // last number kept for the bottom slot. updateSlot() uses the background and button of each
    // number up to kSlotCount untested, so no number may be left out here.
    for (int i = 1; i <= kColumnSlots; ++i) {
        const Vec2 at{0, kInnerMargin - columnHeight_ / 2 + itemSize_ * (i - 0.5)};
        addSlot(i, *leftItemGroup_, at);
        addSlot(i + kColumnSlots, *rightItemGroup_, at);
    }
    bottomItemGroup_ = &add<Group>();
    bottomItemGroup_->add<Image>("images/background/itemBackground.png", square(itemSize_ + 2 * kInnerMargin));
    addSlot(kSlotCount, *bottomItemGroup_, {});
    placeBottomGroup();
    // Tied to the bottom group, this puts the group back in its place when the screen is laid out
    // anew.
    frame_.screen.relayout.add(*bottomItemGroup_, [this] { placeBottomGroup(); });
}

void GuardianMenu::placeBottomGroup() {
    // Brings the lower edge of the bottom box level with that of the columns. For a column of 620
    // and items of 100, y is 310 - 50 - 10 = 250, and the box, 120 high, ends at 310.
    const double y = rightItemGroup_->y + columnHeight_ / 2 - itemSize_ / 2 - kInnerMargin;
    bottomItemGroup_->setPosition({figurePosition_.x, y});
}

void GuardianMenu::addSlot(int slot, Group& column, Vec2 position) {
    // Slots count from 1 and the array from 0.
    Slot& entry = slots_[static_cast<size_t>(slot - 1)];
    entry.column = &column;
    entry.bg = &column.add<Image>(kEmptySlotSheet, slot, square(itemSize_), position);
    entry.button = &column.add<Button>(frame_, Button::Params{.position = position,
                                                              .size = square(itemSize_),
                                                              .defaultFile = "images/buttons/itemBox.png",
                                                              .overFile = "images/buttons/itemBoxPressed.png",
                                                              .onRelease = [this, slot] { onItemSelected(slot); }});
}

void GuardianMenu::addTitle() {
    // The free width between the two columns, from which the title takes all its measures. With an
    // offset of 200 and items of 100 it is 400 - 120 = 280, so the title is 224 wide and 98 high.
    const double gap = 2 * sideOffset_ - (itemSize_ + 2 * kInnerMargin);
    const StorageBox& box = advbox();
    // A missing name or level shows as a question mark. The label is put together only here, and
    // update() does not renew it.
    const std::optional<std::string> name = box["name"].asString();
    const Value& level = box["guardianLevel"];
    const std::string label = fmt::format("{}, {} {}", name ? utf8Decode(*name) : "?", frame_.translate("LvL"),
                                          level.isNull() ? std::string("?") : level.toText());
    title_ = &add<Button>(frame_, Button::Params{.position = {figurePosition_.x, kTitleDrop * gap - columnHeight_ / 2},
                                                 .size = {kTitleWidth * gap, kTitleHeight * gap},
                                                 .defaultFile = "images/background/hall_title_bg.png",
                                                 .label = label,
                                                 .labelColor = kFontColor,
                                                 .labelShadow = kBlack,
                                                 .font = kButtonFont,
                                                 .fontSize = kTitleFont * gap,
                                                 .writableSpace = kTitleWritable});
}

void GuardianMenu::addTalentsAndSkills() {
    const double height = kBigButtonHeight * panel_.height();
    const Size size{kBigButtonWidth * panel_.height(), height};
    const double y = panel_.yMax - bottomBarHeight_ / 2;
    const double right = rightItemGroup_->x;
    const std::string talents = frame_.translate("Talents");
    // Labels longer than seven bytes get a smaller font in proportion: ten bytes give a factor of
    // 0.7. The length is in bytes, so letters that UTF-8 stores in several bytes count more than
    // once. The lower bound of 1 avoids a division by zero for an empty translation.
    const double shrink = std::min(1.0, kLongLabelBytes / static_cast<double>(std::max<size_t>(talents.size(), 1)));
    Button::Params look{.position = {right - size.width / 2, y},
                        .size = size,
                        .defaultFile = "images/buttons/play2.png",
                        .overFile = "images/buttons/play2-over.png",
                        .label = talents,
                        .labelColor = kBigButtonLabel,
                        .font = kButtonFont,
                        .fontSize = kBigButtonFont * height * shrink,
                        .onRelease = [this] { params_.popups->openTalents(context()); }};
    talentsButton_ = &add<Button>(frame_, look);
    // The same parameters serve for the skills button, one button width and a tenth further left.
    // Its font size goes back to the full value, since the shrinking was worked out for the
    // talents label.
    look.position.x -= kSkillsDistance * size.width;
    look.label = frame_.translate("btn_Skills");
    look.fontSize = kBigButtonFont * height;
    look.onRelease = [this] { params_.popups->openSkills(context()); };
    skillsButton_ = &add<Button>(frame_, look);
    talentsButton_->addLabelDependency(*skillsButton_);
    talentsMark_ = &add<Image>("images/icons/exclamation.png", square(kMarkShare * size.width),
                               Vec2{right - kTalentsMarkInset, y - height / 2});
    rememberSpells();
}

void GuardianMenu::rememberSpells() {
    // Emptied first, because update() calls this again after each refresh of the abilities and the
    // names would otherwise pile up.
    availableSpells_.clear();
    for (const Ability& ability : guardian_->abilityList) {
        if (ability.available && checkForType(&ability, "spell")) availableSpells_.emplace_back(ability.name);
    }
}

void GuardianMenu::addBackAndEncyclopaedia() {
    const double height = panel_.height();
    backButton_ = &newBackButton(frame_, ButtonPlace{.group = *this, .screenHeight = height}, [this] {
        if (params_.onBack) params_.onBack();
    });
    const double side = backButton_->defaultButton().width();
    if (params_.otherPlayerStats) {
        const double inset = kBackInsetShare * height;
        // Puts the button into the lower left corner of the smaller panel. For a panel 800 high
        // the inset is 10 on both sides.
        backButton_->setPosition({panel_.xMin + inset + side / 2, panel_.yMax - inset - side / 2});
        // A read-only menu ends here and has no encyclopaedia button, so encyclopaediaButton_ is
        // not set in that case.
        return;
    }
    // The panel's coordinates start at its centre, so the position is moved by the panel's upper
    // left corner.
    backButton_->setPosition(backButton_->position() + Vec2{panel_.xMin, panel_.yMin});
    encyclopaediaButton_ = &add<Button>(
        frame_, Button::Params{.position = backButton_->position() + Vec2{kEncyclopaediaDistance * side, 0},
                               .size = square(side),
                               .defaultFile = "images/buttons/dictionary.png",
                               .overIntensity = kEncyclopaediaOver,
                               .overSizeMulti = kEncyclopaediaOverSize,
                               .onRelease = [this] { params_.popups->openEncyclopaedia(context().view); }});
    // The button shines until the wiki tutorial is marked as shown. This is tested once, when the
    // menu is built.
    encyclopaediaButton_->setShine(!frame_.state.databox["tutorialWikiShown"].isSet());
}

StatFigure GuardianMenu::statFigure() const {
    return {.stats = guardian_->stats,
            .level = guardian_->level,
            .mana = guardian_->mana,
            .path = parseGuardianPath(advbox()["guardianPath"].stringOr(""))};
}

void GuardianMenu::show() {
    if (destroyed_) return;
    if (isNotice) {
        // The shade goes into the parent rather than the menu, and the toFront() below then brings
        // the menu over it.
        shade_ = parent()->add<Shade>(frame_.screen, Shade::Params{.popup = this, .alpha = kShadeAlpha});
    }
    Popup::show();
    playSprites();
    update();
    toFront();
    backButton_->toFront();
    // Comes last, so that the hint opens over a menu that is already up to date and in front.
    showRuneTutorial();
}

// Brings slots, figure and stat panel in line with the storage box. The slots come first; the
// spell names are gathered after the abilities are refreshed, and the stat rows are built from the
// figure's new stats. Choosing a tab in the stat panel also runs all of this.
void GuardianMenu::update() {
    if (destroyed_) return;
    for (int slot = 1; slot <= kSlotCount; ++slot) updateSlot(slot);
    // Unspent points are a call to the owner; a read-only snapshot cannot spend them.
    talentsMark_->isVisible = !params_.otherPlayerStats && talentsMarkShown(advbox());
    guardian_->updateStats(true, true, kSlotCount);
    guardian_->updateAbilities();
    rememberSpells();
    guardian_->playSequence("_ATTACK", false, kUpdateSwing);
    statPanel_->rebuildRows(statFigure());
    backButton_->toFront();
    // Called at the end, when the menu is complete. The callback must not lead back to update(),
    // since nothing here stops a repeated entry.
    if (params_.update) params_.update();
}

void GuardianMenu::updateSlot(int slot) {
    Slot& entry = slots_[static_cast<size_t>(slot - 1)];
    const std::string shown = advbox()[slotKey(slot)].stringOr("");
    // An unchanged item keeps its picture and mark. A slot without an item is worked through each
    // time even if its text is the same, because its mark depends on which items are available
    // now.
    if (shown == entry.itemString && isItemSlotText(entry.itemString)) return;
    entry.itemString = shown;
    clearSlot(entry);
    if (isItemSlotText(shown)) {
        if (std::optional<Item> item = stringToItem(shown)) showItem(entry, *item);
    }
    // Tests the parsed item and not the text, so a text that looks like an item but cannot be read
    // also gets the empty slot's picture.
    if (!entry.item) entry.bg->setImage(kEmptySlotSheet, slot);
    // The query decides whether a search is made at all, and its rarity is the least that a found
    // item must have to earn the mark.
    if (const std::optional<BetterItemQuery> query = betterItemQuery(slot, shown)) {
        const CandidateProbe probe{.changeType = std::string(getItemTypeBySlot(slot)),
                                   .slotKey = slotKey(slot),
                                   .minimumRarity = query->minimumRarity};
        if (params_.popups->itemsAvailable(context(), probe)) addMark(entry);
    }
    // The item's picture was added after the button and would lie over it. The button has to be
    // raised first and the mark after it, so that the mark stays on top.
    entry.button->toFront();
    if (entry.exclamationMark) entry.exclamationMark->toFront();
}

void GuardianMenu::clearSlot(Slot& entry) {
    entry.item.reset();
    // The pointers are reset together with the removal, because onItemSelected() and the next
    // updateSlot() read them to tell whether a picture or mark exists.
    if (entry.image) entry.image->remove(), entry.image = nullptr;
    if (entry.exclamationMark) entry.exclamationMark->remove(), entry.exclamationMark = nullptr;
    entry.bg->setImage("");
}

void GuardianMenu::showItem(Slot& entry, const Item& item) {
    entry.item = item;
    if (const std::string_view background = item.rarity().itemBG; !background.empty()) {
        entry.bg->setImage(background);
        entry.bg->setSize(square(itemSize_));
    }
    entry.image = &addItemPicture(*entry.column, item, itemSize_, entry.button->position());
}

void GuardianMenu::addMark(Slot& entry) {
    const double side = kMarkShare * itemSize_;
    // The mark sits in the lower right of the slot. For an item size of 100 it is 30 wide and
    // reaches from 15 to 45 off the centre, within the slot's half width of 50.
    entry.exclamationMark = &entry.column->add<Image>("images/icons/exclamation.png", square(side),
                                                      entry.button->position() + Vec2{side, side});
}

void GuardianMenu::onItemSelected(int slot) {
    if (destroyed_) return;
    const Slot& entry = this->slot(slot);
    const MenuSlot menuSlot{.key = slotKey(slot), .changeType = std::string(getItemTypeBySlot(slot))};
    // A filled slot opens its item in a read-only menu too, only without the means to change it.
    // The mark's presence doubles as the sign that an upgrade is available.
    if (entry.item) {
        params_.popups->openItemPopup(context(),
                                      EquippedItemRequest{.item = *entry.item,
                                                          .slot = menuSlot,
                                                          .slotbox = advbox(),
                                                          .changeable = !params_.otherPlayerStats,
                                                          .upgradeAvailable = entry.exclamationMark != nullptr});
        return;
    }
    // An empty slot leads to the selection only for the player's own guardian, and only if the
    // slot has an item type to choose from.
    if (params_.otherPlayerStats || menuSlot.changeType.empty()) return;
    params_.popups->openItemSelection(context(), menuSlot);
}

// Shows the rune hint once, for the first available spell with a damage element for which a
// fitting rune can be found.
void GuardianMenu::showRuneTutorial() {
    StorageBox& settings = frame_.state.databox;
    if (settings["tutorialRunesShown"].isSet()) return;
    for (const Ability& ability : guardian_->abilityList) {
        if (!ability.available || !checkForType(&ability, "spell") || ability.name.empty() || !ability.damageElement) {
            continue;
        }
        const CandidateProbe probe{.changeType = "Rune", .changeSubType = runeHintSubtype(ability)};
        // When no spell has a fitting rune, the flag stays unset and the search is made again the
        // next time the menu is shown.
        if (!params_.popups->itemsAvailable(context(), probe)) continue;
        settings.set("tutorialRunesShown", true);
        const std::string spell(ability.name);
        context()
            .view
            .add<DescriptionPopup>(frame_,
                                   DescriptionPopup::Params{.imagefile = "images/icons/spells_button.png",
                                                            .imagefile2 = "images/abilities/" + spell + ".png",
                                                            .noFinger = true,
                                                            .alertText = replaceAll(frame_.translate("Tutorial_runes1"),
                                                                                    "XXspellXX", spell)})
            .show();
        return;
    }
}

void GuardianMenu::playSprites() {
    // The timer fires once and then sets up the next one. spriteTimer_ thus holds the latest,
    // which is the one that destroy() has to cancel.
    spriteTimer_ = frame_.engine.timers.after(*this, kIdleInterval, [this] {
        if (destroyed_) return;
        switchAnimation();
        playSprites();
    });
}

void GuardianMenu::switchAnimation() {
    Random& random = frame_.state.random;
    const GuardianPreview::Sequence* pick = &random.pick(kIdleAnimations);
    // A repeat is drawn again only once, so the same sequence can still follow itself. With three
    // equally likely sequences this happens in 1 of 9 cases instead of 1 of 3.
    if (pick->name == lastAnimation_) pick = &random.pick(kIdleAnimations);
    lastAnimation_ = pick->name;
    guardian_->playSequence(pick->name, false, pick->milliseconds);
}

void GuardianMenu::dismiss() {
    // Closing a read-only menu is left to the owner's onBack, and the menu does not destroy itself
    // here. Without that callback it goes the ordinary way.
    if (params_.otherPlayerStats && params_.onBack) {
        params_.onBack();
        return;
    }
    destroy();
}

void GuardianMenu::destroy() {
    if (destroyed_) return;
    // Set before anything is taken down, so that a callback reaching the menu during the steps
    // below returns at once. It also makes a second destroy() harmless.
    destroyed_ = true;
    // Cancelled before the figure goes, because the idle callback plays sequences on guardian_.
    spriteTimer_.cancel();
    if (shade_) shade_->hide();
    if (guardian_->spriter) guardian_->spriter->pause();
    guardian_->destroy();
    Popup::hide();
}

}  // namespace drunvald
