/*
 * Lays out one row per bag tab, with a name field and a slot count field, above a line that tells
 * how many slots are still unassigned. Each keystroke writes straight into the tab's storage box
 * or the databox, and a new count also runs the rebalancing, which can shrink the other tabs and
 * rewrite their fields. The boxes are the shared state: the rebalancing reads the counts back from
 * them and not from the fields. Items stay where they are until the popup is dismissed, which
 * moves the surplus, saves and then tells the owner.
 */
#include "items/ui/bag_settings_popup.h"

#include "frame/ui/frame.h"
#include "frame/ui/standard_buttons.h"
#include "frame/ui/text_field.h"
#include "frame/ui/wheel_scroll_view.h"
#include "items/ui/bag_rules.h"

namespace drunvald {
namespace {

constexpr std::string_view kPanel = "images/background/townBG_down.png";
constexpr Size kViewShare{0.4, 0.8};  ///< Of the screen.
// A factor on the view's size, not a distance: a view 500 wide gets a panel 560 wide.
constexpr double kPanelMargin = 1.12;
constexpr double kFieldsApart = 2;
constexpr double kRowHeight = 40;
constexpr double kRowsApart = 8;
constexpr double kSideMargin = 12;
constexpr double kHeaderFont = 22;
constexpr double kInfoFont = 18;
constexpr double kCloseShare = 0.07;  ///< Of the panel's width.

}  // namespace

// The rows and the info line must exist before the closing call to the rebalancing, since that
// writes to both.
BagSettingsPopup::BagSettingsPopup(Group& parent, Frame& frame, BagSettingsParams params)
    : Popup(parent, frame.screen, frame.popups), frame_(frame), params_(std::move(params)) {
    const Size screen = frame.screen.size();
    const Size view{screen.width * kViewShare.width, screen.height * kViewShare.height};
    const Size panel = view * kPanelMargin;
    add<Image>(kPanel, panel);
    auto& scroll = add<WheelScrollView>(ScrollView::Params{.size = view, .horizontalScrollDisabled = true});
    // The count field is half as wide as the name field, so the two together take 1.5 name widths.
    // In a view 400 wide, 374 remain after the margins and the gap, which gives about 249 for the
    // name and 125 for the count.
    const double nameWidth = (view.width - 2 * kSideMargin - kFieldsApart) / 1.5;
    const Size field{nameWidth, kRowHeight};
    Group& content = scroll.content();
    bagNameHeaderText_ = &content.add<Text>({.text = frame.translate("Bag Name"),
                                             .position = {kSideMargin, kRowHeight / 2},
                                             .font = kButtonFont,
                                             .fontSize = kHeaderFont,
                                             .color = kFontColor});
    bagNameHeaderText_->setAnchor(0, 0.5);
    bagSlotHeaderText_ = &content.add<Text>({.text = frame.translate("Slot count"),
                                             .position = {kSideMargin + nameWidth + kFieldsApart, kRowHeight / 2},
                                             .font = kButtonFont,
                                             .fontSize = kHeaderFont,
                                             .color = kFontColor});
    bagSlotHeaderText_->setAnchor(0, 0.5);
    // The headers take the first row, so the first tab starts at 48 and the second at 96.
    double top = kRowHeight + kRowsApart;
    // A tab count of 0 still gives one row, for the first tab.
    for (int tab = 1; tab <= std::max(1, frame.state.globalData.bagTabCount); ++tab) {
        addRow(content, tab, top, field);
        top += kRowHeight + kRowsApart;
    }
    towerDamageText_ = &content.add<Text>({.position = {kSideMargin, top + kRowHeight / 2},
                                           .font = kInfotextFont,
                                           .fontSize = kInfoFont,
                                           .color = kFontColor,
                                           .width = view.width - 2 * kSideMargin});
    towerDamageText_->setAnchor(0, 0.5);
    const double close = panel.width * kCloseShare;
    // The position is the button's centre, half a button inside the panel's top right corner: on a
    // panel 1000 wide the button is 70 wide and its centre lies at x = 465.
    newCloseButton(frame, {.g = *this,
                           .size = close,
                           .position = {panel.width / 2 - close / 2, -panel.height / 2 + close / 2},
                           .onRelease = [this] { dismiss(); }});
    // No tab counts as edited here, so an excess already stored may be taken from any of them. The
    // call also fills the info line for the first time.
    rebalanceBagSlots(std::nullopt);
}

// The fields' callbacks act on the stored row, so they may run only after the row has been pushed
// at the end.
void BagSettingsPopup::addRow(Group& content, int tab, double top, Size field) {
    GameState& state = frame_.state;
    // A tab that was never named shows its number as its name.
    const Value& name = state.databox["BagName" + std::to_string(tab)];
    // The callbacks keep this index and not a reference to the row, because adding later rows can
    // reallocate the vector. The rows are added from tab 1 upwards without gaps, so the index is
    // also the tab's number less one.
    const size_t index = tabGroups_.size();
    TabRow row{.boxID = tab};
    // Fields are placed by their centres. With a name field 200 wide this is 112, and the count
    // field, 100 wide, is centred at 112 + 100 + 2 + 50 = 264.
    const double x = kSideMargin + field.width / 2;
    row.nameInputField = &content.add<TextField>(frame_, {.position = {x, top + field.height / 2},
                                                          .size = field,
                                                          .text = name.isSet() ? name.toText() : std::to_string(tab),
                                                          .onInput = [this, index](InputPhase phase) {
                                                              // Submitting only ends the input, as the text was
                                                              // already applied while it was typed.
                                                              if (phase == InputPhase::Submitted)
                                                                  return tabGroups_[index].nameInputField->deactivate();
                                                              if (phase == InputPhase::Editing)
                                                                  onNameTyped(tabGroups_[index]);
                                                          }});
    const Size size{field.width / 2, field.height};
    row.sizeInputField = &content.add<TextField>(
        frame_, {.position = {x + field.width / 2 + kFieldsApart + size.width / 2, top + field.height / 2},
                 .size = size,
                 .text = std::to_string(bagSpaceOf(state.localStorage.bagTab(tab))),
                 .inputType = InputType::Number,
                 .onInput = [this, index](InputPhase phase) {
                     if (phase == InputPhase::Submitted) return tabGroups_[index].sizeInputField->deactivate();
                     if (phase == InputPhase::Editing) onSizeTyped(tabGroups_[index]);
                 }});
    tabGroups_.push_back(row);
}

void BagSettingsPopup::onSizeTyped(const TabRow& row) {
    GlobalData& global = frame_.state.globalData;
    // The upper limit leaves at least one slot for each of the other tabs: with 100 slots and 4
    // tabs, a typed 200 becomes 96.
    const BagSpaceEntry entry = readBagSpaceEntry(row.sizeInputField->text(), global.tBs - global.bagTabCount);
    if (entry.fieldText) row.sizeInputField->setText(*entry.fieldText);
    // The count must be in the box before the rebalancing, which reads it from there.
    frame_.state.localStorage.bagTab(row.boxID).set("bagSpace", entry.bagSpace);
    rebalanceBagSlots(row.boxID);
}

void BagSettingsPopup::onNameTyped(const TabRow& row) {
    GameState& state = frame_.state;
    const std::string name = row.nameInputField->text();
    // Kept in memory only while typing; the databox is saved once, on dismissal.
    state.databox.addToBoxNoSaving("BagName" + std::to_string(row.boxID), name);
    // The tab list carries its own copy of the name, which has to follow the databox entry.
    for (BagTab& tab : state.globalData.bagTabs) {
        if (tab.number == row.boxID) tab.name = name;
    }
    if (params_.onRename) params_.onRename(row.boxID, name);
}

void BagSettingsPopup::rebalanceBagSlots(std::optional<int> edited) {
    GameState& state = frame_.state;
    std::vector<int> spaces;
    for (const TabRow& row : tabGroups_) spaces.push_back(bagSpaceOf(state.localStorage.bagTab(row.boxID)));
    // Kept for comparison, because the call below changes the counts in place. When nothing
    // changed, the boxes and fields are left alone.
    const std::vector<int> before = spaces;
    // Tab numbers start at 1 and indices at 0, so tab 3 becomes index 2.
    const std::optional<size_t> editedIndex =
        edited ? std::optional<size_t>(static_cast<size_t>(*edited) - 1) : std::nullopt;
    // The qualification is needed: inside the class the plain name finds this method and not the
    // free function. Example: with 60 slots shared as 20, 20 and 20, typing 30 for the first tab
    // gives 30, 20 and 20, and the excess of 10 is taken in turn from the other two, which leaves
    // 30, 15 and 15 and nothing unassigned. Typing 10 instead changes no other tab and reports 10
    // unassigned.
    const int unassigned = drunvald::rebalanceBagSlots(spaces, state.globalData.tBs, editedIndex);
    if (spaces != before) {
        for (size_t i = 0; i < tabGroups_.size(); ++i) {
            state.localStorage.bagTab(tabGroups_[i].boxID).addToBoxNoSaving("bagSpace", spaces[i]);
            tabGroups_[i].sizeInputField->setText(std::to_string(spaces[i]));
        }
    }
    towerDamageText_->setText(unassigned > 0 ? frame_.translate("Unassigned bag slots: ") + std::to_string(unassigned)
                                             : "");
}

void BagSettingsPopup::dismiss() {
    if (isClosed_) return;
    // Set before the work starts, so a further call, even one made from `onClose`, neither moves
    // items nor notifies a second time.
    isClosed_ = true;
    GameState& state = frame_.state;
    state.databox.saveBox();
    const int tabs = std::max(1, state.globalData.bagTabCount);
    // Works with the final counts and saves nothing itself, so the loop below must follow it. That
    // loop also keeps the counts which the rebalancing stored without saving.
    moveSurplusToFirstTab(state, tabs);
    // The moves are kept at once: a first tab read back without them would have lost the items.
    for (int tab = 1; tab <= tabs; ++tab) state.localStorage.bagTab(tab).saveBox();
    if (params_.onClose) params_.onClose();
    hide();
}

BagSettingsPopup& newBagSettingsPopup(Group& g, Frame& frame, BagSettingsParams params) {
    return g.add<BagSettingsPopup>(frame, std::move(params));
}

}  // namespace drunvald
