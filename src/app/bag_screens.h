#pragma once

#include "items/ui/bag_popup.h"
#include "online/ui/navigation_overlay.h"

namespace drunvald {

/// Opens the bag popup for the navigation column's bag button and the end of a level.
class BagScreens final : public BagOpener {
public:
    explicit BagScreens(BagPopupServices services) : services_(std::move(services)) {}

    void openBag(const Params& params) override;
    void prepare(Group& g) override { preloadBagPictures(services_.frame, g); }
    /// Over the current scene; `onClose` runs when the bag has closed.
    void openOverScene(AdventureId adventureID, std::function<void()> onClose);

private:
    BagPopupServices services_;
};

}  // namespace drunvald
