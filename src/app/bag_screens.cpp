/*
 * Shows a new bag popup, either with the caller's own parameters or over the current scene.
 */
#include "app/bag_screens.h"

namespace drunvald {

void BagScreens::openBag(const Params& params) {
    newBagPopup(services_, {.g = params.g,
                            .adventureID = params.adventureID,
                            .statusbar = params.statusbar,
                            .linkfield = params.linkfield})
        .showBag();
}

void BagScreens::openOverScene(AdventureId adventureID, std::function<void()> onClose) {
    Scene* scene = services_.frame.engine.scenes.current();
    if (!scene) {
        // Without a scene no bag opens, but a caller that waits for the closing must still go on.
        if (onClose) onClose();
        return;
    }
    newBagPopup(services_, {.g = *scene, .adventureID = adventureID, .onClose = std::move(onClose)}).showBag();
}

}  // namespace drunvald
