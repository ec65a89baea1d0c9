#pragma once

#include "online/ui/online_scene.h"

namespace drunvald {

/// What the menu brings into step with the server each time it is shown, and the popups it opens that other parts of
/// the game make.
class MenuServices {
public:
    virtual ~MenuServices() = default;

    /// False when the table that turns item strings into items is faulty.
    virtual bool isItemConverterValid() const = 0;
    /// Sends what the server has not yet confirmed: the used consumables, a report of them that went unanswered or was
    /// refused, and a level result. Each keeps its journal until the server books it, and the server books a report
    /// that it receives twice only once.
    virtual void sendPendingReports() = 0;
    /// Fetches the adventure table, whose reply goes on to fetch the item placement. It waits until the reports sent
    /// before it are answered, however they are answered, so that it reads what the server has booked of them.
    virtual void fetchAdvTable() = 0;
    virtual void openSettings(Group& parent) = 0;
};

/// Moves the bag items and diamonds that an older version kept in each adventure slot into the shared bag, once per
/// device. The server's next adventure table sets the bag anew; until then the items keep their order and leave no
/// gaps.
void migrateOldBag(GameState& state);

/// The scene between the login and the game: Play leads to the adventure slots, Logout back to the login. Each showing
/// sends the reports that wait for the server, then fetches the adventure table, shows the patch notes of a new version
/// and restarts the ping.
class MainMenuScene final : public OnlineScene {
public:
    static constexpr std::string_view kName = "menu";
    static constexpr double kPingPeriod = 12'000;
    static constexpr double kSlideTime = 1000;
    static constexpr double kPulseTime = 1000;
    static constexpr double kPulseExposure = 0.5;
    static constexpr double kPlaySlideTime = 500;

    MainMenuScene(Group& parent, Frame& frame, Requests& requests, MenuServices& services);

    void logout();
    /// The back key of a phone asks whether to leave the game.
    bool gotoPreviousScene() override;

    Button& logoutButton() const { return *closeButton_; }
    DisplayObject& playButton() const { return *playButton_; }

protected:
    void create() override;
    void didShow() override;
    void willHide() override;

private:
    void addBackground();
    void addLogoutButton();
    void addVersionText();
    void slideInTitle();
    void slideInPlay();
    void pulsePlay(bool brighter);
    void addCornerButtons();
    void onLogoutReply(const HttpReply& reply);

    MenuServices& services_;
    Button* closeButton_ = nullptr;
    Image* playButton_ = nullptr;
    Button* settingsButton_ = nullptr;
    Button* bugReportButton_ = nullptr;
    Button* patchNotesButton_ = nullptr;
    Text* packageIdText_ = nullptr;
    bool isAlive_ = false;
};

}  // namespace drunvald
