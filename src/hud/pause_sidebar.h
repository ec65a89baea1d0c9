#pragma once

#include <any>
#include <array>
#include <optional>
#include <string>

#include "frame/state/storage_box.h"
#include "frame/ui/button.h"
#include "frame/ui/shade.h"
#include "hud/overlay_services.h"

namespace drunvald {

/// The battle's pause menu. It slides in from the left edge over a dimmed backdrop with, from top to bottom: resume,
/// restart, back to the world map, music and sound effects on or off, and the encyclopaedia. Above the play field it
/// shows the level of the monsters and the default target mode of sniper towers, and near the bottom the level and
/// its difficulty. The scene shows it and pauses; only the resume button hides it, and its `onHide` resumes.
class PauseSidebar final : public Group {
public:
    static constexpr double kSlideTime = 250;

    struct Params {
        /// The parameters with which the battle scene was entered: a restart enters it again with them, through the
        /// loading scene and without asking the server anew.
        std::any originalEventData;
        /// Without one the menu has no resume, restart, world map or level line: it serves outside a level.
        std::optional<std::string> levelId;
        /// The level as the player knows it from the world map, on the level line in place of its id.
        std::optional<std::string> levelName;
        std::optional<int> difficulty;
        AdventureId adventureID = 1;
        /// Kept above the backdrop.
        Ref<DisplayObject> logOutput;
        /// The level's music; the menu's when empty.
        std::string musicstream;
        /// Called once the sidebar has slid out.
        std::function<void()> onHide;
    };

    /// `g` is the scene's view. Without a `scene` there is no encyclopaedia, and a restart needs no confirmation.
    PauseSidebar(Group& g, Frame& frame, SidebarHost* scene, Params params);

    void show();
    /// Only the resume button calls it.
    void hide();
    void relayout();

    bool isShown() const { return isVisible; }
    /// The buttons in their rows, top to bottom; null where a row has none.
    Button* resumeButton() const { return resume_; }
    Button* restartButton() const { return restart_; }
    Button* worldMapButton() const { return worldMap_; }
    Button& musicButton(bool on) const { return *music_[on ? 1 : 0]; }
    Button& soundButton(bool on) const { return *sound_[on ? 1 : 0]; }
    Button* encyclopaediaButton() const { return encyclopaedia_; }
    Button& monsterLevelPanel() const { return *levelTextButton_; }
    Button& targetingModeButton() const { return *targetingModeButton_; }
    const Text* levelText() const { return levelText_; }
    const Shade* shade() const { return shade_.get(); }

protected:
    /// The panel above the play field and the level line stand in the view; they go with the sidebar.
    void onRemoved() override;

private:
    double panelWidth() const;
    void addButtons();
    Button& addRowButton(int row, std::string file, std::string overFile, Button::Callback onRelease);
    void addTopPanel();
    void addLevelLine();
    void askRestart();
    void restartLevel();
    void setMusic(bool on);
    void setSound(bool on);
    /// Writes both switches into the settings and shows the matching button of each pair.
    void saveSwitches();
    void refreshMonsterLevel();
    void nextTargetingMode();
    std::string targetingLabel() const;

    Frame& frame_;
    Group& view_;
    SidebarHost* scene_;
    Params params_;
    int rowCount_;
    Button* resume_ = nullptr;
    Button* restart_ = nullptr;
    Button* worldMap_ = nullptr;
    /// Off, on.
    std::array<Button*, 2> music_{};
    std::array<Button*, 2> sound_{};
    Button* encyclopaedia_ = nullptr;
    Group* topPanel_ = nullptr;
    Button* levelTextButton_ = nullptr;
    Button* targetingModeButton_ = nullptr;
    Text* levelText_ = nullptr;
    Ref<Shade> shade_;
    Transition slide_;
};

}  // namespace drunvald
