#pragma once

#include "frame/ui/button.h"
#include "frame/ui/frame.h"
#include "frame/ui/wait_popup.h"
#include "online/ui/guardian_creation_scene.h"
#include "talents/ui/talent_sheet.h"

namespace drunvald {

class ArrangementUpload;
class Guardian;
class Requests;

/// The colours of a level that one more point may raise, and of one whose requirements are not met.
inline constexpr Color kAvailableLevelColor{0.35, 1, 0.35};
inline constexpr Color kUnavailableLevelColor{1, 0.25, 0.2};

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

    /// The player's controls, as the screen offers them.
    void pressSubPath(size_t index);
    void pressTalent(std::string_view talent);
    void pressUpgrade();
    void pressReset();

    const TalentSheet& sheet() const { return sheet_; }
    GuardianPath path() const { return sheet_.path(); }
    bool isResetPending() const { return pendingReset_.has_value(); }
    /// Null in a read-only popup.
    Button* resetButton() const { return resetButton_; }
    Button& upgradeButton() const { return *upgradeButton_; }
    const Text& requirementText() const { return *requirement_; }
    const Text& nameText() const { return *name_; }
    const Text& descriptionText() const { return *description_; }
    const Text& pointsSpentText() const { return *pointsSpent_; }
    const Text& pointsLeftText() const { return *pointsLeft_; }
    /// Null for the cost of a read-only popup.
    const Text* costText() const { return cost_; }
    const Image* costIcon() const { return costIcon_; }
    /// The level shown on a talent's icon.
    const Text& levelText(std::string_view talent) const { return *cell(talent).level; }
    const Button& icon(std::string_view talent) const { return *cell(talent).icon; }
    bool isIconVisible(std::string_view talent) const { return grids_[cell(talent).subPath]->isVisible; }

private:
    struct Layout;
    struct Cell {
        const TalentCell* talent;
        size_t subPath;
        Button* icon;
        Image* countBackground;
        Text* level;
    };

    static TalentSheet::Params sheetParams(const TalentPopupServices& services, const TalentPopupParams& params,
                                           GuardianPath path);
    /// Of a talent of the path, which must be one.
    const Cell& cell(std::string_view talent) const;
    StorageBox& adventure() const;
    double diamonds() const;
    void setDiamonds(double balance);

    void addBackground();
    void addTopBar();
    void addBottomBar();
    void addSubPathButtons();
    void addTree();
    void addSubPathGrid(size_t index);
    void addRequirementLines(size_t index, Group& grid);
    void addDescriptionPanel();
    Button& addIcon(Group& grid, const TalentCell& talent, Vec2 centre);

    void refresh();
    void refreshCell(const Cell& cell);
    void showTalent();
    void clearDescription();
    void alert(const std::string& text);
    void onResetReply(const HttpReply& reply);

    TalentPopupServices services_;
    TalentPopupParams params_;
    TalentSheet sheet_;
    std::unique_ptr<Layout> layout_;
    std::vector<Cell> cells_;
    std::vector<Button*> subPathButtons_;
    std::vector<Group*> grids_;
    Text* treeLabel_ = nullptr;
    Image* selectionFrame_ = nullptr;
    Text* name_ = nullptr;
    Text* description_ = nullptr;
    Button* upgradeButton_ = nullptr;
    Text* requirement_ = nullptr;
    Text* pointsSpent_ = nullptr;
    Text* pointsLeft_ = nullptr;
    Button* resetButton_ = nullptr;
    Text* cost_ = nullptr;
    Image* costIcon_ = nullptr;
    Ref<WaitPopup> waitPopup_;
    /// The reset request while it is out: only one at a time.
    std::optional<std::string> pendingReset_;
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
