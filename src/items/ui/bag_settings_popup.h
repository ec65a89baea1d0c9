#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frame/ui/popup.h"

namespace drunvald {

class Frame;
class Text;
class TextField;

struct BagSettingsParams {
    /// Called once the popup has closed and the surplus has moved.
    std::function<void()> onClose{};
    /// Called while the player types a tab's name, so that an open bag can relabel the tab's button.
    std::function<void(int tab, const std::string& name)> onRename{};
};

/// Names the bag's tabs and shares the account's bag slots among them. Counts apply as they are typed; names and the
/// items that no longer fit their tab take effect on closing.
class BagSettingsPopup final : public Popup {
public:
    BagSettingsPopup(Group& parent, Frame& frame, BagSettingsParams params);

    void dismiss() override;

    struct TabRow {
        int boxID = 1;
        TextField* nameInputField = nullptr;
        TextField* sizeInputField = nullptr;
    };
    const std::vector<TabRow>& tabGroups() const { return tabGroups_; }
    const Text& infoLine() const { return *towerDamageText_; }

private:
    void addRow(Group& content, int tab, double top, Size field);
    void onSizeTyped(const TabRow& row);
    void onNameTyped(const TabRow& row);
    /// Takes any excess from the tabs other than `edited` and says how many slots are left unassigned.
    void rebalanceBagSlots(std::optional<int> edited);

    Frame& frame_;
    BagSettingsParams params_;
    std::vector<TabRow> tabGroups_;
    Text* bagNameHeaderText_ = nullptr;
    Text* bagSlotHeaderText_ = nullptr;
    Text* towerDamageText_ = nullptr;
    bool isClosed_ = false;
};

/// Builds the popup in `g`, hidden until `show`.
BagSettingsPopup& newBagSettingsPopup(Group& g, Frame& frame, BagSettingsParams params);

}  // namespace drunvald
