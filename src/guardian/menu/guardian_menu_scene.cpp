/*
 * Builds the screen around one adventure slot, whose box supplies experience and level for the
 * status bar and whose number goes on to the navigation column and the menu. Control then comes
 * back through two callbacks of the menu: `update` after a change and `gotoPreviousScene` on the
 * way out. The menu and the sync button are held by `Ref` and tested before use, as either can be
 * gone while the scene still runs.
 */
#include "guardian/menu/guardian_menu_scene.h"

#include "frame/ui/description_popup.h"
#include "frame/ui/standard_buttons.h"
#include "guardian/menu/menu_marks.h"
#include "talents/guardian_experience.h"

namespace drunvald {

GuardianMenuScene::GuardianMenuScene(Group& parent, Frame& gameFrame, Requests& serverRequests, Services services)
    : OnlineScene(parent, gameFrame, serverRequests), services_(services) {}

void GuardianMenuScene::create() {
    GameScene::create();
    // Without a parameter the slot stays at its default of 1. The number has to be settled here,
    // since each step below uses it.
    if (const int* number = params<int>()) adventureID_ = *number;
    frame.state.advbox.setAdvbox(adventureID_);
    addStatusbar();
    // Comes after the status bar, whose pointer it takes, and before the menu, which needs its
    // column width for the layout.
    navigationOverlay_ = &newNavigationOverlay(frame, {.g = *this,
                                                       .adventureID = adventureID_,
                                                       .statusbar = statusbar_,
                                                       .parentScene = std::string(navigation_places::kGuardianMenu),
                                                       .bag = services_.bag});
    GuardianMenu& menu =
        add<GuardianMenu>(frame, GuardianMenuParams{.view = this,
                                                    .adventureID = adventureID_,
                                                    .navigationWidth = navigationOverlay_->columnWidth(),
                                                    .popups = &services_.popups,
                                                    .onBack = [this] { gotoPreviousScene(); },
                                                    .update = [this] { update(); }});
    menu_ = Ref<GuardianMenu>(menu);
    menu.show();
    statusbar_->show();
    // The menu was added later and covers the whole screen, so the column is raised above it
    // again.
    navigationOverlay_->toFront();
}

void GuardianMenuScene::addStatusbar() {
    const StorageBox& box = frame.state.advbox.slot(adventureID_);
    // A box without a level counts as level 1, which also sets the maximum of the experience
    // counter. Both values are read only here; `update` refreshes the diamonds alone.
    const double level = box["guardianLevel"].numberOr(1);
    statusbar_ = &add<Statusbar>(
        frame, Statusbar::Params{.statusbar = {{.id = CounterId::Experience,
                                                .value = box["guardianExperience"].numberOr(0),
                                                .fileName = "icons/experience",
                                                .maximum = calculateGuardianExp(static_cast<int>(level))},
                                               {.id = CounterId::Level, .value = level, .fileName = "icons/level"},
                                               {.id = CounterId::Diamonds,
                                                .value = frame.state.localStorage.bagTab(1)["diamonds"].numberOr(0),
                                                .fileName = "icons/diamond"}},
                                 .xOffset = kStatusbarShift * frame.screen.width()});
}

void GuardianMenuScene::update() {
    // One sync button at a time: while it exists, further calls leave both it and the diamonds
    // counter as they are.
    if (syncButton_) return;
    syncButton_ = newSyncButton(frame, *this, services_.journals, [self = self(*this)] {
        GuardianMenuScene* scene = self.get();
        if (!scene) return;
        if (scene->syncButton_) scene->syncButton_->remove();
        // Must be empty before the call below, which would otherwise stop at its first line and
        // neither ask for a new button nor refresh the diamonds.
        scene->syncButton_ = nullptr;
        scene->update();
    });
    if (statusbar_) {
        statusbar_->update(
            {.id = CounterId::Diamonds, .value = frame.state.localStorage.bagTab(1)["diamonds"].numberOr(0)});
    }
}

void GuardianMenuScene::didShow() {
    update();
    showItemsTutorial();
}

void GuardianMenuScene::showItemsTutorial() {
    StorageBox& settings = frame.state.databox;
    if (!itemsTutorialDue(frame.state.advbox.slot(adventureID_), settings)) return;
    // Stored before the popup opens, so that a later `didShow` finds the tutorial done.
    settings.set("tut_items2_shown", true);
    add<DescriptionPopup>(frame, DescriptionPopup::Params{.imagefile = "images/icons/exclamation.png",
                                                          .alertText = frame.translate("Tutorial_items2")})
        .show();
}

void GuardianMenuScene::willHide() {
    // Harmless after an earlier removal, as a second `destroy` does nothing.
    if (menu_) menu_->destroy();
}

bool GuardianMenuScene::gotoPreviousScene() {
    frame.engine.scenes.gotoScene("level_select", {.params = adventureID_});
    return true;
}

}  // namespace drunvald
