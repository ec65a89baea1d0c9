#pragma once

#include <functional>

#include "frame/ui/button.h"
#include "frame/ui/popup.h"

namespace drunvald {

class WheelScrollView;

/// One supporter on a wall of the hall: "?" stands for a missing name or text.
struct Supporter {
    std::string name = "?";
    std::string text = "?";
    /// The supporter's game account; none for one without.
    std::optional<double> accountId;
};

/// The three walls of the hall, from the supporter box's text.
struct SupporterWalls {
    std::vector<Supporter> legends, heroes, defenders;
};

/// Nothing when the text is not a readable supporter list; a wall that is missing stays empty.
std::optional<SupporterWalls> readSupporters(const Value& text);

/// The hall of ancestors: the walls of legends, heroes and defenders, one after the other on a scroll. A supporter with
/// an account opens its character.
class HallOfAncestors final : public Popup {
public:
    struct Services {
        Frame& frame;
        const StorageBox& supporterTable;
        /// Opens the character of the account over the hall, which owns the request.
        std::function<void(double accountId, HallOfAncestors& hall)> openAccount;
    };

    HallOfAncestors(Group& g, Services services);

    /// Built hidden in `g`; the caller shows it. `onClose` runs once, after it has gone.
    static HallOfAncestors& openHallOfAncestors(Group& g, Services services, std::function<void()> onClose);

    const std::vector<Button*>& titles() const { return titles_; }
    const std::vector<Button*>& entries() const { return entries_; }

private:
    void addWall(std::string_view title, const std::vector<Supporter>& supporters, double& top);
    void tapped(const Supporter& supporter);

    Services services_;
    Size background_;
    WheelScrollView* scroll_ = nullptr;
    std::vector<Button*> titles_;
    std::vector<Button*> entries_;
};

}  // namespace drunvald
