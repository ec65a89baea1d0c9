/*
 * Builds the main menu, animates it in, and starts the exchange with the server that runs while
 * the menu is up. create sets up the view and didShow then sends what is pending, fetches tables
 * and starts the ping, which logout stops again. The play button slides in and then pulses through
 * callbacks that start one another, so they depend on a flag and a pointer that willHide resets.
 * Before the view is built, items and diamonds kept per adventure are gathered once into a common
 * bag.
 */
#include "online/ui/main_menu_scene.h"

#include "engine/graphics/fonts.h"
#include "engine/stage/image.h"
#include "frame/ui/bug_report.h"
#include "frame/ui/patch_notes_popup.h"
#include "frame/ui/quit_question.h"
#include "items/item_string.h"
#include "online/account_journals.h"

namespace drunvald {
namespace {

constexpr double kWideScreen = 1.5;
// Side of a square corner button as a share of the screen's height.
constexpr double kCornerButton = 0.12;
constexpr double kVersionFontSize = 12;
/// The title picture is this much wider than high.
constexpr double kTitleAspect = 2.22;
// The logout button is one such row high, an eleventh of the screen's height.
constexpr int kLogoutRows = 11;
constexpr double kLogoutFontShare = 0.4;
// Longest label, in bytes, that keeps the full font size; addLogoutButton shrinks longer ones.
constexpr double kLogoutLabelBytes = 6;

}  // namespace

MainMenuScene::MainMenuScene(Group& parent, Frame& gameFrame, Requests& serverRequests, MenuServices& services)
    : OnlineScene(parent, gameFrame, serverRequests), services_(services) {}

// The old bag is moved before anything is built. isAlive_ has to be true before the play button
// slides in, because the end of that slide tests it, and the logout button must exist by then as
// well.
void MainMenuScene::create() {
    migrateOldBag(frame.state);
    GameScene::create();
    isAlive_ = true;
    addBackground();
    addLogoutButton();
    addVersionText();
    slideInTitle();
    slideInPlay();
    addCornerButtons();
    frame.state.sounds.playStream("menu_music");
}

void MainMenuScene::didShow() {
    // Whatever another account on this device left unsent waits for that account.
    claimAccountJournals(frame.state);
    if (!services_.isItemConverterValid()) showAlert({.alertText = "Item converter error!"});
    // The fetch follows the reports even when one of them fails: a menu that waited for their confirmation would leave
    // the adventures and the balance tables unfetched for as long as the server does not confirm.
    services_.sendPendingReports();
    services_.fetchAdvTable();
    showNewPatchNotes(*this, frame);
    // Goes on until logout calls stopPing.
    requests.pingServerWithDelay(kPingPeriod);
}

void MainMenuScene::willHide() {
    isAlive_ = false;
    if (playButton_) {
        // Cancelled before the button is removed, so no transition is left working on it. The null
        // pointer then stops pulsePlay, should a callback still get there.
        playButton_->cancelTransitions();
        playButton_->remove();
        playButton_ = nullptr;
    }
}

void MainMenuScene::addBackground() {
    const Size screen = frame.screen.size();
    const bool isWide = screen.width / screen.height >= kWideScreen;
    add<Image>(isWide ? "images/background/start_mobile.png" : "images/background/start_tab.png", screen,
               frame.screen.centre());
}

void MainMenuScene::addLogoutButton() {
    const double h = frame.screen.height();
    const double rowHeight = h / kLogoutRows;
    const std::string label = frame.translate("Logout");
    // "Logout" has 6 bytes and gives 1, a label of 12 bytes gives half the font size. Letters
    // outside ASCII take several bytes in UTF-8 and so shrink the text sooner. The lower bound of
    // 1 avoids a division by zero for an empty label.
    const double fit = std::min(1.0, kLogoutLabelBytes / static_cast<double>(std::max<size_t>(label.size(), 1)));
    closeButton_ = &add<Button>(frame, {.position = {0.1 * h + 1.3 * rowHeight, h - 0.8 * rowHeight},
                                        .size = {2.6 * rowHeight, rowHeight},
                                        .defaultFile = "images/buttons/play2.png",
                                        .overFile = "images/buttons/play2-over.png",
                                        .label = label,
                                        .fontSize = rowHeight * kLogoutFontShare * fit,
                                        .onRelease = [this] { logout(); }});
    // Appears only when the play button has finished its slide.
    closeButton_->isVisible = false;
}

void MainMenuScene::addVersionText() {
    const double margin = 0.01 * frame.screen.height();
    packageIdText_ = &add<Text>({.text = kApplicationVersion,
                                 .position = {margin, frame.screen.height() - margin},
                                 .font = kSystemFontBold,
                                 .fontSize = kVersionFontSize,
                                 .color = kFontColor});
    // Ties the text's lower left corner to the position, so it keeps the same margin to both
    // screen edges.
    packageIdText_->setAnchor(0, 1);
}

void MainMenuScene::slideInTitle() {
    const Size screen = frame.screen.size();
    const Size size{screen.height / 2, screen.height / 2 / kTitleAspect};
    // Starts with its centre one full height above the screen, so nothing of it is visible before
    // the slide.
    auto& title = add<Image>("images/logo/title.png", size, Vec2{screen.width / 2, -size.height});
    title.transitionTo({.time = kSlideTime, .y = 0.6 * size.height, .easing = Easing::OutExpo});
}

void MainMenuScene::slideInPlay() {
    const Size screen = frame.screen.size();
    const Size size{screen.height / 3, screen.height / 4};
    // Starts beyond the left edge and crosses the whole screen; its end position leaves a tenth of
    // its width free at the right.
    playButton_ = &add<Image>("images/buttons/play.png", size, Vec2{-size.width, screen.height - 0.6 * size.height});
    playButton_->onTouch([this](const TouchEvent& touch) {
        // Only the start of a touch opens the next scene. The later phases are reported as handled
        // too, so one tap cannot trigger it twice.
        if (touch.phase != TouchPhase::Began) return true;
        frame.state.sounds.play("tap");
        frame.engine.scenes.gotoScene("saveFile", {.effect = SceneEffect::SlideLeft, .time = kPlaySlideTime});
        return true;
    });
    playButton_->transitionTo(
        {.time = kSlideTime, .x = screen.width - 0.6 * size.width, .easing = Easing::OutExpo, .onComplete = [this] {
             // The scene may already be closing when the slide ends.
             if (!isAlive_) return;
             closeButton_->isVisible = true;
             pulsePlay(true);
         }});
}

// Each pass starts the next with the opposite direction, so the exposure swings between
// kPulseExposure and 0 until the scene closes or the button is gone.
void MainMenuScene::pulsePlay(bool brighter) {
    if (!isAlive_ || !playButton_) return;
    playButton_->transitionTo({.time = kPulseTime,
                               .exposure = brighter ? kPulseExposure : 0.0,
                               .onComplete = [this, brighter] { pulsePlay(!brighter); }});
}

void MainMenuScene::addCornerButtons() {
    const double side = kCornerButton * frame.screen.height();
    // Row 0 has its centre at 0.6 sides from the top, row 1 at 1.8 and row 2 at 3. An empty over
    // file makes the button brighten when pressed.
    const auto corner = [&](int row, std::string file, std::string over, Button::Callback onRelease) {
        // Read before `over` is moved into the button's parameters.
        const bool brightens = over.empty();
        return &add<Button>(frame, {.position = {0.6 * side, (0.6 + 1.2 * row) * side},
                                    .size = square(side),
                                    .defaultFile = std::move(file),
                                    .overFile = std::move(over),
                                    .overIntensity = brightens ? std::optional(0.3) : std::nullopt,
                                    .onRelease = std::move(onRelease)});
    };
    settingsButton_ = corner(0, "images/buttons/settings.png", "images/buttons/settings-over.png",
                             [this] { services_.openSettings(*this); });
    bugReportButton_ =
        corner(1, "images/buttons/bugreport.png", "", [this] { add<BugReport>(frame, requests).show(); });
    patchNotesButton_ = corner(2, "images/buttons/patchnotes.png", "",
                               [this] { add<PatchNotesPopup>(frame, PatchNotesPopup::Params{}).show(); });
}

void MainMenuScene::logout() {
    frame.state.globalData.loggedIn = false;
    requests.stopPing();
    // The listener keeps this reference instead of a bare this, so a reply that comes after the
    // menu is gone is ignored.
    const Ref<MainMenuScene> scene = self(*this);
    // The body carries the session string that the login put together, for example "B Bob|42 E".
    requests.createRequest({.key = "logout",
                            .path = "/accounts/logout/",
                            .body = "B " + frame.state.globalData.sconString + " E",
                            .listener =
                                [scene](const HttpReply& reply) {
                                    if (scene) scene->onLogoutReply(reply);
                                },
                            .force = true});
}

void MainMenuScene::onLogoutReply(const HttpReply& reply) {
    if (reply.status != HttpReply::kOk) return;
    frame.engine.scenes.gotoScene("login_screen");
}

// Going back from the menu asks whether to quit instead of changing the scene, and true reports
// the step as handled.
bool MainMenuScene::gotoPreviousScene() {
    askToQuit(frame);
    return true;
}

// Moves the items and diamonds of all adventures into the first bag tab, numbering the items anew
// without gaps. Items in slots 3 and 7 of the first adventure become bS1 and bS2, and the next
// adventure goes on with bS3.
void migrateOldBag(GameState& state) {
    constexpr int kOldSlots = 200;
    constexpr int kBagSpace = 80;
    StorageBox& bag = state.localStorage.bagTab(1);
    // bagSpace doubles as the mark that the move has been done; a second run would otherwise reset
    // the diamonds to 0.
    if (bag["bagSpace"].isSet()) return;
    bag.set("bagSpace", kBagSpace);
    bag.set("diamonds", 0);
    // The loop switches the active adventure to reach each box, so the player's own choice is
    // remembered here and restored afterwards.
    const AdventureId active = state.advbox.getActiveID();
    int moved = 0;
    for (AdventureId id = 1; id <= kMostAdventures; ++id) {
        state.advbox.setAdvbox(id);
        StorageBox& adventure = state.advbox.active();
        for (int index = 1; index <= kOldSlots; ++index) {
            const std::string key = "bS" + std::to_string(index);
            const Value& entry = adventure[key];
            // Empty slots and entries that are not item texts stay where they are and use up no
            // number in the bag.
            if (!entry.isSet() || !isItemSlotText(entry.toText())) continue;
            // entry refers into the adventure's box, so it must be copied to the bag before the
            // slot is cleared.
            bag.set("bS" + std::to_string(++moved), entry);
            adventure.set(key, nullptr);
        }
        // Adds to the sum so far; an adventure without an entry counts as 0.
        bag.set("diamonds", bag["diamonds"].numberOr(0) + adventure["diamonds"].numberOr(0));
        adventure.set("diamonds", nullptr);
    }
    state.advbox.setAdvbox(active);
    // Nothing is dropped when the items exceed the space: 95 items fill bS1 to bS95, and the
    // surplus of 15 is recorded here.
    if (moved > kBagSpace) bag.set("overfilledBagSpace", moved - kBagSpace);
}

}  // namespace drunvald
