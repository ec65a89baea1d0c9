/*
 * Fills the panel's sections from the town box and the selected building, and places them by the
 * measures in layout_. The fill methods read building_ and row_ unchecked, so both must be set
 * before they run. Parts that exist for the panel's whole life are given new text and positions,
 * while the rows for products, materials and work in process are removed and made again. The
 * recipe view builds downwards, each row placed from the one above, and leaves its products and
 * materials in members from which create() later starts the work. The fusion view and the recipe
 * view share the name text, the select text and the mass production switch.
 */
#include "engine/core/numbers.h"
#include "engine/stage/image.h"
#include "engine/stage/scroll_view.h"
#include "engine/stage/text.h"
#include "fmt/format.h"
#include "frame/state/string_operations.h"
#include "frame/ui/button.h"
#include "frame/ui/frame.h"
#include "frame/ui/shade.h"
#include "items/bag.h"
#include "items/item_names.h"
#include "items/item_string.h"
#include "items/ui/item_selection_popup.h"
#include "town/rules/town_box.h"
#include "town/ui/building_panel.h"
#include "town/ui/building_panel_parts.h"

namespace drunvald {

using namespace building_panel;

namespace {

constexpr std::string_view kItemBox = "images/items/itemBox.png";
constexpr int kInputColumns = 4;
constexpr int kOutputColumns = 2;
constexpr double kChosenRecipeHue = 230;
constexpr double kChosenProductHue = 220;

}  // namespace

// --- The fill -------------------------------------------------------------------------------------------------------

void BuildingPanelView::fillHeader() {
    Frame& frame = services_.frame;
    title_->setText(frame.translate(row_->name));
    // The full size is set again before shrinking, because the text object is kept between fills.
    // Without it, a title once shrunk for a long name would stay small for a short one.
    title_->setFontSize(1.6 * layout_->font);
    title_->shrinkToFit({0.8 * layout_->width, 0});
    // The two marks may stand anywhere in the translated line. "XXlvlXX / XXrankXX" with level 3
    // and rank 2 becomes "3 / 2".
    std::string line = frame.translate("building_rank_line");
    line = replaceAll(line, "XXlvlXX", std::to_string(building_->lvl));
    rank_->setText(replaceAll(line, "XXrankXX", std::to_string(building_->rank)));
}

void BuildingPanelView::showColumn(Column& column, bool shown, double x) {
    // View, backdrop and underlay are shown, hidden and moved as one. A hidden column goes back to
    // x 0, whatever x was passed.
    column.view->isVisible = column.backdrop->isVisible = column.underlay->isVisible = shown;
    const double at = shown ? x : 0;
    column.view->setPosition({at, 0});
    column.backdrop->setPosition({at, 0});
    column.underlay->setPosition({at, 0});
}

void BuildingPanelView::fillInputs() {
    // No input size and a size of 0 are treated alike: the column is hidden and the old slots are
    // not rebuilt.
    const int size = getBuildingInputInvSize(*building_).value_or(0);
    if (size <= 0) {
        showColumn(input_, false, 0);
        return;
    }
    const bool trading = kind_ == BuildingKind::Trading;
    ScrollviewItemsParams params =
        slotListParams(services_.frame.state, SlotListUse::BuildingInput,
                       {.buildingName = building_->name(),
                        .inputSize = size,
                        .tradingInput = trading,
                        .disenchant = kind_ == BuildingKind::Disenchanting,
                        .selectedTradingItem = selectedTradingItem_},
                       [this](const SlotPick& pick) { onSlot(pick, building_keys::kInput); });
    // Set after slotListParams() has returned, so that this panel's column count is the one used.
    params.columns = kInputColumns;
    createScrollviewItems(services_.frame.state, *inputView_, inputItems_, params);
    showColumn(input_, true, layout_->leftColumnX());
}

void BuildingPanelView::fillLeftButton() {
    const bool queue = worksOnQueue(kind_);
    // At most one button stands on the left. Learn belongs to the buildings that work on no queue,
    // the disenchant button to the queue buildings, and a selling building gets neither.
    learnButton_->isVisible = !queue;
    disenchantButton_->isVisible = false;
    disenchantValue_->isVisible = disenchantIcon_->isVisible = false;
    if (!queue || kind_ == BuildingKind::Selling) return;
    const double price = services_.production.instantPrice(*building_);
    Frame& frame = services_.frame;
    if (kind_ == BuildingKind::Trading) {
        // The label ends in a blank second line, which leaves room for the price, a separate text
        // and icon.
        disenchantButton_->setLabel(frame.translate("Claim") + "\n ");
        disenchantButton_->isVisible = true;
    } else {
        disenchantButton_->setLabel(frame.translate("Disenchant") + "\n ");
        // Here the button needs a d_wizard1 value above 1 and a price above 0; a missing value
        // counts as 0 and hides it. The trading post's claim has neither condition.
        disenchantButton_->isVisible = frame.state.npcTable["d_wizard1"].numberOr(0) > 1 && price > 0;
    }
    if (!disenchantButton_->isVisible) return;
    // The claim's price is the same as the instant disenchant's, so both show it.
    disenchantValue_->setText(numberText(price));
    const double iconWidth = disenchantIcon_->size().width;
    // Text and icon are centred together on the cell, so this must follow setText(), which changes
    // the text's width. With a text of 40, an icon of 20 and the cell at 100, the total is 40 + 12
    // + 10 = 62. The text then starts at 69 and the icon's middle lies at 121, so its right edge
    // is at 131.
    const double total = disenchantValue_->size().width + 0.6 * iconWidth + iconWidth / 2;
    const double left = layout_->cellX(0) - total / 2;
    disenchantValue_->setPosition({left, disenchantValue_->position().y});
    disenchantIcon_->setPosition(
        {left + disenchantValue_->size().width + 0.6 * iconWidth, disenchantIcon_->position().y});
    disenchantValue_->isVisible = disenchantIcon_->isVisible = true;
}

void BuildingPanelView::fillFusion() {
    Layout& l = *layout_;
    fusionGroup_->isVisible = false;
    fusionButton_->isVisible = false;
    if (kind_ != BuildingKind::Fusion) return;
    fusionButton_->isVisible = true;
    fusionButton_->toFront();
    // With a recipe chosen or work in process only the fusion button remains, and through
    // showFusionMenu() it leads back to this view.
    if (selectedRecipe_ || isProcessing()) return;
    Frame& frame = services_.frame;
    recipeName_->setText(frame.translate("XXvalXX Fusion", {.val = frame.translate(row_->building->fusionName)}));
    recipeName_->fillColor = kFontColor;
    selectText_->setText(frame.translate("Add Items:"));
    recipeName_->isVisible = selectText_->isVisible = true;

    // The slots are made anew on each fill, so the old ones must go first or they would pile up.
    fusionSlots_->removeChildren();
    const double s = l.slot;
    // Spreads the slots evenly around x 0. Four slots would stand at -1.5, -0.5, 0.5 and 1.5 slot
    // widths; the division by 2.0 keeps the half that whole numbers would drop.
    for (int k = 1; k <= kItemsForFusion; ++k) {
        createItemSlot({.slot = k,
                        .size = s,
                        .position = {(k - (kItemsForFusion + 1) / 2.0) * s, 0},
                        .box = townBox(),
                        .container = *fusionSlots_,
                        .keyPrefix = key(building_keys::kFusion),
                        .onSelect = [this](int slot) { onSlot({.slot = slot}, building_keys::kFusion); }});
    }
    fusionGroup_->isVisible = true;
    // The slot row's middle half a slot below the select text, then the group centred in what room is left.
    const double top = selectText_->position().y + selectText_->size().height;
    // This first position is needed to measure the group; the second one moves it down by half the
    // room left below. With the upper part ending at 400 and the group at 340, it moves by 30.
    fusionGroup_->setPosition({0, top + s / 2});
    const Bounds bounds = fusionGroup_->boundsInParent();
    fusionGroup_->setPosition({0, fusionGroup_->position().y + (l.upperBottom - bounds.yMax) / 2});
    // The clear button's position is relative to the fusion group, but the switch is placed in the
    // panel, so the group's position is added. The group must have reached its final place before
    // this.
    const Vec2 clear = clearFusionButton_->position();
    setInfiniteCheckboxVisible(
        {fusionGroup_->position().x + clear.x + clearFusionButton_->size().width / 2 + checkbox_->size().width,
         fusionGroup_->position().y + clear.y});
}

void BuildingPanelView::fillOutputs() {
    const std::optional<OutputSlots> size = getBuildingOutputInvSize(*building_);
    intoBagButton_->isVisible = false;
    // Three cases: no output at all hides the column, an output without slots shows it empty, and
    // a slot count fills it with a list.
    if (!size) {
        showColumn(output_, false, 0);
        return;
    }
    StorageBox& town = townBox();
    if (size->noSlots) {
        // Slots kept from an earlier fill are destroyed before the list drops its handles to them.
        for (Ref<ItemSlot>& slot : outputItems_) destroyItemSlot(slot.get());
        outputItems_.clear();
    } else {
        // Must run before the list is made, so that the column shows the slots as compact() leaves
        // them.
        SlotRange(town, key(building_keys::kOutput), size->count, key(building_keys::kOverfilled)).compact();
        ScrollviewItemsParams params =
            slotListParams(services_.frame.state, SlotListUse::BuildingOutput,
                           {.buildingName = building_->name(), .outputSize = size->count},
                           [this](const SlotPick& pick) { onSlot(pick, building_keys::kOutput); });
        params.columns = kOutputColumns;
        createScrollviewItems(services_.frame.state, *outputView_, outputItems_, params);
    }
    showColumn(output_, true, layout_->rightColumnX());
    intoBagButton_->isVisible = true;
    intoBagButton_->toFront();
}

void BuildingPanelView::fillInProcess() {
    // The old row goes first, so an early return leaves no row and inProcessCount() gives 0.
    if (inProcess_) inProcess_->remove();
    inProcess_ = {};
    StorageBox& town = townBox();
    // A queue building shows its processing slots while the first one is filled. Otherwise the
    // product slots are shown, and an empty first product slot means there is no row.
    const bool queue = worksOnQueue(kind_) && holdsItem(town[key(building_keys::kProcessing, 1)]);
    const std::string_view suffix = queue ? building_keys::kProcessing : building_keys::kProduct;
    if (!queue && !holdsItem(town[key(building_keys::kProduct, 1)])) return;
    Group& row = add<Group>();
    inProcess_ = row;
    const double s = layout_->slot;
    int count = 0;
    for (int k = 1; k <= kMostInProcess; ++k) {
        if (!holdsItem(town[key(suffix, k)])) continue;
        createItemSlot({.slot = k,
                        .size = s,
                        .position = {(k - 0.5) * s, 0},
                        .box = town,
                        .container = row,
                        .keyPrefix = key(suffix)});
        ++count;
    }
    const Vec2 bar = progressBar_->position();
    const double barHeight = layout_->buttonHeight / 2;
    // Centres the row over the progress bar by the number of filled slots. Three slots of 40 have
    // their middles at 20, 60 and 100; moved left by 60 they stand at -40, 0 and 40 from the bar.
    // This holds when the filled slots run from 1 without a gap. The 0.55 leaves a twentieth of a
    // slot between row and bar.
    row.setPosition({bar.x - count * s / 2, bar.y - barHeight / 2 - 0.55 * s});
}

void BuildingPanelView::fillRecipes() {
    if (subselection_) subselection_->remove();
    if (materials_) materials_->remove();
    if (createButton_) createButton_->remove();
    subselection_ = materials_ = {};
    createButton_ = {};
    // Emptied even when no recipe is shown, so that create() finds no products and returns.
    shownProducts_.clear();
    shownMaterials_.clear();
    if (!row_->building || !row_->building->recipeInv) {
        showColumn(recipes_, false, 0);
        return;
    }
    ScrollviewItemsParams params =
        slotListParams(services_.frame.state, SlotListUse::BuildingRecipes, {.buildingName = building_->name()},
                       [this](const SlotPick& pick) { onSlot(pick, building_keys::kRecipe); });
    createScrollviewItems(services_.frame.state, *recipeView_, recipeItems_, params);
    showColumn(recipes_, true, layout_->leftColumnX());
    // Without a chosen recipe the shared texts are left alone, since the fusion view may be using
    // them.
    if (!selectedRecipe_) return;
    const Value& stored = townBox()[key(building_keys::kRecipe, *selectedRecipe_)];
    // An empty slot and a text that cannot be read as an item both end the fill here, with the
    // column shown but no products.
    const std::optional<Item> recipe = holdsItem(stored) ? stringToItem(stored.toText()) : std::nullopt;
    if (!recipe) return;

    recipeName_->setText(getItemName(services_.frame.state, *recipe));
    recipeName_->fillColor = recipe->rarity().color;
    selectText_->setText(services_.frame.translate("Select Item"));
    recipeName_->isVisible = selectText_->isVisible = true;
    // Slot 1 is index 0. The lower bound keeps a stored slot of 0 from turning into a huge
    // unsigned index.
    const size_t index = static_cast<size_t>(std::max(0, *selectedRecipe_ - 1));
    if (index < recipeItems_.size() && recipeItems_[index] && recipeItems_[index]->frame)
        recipeItems_[index]->frame->hue = kChosenRecipeHue;
    createSubselectionItems(*recipe);
    // The materials are placed from the product row's position, so a recipe without products gets
    // neither materials nor a Create button.
    if (subselection_) createMaterialsList(*recipe);
}

void BuildingPanelView::fillUpgrade() {
    const double cost = getBuildingUpgradeCost(&*building_);
    upgradeButton_->setLabel(services_.frame.translate(upgradeLabelKey(building_->rank)) + "\n ");
    upgradeValue_->setText(numberText(cost));
    const double iconWidth = upgradeIcon_->size().width;
    // The same centring as for the left button's price, here around the second cell, and again
    // measured after the new text is set.
    const double total = upgradeValue_->size().width + 0.6 * iconWidth + iconWidth / 2;
    const double left = layout_->cellX(1) - total / 2;
    upgradeValue_->setPosition({left, upgradeValue_->position().y});
    upgradeIcon_->setPosition({left + upgradeValue_->size().width + 0.6 * iconWidth, upgradeIcon_->position().y});
}

void BuildingPanelView::setInfiniteCheckboxVisible(Vec2 position) {
    checkbox_->setPosition(position);
    checkbox_->isVisible = true;
    checkbox_->toFront();
    // A missing or non-numeric value counts as 0, which shows the switch as off.
    checkbox_->setToggle(townBox()[key(building_keys::kInfinite)].numberOr(0) != 0);
}

void BuildingPanelView::placeSwitchBesideBar() {
    const Vec2 bar = progressBar_->position();
    // Puts the switch to the right of the bar and half a slot higher. With a button width of 120
    // and a switch 30 wide, its middle is 60 + 30 = 90 from the bar's.
    setInfiniteCheckboxVisible({bar.x + layout_->buttonWidth / 2 + checkbox_->size().width, bar.y - layout_->slot / 2});
}

void BuildingPanelView::makeShade() {
    Shade& shade = params_.view.add<Shade>(services_.frame.screen, Shade::Params{.onTap =
                                                                                     [this] {
                                                                                         if (params_.deselect)
                                                                                             params_.deselect();
                                                                                     },
                                                                                 .popup = this});
    shade_ = shade;
    // The shade was added to the view after the panel and would cover it, so the panel is brought
    // forward before afterShade runs.
    toFront();
    if (params_.afterShade) params_.afterShade();
}

// --- The recipe view ------------------------------------------------------------------------------------------------

void BuildingPanelView::createSubselectionItems(const Item& recipe) {
    // Kept in a member because create() looks up the chosen product by its place in this list.
    shownProducts_ = recipeProducts(recipe);
    if (shownProducts_.empty()) return;
    const double s = layout_->slot;
    Group& row = add<Group>();
    subselection_ = row;
    const int chosen = std::clamp(selectedSubRecipe_.value_or(1), 1, static_cast<int>(shownProducts_.size()));
    for (size_t k = 0; k < shownProducts_.size(); ++k) {
        const Item& item = shownProducts_[k];
        const Vec2 at{(static_cast<double>(k) + 0.5) * s, 0};
        row.add<Image>(item.rarity().itemBG, square(s), at);
        addItemPicture(row, item, s, at);
        // The clickable frame is added last, over the background and picture of its item, so that
        // it lies on top.
        Button& frame =
            row.add<Button>(services_.frame, {.position = at,
                                              .size = square(s),
                                              .defaultFile = std::string(kItemBox),
                                              .onRelease = [this, index = static_cast<int>(k) + 1] {
                                                  // The number was copied into the handler when the
                                                  // button was made, counting from 1. refresh() comes
                                                  // last because a new fill removes the row that this
                                                  // button sits in.
                                                  selectedSubRecipe_ = index;
                                                  townBox().set(key(building_keys::kSelectedSubRecipe), index);
                                                  refresh();
                                              }});
        if (static_cast<int>(k) + 1 == chosen) frame.defaultButton().hue = kChosenProductHue;
    }
    const double width = static_cast<double>(shownProducts_.size()) * s;
    const double top = selectText_->position().y + selectText_->size().height;
    // The row is centred on the panel, with its top edge 0.2 of a slot below the select text: at a
    // slot size of 50, its middle is 35 lower and half a slot takes up 25.
    row.setPosition({-width / 2, top + 0.7 * s});
}

void BuildingPanelView::createMaterialsList(const Item& recipe) {
    shownMaterials_ = recipeMaterials(recipe);
    // A recipe without materials also gets no Create button and does not place the switch.
    if (shownMaterials_.empty()) return;
    const double s = layout_->slot;
    Group& list = add<Group>();
    materials_ = list;
    Bag bag(services_.frame.state, services_.frame.state.globalData.bagTabCount);
    for (size_t k = 0; k < shownMaterials_.size(); ++k) {
        const CraftMaterial& material = shownMaterials_[k];
        const Vec2 at{(static_cast<double>(k) + 0.5) * s, 0};
        list.add<Image>(material.kind.rarity().itemBG, square(s), at);
        addItemPicture(list, material.kind, s, at);
        list.add<Image>(kItemBox, square(s), at);
        const Vec2 badge{at.x, at.y + 0.6 * s};
        list.add<Image>("images/talents/talentCountBG.png", Size{0.8 * s, 0.4 * s}, badge);
        // The badge shows owned and needed: 2 of 5 gives "2/5" in red, 5 of 5 gives "5/5" in the
        // normal colour. The shortage is only displayed here; the button stays usable and
        // startCraft() has the last word.
        const int available = bag.findItemCountInBag(material.kind);
        list.add<Text>({.text = fmt::format("{}/{}", available, material.count),
                        .position = badge,
                        .font = kDescriptionFont,
                        .fontSize = 0.6 * 0.4 * s,
                        .color = available >= material.count ? kFontColor : Color{1, 0, 0},
                        .align = TextAlign::Center});
    }
    const double width = static_cast<double>(shownMaterials_.size()) * s;
    // One and a half slots between the middles leave half a slot free between the rows, where the
    // products end and the materials begin.
    const double y = subselection_->position().y + 1.5 * s;
    list.setPosition({-width / 2, y});
    // Stands to the left of the list, 0.3 of a slot from its edge. The handler needs this->
    // because the local variable create hides the method of the same name.
    Button& create = add<Button>(services_.frame, {.position = {-width / 2 - 1.1 * s, y},
                                                   .size = {1.6 * s, 0.8 * s},
                                                   .defaultFile = std::string(kPanelButton),
                                                   .overFile = std::string(kPanelButtonOver),
                                                   .label = services_.frame.translate("Create"),
                                                   .fontSize = layout_->buttonFont,
                                                   .onRelease = [this] { this->create(); }});
    createButton_ = create;
    // Runs after the list's width is known and puts the switch just past its right end, level with
    // the materials.
    setInfiniteCheckboxVisible({width / 2 + 0.7 * checkbox_->size().width, y});
}

}  // namespace drunvald
