#pragma once

#include "board/grid/element_row.h"
#include "campaign/campaign_progress.h"
#include "campaign/ui/level_requests.h"
#include "campaign/ui/world_map_menus.h"
#include "combat/sprites/sprite_catalogue.h"
#include "engine/stage/scroll_view.h"
#include "frame/ui/alert_popup.h"
#include "frame/ui/button.h"

namespace drunvald {

class WorldMapScene;

/// The level popup of the world map: the levels of one checkpoint and its boss run, the towers that the adventure has
/// unlocked, the monsters of the selected level or a scoreboard, the region's soul-crystal buttons and the game speed.
/// It runs the start checks in a fixed order and starts a level through the server. It stays hidden with the map and
/// builds its window afresh at each `show`; the towers are worked out once, when it is made.
class LevelPopup final : public Group {
public:
    /// A level far above the guardian gets a question first.
    static constexpr int kLevelGapForQuestion = 8;

    struct Params {
        Frame& frame;
        Requests& requests;
        ContentLibrary& library;
        SpriteCatalogue& sprites;
        WorldMapMenus& menus;
        WorldMapScene* scene = nullptr;
        AdventureId adventureID = 1;
    };

    LevelPopup(Group& parent, Params params);

    void show(int checkpointID, int difficulty);
    void update();
    void exitPopup();
    /// Once; the popup is gone afterwards.
    void destroy();
    bool isAlive() const { return isAlive_; }
    bool isShown() const { return window_.get() != nullptr; }

    void startSelectedLevel();
    /// Whether the guardian's level fits the record; none fits.
    bool checkRequirements(const CheckpointLevel* record, bool quiet);
    /// True when a soul-crystal cooldown runs; it is then shown.
    bool checkCrystalCooldown();

    void onLevelButton(size_t index);
    void onSoulCrystal();
    void onMaxButton();
    void onSpeedSwitch();
    void onScoreboard();

    LevelRequests& levelRequests() { return requests_; }
    const std::optional<std::string>& selectedLevel() const { return selectedLevel_; }
    int checkpointID() const { return checkpointID_; }
    int difficulty() const { return difficulty_; }
    /// Made at each `show`; null while hidden.
    Popup* window() const { return window_.get(); }
    /// The level buttons, then the boss button.
    const std::vector<Ref<Button>>& levelButtons() const { return buttons_; }
    const std::vector<Ref<Image>>& checkMarks() const { return checks_; }
    Button* soulCrystalButton() const { return soulCrystal_.get(); }
    Button* maxButton() const { return max_.get(); }
    Button* startButton() const { return start_.get(); }
    Image* scoreboardPicture() const { return scoreboard_.get(); }
    /// The heading scroll at the top and the arched title on it.
    Image* titleScroll() const { return titleScroll_.get(); }
    Group* title() const { return title_.get(); }
    /// The tilted scroll with the description and Start.
    Group* description() const { return description_.get(); }
    /// The towers that the adventure has unlocked, as pictures of the towers view, in table order.
    const std::vector<const ElementRow*>& towers() const { return towers_; }
    /// The monster ids of the selected level, each once.
    const std::vector<int>& expectedEnemies() const { return enemies_; }
    const std::vector<Ref<Button>>& enemyPictures() const { return enemyButtons_; }

private:
    StorageBox& adventure() const { return frame_.state.advbox.slot(adventureID_); }
    CampaignProgress progress() const { return {library_, adventure().returnData()}; }
    const CheckpointTable& checkpoint() const { return library_.checkpoint(checkpointID_); }
    void findUnlockedTowers();

    // The window, built at each `show`, and again for a screen of another shape.
    void buildWindow();
    void fitWindowToScreen();
    void addTitle(Group& window, const Group& description);
    Group& addDescription(Group& window);
    /// A heading over a scroll with a sideways view, to be filled.
    struct Strip {
        Group& holder;
        ScrollView& view;
    };
    Strip addStrip(Group& window, std::string_view headingKey, Vec2 position, double tilt);
    void addTowers(Group& strip);
    void addCornerButtons(Group& window);
    void addSpeedSwitch(Group& window);
    void addLevelButtons(Group& window);
    void showSoulCrystalButtons();
    void fillEnemies();
    void select(size_t index);
    void showCooldown(AlertPopup& alert);
    std::string speedLabel() const;

    Frame& frame_;
    ContentLibrary& library_;
    SpriteCatalogue& sprites_;
    WorldMapMenus& menus_;
    WorldMapScene* scene_;
    AdventureId adventureID_;
    LevelRequests requests_;
    std::vector<const ElementRow*> towers_;

    int checkpointID_ = 0;
    int difficulty_ = 0;
    int region_ = 0;
    int thisRegionProgress_ = 0;
    int maxGroupProgress_ = 0;
    std::optional<std::string> selectedLevel_;
    std::optional<CheckpointLevel> selectedLevelInfo_;
    std::optional<size_t> selectedIndex_;
    std::string lastLevel_;
    std::vector<int> enemies_;

    Ref<Popup> window_;
    Size windowBuiltFor_;
    Ref<Image> titleScroll_;
    Ref<Group> title_;
    Ref<Group> description_;
    std::vector<Ref<Button>> buttons_;
    std::vector<Ref<Image>> checks_;
    Ref<Group> enemiesStrip_;
    Ref<ScrollView> enemiesView_;
    std::vector<Ref<Button>> enemyButtons_;
    Ref<Button> start_;
    Ref<ScrollView> descriptionView_;
    Ref<Image> scoreboard_;
    Ref<Button> soulCrystal_;
    Ref<Button> max_;
    Ref<Text> speedText_;
    Ref<Group> speedNotice_;
    Ref<Text> speedNoticeText_;
    bool isAlive_ = true;
};

}  // namespace drunvald
