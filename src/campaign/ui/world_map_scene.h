#pragma once

#include "campaign/campaign_progress.h"
#include "campaign/ui/world_map_menus.h"
#include "combat/sprites/sprite_catalogue.h"
#include "content/ui/tiled_map.h"
#include "hud/statusbar.h"
#include "online/ui/online_scene.h"

namespace drunvald {

class LevelPopup;

/// "level_select": the world map of one adventure. A picture that scrolls and zooms, with a flag for every checkpoint
/// that the adventure has reached, dotted paths between them, each region's Dark Orb and the treasure. A flag enters
/// the town at once and opens the level popup anywhere else. Its parameter is the adventure id, as a number or as the
/// `adventureID` of a table.
class WorldMapScene final : public OnlineScene, public PlacementScreen {
public:
    static constexpr const char* kName = "level_select";
    static constexpr double kMostZoom = 1.6;
    static constexpr double kLeastButtonZoom = 0.25;
    static constexpr double kZoomStep = 0.1;
    static constexpr double kFlagSize = 38;

    /// The zoom as the buttons, the wheel and resizes leave it for the next frame.
    struct ZoomState {
        double zoomFactor = 1;
        std::optional<double> lastZoomFactor;
        /// The map point under the pointer, and where on the screen the pointer was.
        std::optional<Vec2> zoomPoint;
        std::optional<Vec2> lastZoomEvent;
    };

    WorldMapScene(Group& parent, Frame& frame, Requests& requests, WorldMapMenus& menus);

    /// Rebuilds the flags, paths, orbs, treasure and the sync button from the adventure box.
    void update() override;
    void adjustZoom();
    void zoomBy(double step);
    void onWheel(const MouseEvent& event);
    void onCheckpointTap(int checkpoint);
    bool gotoPreviousScene() override;
    std::optional<int> adventureID() const override { return adventureID_; }
    std::optional<std::string> previousSceneName() const override { return "saveFile"; }
    bool followsWindowShape() const override { return true; }

    double zoomFactor() const { return settings_.zoomFactor; }
    const ZoomState& zoomState() const { return settings_; }
    TiledMap& map() const { return *map_; }
    Size mapSize() const { return mapSize_; }
    /// What `update` drew for a shown checkpoint.
    struct CheckpointMarks {
        Ref<Button> flag;
        std::string flagImage;
        int stones = 0;
        std::optional<int> orbPicture;
        bool treasure = false;
        /// The label, stones and orb, which an editor's drag moves along with the flag.
        std::vector<Ref<DisplayObject>> companions;
        std::vector<Ref<Text>> labels;
    };
    /// Null for a checkpoint that is not shown.
    const CheckpointMarks* marks(int checkpoint) const;
    Button* flag(int checkpoint) const;
    Group& objectGroup() const { return *objectGroup_; }
    Group& dotsGroup() const { return *dotsGroup_; }
    LevelPopup* levelPopup() const { return levelSelectionPopup_.get(); }
    ContentLibrary& library() { return library_; }
    SpriteCatalogue& sprites() { return sprites_; }
    WorldMapMenus& menus() const { return menus_; }
    int difficulty() const { return difficulty_; }

protected:
    void create() override;
    void didShow() override;
    void willHide() override;

private:
    struct CheckpointLook {
        Vec2 position;
        double flagSize = kFlagSize;
    };

    StorageBox& adventure() const { return frame.state.advbox.slot(adventureID_); }
    CampaignProgress progress() { return {library_, adventure().returnData()}; }
    bool showsEveryCheckpoint() const;

    // The view, built once.
    void takeAdventure();
    void addMap();
    void addTouchRect();
    void addButtons();
    void addZoomButtons(double side);
    void addStatusbar();
    void placeCamera();
    void reportUsedItems();
    void showTutorial();

    // What `update` draws for a checkpoint.
    CheckpointLook look(int checkpoint);
    void addFlag(int checkpoint, const CheckpointLook& look);
    void addLabel(int checkpoint, const CheckpointLook& look);
    void addPath(const CheckpointLook& from, const CheckpointLook& to);
    void addTreasure(const CheckpointLook& look, CheckpointMarks& marks);
    void addDarkOrb(int region, const CheckpointLook& look, CheckpointMarks& marks);
    void showOrbDescription(const DarkOrb& orb);
    void addSyncButton();
    /// In the editor a flag can be dragged; its label then tells the new place as shares of the map.
    void dragFlag(int checkpoint, const TouchEvent& touch);
    void releaseFlag(int checkpoint);

    // Dragging.
    bool onDrag(const TouchEvent& touch);

    WorldMapMenus& menus_;
    ContentLibrary library_;
    SpriteCatalogue sprites_;
    AdventureId adventureID_ = 1;
    int difficulty_ = 0;
    ZoomState settings_;
    bool adjustZoomFlag_ = false;
    bool isAlive_ = false;
    Size mapSize_;
    Group* gameGroup_ = nullptr;
    Rect* touchRect_ = nullptr;
    TiledMap* map_ = nullptr;
    Group* dotsGroup_ = nullptr;
    Group* objectGroup_ = nullptr;
    Statusbar* statusbar_ = nullptr;
    Ref<Button> syncButton_;
    Ref<Button> backButton_;
    std::map<int, CheckpointMarks> flags_;
    Vec2 cameraTarget_;
    Vec2 dragStart_;
    /// Where the dragged flag and its companions stood when the drag began, and how far it went.
    std::vector<Vec2> flagDragOrigins_;
    double flagDragDistance_ = 0;
    Ref<LevelPopup> levelSelectionPopup_;
    Lifetime frameHook_;
};

}  // namespace drunvald
