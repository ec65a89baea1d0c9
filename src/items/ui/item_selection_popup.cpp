/*
 * Lists the bag items that suit one target slot in a popup half the screen wide and hands the
 * player's choice back through the caller's callbacks. The constructor lays out the frame, then
 * update() walks the bag and builds one row per entry; show() later lifts the popup over a shade.
 * A row's button ends in choose(), while a tap on the row opens an item popup whose callbacks
 * rebuild the list, close it, or both. Closing goes through exitItemPopup(), which acts once and
 * removes the group after a delay.
 */
#include "items/ui/item_selection_popup.h"

#include <algorithm>

#include "engine/core/numbers.h"
#include "engine/stage/image.h"
#include "engine/stage/text.h"
#include "frame/ui/description_popup.h"
#include "frame/ui/frame.h"
#include "frame/ui/standard_buttons.h"
#include "frame/ui/wheel_scroll_view.h"
#include "guardian/guardian.h"
#include "items/item_names.h"
#include "items/item_prices.h"
#include "items/ui/equip_button.h"
#include "items/ui/item_selection_rows.h"
#include "items/ui/tap_or_scroll.h"

namespace drunvald {
namespace {

constexpr double kWidthShare = 0.5;   ///< Of the screen's width.
constexpr double kHeightShare = 0.8;  ///< Of the screen's height.
constexpr double kListShare = 0.96;   ///< Of the popup's height.
constexpr double kBarShare = 0.17;    ///< Of the popup's width.
constexpr double kBarMargin = 15;
constexpr double kCloseShare = 0.6;  ///< Of the bar's height.
// Times the popup's height: the least scroll height before the tail is added, so that a short list
// can still be scrolled.
constexpr double kScrollReserve = 1.2;
constexpr double kScrollTail = 200;
constexpr double kRemoveDelay = 1000;

// Without a box from the caller this calls setAdvbox on the shared state, a side effect that a
// popup made only for counting has as well.
StorageBox& boxOf(Frame& frame, const ItemSelectionParams& params) {
    if (params.advbox) return *params.advbox;
    frame.state.advbox.setAdvbox(params.adventureID);
    return frame.state.advbox.active();
}

}  // namespace

// The initialisers rely on the order of the members: services_ and params_ are declared before
// advbox_, because boxOf reads them. It must read the members, since the parameters of the same
// names have been moved from by then.
ItemSelectionPopup::ItemSelectionPopup(Group& parent, ItemSelectionServices services, ItemSelectionParams params)
    : Group(parent, {params.x, 0}),
      services_(std::move(services)),
      params_(std::move(params)),
      advbox_(boxOf(services_.frame, params_)) {
    swallowTouches();
    if (!params_.noShow) buildFrame();
    update();
    if (listView_) {
        // With 12 rows in a popup 800 high, the last centre is at 1170 and lastRow is 1270; that
        // beats 1.2 * 800 = 960, so the scroll height is 1470. An empty list gets 960 + 200 =
        // 1160.
        const double lastRow =
            rows_.empty() ? 0 : selectionRowCentre(static_cast<int>(rows_.size())).y + kSelectionRowHeight;
        listView_->setScrollHeight(std::max(lastRow, kScrollReserve * size_.height) + kScrollTail);
    }
}

void ItemSelectionPopup::buildFrame() {
    const Screen& screen = services_.frame.screen;
    size_ = {kWidthShare * screen.width(), kHeightShare * screen.height()};
    const Vec2 centre = screen.centre();
    add<Image>("images/background/bagBackground.png", size_, centre);
    listView_ = &add<WheelScrollView>(ScrollView::Params{
        .position = centre, .size = {size_.width, kListShare * size_.height}, .horizontalScrollDisabled = true});

    const double bar = kBarShare * size_.width;
    // On a screen 1000 wide the popup is 500 wide and the bar 85 high, so its centre lies (15 +
    // 85) / 2 = 50 above the screen's bottom edge and 7.5 stay free beneath it.
    const Vec2 barCentre{centre.x, screen.height() - (kBarMargin + bar) / 2};
    add<Image>("images/background/bottomBarBackground.png", Size{size_.width, bar}, barCentre);
    const double close = kCloseShare * bar;
    newCloseButton(services_.frame, {.g = *this,
                                     .size = close,
                                     .position = {barCentre.x + size_.width / 2 - kBarMargin - close / 2, barCentre.y},
                                     .onRelease = [this] { exitItemPopup(); }});
}

void ItemSelectionPopup::update() {
    // The old rows must leave the stage before the list of references is cleared, or nothing here
    // could reach them again. A reference whose row is already gone gives null and is skipped.
    for (const Ref<Group>& row : rows_) {
        if (Group* group = row.get()) group->remove();
    }
    rows_.clear();
    list_ = listSelectableItems(services_.frame.state, advbox_, params_.filter());
    itemCount_ = list_.itemCount;
    hasHighLevelRecipes_ = list_.hasHighLevelRecipes;
    // The counts are set before this return, so a popup without rows can still answer itemCount()
    // and itemsAvailable().
    if (params_.noShow || !listView_) return;
    for (size_t index = 0; index < list_.entries.size(); ++index)
        addRow(static_cast<int>(index) + 1, list_.entries[index]);
}

void ItemSelectionPopup::addRow(int number, const SelectionEntry& entry) {
    Group& row = listView_->content().add<Group>(selectionRowCentre(number));
    rows_.emplace_back(row);
    SelectionRowParts parts = addSelectionRowLook(row, services_.frame, entry, listView_->width());
    // The handler keeps its own copy of the entry: update() replaces list_, and a reference into
    // it would dangle.
    tapOrScroll(*parts.frame, [this, entry] { openItemPopup(entry); });

    StorageBox& tabBox = services_.frame.state.localStorage.bagTab(entry.tab);
    Button& button = newEquipButton(
        {.frame = services_.frame, .requests = services_.requests, .upload = services_.upload},
        {.g = row,
         .bagbox = &tabBox,
         .bagSlot = bagSlotKey(entry.slot),
         .advbox = &advbox_,
         .equipSlot = params_.slot,
         .recipeCreatorRestriction = params_.recipeCreatorRestriction,
         .update =
             [this, &tabBox, tab = entry.tab, slot = entry.slot](std::optional<std::string> learnedUid) {
                 choose({.learnedUID = learnedUid.value_or(""),
                         .bagSlot = bagSlotKey(slot),
                         .tab = tab,
                         .tabBox = &tabBox,
                         .equipSlot = params_.slot});
             },
         .noWaitPopup = true,
         .blockedRelText = params_.recipeCreatorLvlRestriction ? services_.frame.translate("Higher_Building_Rank_Req")
                                                               : std::string(),
         .itemSize = kSelectionRowHeight,
         .position = {listView_->width() - 2 * kSelectionRowLeft, 0}});
    // An item that may not go into the slot keeps its row and only loses the use of its button.
    button.setEnabled(entry.mayGoIntoSlot);
}

// Both callbacks get the same choice, `update` first, and either may be unset. The rows are not
// rebuilt, because the popup closes right afterwards.
void ItemSelectionPopup::choose(const ItemChoice& choice) {
    if (params_.update) params_.update(choice);
    if (params_.equip) params_.equip(choice);
    exitItemPopup();
}

// The four callbacks differ in what follows: a change or a sale rebuilds the rows and brings this
// popup to the front again, while closing or equipping rebuilds them and then closes this popup
// too. An item that may not go into the slot is passed on without an equip slot.
void ItemSelectionPopup::openItemPopup(const SelectionEntry& entry) {
    StorageBox& tabBox = services_.frame.state.localStorage.bagTab(entry.tab);
    ItemPopupParams popup{
        .g = *this,
        .item = entry.item,
        .advbox = &advbox_,
        .guardian = params_.guardian,
        .alpha = params_.alpha,
        .onScroll = params_.onScroll,
        .update =
            [this] {
                // The popup may have moved the row's item to another tab: a row left standing would act on an
                // empty slot.
                update();
                // The rows and counts are already new here, so a caller that reads them from its
                // callback sees the bag after the change.
                if (params_.update) params_.update(std::nullopt);
                toFront();
            },
        .slot = bagSlotKey(entry.slot),
        .slotbox = &tabBox,
        .equipSlot = entry.mayGoIntoSlot ? std::optional<std::string>(params_.slot) : std::nullopt,
        .recipeCreatorRestriction = params_.recipeCreatorRestriction,
        .sell =
            [this] {
                if (params_.sell) params_.sell();
                update();
                toFront();
            },
        .close =
            [this] {
                update();
                exitItemPopup();
            },
        .equip =
            [this] {
                if (params_.equip) params_.equip(std::nullopt);
                update();
                exitItemPopup();
            },
    };
    newItemPopup(services_, std::move(popup)).show();
}

bool ItemSelectionPopup::show() {
    // An empty list still goes through the normal exit, so the caller's `close` runs before false
    // is returned, and the popup is removed a second later.
    if (itemCount_ == 0) {
        exitItemPopup();
        return false;
    }
    Group& g = params_.g;
    g.insert(*this);
    Shade& shade =
        g.add<Shade>(services_.frame.screen,
                     Shade::Params{.onTap = [this] { exitItemPopup(); }, .popup = this, .alpha = params_.alpha});
    // The shade is added after the popup has been inserted, so it has to be put beneath it
    // explicitly.
    g.insertBelow(shade, *this);
    shade_ = Ref<Shade>(shade);
    isVisible = true;
    services_.frame.popups.pushWindow(*this, [this] { exitItemPopup(); });
    showRecipeTutorial();
    return true;
}

void ItemSelectionPopup::showRecipeTutorial() {
    StorageBox& settings = services_.frame.state.databox;
    if (!hasHighLevelRecipes_ || settings["recipeTutorialShown"].isSet()) return;
    // The flag is stored before the hint is shown, so the hint appears once for this databox,
    // however it is closed.
    settings.set("recipeTutorialShown", true);
    params_.g
        .add<DescriptionPopup>(services_.frame,
                               DescriptionPopup::Params{
                                   .imagefile = "images/icons/upgrade_rank.png",
                                   .alertText = services_.frame.translate("Tutorial_Recipe_Rank"),
                               })
        .show();
}

bool ItemSelectionPopup::itemsAvailable(bool closeAfterwards) {
    // Closing leaves itemCount_ alone and delays the removal, so the count can still be read on
    // the next line.
    if (closeAfterwards) exitItemPopup();
    return itemCount_ > 0;
}

void ItemSelectionPopup::exitItemPopup() {
    // Several paths can ask for the exit, such as the shade, the close button and a choice. The
    // flag is set before anything else runs, so a second call, even one from within `close`, does
    // nothing.
    if (isClosed_) return;
    isClosed_ = true;
    services_.frame.popups.popWindow(*this);
    if (Shade* shade = shade_.get()) shade->hide();
    isVisible = false;
    toBack();
    if (params_.close) params_.close();
    // The exit is often called from a handler of this popup's own children, so the group has to
    // outlive that call.
    after(kRemoveDelay, [this] { remove(); });
}

ItemSelectionPopup& newItemSelectionPopup(ItemSelectionServices services, ItemSelectionParams params) {
    // The reference to the group is taken before `params` is moved; the group itself belongs to
    // the stage, not to the parameters.
    Group& parent = params.g;
    auto& popup = parent.add<ItemSelectionPopup>(std::move(services), std::move(params));
    popup.toBack();
    return popup;
}

}  // namespace drunvald
