#pragma once

#include "frame/ui/frame.h"
#include "online/ui/guardian_creation_scene.h"
#include "talents/talent_build.h"

namespace drunvald {

class ArrangementUpload;
class Guardian;
class Requests;

/// What the talent popup talks to: the screen and boxes, the server for a reset, and the upload of the summary.
struct TalentPopupServices {
    Frame& frame;
    Requests& requests;
    ArrangementUpload& upload;
};

struct TalentPopupParams {
    /// The scene's view: the popup, its shade and its alerts go into it. Required.
    Group* g = nullptr;
    /// 1 to 3, or `kSnapshotAdventure` for another player's character. Becomes the active adventure and stays so.
    AdventureId adventureID = 1;
    /// Its gear's bonus to a talent is shown beside the talent's level. Read while the popup is made.
    const Guardian* guardian = nullptr;
    /// The path to show when the adventure holds none; the adventure's own path wins.
    std::optional<GuardianPath> guardianPath;
    /// Read-only: no buying, no reset, and no summary marked for the server.
    bool otherPlayerStats = false;
    /// Called once the popup has closed.
    std::function<void()> update;
};

/// The full-screen talent tree of a guardian: the player buys levels one at a time, resets all of them for diamonds,
/// and on closing the levels go into the adventure and a changed allocation to the server. It is made hidden, behind
/// the other contents of its group, and can be reset and closed without ever being shown.
class TalentPopup final : public Popup {
public:
    /// Use `newTalentPopup`, which checks the path first.
    TalentPopup(Group& parent, const TalentPopupServices& services, const TalentPopupParams& params, GuardianPath path);

    /// Pushes the popup on the stack over a shade and brings it to the front.
    void show();
    /// The same as `exitTalentPopup`.
    void hide() { exitTalentPopup(); }
    void dismiss() override { exitTalentPopup(); }

    /// Sets every talent to 0, counts one more reset in the adventure, and saves.
    void resetTalentTree();
    /// Writes the levels, the specialization flags and the points spent into the adventure, and saves it.
    void saveTalentChanges();
    /// Saves, hands a pending summary to the server, and closes: `update` runs, the shade goes and so does the popup.
    void exitTalentPopup();

    GuardianPath path() const { return path_; }
    const TalentBuild& build() const { return build_; }
    int points() const { return points_; }
    int pointsLeft() const { return points_ - build_.pointsSpent(); }

private:
    TalentPopupServices services_;
    TalentPopupParams params_;
    GuardianPath path_;
    TalentBuild build_;
    int points_ = 1;
    bool isClosed_ = false;
};

/// Makes the popup, hidden, for the adventure's path; null when the adventure has no path and none is passed.
TalentPopup* newTalentPopup(const TalentPopupServices& services, TalentPopupParams params);

/// The guardian creation's read-only look at a path's tree.
class TalentPopupPreviews final : public TalentPreviews {
public:
    explicit TalentPopupPreviews(TalentPopupServices services) : services_(services) {}

    bool showReadOnly(Group& view, AdventureId slot, GuardianPath path, const GuardianPreview& guardian) override;

private:
    TalentPopupServices services_;
};

}  // namespace drunvald
