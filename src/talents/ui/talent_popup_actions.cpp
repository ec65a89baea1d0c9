/*
 * Handles the player's presses in the talent popup, the paid reset and the closing. A press
 * changes the sheet first and then has the widgets redrawn; bought levels reach the adventure's
 * box on closing, while a reset is saved at once. A reset costs diamonds and goes through the
 * server: the levels are cleared only when a reply brings a new balance. That reply may come after
 * the popup is gone, and then the same changes are made directly in the box.
 */
#include <algorithm>

#include "engine/core/numbers.h"
#include "frame/ui/alert_popup.h"
#include "online/arrangement_upload.h"
#include "online/requests.h"
#include "talents/ui/talent_popup.h"

namespace drunvald {
namespace {

constexpr std::string_view kTalentsPath = "/game/talents/";

// The balance lives in the first known bag tab, so that list must not be empty. A missing balance
// counts as 0. storeDiamonds has to use the same tab.
double readDiamonds(GameState& state) {
    return state.localStorage.bagTab(knownBagTabs(state.globalData).front().number)["diamonds"].numberOr(0);
}

void storeDiamonds(GameState& state, double balance) {
    state.localStorage.bagTab(knownBagTabs(state.globalData).front().number).set("diamonds", balance);
}

/// The server has taken the diamonds for a reset whose popup is gone: the adventure is reset all the same, so that
/// the box agrees with the server.
void applyResetToBox(GameState& state, AdventureId adventureID, GuardianPath path, const HttpReply& reply,
                     double cost) {
    StorageBox& box = state.advbox.slot(adventureID);
    const ResetOutcome outcome = readResetReply(reply, readDiamonds(state), cost, state.texts);
    // Without a new balance neither the diamonds nor the levels are touched.
    if (!outcome.newBalance) return;
    storeDiamonds(state, *outcome.newBalance);
    TalentSheet sheet({.path = path}, box);
    sheet.reset();
    box.set("talentResets", box["talentResets"].intOr(0) + 1);
    sheet.save(box);
}

}  // namespace

double TalentPopup::diamonds() const {
    return readDiamonds(services_.frame.state);
}

void TalentPopup::setDiamonds(double balance) {
    storeDiamonds(services_.frame.state, balance);
}

// The panel is cleared before the refresh, so that it shows a talent again only if the sheet still
// has one selected.
void TalentPopup::pressSubPath(size_t index) {
    sheet_.showSubPath(index);
    clearDescription();
    refresh();
}

void TalentPopup::pressTalent(std::string_view talent) {
    if (!sheet_.select(talent)) return;
    // Compares addresses, not names: the sheet and cells_ point into the same tree table.
    const auto cell = std::ranges::find(cells_, sheet_.selected(), &Cell::talent);
    if (cell != cells_.end()) {
        // The frame lies beside the grids in the scroll content. The grids are added without an
        // offset, so an icon's position fits the frame too.
        selectionFrame_->setPosition(cell->icon->position());
        // Behind the icons, so that the level stays readable.
        selectionFrame_->toBack();
        selectionFrame_->isVisible = true;
    }
    showTalent();
}

void TalentPopup::pressUpgrade() {
    if (sheet_.upgrade()) refresh();
    // A refused upgrade skips refresh, so the panel is brought up to date here.
    if (sheet_.selected()) showTalent();
}

void TalentPopup::pressReset() {
    // A read-only popup has no reset button, but this method is public and can be called without
    // one.
    if (sheet_.isReadOnly()) return;
    const double cost = getTalentResetCosts(adventure());
    switch (checkReset(sheet_.pointsSpent(), cost, diamonds(), isResetPending())) {
        case ResetCheck::NothingSpent:
            return alert(services_.frame.translate("You don't have any talent points assigned!"));
        case ResetCheck::NotEnoughDiamonds: return alert(services_.frame.translate("Not enough Diamonds!"));
        case ResetCheck::Pending: return alert(services_.frame.translate("Waiting for server response!"));
        case ResetCheck::Send: break;
    }
    Frame& frame = services_.frame;
    waitPopup_ = params_.g->add<WaitPopup>(frame, {.alertText = frame.translate("Connecting_to_server_please_wait")});
    waitPopup_->show();
    // Set before sending, so that a second press is answered with the waiting alert.
    pendingReset_ = services_.requests.envelope("RESET " + numberText(cost));
    // The reply is awaited beyond the popup's life: the player may close it first.
    services_.requests.sendRaw(services_.requests, kTalentsPath, *pendingReset_,
                               [self = Ref<TalentPopup>(this), &state = frame.state, adventureID = params_.adventureID,
                                path = sheet_.path(), cost](const HttpReply& reply) {
                                   if (TalentPopup* popup = self.get()) return popup->onResetReply(reply);
                                   applyResetToBox(state, adventureID, path, reply, cost);
                               });
}

void TalentPopup::onResetReply(const HttpReply& reply) {
    if (waitPopup_) waitPopup_->hide(true);
    const ResetOutcome outcome =
        readResetReply(reply, diamonds(), getTalentResetCosts(adventure()), services_.frame.state.texts);
    // A reply that leaves the matter open keeps the request pending, and further resets stay
    // blocked.
    if (!outcome.isStillPending) pendingReset_.reset();
    if (outcome.newBalance) {
        setDiamonds(*outcome.newBalance);
        resetTalentTree();
    }
    if (outcome.alert) alert(*outcome.alert);
}

void TalentPopup::alert(const std::string& text) {
    params_.g->add<AlertPopup>(services_.frame, AlertPopup::Params{.alertText = text}).show();
}

void TalentPopup::resetTalentTree() {
    sheet_.reset();
    StorageBox& box = adventure();
    // Raised before refresh, which works out the displayed cost from this box. A missing count
    // starts at 0, so the first reset stores 1.
    box.set("talentResets", box["talentResets"].intOr(0) + 1);
    refresh();
    saveTalentChanges();
}

void TalentPopup::saveTalentChanges() {
    sheet_.save(adventure());
}

void TalentPopup::exitTalentPopup() {
    if (isClosed_) return;
    // The OK button, hide and dismiss all end here. Setting the flag first keeps a second call
    // from saving, uploading or closing again.
    isClosed_ = true;
    saveTalentChanges();
    StorageBox& box = adventure();
    if (box["unprocessedTalentsummary"].isSet()) services_.upload.sendTalentSummary(box);
    // Has to be in place before Popup::hide, which does the closing.
    onClose = params_.update;
    Popup::hide();
}

// Finds talents of all sub-paths, hidden ones included. Gaps are not in cells_, so their names
// throw like unknown ones.
const TalentPopup::Cell& TalentPopup::cell(std::string_view talent) const {
    const auto found = std::ranges::find(cells_, talent, [](const Cell& c) { return c.talent->name; });
    if (found == cells_.end()) throw std::out_of_range("no such talent on this tree");
    return *found;
}

}  // namespace drunvald
