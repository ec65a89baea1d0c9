/*
 * Carries out what the player does on the panel: slot taps, button presses and the answers that
 * come back from popups. Most handlers leave at once when no building is selected, then pass the
 * work to the town services or change the town box, and end with refresh() and sync(). The popups
 * opened here write to the same town box and answer through callbacks, which can run long after
 * the handler has returned. Slots, recipes and products are numbered from 1, both in the box's
 * keys and in the selected members.
 */
#include "frame/ui/alert_popup.h"
#include "frame/ui/frame.h"
#include "items/item_string.h"
#include "items/ui/bag_popup.h"
#include "items/ui/item_popup.h"
#include "items/ui/item_selection_popup.h"
#include "town/recipe_choice.h"
#include "town/rules/town_box.h"
#include "town/ui/building_panel.h"
#include "town/ui/building_panel_parts.h"

namespace drunvald {

using namespace building_panel;

namespace {

// Handed to the notice as its fadeouttime, so it sets how long the mass production text lasts.
constexpr double kInfoBoxMs = 2000;
/// Of the screen.
constexpr Size kMassProductionNoticeShare{0.3, 0.15};
/// Equipment and runes: what a building's input slots take.
const std::vector<int> kInputTypes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13};

}  // namespace

// --- Slots ----------------------------------------------------------------------------------------------------------

void BuildingPanelView::onSlot(const SlotPick& pick, std::string_view suffix) {
    // A tap is sorted by column and by whether the slot holds an item. A filled recipe slot is
    // chosen, another filled slot shows its item, and an empty slot opens a popup only in the
    // fusion row or in an input column outside the trading post. A tap on an empty recipe or
    // output slot does nothing beyond the sound.
    GameState& state = services_.frame.state;
    state.sounds.play("tap");
    const std::string slotKey = key(suffix, pick.slot);
    const Value& stored = townBox()[slotKey];
    if (suffix == building_keys::kRecipe && holdsItem(stored)) {
        selectedRecipe_ = pick.slot;
        // The product choice goes back to 1 because the old number belonged to the row of another
        // recipe. Member and stored key are set together so that they agree.
        selectedSubRecipe_ = 1;
        townBox().set(key(building_keys::kSelectedRecipe), pick.slot);
        townBox().set(key(building_keys::kSelectedSubRecipe), 1);
        refresh();
        return;
    }
    // The trading post's input slots are for looking and choosing only: their items cannot be
    // removed in the popup, and its empty slots open no bag.
    const bool tradingInput = suffix == building_keys::kInput && kind_ == BuildingKind::Trading;
    if (holdsItem(stored)) {
        const std::optional<Item> item = stringToItem(stored.toText());
        if (!item) return;
        // fillInputs() passes this slot on to the input list as the selected trading item.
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
    // Reads building_ without a test, so a building must be selected when this is called.
    const InputSlotLimits limits = inputSlotLimits(*building_);
    std::vector<BagInputSlot> slots;
    // A building without an input size counts as 0 and hands the bag an empty slot list.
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
                         // The popup calls back later, so the captured handle is tested before the
                         // panel is touched.
                         if (!self) return;
                         refresh();
                         // Queue buildings start on newly placed items at once, without another
                         // button press. The trading post is left out, so there the new state is
                         // only shown and synced.
                         if (worksOnQueue(kind_) && kind_ != BuildingKind::Trading) startDisenchanting();
                         sync();
                     }})
        .showBag();
}

void BuildingPanelView::openFusionSelection(int slot) {
    std::optional<std::string> sameItems;
    // The first filled slot decides what the popup may offer, since a fusion takes equal items.
    // With slot 1 empty and slot 2 filled, slot 2's item text becomes the limit; with all slots
    // empty there is no limit.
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
         .maxRarity = kFusionMaxRarity,
         .avoidDuplicates = std::vector<std::string>{},
         .update = [this, slot, self = Ref<BuildingPanelView>(this)](const std::optional<ItemChoice>& choice) {
             if (!self) return;
             // Closing the popup without a choice still comes here, with a null tab.
             evenOutFusionRow(slot, choice ? choice->tabBox : nullptr);
         }});
    popup.show();
}

void BuildingPanelView::evenOutFusionRow(int slot, StorageBox* tab) {
    // Only a reported change is synced, but the fill runs either way so that the row matches the
    // box.
    if (evenOutFusionSlots(services_.frame.state, *building_, slot, tab)) sync();
    refresh();
}

// --- The buttons ----------------------------------------------------------------------------------------------------

void BuildingPanelView::learnRecipe() {
    if (!building_) return;
    // The chooser lives on the stack until learnRecipe() returns, while its popup stays open
    // longer. The popup's callback therefore holds its own copy of onLearn and nothing of the
    // chooser.
    struct Chooser final : RecipeChooser {
        BuildingPanelView& panel;
        explicit Chooser(BuildingPanelView& panel) : panel(panel) {}
        bool open(const RecipeChoice& choice, std::function<void(const std::string&, int)> onLearn) override {
            ItemSelectionPopup& popup = newItemSelectionPopup(
                {.frame = panel.services_.frame, .requests = panel.services_.items, .upload = panel.services_.upload},
                {.g = panel.params_.view,
                 .advbox = &panel.townBox(),
                 .changeType = "Recipe",
                 .slot = choice.targetKey,
                 .recipeCreatorRestriction = choice.creator,
                 .recipeCreatorLvlRestriction = choice.tierLimit,
                 .maxrank = choice.maxrank,
                 .avoidDuplicates = choice.known,
                 .update = [onLearn](const std::optional<ItemChoice>& picked) {
                     // Closing the popup, or a pick that brings no learned UID, teaches nothing.
                     if (picked && !picked->learnedUID.empty()) onLearn(picked->learnedUID, picked->tab);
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
    // A cost of 0 or less means there is nothing to buy. Owning exactly the cost is enough: 50
    // diamonds pay for an upgrade of 50.
    if (cost <= 0 || cost > diamonds()) return;
    services_.town.upgradeBuilding(&*building_, host());
}

void BuildingPanelView::destroy() {
    if (!building_) return;
    Frame& frame = services_.frame;
    // Nothing is destroyed before the player says yes. The selection may be gone by then, so the
    // answer tests both the panel and building_ again.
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
    // Also reached from the input bag's callback, so it must not depend on the button being shown.
    services_.production.startDisenchanting(*building_, host());
    refresh();
    sync();
}

void BuildingPanelView::moveItemsToBag() {
    if (!building_) return;
    const std::optional<OutputSlots> output = getBuildingOutputInvSize(*building_);
    // A building whose output has no slots has nothing to move, so it is only filled again.
    if (output && !output->noSlots) {
        if (moveOutputsToBag(services_.frame.state, *building_) > 0) alert("popBagFullKept");
        sync();
    }
    refresh();
}

void BuildingPanelView::showFusionMenu() {
    // fillFusion() shows the material slots only while no recipe is selected, so clearing the
    // choice brings them back, unless work is in process. The stored key is emptied too, or it
    // would still name the old recipe.
    selectedRecipe_.reset();
    townBox().set(key(building_keys::kSelectedRecipe), Value());
    refresh();
}

void BuildingPanelView::startFusion() {
    if (!building_) return;
    // The first processing slot alone tells whether work is running; a second start gets an alert
    // instead.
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
    // The new state comes from the production service and not from the switch, which is then set
    // to match.
    const bool on = !services_.production.massProduction(*building_);
    services_.production.setMassProduction(*building_, on);
    checkbox_->setToggle(on);
    const Size screen = services_.frame.screen.size();
    const Size box{kMassProductionNoticeShare.width * screen.width, kMassProductionNoticeShare.height * screen.height};
    // The notice is placed above the switch. With a box height of 150 and a switch height of 40,
    // it sits 0.6 * 150 + 20 = 110 higher than the switch.
    const Vec2 at = checkbox_->position();
    if (infoBox_) {
        infoBox_({.text = services_.frame.translate(on ? "Mass production ON!" : "Mass production OFF!"),
                  .group = this,
                  .position = Vec2{at.x, at.y - 0.6 * box.height - checkbox_->size().height / 2},
                  .size = box,
                  .fadeouttime = kInfoBoxMs});
    }
    sync();
}

void BuildingPanelView::create() {
    if (!building_ || shownProducts_.empty()) return;
    StorageBox& town = townBox();
    // Returns silently only when both first slots are filled; in other cases startCraft() decides.
    if (holdsItem(town[key(building_keys::kProcessing, 1)]) && holdsItem(town[key(building_keys::kProduct, 1)])) return;
    // Clamped just as in createSubselectionItems(), so the product made is the one marked in the
    // row. A stored choice of 5 among 3 products becomes 3, which is index 2; no choice becomes 1.
    const int chosen = std::clamp(selectedSubRecipe_.value_or(1), 1, static_cast<int>(shownProducts_.size()));
    const Item& product = shownProducts_[static_cast<size_t>(chosen - 1)];
    // The shown product serves only as a pattern: a new item is made from its four ids.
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
    // The bar disappears as soon as the cell has no work, or no building is selected.
    progressBar_->isVisible = progress.has_value();
    if (!progress) return;
    // The clamp keeps the tube inside its bar: a progress of 1.2 still draws at full length.
    progressTube_->xScale = std::clamp(progress->progress, 0.0, 1.0);
    const std::string text = remainingTimeText(progress->remaining);
    progressText_->setText(text);
    progressShadow_->setText(text);
}

int BuildingPanelView::producibleCount() const {
    // Counts only while the row stands and is visible.
    return subselection_ && subselection_->isVisible ? static_cast<int>(shownProducts_.size()) : 0;
}

int BuildingPanelView::materialCount() const {
    return materials_ && materials_->isVisible ? static_cast<int>(shownMaterials_.size()) : 0;
}

int BuildingPanelView::inProcessCount() const {
    if (!inProcess_) return 0;
    int count = 0;
    for (int k = 1; k <= kMostInProcess; ++k) {
        // Picks the key the way fillInProcess() does, so the count matches the row. If processing
        // slots 1 and 2 are filled in a queue building, the result is 2.
        const bool queue = worksOnQueue(kind_) && holdsItem(townBox()[key(building_keys::kProcessing, 1)]);
        count += holdsItem(townBox()[key(queue ? building_keys::kProcessing : building_keys::kProduct, k)]) ? 1 : 0;
    }
    return count;
}

}  // namespace drunvald
