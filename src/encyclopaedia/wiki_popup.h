#pragma once

#include <memory>

#include "board/grid/element_row.h"
#include "combat/rules/server_multipliers.h"
#include "combat/world/battlefield.h"
#include "frame/ui/button.h"
#include "frame/ui/popup.h"
#include "frame/ui/text_field.h"

namespace drunvald {

class Monster;
class ScrollView;
class SpriteCatalogue;

/// What the encyclopaedia reads: the screen and boxes, and the server's level tables for the monsters' numbers.
struct WikiServices {
    Frame& frame;
    const ServerMultipliers& multipliers;
};

struct WikiPopupParams {
    /// The scene's view: the popup, its shade and its alerts go into it. Required.
    Group* g = nullptr;
    bool show = true;
};

/// The full-screen encyclopaedia: a tab of every base tower's upgrade tree, and a bestiary in which the chosen monster
/// stands as a live figure beside its numbers at a level the player types. It reads only the game's own tables and
/// sends nothing; it is built anew for each opening and removed on closing, with its figure.
class WikiPopup final : public Popup {
public:
    enum class Tab { Towers, Monsters };

    WikiPopup(Group& parent, const WikiServices& services, const WikiPopupParams& params);
    ~WikiPopup() override;

    /// Marks the encyclopaedia as seen, and shows the popup over a shade in front of everything.
    void show();
    /// Destroys the figure and the level field at once, and removes the popup.
    void hide();
    void dismiss() override { hide(); }

    void pressTab(Tab tab);
    void pressBaseTower(size_t index);
    /// The player's press plays the monster's spawn sound; the popup's own presses are silent.
    void pressMonster(size_t index, bool byPlayer = true);
    /// What an edit of the level field does.
    void onLevelEdited();

    Tab shownTab() const { return tab_; }
    size_t baseTowerCount() const { return towers_.size(); }
    std::optional<size_t> selectedBaseTower() const;
    /// The button of each element of a base tower's tree, in the order laid out.
    const std::vector<Ref<Button>>& treeButtons(size_t baseTower) const { return towers_.at(baseTower).elements; }
    const std::vector<Ref<Button>>& monsterButtons() const { return monsterButtons_; }
    size_t currentMonsterId() const { return currentMonsterId_; }
    /// Null while no figure can be made.
    Monster* currentMonster() const;
    int monsterLevel() const { return level_; }
    TextField& levelField() const { return *levelField_; }
    const Text& monsterName() const { return *monsterName_; }
    /// The text of a stat row, by its key.
    const Text& statText(std::string_view key) const;
    Button& statIcon(std::string_view key) const;

private:
    struct Layout;
    struct BaseTower {
        const ElementRow* row;
        Button* selButton;
        Group* selGroup;
        std::vector<Ref<Button>> elements;
    };
    struct StatRow {
        std::string key;
        Button* icon;
        Text* text;
    };

    void addFrame();
    void addCloseButton();
    void addTabColumn();
    void addTowerTab();
    void addTree(BaseTower& tower, ScrollView& trees);
    Button& addTreeElement(Group& group, const ElementRow& row, Vec2 centre);
    void addBestiary();
    void addMonsterGrid(ScrollView& view);
    void addMonsterPanel(ScrollView& view);
    void addStatRows(Group& group);
    Button& addStatIcon(Group& group, const StatRow& spec, Vec2 centre, double side);
    void addLevelField(Group& group, Vec2 at);
    /// Scales the figure to fill the room under the title.
    void fitFigure();
    void showStats();
    void destroyFigure();
    void alert(const std::string& text);
    const ImageSheet& sheet(SpriteKind kind);

    WikiServices services_;
    WikiPopupParams params_;
    std::unique_ptr<Layout> layout_;
    std::unique_ptr<SpriteCatalogue> sprites_;
    Tab tab_ = Tab::Towers;
    std::array<Button*, 2> tabButtons_{};
    std::array<Group*, 2> tabGroups_{};
    ScrollView* themeSelectionScrollview_ = nullptr;
    std::vector<BaseTower> towers_;
    std::vector<Ref<Button>> monsterButtons_;
    ScrollView* enemyDescScrollview_ = nullptr;
    Group* figureLayer_ = nullptr;
    Group* statsGroup_ = nullptr;
    Group* pools_ = nullptr;
    std::unique_ptr<Battlefield> field_;
    Ref<Monster> currentMonster_;
    size_t currentMonsterId_ = 0;
    Text* monsterName_ = nullptr;
    Text* noTablesText_ = nullptr;
    std::vector<StatRow> stats_;
    Ref<TextField> levelField_;
    int level_ = 1;
    bool isAlive_ = false;
    bool isClosed_ = false;
};

/// Builds the encyclopaedia in `params.g`, shown at once when `params.show` is set.
WikiPopup& newWikiPopup(const WikiServices& services, const WikiPopupParams& params);

}  // namespace drunvald
