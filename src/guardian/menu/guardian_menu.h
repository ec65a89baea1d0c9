#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/ui/button.h"
#include "frame/ui/popup.h"
#include "guardian/menu/menu_popups.h"
#include "guardian/menu/stat_panel.h"
#include "items/equipment_totals.h"

namespace drunvald {

class Guardian;
class GuardianHost;

struct GuardianMenuParams {
    /// The host scene's view, which receives the popups.
    Group* view = nullptr;
    AdventureId adventureID = 1;
    /// Another player's guardian, shown read-only over the scene that asked for it.
    bool otherPlayerStats = false;
    /// The width of the host's navigation column, which the layout keeps clear of; 0 without one.
    double navigationWidth = 0;
    /// Required.
    MenuPopups* popups = nullptr;
    std::function<void()> onBack;
    /// Runs at the end of every `update` of the menu.
    std::function<void()> update;
};

/// The equipment screen of an adventure's guardian: its animated figure between the two columns of gear slots, the
/// weapon slot beneath it, name and level, the stat panel, the Talents and Skills buttons, the way back and, for the
/// player's own guardian, the encyclopaedia. Every popup that it opens gets `update` as its callback, so that any
/// change shows at once. It keeps nothing of its own but what it shows: the gear lives in the adventure box and the
/// stats on the figure. Another player's guardian is shown in a panel of 0.8 of the screen, on the popup stack.
class GuardianMenu final : public Popup {
public:
    static constexpr int kSlotCount = kGearSlotCount;
    static constexpr int kColumnSlots = 6;

    /// A gear slot as the menu shows it.
    struct Slot {
        Button* button = nullptr;
        Group* column = nullptr;
        /// The empty slot's picture or the rarity's background.
        Image* bg = nullptr;
        /// The string shown; empty before the first update.
        std::string itemString;
        std::optional<Item> item;
        Group* image = nullptr;
        Image* exclamationMark = nullptr;
    };

    GuardianMenu(Group& parent, Frame& frame, GuardianMenuParams params);
    ~GuardianMenu() override;

    /// Shows the menu, starts the idle loop and reads the gear.
    void show();
    /// Re-reads the gear, recomputes the figure and its stats and rebuilds the stat rows.
    void update();
    void onItemSelected(int slot);
    /// Removes the menu with its shade and its figure. A second call does nothing.
    void destroy();
    void hide() { destroy(); }
    /// The deselect key leaves another player's guardian the way the back button does.
    void dismiss() override;

    void switchAnimation();
    void playSprites();

    const Slot& slot(int number) const { return slots_.at(static_cast<size_t>(number - 1)); }
    Guardian& guardian() const { return *guardian_; }
    StatPanel& statPanel() const { return *statPanel_; }
    Button& talentsButton() const { return *talentsButton_; }
    Button& skillsButton() const { return *skillsButton_; }
    Button& backButton() const { return *backButton_; }
    Button& titleButton() const { return *title_; }
    /// Null for another player's guardian.
    Button* encyclopaediaButton() const { return encyclopaediaButton_; }
    const Image& talentsMark() const { return *talentsMark_; }
    double itemSize() const { return itemSize_; }
    /// The names of the available spells, which the rune tutorial looks at.
    const std::vector<std::string>& availableSpells() const { return availableSpells_; }
    std::string_view lastAnimation() const { return lastAnimation_; }
    /// Of the whole panel, in the menu's own space (its origin is the screen's centre).
    const Bounds& panel() const { return panel_; }
    bool isDestroyed() const { return destroyed_; }

private:
    struct Layout;

    MenuPopupContext context();
    std::string slotKey(int slot) const;
    StorageBox& advbox() const;
    StatFigure statFigure() const;

    // Construction
    void addBackground();
    void addFigure();
    void addColumns();
    void placeBottomGroup();
    void addSlot(int slot, Group& column, Vec2 position);
    void addTitle();
    void addTalentsAndSkills();
    void addBackAndEncyclopaedia();
    void rememberSpells();

    // Update
    void updateSlot(int slot);
    void clearSlot(Slot& entry);
    void showItem(Slot& entry, const Item& item);
    void addMark(Slot& entry);

    void showRuneTutorial();

    Frame& frame_;
    GuardianMenuParams params_;
    std::unique_ptr<GuardianHost> figureHost_;
    Bounds panel_;
    double sideOffset_ = 0;
    double bottomBarHeight_ = 0;
    double columnHeight_ = 0;
    double itemSize_ = 0;
    Vec2 figurePosition_;
    Guardian* guardian_ = nullptr;
    Group* leftItemGroup_ = nullptr;
    Group* rightItemGroup_ = nullptr;
    Group* bottomItemGroup_ = nullptr;
    std::array<Slot, kSlotCount> slots_{};
    Button* title_ = nullptr;
    Button* talentsButton_ = nullptr;
    Button* skillsButton_ = nullptr;
    Image* talentsMark_ = nullptr;
    Button* backButton_ = nullptr;
    Button* encyclopaediaButton_ = nullptr;
    StatPanel* statPanel_ = nullptr;
    std::vector<std::string> availableSpells_;
    Ref<Shade> shade_;
    Timer spriteTimer_;
    std::string lastAnimation_;
    bool destroyed_ = false;
};

}  // namespace drunvald
