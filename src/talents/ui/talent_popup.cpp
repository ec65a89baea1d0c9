#include "talents/ui/talent_popup.h"

#include "guardian/guardian.h"
#include "online/arrangement_upload.h"

namespace drunvald {

TalentPopup::TalentPopup(Group& parent, const TalentPopupServices& services, const TalentPopupParams& params,
                         GuardianPath path)
    : Popup(parent, services.frame.screen, services.frame.popups),
      services_(services),
      params_(params),
      path_(path),
      build_(TalentBuild::stored(path, services.frame.state.advbox.active())) {
    points_ = services.frame.state.advbox["guardianLevel"].intOr(1);
}

void TalentPopup::show() {
    Popup::show();
}

void TalentPopup::resetTalentTree() {}

void TalentPopup::saveTalentChanges() {}

void TalentPopup::exitTalentPopup() {
    if (isClosed_) return;
    isClosed_ = true;
    saveTalentChanges();
    onClose = params_.update;
    Popup::hide();
}

TalentPopup* newTalentPopup(const TalentPopupServices& services, TalentPopupParams params) {
    AdventureBoxes& boxes = services.frame.state.advbox;
    boxes.setAdvbox(params.adventureID);
    const std::optional<GuardianPath> path =
        boxes["guardianPath"].isNull() ? params.guardianPath : parseGuardianPath(boxes["guardianPath"].toText());
    if (!path || !params.g) return nullptr;
    auto& popup = params.g->add<TalentPopup>(services, params, *path);
    popup.toBack();
    return &popup;
}

bool TalentPopupPreviews::showReadOnly(Group& view, AdventureId slot, GuardianPath path,
                                       const GuardianPreview& /*guardian*/) {
    TalentPopup* popup =
        newTalentPopup(services_, {.g = &view, .adventureID = slot, .guardianPath = path, .otherPlayerStats = true});
    if (!popup) return false;
    popup->show();
    return true;
}

}  // namespace drunvald
