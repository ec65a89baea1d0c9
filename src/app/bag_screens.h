#pragma once

#include "online/ui/navigation_overlay.h"

namespace drunvald {

class ArrangementUpload;
class ItemRequests;

/// Opens the bag popup for the navigation column's bag button and the end of a level.
class BagScreens final : public BagOpener {
public:
    BagScreens(Frame& frame, ItemRequests& items, ArrangementUpload& upload)
        : frame_(frame), items_(items), upload_(upload) {}

    void openBag(const Params& params) override;
    /// Over the current scene; `onClose` runs when the bag has closed.
    void openOverScene(AdventureId adventureID, std::function<void()> onClose);

private:
    Frame& frame_;
    ItemRequests& items_;
    ArrangementUpload& upload_;
};

}  // namespace drunvald
