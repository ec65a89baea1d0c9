#pragma once

#include "battle/input/battle_zoom.h"
#include "battle/input/input_services.h"
#include "frame/ui/button.h"
#include "frame/ui/description_popup.h"

namespace drunvald {

/// The controls that lie over a battle's map, below and beside the status bar: the frame-rate notice, the info bar's
/// switch, the pause button, the monster speed button with its label and notice, the zoom buttons and, in the town,
/// the settings button. The town has no pause or info button, and its zoom buttons stand at the left edge.
class BattleHud final : public Group {
public:
    /// Of the screen's height: the pause, speed and zoom buttons.
    static constexpr double kPauseSize = 0.09;
    static constexpr double kFastestMonsters = 2;
    static constexpr double kMonsterSpeedStep = 0.5;

    struct Services {
        Frame& frame;
        BattleControls& controls;
        BattleZoom& zoom;
    };
    struct Params {
        /// Where the status bar lies on screen.
        Bounds statusbar;
        bool town = false;
        /// The pause button moves to the left, where the editor's wave controls go beneath it.
        bool editorMode = false;
    };

    BattleHud(Group& view, Services services, Params params);

    /// Steps the monsters' pace 1, 1.5, 2, 1 …, shows it and, the first time in the player's life, explains it.
    void changeMonsterSpeed();
    /// The pause menu, or, from the quit key while already paused, the question whether to leave the game.
    void externalPause(bool fromKey);
    /// The pause button's pause, which also holds the music: the application going to the background pauses so.
    void pauseWithMenu();

    /// Kept off the popup stack, so that the deselect key never takes it away for good. The frame loop fades it.
    DescriptionPopup* notificationText() const { return notice_.get(); }
    Button* pauseButton() const { return pauseButton_.get(); }
    Button* infoButton() const { return infoButton_.get(); }
    Button* speedButton() const { return speedButton_.get(); }
    Button* speedLabel() const { return speedLabel_.get(); }
    const Group& speedNotice() const { return *speedNotice_; }
    Button* zoomInButton() const { return zoomIn_.get(); }
    Button* zoomOutButton() const { return zoomOut_.get(); }
    Button* settingsButton() const { return settingsButton_.get(); }
    /// Where a control of this height stays clear of the buttons in the top right corner: right under the zoom
    /// buttons. None in the town, where that corner holds no pause button.
    std::optional<Vec2> placeUnderCornerButtons(Size control) const;

private:
    double pauseSize() const;
    void makeNotice(Group& view);
    void makeInfoButton();
    void showInfobar(bool visible);
    void makePauseButton();
    void makeSpeedControls();
    void makeZoomButtons();
    void makeSettingsButton();
    Button& addButton(Button::Params params);
    void fadeSpeedNotice();
    std::string noticeOfSpeed(double factor) const;
    void explainMonsterSpeed();

    Services services_;
    Params params_;
    Vec2 noticePosition_;
    Ref<DescriptionPopup> notice_;
    Ref<Button> infoButton_;
    Ref<Button> pauseButton_;
    Ref<Button> speedLabel_;
    Ref<Group> speedNotice_;
    Ref<Text> speedNoticeText_;
    Ref<Button> speedButton_;
    Ref<Button> zoomIn_;
    Ref<Button> zoomOut_;
    Ref<Button> settingsButton_;
    Transition speedNoticeFade_;
    Timer speedNoticeTimer_;
};

}  // namespace drunvald
