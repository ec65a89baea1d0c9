#include "town/ui/building_panel.h"

#include <algorithm>

#include "board/grid/element_ids.h"
#include "board/stage/board_element.h"
#include "engine/core/numbers.h"
#include "engine/stage/image.h"
#include "engine/stage/scroll_view.h"
#include "engine/stage/shape.h"
#include "engine/stage/text.h"
#include "fmt/format.h"
#include "frame/ui/alert_popup.h"
#include "frame/ui/button.h"
#include "frame/ui/description_popup.h"
#include "frame/ui/frame.h"
#include "frame/ui/shade.h"
#include "items/bag.h"
#include "items/item_names.h"
#include "items/item_string.h"
#include "items/ui/bag_popup.h"
#include "items/ui/item_popup.h"
#include "items/ui/item_selection_popup.h"
#include "online/account_mirror.h"
#include "online/requests.h"
#include "town/recipe_choice.h"
#include "town/rules/town_box.h"

namespace drunvald {
namespace {

constexpr std::string_view kPanelButton = "images/buttons/play2.png";
constexpr std::string_view kPanelButtonOver = "images/buttons/play2-over.png";
constexpr std::string_view kColumnBackdrop = "images/background/buildingItemScrollBackground.png";
constexpr std::string_view kPanelFont = "duality.ttf";
constexpr std::string_view kItemBox = "images/items/itemBox.png";
constexpr int kInputColumns = 4;
constexpr int kOutputColumns = 2;
constexpr int kMostInProcess = 10;
constexpr double kInfoBoxMs = 2000;
constexpr double kUnderlayShare = 0.9;
constexpr Color kColumnUnderlay{0.16, 0.09, 0.04, 0.75};
constexpr double kChosenRecipeHue = 230;
constexpr double kChosenProductHue = 220;
/// Equipment and runes: what a building's input slots take.
const std::vector<int> kInputTypes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13};

bool holdsItem(const Value& value) {
    return value.isString() && !value.toText().empty();
}

std::string replaceAllIn(std::string text, std::string_view what, std::string_view with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

/// The sizes of the panel, all derived from its background.
struct BuildingPanelView::Layout {
    explicit Layout(Size screen)
        : width(screen.width * kBuildingPanelWidthShare),
          height(screen.height * kBuildingPanelHeightShare),
          font(std::min(0.05 * height, 0.05 * width)),
          buttonWidth(width / 3),
          buttonHeight(buttonWidth / 3),
          buttonFont(0.09 * buttonWidth),
          slot(std::min(0.95 * width / 8, 0.95 * height / 9)) {}

    double width, height, font, buttonWidth, buttonHeight, buttonFont, slot;
    double titleY = 0, rankY = 0, headerBottom = 0, upperBottom = 0, textY = 0;

    double top() const { return -height / 2; }
    double rowY() const { return height / 2 - buttonHeight / 2; }
    double cellX(int k) const { return (buttonWidth - width) / 2 + k * buttonWidth; }
    double leftColumnX() const { return -width / 2 - width / 4; }
    double rightColumnX() const { return width / 2 + width / 8; }
};

BuildingPanelView::BuildingPanelView(Group& view, BuildingPanelServices services, BuildingPanelParams params)
    : Group(view, services.frame.screen.centre()),
      services_(services),
      params_(std::move(params)),
      layout_(std::make_unique<Layout>(services.frame.screen.size())) {
    build();
    isVisible = false;
    services.frame.screen.keepShare(*this);
}

BuildingPanelView::~BuildingPanelView() = default;

// --- Building the controls once -------------------------------------------------------------------------------------

void BuildingPanelView::build() {
    Layout& l = *layout_;
    add<Rect>(Vec2{}, Size{l.width, l.height}, kTransparent);
    add<Image>("images/background/townBG_down.png", Size{l.width, l.height});
    title_ = &add<Text>({.position = {0, l.top() + 0.05 * l.height},
                         .font = kPanelFont,
                         .fontSize = 1.6 * l.font,
                         .color = kFontColor,
                         .align = TextAlign::Center});
    const double titleHeight = 1.6 * l.font * 1.2;
    l.rankY = title_->position().y + titleHeight;
    rank_ = &add<Text>({.position = {0, l.rankY},
                        .font = kPanelFont,
                        .fontSize = 1.2 * l.font,
                        .color = kFontColor,
                        .align = TextAlign::Center});
    const double rankHeight = 1.2 * l.font * 1.2;
    l.headerBottom = l.rankY + 0.8 * rankHeight;
    const double remaining = l.height / 2 - l.headerBottom;
    const double upperHeight = 0.6 * remaining;
    l.upperBottom = l.headerBottom + upperHeight;
    upperBackground_ = &add<Image>("images/background/townBG_up.png", Size{l.width, upperHeight},
                                   Vec2{0, l.headerBottom + upperHeight / 2});
    const double lowerHeight = 0.4 * remaining - l.buttonHeight;
    add<Image>("images/background/townBG_down.png", Size{l.width, lowerHeight},
               Vec2{0, l.upperBottom + lowerHeight / 2});

    l.textY = l.rankY + 1.7 * rankHeight;
    const auto upperText = [&](double y) -> Text& {
        Text& text = add<Text>({.position = {0, y},
                                .font = kPanelFont,
                                .fontSize = l.font,
                                .color = kFontColor,
                                .width = 0.8 * l.width,
                                .align = TextAlign::Center});
        text.setAnchor(0.5, 0);
        return text;
    };
    description_ = &upperText(l.textY);
    recipeName_ = &upperText(l.textY);
    selectText_ = &upperText(l.textY + 1.3 * l.font * 1.2);

    input_ = makeColumn(l.width / 2, l.leftColumnX());
    recipes_ = makeColumn(l.width / 2, l.leftColumnX());
    output_ = makeColumn(l.width / 4, l.rightColumnX());
    inputView_ = input_.view;
    recipeView_ = recipes_.view;
    outputView_ = output_.view;

    buildButtons();
    buildFusionGroup();
    buildProgressBar();
}

BuildingPanelView::Column BuildingPanelView::makeColumn(double width, double x) {
    Column column;
    column.backdrop = &add<Image>(kColumnBackdrop, Size{width, layout_->height}, Vec2{x, 0});
    column.underlay =
        &add<Rect>(Vec2{x, 0}, Size{kUnderlayShare * width, kUnderlayShare * layout_->height}, kColumnUnderlay);
    column.view = &add<ScrollView>(
        ScrollView::Params{.position = {x, 0}, .size = {width, layout_->height}, .horizontalScrollDisabled = true});
    column.backdrop->isVisible = column.underlay->isVisible = column.view->isVisible = false;
    return column;
}

void BuildingPanelView::buildButtons() {
    Layout& l = *layout_;
    Frame& frame = services_.frame;
    const auto button = [&](int cell, std::string label, std::function<void()> onRelease) -> Button& {
        return add<Button>(frame, {.position = {l.cellX(cell), l.rowY()},
                                   .size = {l.buttonWidth, l.buttonHeight},
                                   .defaultFile = std::string(kPanelButton),
                                   .overFile = std::string(kPanelButtonOver),
                                   .label = std::move(label),
                                   .fontSize = l.buttonFont,
                                   .onRelease = std::move(onRelease)});
    };
    learnButton_ = &button(0, frame.translate("LearnBP"), [this] { learnRecipe(); });
    disenchantButton_ = &button(0, frame.translate("Claim"), [this] { instantDisenchanting(); });
    upgradeButton_ = &button(1, frame.translate("Upgrade Rank") + "\n ", [this] { upgrade(); });
    destroyButton_ = &button(2, frame.translate("Destroy Building"), [this] { destroy(); });
    const auto valueLine = [&](int cell, Text*& value, Image*& icon) {
        const double y = l.rowY() + l.buttonHeight / 4;
        value = &add<Text>(
            {.position = {l.cellX(cell), y}, .font = kButtonFont, .fontSize = l.buttonFont, .color = kFontColor});
        value->setAnchor(0, 0.5);
        icon = &add<Image>("images/icons/diamond.png", square(0.35 * l.buttonHeight), Vec2{l.cellX(cell), y});
    };
    valueLine(0, disenchantValue_, disenchantIcon_);
    valueLine(1, upgradeValue_, upgradeIcon_);

    intoBagButton_ = &add<Button>(frame, {.position = {l.rightColumnX(), l.rowY()},
                                          .size = square(l.buttonHeight),
                                          .defaultFile = "images/buttons/intoBag.png",
                                          .overFile = "images/buttons/intoBag-over.png",
                                          .onRelease = [this] { moveItemsToBag(); }});
    fusionButton_ = &button(0, frame.translate("Fusion Menu"), [this] { showFusionMenu(); });
    fusionButton_->setPosition({l.leftColumnX(), l.rowY()});
    checkbox_ = &add<Button>(frame, {.size = {1.6 * l.buttonHeight, 0.8 * l.buttonHeight},
                                     .defaultFile = "images/buttons/mass_production.png",
                                     .toggleSizeMulti = 1.15,
                                     .tooltip = frame.translate("tooltip_massproduction"),
                                     .onRelease = [this] { toggleMassProduction(); }});
    checkbox_->isVisible = false;
}

void BuildingPanelView::buildFusionGroup() {
    Layout& l = *layout_;
    Frame& frame = services_.frame;
    fusionGroup_ = &add<Group>();
    fusionSlots_ = &fusionGroup_->add<Group>();
    const double y = 1.4 * l.buttonHeight;
    const Size size{0.75 * l.buttonWidth, 0.75 * l.buttonHeight};
    const auto button = [&](double x, std::string_view label, std::function<void()> onRelease) -> Button& {
        return fusionGroup_->add<Button>(frame, {.position = {x, y},
                                                 .size = size,
                                                 .defaultFile = std::string(kPanelButton),
                                                 .overFile = std::string(kPanelButtonOver),
                                                 .label = frame.translate(label),
                                                 .fontSize = 0.75 * l.buttonFont,
                                                 .onRelease = std::move(onRelease)});
    };
    const double startX = -(l.width - l.buttonWidth) / 2;
    startFusionButton_ = &button(startX, "Start", [this] { startFusion(); });
    clearFusionButton_ = &button(startX + l.buttonWidth, "Clear", [this] { clearFusionMaterials(); });
    fusionGroup_->isVisible = false;
}

void BuildingPanelView::buildProgressBar() {
    Layout& l = *layout_;
    const Size bar{l.buttonWidth, l.buttonHeight / 2};
    progressBar_ = &add<Group>(Vec2{l.cellX(1), l.rowY() - l.buttonHeight / 2 - bar.height / 2});
    progressBar_->add<Rect>(Vec2{}, bar, Color{0.1, 0.1, 0.1, 0.6});
    progressTube_ = &progressBar_->add<Image>("images/background/progressBarTube.png", bar, Vec2{-bar.width / 2, 0});
    progressTube_->setAnchor(0, 0.5);
    progressBar_->add<Image>("images/background/statusBarBox.png", bar);
    const auto timeText = [&](Vec2 offset, Color color) -> Text& {
        return progressBar_->add<Text>({.text = "0:00",
                                        .position = offset,
                                        .font = kInfotextFont,
                                        .fontSize = 0.6 * bar.height,
                                        .color = color,
                                        .align = TextAlign::Center});
    };
    progressShadow_ = &timeText({1, 1}, kBlack);
    progressText_ = &timeText({}, kFontColor);
    progressBar_->isVisible = false;
}

// --- The overlay's panel --------------------------------------------------------------------------------------------

void BuildingPanelView::buildingSelected(const BuildingSelection& selection) {
    row_ = &selection.row;
    building_ = TownBuilding{.cell = selection.element.cell,
                             .row = row_,
                             .rank = std::max(1, selection.element.rank),
                             .lvl = std::max(1, selection.element.lvl)};
    kind_ = buildingKind(*row_);
    const auto index = [](const std::optional<std::string>& text) -> std::optional<int> {
        if (!text) return std::nullopt;
        const std::optional<double> number = Value(*text).toNumber();
        return number ? std::optional<int>(toInt(*number)) : std::nullopt;
    };
    selectedRecipe_ = index(selection.selectedRecipe);
    selectedSubRecipe_ = index(selection.selectedSubRecipe);
    isVisible = true;

    fillHeader();
    recipeName_->isVisible = selectText_->isVisible = description_->isVisible = false;
    checkbox_->isVisible = false;
    updateProgressBar();
    fillInputs();
    fillLeftButton();
    if (row_->id == kMarketId) {
        description_->setText(services_.frame.translate(row_->description));
        description_->isVisible = true;
    }
    fillFusion();
    fillOutputs();
    fillInProcess();
    fillRecipes();
    if (isProcessing()) {
        if (subselection_) subselection_->isVisible = false;
        if (materials_) materials_->isVisible = false;
        if (createButton_) createButton_->isVisible = false;
        recipeName_->isVisible = selectText_->isVisible = false;
        fusionGroup_->isVisible = false;
        placeSwitchBesideBar();
    }
    fillUpgrade();
    // Only a first fill comes to the front: a refresh under an open popup leaves the popup above.
    if (shade_) return;
    makeShade();
    showLesson();
}

void BuildingPanelView::showLesson() {
    const std::optional<BuildingLesson> lesson = takeBuildingLesson(services_.frame.state.databox, row_->id);
    if (!lesson) return;
    Frame& frame = services_.frame;
    params_.view
        .add<DescriptionPopup>(frame, DescriptionPopup::Params{.imagefile = std::string(lesson->image),
                                                               .imagefile2 = std::string(lesson->image2),
                                                               .noFinger = lesson->noFinger,
                                                               .alertText = frame.translate(lesson->text)})
        .show();
}

void BuildingPanelView::hide() {
    isVisible = false;
}

void BuildingPanelView::hideShade() {
    if (shade_) shade_->isVisible = false;
}

bool BuildingPanelView::releaseShade() {
    isVisible = false;
    if (!shade_) return false;
    shade_->hide();
    shade_ = {};
    return true;
}

bool BuildingPanelView::contains(Vec2 touch) const {
    if (!isVisible) return false;
    const Layout& l = *layout_;
    const Vec2 centre = position();
    const auto inside = [&](double x, double width) {
        return std::abs(touch.x - (centre.x + x)) <= width / 2 && std::abs(touch.y - centre.y) <= l.height / 2;
    };
    if (inside(0, l.width)) return true;
    if (inputView_->isVisible && inside(l.leftColumnX(), l.width / 2)) return true;
    if (recipeView_->isVisible && inside(l.leftColumnX(), l.width / 2)) return true;
    return outputView_->isVisible && inside(l.rightColumnX(), l.width / 4);
}

const Button& BuildingPanelView::leftButton() const {
    return disenchantButton_->isVisible ? *disenchantButton_ : *learnButton_;
}

// --- The fill -------------------------------------------------------------------------------------------------------

void BuildingPanelView::fillHeader() {
    Frame& frame = services_.frame;
    title_->setText(frame.translate(row_->name));
    title_->setFontSize(1.6 * layout_->font);
    title_->shrinkToFit({0.8 * layout_->width, 0});
    std::string line = frame.translate("building_rank_line");
    line = replaceAllIn(line, "XXlvlXX", std::to_string(building_->lvl));
    rank_->setText(replaceAllIn(line, "XXrankXX", std::to_string(building_->rank)));
}

void BuildingPanelView::showColumn(Column& column, bool shown, double x) {
    column.view->isVisible = column.backdrop->isVisible = column.underlay->isVisible = shown;
    const double at = shown ? x : 0;
    column.view->setPosition({at, 0});
    column.backdrop->setPosition({at, 0});
    column.underlay->setPosition({at, 0});
}

void BuildingPanelView::fillInputs() {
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
    params.columns = kInputColumns;
    createScrollviewItems(services_.frame.state, *inputView_, inputItems_, params);
    showColumn(input_, true, layout_->leftColumnX());
}

void BuildingPanelView::fillLeftButton() {
    const bool queue = worksOnQueue(kind_);
    learnButton_->isVisible = !queue;
    disenchantButton_->isVisible = false;
    disenchantValue_->isVisible = disenchantIcon_->isVisible = false;
    if (!queue || kind_ == BuildingKind::Selling) return;
    const double price = services_.production.instantPrice(*building_);
    Frame& frame = services_.frame;
    if (kind_ == BuildingKind::Trading) {
        disenchantButton_->setLabel(frame.translate("Claim") + "\n ");
        disenchantButton_->isVisible = true;
    } else {
        disenchantButton_->setLabel(frame.translate("Disenchant") + "\n ");
        disenchantButton_->isVisible = frame.state.npcTable["d_wizard1"].numberOr(0) > 1 && price > 0;
    }
    if (!disenchantButton_->isVisible) return;
    // The claim's price is the same as the instant disenchant's, so both show it.
    disenchantValue_->setText(numberText(price));
    const double iconWidth = disenchantIcon_->size().width;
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
    if (selectedRecipe_ || isProcessing()) return;
    Frame& frame = services_.frame;
    recipeName_->setText(frame.translate("XXvalXX Fusion", {.val = frame.translate(row_->building->fusionName)}));
    recipeName_->fillColor = kFontColor;
    selectText_->setText(frame.translate("Add Items:"));
    recipeName_->isVisible = selectText_->isVisible = true;

    fusionSlots_->removeChildren();
    const double s = l.slot;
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
    const double top = selectText_->position().y + selectText_->size().height;
    fusionGroup_->setPosition({0, top + s / 2 + s});
    const Bounds bounds = fusionGroup_->boundsInParent();
    fusionGroup_->setPosition({0, fusionGroup_->position().y + (l.upperBottom - bounds.yMax) / 2});
    const Vec2 clear = clearFusionButton_->position();
    setInfiniteCheckboxVisible(
        {fusionGroup_->position().x + clear.x + clearFusionButton_->size().width / 2 + checkbox_->size().width,
         fusionGroup_->position().y + clear.y});
}

void BuildingPanelView::fillOutputs() {
    const std::optional<OutputSlots> size = getBuildingOutputInvSize(*building_);
    intoBagButton_->isVisible = false;
    if (!size) {
        showColumn(output_, false, 0);
        return;
    }
    StorageBox& town = townBox();
    if (size->noSlots) {
        for (Ref<ItemSlot>& slot : outputItems_) destroyItemSlot(slot.get());
        outputItems_.clear();
    } else {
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
    if (inProcess_) inProcess_->remove();
    inProcess_ = {};
    StorageBox& town = townBox();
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
    row.setPosition({bar.x - count * s / 2, bar.y - barHeight / 2 - 0.55 * s});
}

void BuildingPanelView::fillRecipes() {
    if (subselection_) subselection_->remove();
    if (materials_) materials_->remove();
    if (createButton_) createButton_->remove();
    subselection_ = materials_ = {};
    createButton_ = {};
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
    if (!selectedRecipe_) return;
    const Value& stored = townBox()[key(building_keys::kRecipe, *selectedRecipe_)];
    const std::optional<Item> recipe = holdsItem(stored) ? stringToItem(stored.toText()) : std::nullopt;
    if (!recipe) return;

    recipeName_->setText(getItemName(services_.frame.state, *recipe));
    recipeName_->fillColor = recipe->rarity().color;
    selectText_->setText(services_.frame.translate("Select Item"));
    recipeName_->isVisible = selectText_->isVisible = true;
    const size_t index = static_cast<size_t>(std::max(0, *selectedRecipe_ - 1));
    if (index < recipeItems_.size() && recipeItems_[index] && recipeItems_[index]->frame)
        recipeItems_[index]->frame->hue = kChosenRecipeHue;
    createSubselectionItems(*recipe);
    if (subselection_) createMaterialsList(*recipe);
}

void BuildingPanelView::fillUpgrade() {
    const double cost = getBuildingUpgradeCost(&*building_);
    upgradeButton_->setLabel(services_.frame.translate(upgradeLabelKey(building_->rank)) + "\n ");
    upgradeValue_->setText(numberText(cost));
    const double iconWidth = upgradeIcon_->size().width;
    const double total = upgradeValue_->size().width + 0.6 * iconWidth + iconWidth / 2;
    const double left = layout_->cellX(1) - total / 2;
    upgradeValue_->setPosition({left, upgradeValue_->position().y});
    upgradeIcon_->setPosition({left + upgradeValue_->size().width + 0.6 * iconWidth, upgradeIcon_->position().y});
}

void BuildingPanelView::setInfiniteCheckboxVisible(Vec2 position) {
    checkbox_->setPosition(position);
    checkbox_->isVisible = true;
    checkbox_->toFront();
    checkbox_->setToggle(townBox()[key(building_keys::kInfinite)].numberOr(0) != 0);
}

void BuildingPanelView::placeSwitchBesideBar() {
    const Vec2 bar = progressBar_->position();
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
    toFront();
    if (params_.afterShade) params_.afterShade();
}

// --- The recipe view ------------------------------------------------------------------------------------------------

std::vector<Item> BuildingPanelView::producibleItems(const Item& recipe) const {
    const ItemSubTypeRow* subType = recipe.subType();
    if (!subType || !subType->recipe) return {};
    std::vector<Item> items =
        getProducableItemsOfClass(subType->recipe->itemClass, subType->recipe->subTypeID, recipe.alloyID);
    for (Item& item : items) {
        item.rarityID = recipe.rarityID;
        item.alloyID = recipe.alloyID;
    }
    return items;
}

std::vector<CraftMaterial> BuildingPanelView::recipeMaterials(const Item& recipe) const {
    const ItemSubTypeRow* subType = recipe.subType();
    std::vector<CraftMaterial> list;
    if (!subType || !subType->recipe) return list;
    for (const RecipeMaterial& material : subType->recipe->materials) {
        std::optional<Item> kind =
            getItemByTypeAndSubType("Material", material.materialClass, material.rarityID.value_or(recipe.rarityID));
        if (!kind) continue;
        kind->alloyID = recipe.alloyID;
        list.push_back({.kind = *kind, .count = std::max(1, material.amount)});
    }
    return list;
}

void BuildingPanelView::createSubselectionItems(const Item& recipe) {
    shownProducts_ = producibleItems(recipe);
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
        Button& frame =
            row.add<Button>(services_.frame, {.position = at,
                                              .size = square(s),
                                              .defaultFile = std::string(kItemBox),
                                              .onRelease = [this, index = static_cast<int>(k) + 1] {
                                                  selectedSubRecipe_ = index;
                                                  townBox().set(key(building_keys::kSelectedSubRecipe), index);
                                                  refresh();
                                              }});
        if (static_cast<int>(k) + 1 == chosen) frame.defaultButton().hue = kChosenProductHue;
    }
    const double width = static_cast<double>(shownProducts_.size()) * s;
    const double top = selectText_->position().y + selectText_->size().height;
    row.setPosition({-width / 2, top + 0.7 * s});
}

void BuildingPanelView::createMaterialsList(const Item& recipe) {
    shownMaterials_ = recipeMaterials(recipe);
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
        const int available = bag.findItemCountInBag(material.kind);
        list.add<Text>({.text = fmt::format("{}/{}", available, material.count),
                        .position = badge,
                        .font = kInfotextFont,
                        .fontSize = 0.6 * 0.4 * s,
                        .color = available >= material.count ? kFontColor : Color{1, 0, 0},
                        .align = TextAlign::Center});
    }
    const double width = static_cast<double>(shownMaterials_.size()) * s;
    const double y = subselection_->position().y + 1.5 * s;
    list.setPosition({-width / 2, y});
    Button& create = add<Button>(services_.frame, {.position = {-width / 2 - 1.1 * s, y},
                                                   .size = {1.6 * s, 0.8 * s},
                                                   .defaultFile = std::string(kPanelButton),
                                                   .overFile = std::string(kPanelButtonOver),
                                                   .label = services_.frame.translate("Create"),
                                                   .fontSize = layout_->buttonFont,
                                                   .onRelease = [this] { this->create(); }});
    createButton_ = create;
    setInfiniteCheckboxVisible({width / 2 + 0.7 * checkbox_->size().width, y});
}

// --- Slots ----------------------------------------------------------------------------------------------------------

void BuildingPanelView::onSlot(const SlotPick& pick, std::string_view suffix) {
    GameState& state = services_.frame.state;
    state.sounds.play("tap");
    const std::string slotKey = key(suffix, pick.slot);
    const Value& stored = townBox()[slotKey];
    if (suffix == building_keys::kRecipe && holdsItem(stored)) {
        selectedRecipe_ = pick.slot;
        selectedSubRecipe_ = 1;
        townBox().set(key(building_keys::kSelectedRecipe), pick.slot);
        townBox().set(key(building_keys::kSelectedSubRecipe), 1);
        refresh();
        return;
    }
    const bool tradingInput = suffix == building_keys::kInput && kind_ == BuildingKind::Trading;
    if (holdsItem(stored)) {
        const std::optional<Item> item = stringToItem(stored.toText());
        if (!item) return;
        if (tradingInput) selectedTradingItem_ = pick.slot;
        newItemPopup({.frame = services_.frame, .requests = services_.items, .upload = services_.upload},
                     {.g = params_.view,
                      .item = *item,
                      .adventureID = params_.adventureID,
                      .update = [this] { refresh(); },
                      .slot = slotKey,
                      .slotbox = &townBox(),
                      .removable = !tradingInput})
            .show();
        return;
    }
    if (suffix == building_keys::kFusion) {
        openFusionSelection(pick.slot);
    } else if (suffix == building_keys::kInput && !tradingInput) {
        openInputBag();
    }
}

void BuildingPanelView::openInputBag() {
    const InputSlotLimits limits = inputSlotLimits(*building_);
    std::vector<BagInputSlot> slots;
    const int size = getBuildingInputInvSize(*building_).value_or(0);
    for (int k = 1; k <= size; ++k)
        slots.push_back({.advbox = &townBox(), .slotString = key(building_keys::kInput, k)});
    newBagPopup({.frame = services_.frame, .items = services_.items, .upload = services_.upload},
                {.g = params_.view,
                 .adventureID = params_.adventureID,
                 .statusbar = params_.statusbar,
                 .inputItemSlots = std::move(slots),
                 .minRarity = limits.minRarity,
                 .maxRarity = limits.maxRarity,
                 .maxTier = limits.maxTier,
                 .allowedTypes = kInputTypes,
                 .update =
                     [this, self = Ref<BuildingPanelView>(this)] {
                         if (!self) return;
                         refresh();
                         if (worksOnQueue(kind_) && kind_ != BuildingKind::Trading) startDisenchanting();
                         sync();
                     }})
        .showBag();
}

void BuildingPanelView::openFusionSelection(int slot) {
    std::optional<std::string> sameItems;
    for (int k = 1; k <= kItemsForFusion && !sameItems; ++k) {
        const Value& stored = townBox()[key(building_keys::kFusion, k)];
        if (holdsItem(stored)) sameItems = stored.toText();
    }
    ItemSelectionPopup& popup = newItemSelectionPopup(
        {.frame = services_.frame, .requests = services_.items, .upload = services_.upload},
        {.g = params_.view,
         .advbox = &townBox(),
         .changeType = std::string(row_->building->fusion),
         .changeSubType = row_->building->subfusion,
         .slot = key(building_keys::kFusion, slot),
         .onlySameItems = sameItems,
         .recipeCreatorLvlRestriction = building_->lvl,
         .maxrank = building_->rank + 1,
         .maxRarity = kItemsForFusion,
         .avoidDuplicates = std::vector<std::string>{},
         .update = [this, slot, self = Ref<BuildingPanelView>(this)](const std::optional<ItemChoice>& choice) {
             if (!self) return;
             evenOutFusionRow(slot, choice ? choice->tabBox : nullptr);
         }});
    popup.show();
}

void BuildingPanelView::evenOutFusionRow(int slot, StorageBox* tab) {
    if (evenOutFusionSlots(services_.frame.state, *building_, slot, tab)) sync();
    refresh();
}

// --- The buttons ----------------------------------------------------------------------------------------------------

void BuildingPanelView::learnRecipe() {
    if (!building_) return;
    struct Chooser final : RecipeChooser {
        BuildingPanelView& panel;
        explicit Chooser(BuildingPanelView& panel) : panel(panel) {}
        bool open(const RecipeChoice& choice, std::function<void(const std::string&)> onLearn) override {
            ItemSelectionPopup& popup = newItemSelectionPopup(
                {.frame = panel.services_.frame, .requests = panel.services_.items, .upload = panel.services_.upload},
                {.g = panel.params_.view,
                 .advbox = &panel.townBox(),
                 .changeType = "Recipe",
                 .slot = choice.targetKey,
                 .recipeCreatorRestriction = choice.creator,
                 .recipeCreatorLvlRestriction = panel.building_->lvl,
                 .update = [onLearn](const std::optional<ItemChoice>& picked) {
                     if (picked && !picked->learnedUID.empty()) onLearn(picked->learnedUID);
                 }});
            return popup.show();
        }
    } chooser(*this);
    services_.town.buildingOpenRecipeSelection(*building_, chooser, [this] { refresh(); });
}

void BuildingPanelView::instantDisenchanting() {
    if (!building_) return;
    // The town moves the first queued item into processing first and takes the diamonds only when it settles one.
    services_.production.instantDisenchanting(*building_, host());
    sync();
    refresh();
}

void BuildingPanelView::upgrade() {
    if (!building_) return;
    const double cost = getBuildingUpgradeCost(&*building_);
    if (cost <= 0 || cost > diamonds()) return;
    services_.town.upgradeBuilding(&*building_, host());
}

void BuildingPanelView::destroy() {
    if (!building_) return;
    Frame& frame = services_.frame;
    params_.view
        .add<AlertPopup>(frame, AlertPopup::Params{.alertText = frame.translate("warning_destroyBuilding"),
                                                   .onButtonYes =
                                                       [this, self = Ref<BuildingPanelView>(this)] {
                                                           if (self && building_)
                                                               services_.town.destroyBuilding(*building_, host());
                                                       },
                                                   .onButtonNO = [] {}})
        .show();
}

void BuildingPanelView::startDisenchanting() {
    if (!building_) return;
    services_.production.startDisenchanting(*building_, host());
    refresh();
    sync();
}

void BuildingPanelView::moveItemsToBag() {
    if (!building_) return;
    const std::optional<OutputSlots> output = getBuildingOutputInvSize(*building_);
    if (output && !output->noSlots) {
        if (moveOutputsToBag(services_.frame.state, *building_) > 0) alert("popBagFullKept");
        sync();
    }
    refresh();
}

void BuildingPanelView::showFusionMenu() {
    selectedRecipe_.reset();
    townBox().set(key(building_keys::kSelectedRecipe), Value());
    refresh();
}

void BuildingPanelView::startFusion() {
    if (!building_) return;
    if (holdsItem(townBox()[key(building_keys::kProcessing, 1)])) {
        alert("Item creation already in process!");
        return;
    }
    services_.production.startFusion(*building_, host());
    refresh();
}

void BuildingPanelView::clearFusionMaterials() {
    if (!building_) return;
    if (clearFusionSlots(services_.frame.state, *building_) > 0) alert("popBagFullKept");
    sync();
    refresh();
}

void BuildingPanelView::toggleMassProduction() {
    if (!building_) return;
    const bool on = !services_.production.massProduction(*building_);
    services_.production.setMassProduction(*building_, on);
    checkbox_->setToggle(on);
    const Size screen = services_.frame.screen.size();
    const double boxHeight = 0.15 * screen.height;
    const Vec2 at = checkbox_->position() + position();
    checkbox_->showInfoBox({.text = services_.frame.translate(on ? "Mass production ON!" : "Mass production OFF!"),
                            .position = Vec2{at.x, at.y - 0.6 * boxHeight - checkbox_->size().height / 2},
                            .fadeouttime = kInfoBoxMs});
    sync();
}

void BuildingPanelView::create() {
    if (!building_ || shownProducts_.empty()) return;
    StorageBox& town = townBox();
    if (holdsItem(town[key(building_keys::kProcessing, 1)]) && holdsItem(town[key(building_keys::kProduct, 1)])) return;
    const int chosen = std::clamp(selectedSubRecipe_.value_or(1), 1, static_cast<int>(shownProducts_.size()));
    const Item& product = shownProducts_[static_cast<size_t>(chosen - 1)];
    if (services_.production.startCraft(
            *building_,
            {.product = craftNewItem(product.typeID, product.subTypeID, product.rarityID, product.alloyID),
             .materials = shownMaterials_},
            host())) {
        sync();
    }
    refresh();
}

void BuildingPanelView::updateProgressBar() {
    const std::optional<WorkProgress> progress =
        building_ ? services_.production.progress(building_->cell) : std::nullopt;
    progressBar_->isVisible = progress.has_value();
    if (!progress) return;
    progressTube_->xScale = std::clamp(progress->progress, 0.0, 1.0);
    const std::string text = remainingTimeText(progress->remaining);
    progressText_->setText(text);
    progressShadow_->setText(text);
}

int BuildingPanelView::producibleCount() const {
    return subselection_ && subselection_->isVisible ? static_cast<int>(shownProducts_.size()) : 0;
}

int BuildingPanelView::materialCount() const {
    return materials_ && materials_->isVisible ? static_cast<int>(shownMaterials_.size()) : 0;
}

int BuildingPanelView::inProcessCount() const {
    if (!inProcess_) return 0;
    int count = 0;
    for (int k = 1; k <= kMostInProcess; ++k) {
        const bool queue = worksOnQueue(kind_) && holdsItem(townBox()[key(building_keys::kProcessing, 1)]);
        count += holdsItem(townBox()[key(queue ? building_keys::kProcessing : building_keys::kProduct, k)]) ? 1 : 0;
    }
    return count;
}

// --- Helpers --------------------------------------------------------------------------------------------------------

void BuildingPanelView::sync() {
    services_.mirror.updateLookUpTable();
}

void BuildingPanelView::refresh() {
    if (params_.refresh) params_.refresh();
}

void BuildingPanelView::alert(std::string_view key) {
    params_.view.add<AlertPopup>(services_.frame, AlertPopup::Params{.alertText = services_.frame.translate(key)})
        .show();
}

TownHost* BuildingPanelView::host() const {
    return params_.host ? params_.host() : nullptr;
}

StorageBox& BuildingPanelView::townBox() const {
    return services_.frame.state.townbox;
}

std::string BuildingPanelView::key(std::string_view suffix, std::optional<int> slot) const {
    return TownBox::key(building_ ? building_->name() : std::string(), suffix, slot);
}

bool BuildingPanelView::isProcessing() const {
    return building_ && !townBox()[key(building_keys::kStartTime)].isNull();
}

double BuildingPanelView::diamonds() const {
    return services_.frame.state.localStorage.bagTab(1)["diamonds"].numberOr(0);
}

}  // namespace drunvald
