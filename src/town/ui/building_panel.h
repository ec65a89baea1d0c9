#pragma once

#include <functional>
#include <optional>

#include "engine/stage/group.h"
#include "hud/overlay_services.h"
#include "items/ui/item_slot.h"
#include "town/town_production.h"
#include "town/ui/building_panel_rules.h"

namespace drunvald {

class ArrangementUpload;
class Button;
class Frame;
class Image;
class ItemRequests;
class ScrollView;
class Shade;
class Statusbar;
class Rect;
class Text;

/// The town's screens that the building panel reaches.
struct BuildingPanelServices {
    Frame& frame;
    TownRequests& town;
    TownProduction& production;
    AccountMirror& mirror;
    ItemRequests& items;
    ArrangementUpload& upload;
};

struct BuildingPanelParams {
    /// The scene's view, which holds the panel, its shade and the popups it opens.
    Group& view;
    /// The town scene, while it stands.
    std::function<TownHost*()> host;
    /// The element overlay's update, which fills the panel again.
    std::function<void()> refresh;
    /// The board's forced deselection, which closes the panel.
    std::function<void()> deselect;
    /// Runs once the shade is made and the panel is in front, for what must stay above both.
    std::function<void()> afterShade;
    Statusbar* statusbar = nullptr;
    AdventureId adventureID = 1;
};

/// The window that a selected town building opens in the middle of the screen: its name, level and rank, its input,
/// recipe and output columns, the recipe or fusion view, the work in process with its remaining time, and the
/// building's buttons. Every fill lays it out afresh from the town box; the work itself is the town's.
class BuildingPanelView final : public Group, public BuildingPanel {
public:
    BuildingPanelView(Group& view, BuildingPanelServices services, BuildingPanelParams params);
    ~BuildingPanelView() override;

    // The overlay's panel
    void buildingSelected(const BuildingSelection& selection) override;
    void hide() override;
    void hideShade() override;
    bool releaseShade() override;
    bool contains(Vec2 touch) const override;

    // The controls, in the order of the button row
    void learnRecipe();
    /// The disenchanter's instant disenchant and the trading post's claim: paid only when something is settled.
    void instantDisenchanting();
    void upgrade();
    void destroy();
    void startDisenchanting();
    void moveItemsToBag();
    void showFusionMenu();
    void startFusion();
    void clearFusionMaterials();
    void toggleMassProduction();
    void create();
    void updateProgressBar();

    const Text& title() const { return *title_; }
    const Text& rankLine() const { return *rank_; }
    const Text& progressText() const { return *progressText_; }
    const Text& recipeName() const { return *recipeName_; }
    const Text& selectText() const { return *selectText_; }
    const Button& leftButton() const;
    const Button& upgradeButton() const { return *upgradeButton_; }
    const Button& intoBagButton() const { return *intoBagButton_; }
    const Button& massProductionSwitch() const { return *checkbox_; }
    const Group& progressBar() const { return *progressBar_; }
    const Group& fusionGroup() const { return *fusionGroup_; }
    const ScrollView& inputColumn() const { return *inputView_; }
    const ScrollView& recipeColumn() const { return *recipeView_; }
    const ScrollView& outputColumn() const { return *outputView_; }
    /// The shown slots of a column, index 0 for slot 1.
    const ScrollviewItems& inputSlots() const { return inputItems_; }
    const ScrollviewItems& outputSlots() const { return outputItems_; }
    const ScrollviewItems& recipeSlots() const { return recipeItems_; }
    /// The items of the row of producible items, of the materials list and of the row in process.
    int producibleCount() const;
    int materialCount() const;
    int inProcessCount() const;
    std::optional<TownBuilding> building() const { return building_; }
    const Shade* shade() const { return shade_.get(); }

private:
    struct Layout;
    struct Column {
        ScrollView* view = nullptr;
        Image* backdrop = nullptr;
        /// Darkens the backdrop so that the light names of the rows stay legible on it.
        Rect* underlay = nullptr;
    };

    void build();
    void buildButtons();
    void buildProgressBar();
    void buildFusionGroup();
    Column makeColumn(double width, double x);

    void fillHeader();
    void fillInputs();
    void fillLeftButton();
    void fillFusion();
    void fillOutputs();
    void fillInProcess();
    void fillRecipes();
    void fillUpgrade();
    void showColumn(Column& column, bool shown, double x);
    void setInfiniteCheckboxVisible(Vec2 position);
    void placeSwitchBesideBar();
    void makeShade();
    /// A building's first lesson, over the panel and its shade.
    void showLesson();

    void createSubselectionItems(const Item& recipe);
    void createMaterialsList(const Item& recipe);
    void onSlot(const SlotPick& pick, std::string_view suffix);
    void openInputBag();
    void openFusionSelection(int slot);
    void evenOutFusionRow(int slot, StorageBox* tab);
    void sync();
    void refresh();
    void alert(std::string_view key);
    TownHost* host() const;
    StorageBox& townBox() const;
    std::string key(std::string_view suffix, std::optional<int> slot = {}) const;
    bool isProcessing() const;
    double diamonds() const;

    BuildingPanelServices services_;
    BuildingPanelParams params_;
    std::unique_ptr<Layout> layout_;
    std::optional<TownBuilding> building_;
    const ElementRow* row_ = nullptr;
    std::function<void(OverlayInfoBox)> infoBox_;
    BuildingKind kind_ = BuildingKind::Crafting;
    std::optional<int> selectedRecipe_, selectedSubRecipe_, selectedTradingItem_;

    Text* title_ = nullptr;
    Text* rank_ = nullptr;
    Text* description_ = nullptr;
    Text* recipeName_ = nullptr;
    Text* selectText_ = nullptr;
    Image* upperBackground_ = nullptr;
    Column input_, recipes_, output_;
    ScrollView* inputView_ = nullptr;
    ScrollView* recipeView_ = nullptr;
    ScrollView* outputView_ = nullptr;
    ScrollviewItems inputItems_, outputItems_, recipeItems_;
    Button* learnButton_ = nullptr;
    Button* disenchantButton_ = nullptr;
    Text* disenchantValue_ = nullptr;
    Image* disenchantIcon_ = nullptr;
    Button* upgradeButton_ = nullptr;
    Text* upgradeValue_ = nullptr;
    Image* upgradeIcon_ = nullptr;
    Button* destroyButton_ = nullptr;
    Button* intoBagButton_ = nullptr;
    Button* fusionButton_ = nullptr;
    Group* fusionGroup_ = nullptr;
    Group* fusionSlots_ = nullptr;
    Button* startFusionButton_ = nullptr;
    Button* clearFusionButton_ = nullptr;
    Group* progressBar_ = nullptr;
    Image* progressTube_ = nullptr;
    Text* progressText_ = nullptr;
    Text* progressShadow_ = nullptr;
    Button* checkbox_ = nullptr;
    Ref<Group> subselection_, materials_, inProcess_;
    Ref<Button> createButton_;
    std::vector<CraftMaterial> shownMaterials_;
    std::vector<Item> shownProducts_;
    Ref<Shade> shade_;
};

}  // namespace drunvald
