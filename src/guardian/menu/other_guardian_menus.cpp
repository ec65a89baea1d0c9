/*
 * Puts a read-only menu on the current scene and keeps a `Ref` to it, so that the next call or the
 * way back can remove it.
 */
#include "guardian/menu/other_guardian_menus.h"

namespace drunvald {

void OtherGuardianMenus::showOtherGuardian(AdventureId adventure, std::function<void()> onBack) {
    Scene* scene = frame_.engine.scenes.current();
    // Without a current scene nothing opens and `onBack` is never run.
    if (!scene) return;
    // A menu still open from an earlier call goes first, without running its `onBack`.
    if (menu_) menu_->destroy();
    GuardianMenu& menu =
        scene->add<GuardianMenu>(frame_, GuardianMenuParams{.view = scene,
                                                            .adventureID = adventure,
                                                            .otherPlayerStats = true,
                                                            .popups = &popups_,
                                                            .onBack = [this, onBack = std::move(onBack)] {
                                                                if (menu_) menu_->destroy();
                                                                if (onBack) onBack();
                                                            }});
    menu_ = Ref<GuardianMenu>(menu);
    menu.show();
}

}  // namespace drunvald
