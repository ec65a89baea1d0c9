#include "app/bag_screens.h"

#include "items/ui/bag_popup.h"

namespace drunvald {

void BagScreens::openBag(const Params& params) {
    newBagPopup({.frame = frame_, .items = items_, .upload = upload_}, {.g = params.g,
                                                                        .adventureID = params.adventureID,
                                                                        .statusbar = params.statusbar,
                                                                        .linkfield = params.linkfield})
        .showBag();
}

void BagScreens::openOverScene(AdventureId adventureID, std::function<void()> onClose) {
    Scene* scene = frame_.engine.scenes.current();
    if (!scene) {
        if (onClose) onClose();
        return;
    }
    newBagPopup({.frame = frame_, .items = items_, .upload = upload_},
                {.g = *scene, .adventureID = adventureID, .onClose = std::move(onClose)})
        .showBag();
}

}  // namespace drunvald
