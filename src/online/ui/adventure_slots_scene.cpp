/*
 * Builds the account's adventure list, a scrolling column of slot panels, and turns presses on it
 * into server requests. create() settles how many slots are usable before addPanels() runs,
 * because that count decides between a full panel and a locked button. A press goes through
 * pickSlot() or askToDelete() to send(), and the reply comes back to onReply(), which changes the
 * scene or empties the slot. The slot's box in the game state is the shared data: showSlot() draws
 * from it and emptyAdventure() resets it. Slots count from 1, while panels_ is indexed from 0.
 */
#include "online/ui/adventure_slots_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/numbers.h"
#include "frame/state/string_operations.h"
#include "frame/ui/standard_buttons.h"
#include "frame/ui/wheel_scroll_view.h"
#include "talents/guardian_experience.h"

namespace drunvald {
namespace {

constexpr const char* kBackground = "images/background/Drunvald_Screen.png";
/// Shares of the screen's height.
constexpr double kPanelStep = 0.25;
// Must stay below kPanelStep: the difference, 0.05 of the screen's height, is the gap between two
// panels.
constexpr double kPanelHeight = 0.2;
constexpr double kListTop = 0.05;
constexpr double kListHeight = 0.78;
/// The panel picture's width for its height.
constexpr double kPanelAspect = 960.0 / 210.0;
/// Shares of the panel's size.
constexpr double kLabelCentre = -0.2;
constexpr double kLabelShare = 0.5;
// Offsets from the panel's centre, so a positive share lies to the right. On a 1000-pixel-high
// screen a panel is about 914 by 200, which puts the counters' icons about 110 pixels right of the
// centre.
constexpr double kCountersX = 0.12;
constexpr double kCountersDy = 0.22;
constexpr double kIconShare = 0.3;
constexpr double kDeleteX = 0.41;
constexpr double kDeleteShare = 0.55;
constexpr Size kPathBoxShare{0.3, 0.26};
constexpr const char* kNoGuardian = "---";

/// The region whose end unlocks the slot is named in the player's language, as on the map.
std::string lockedLabel(const Frame& frame, AdventureId slot) {
    std::string label = frame.translate("Unlockable Character Slot");
    // Slot 1 needs no region here, since create() keeps at least one slot usable.
    if (slot == 2) label += "\n(" + frame.translate("Mountain_Peak") + ")";
    if (slot == 3) label += "\n(" + frame.translate("Thunder Temple") + ")";
    return label;
}

// A slot counts as taken by its guardian path alone. The name or the level doesn't matter, so a
// box that has just a level still reads as new.
bool holdsGuardian(const StorageBox& adventure) {
    return !adventure["guardianPath"].toText().empty();
}

}  // namespace

AdventureSlotsScene::AdventureSlotsScene(Group& parent, Frame& gameFrame, Requests& serverRequests)
    : OnlineScene(parent, gameFrame, serverRequests) {}

void AdventureSlotsScene::create() {
    GameScene::create();
    const Size screen = frame.screen.size();
    // Only three adventures have boxes, whatever the server grants.
    usableSlots_ = std::clamp(frame.state.databox["adventureSlots"].intOr(kMostAdventures), 1, kMostAdventures);
    add<Image>(kBackground, screen, frame.screen.centre());
    auto& list = add<WheelScrollView>(
        WheelScrollView::Params{.position = {screen.width / 2, (kListTop + kListHeight / 2) * screen.height},
                                .size = {screen.width, kListHeight * screen.height},
                                .horizontalScrollDisabled = true});
    addPanels(list.content());
    newBackButton(frame, {.group = *this, .screenHeight = screen.height},
                  [this] { frame.engine.scenes.gotoScene("menu", {.effect = SceneEffect::SlideRight}); });
}

// Needs usableSlots_ to be set. Locked slots leave their entry in panels_ with null pointers, so
// showSlot() may be called for usable slots only.
void AdventureSlotsScene::addPanels(Group& list) {
    const Size screen = frame.screen.size();
    for (AdventureId slot = 1; slot <= kMostAdventures; ++slot) {
        // The half step centres a panel in its own band: slot 1 lies at 0.125 of the screen's
        // height, slot 2 at 0.375 and slot 3 at 0.625.
        const Vec2 centre{screen.width / 2, (slot - 0.5) * kPanelStep * screen.height};
        if (slot <= usableSlots_) {
            // The panel has to be stored before showSlot(), which finds its texts and buttons
            // through panels_.
            panels_.at(slot - 1) = addUsablePanel(list, slot, centre);
            showSlot(slot);
        } else {
            addLockedPanel(list, slot, centre);
        }
    }
}

// Creates the parts without any adventure data. Everything that depends on the box is left to
// showSlot(), so the same panel can be refilled after a deletion.
AdventureSlotsScene::Panel AdventureSlotsScene::addUsablePanel(Group& list, AdventureId slot, Vec2 centre) {
    const double height = kPanelHeight * frame.screen.height();
    const Size size{kPanelAspect * height, height};
    Panel panel;
    panel.slotButton = &list.add<Button>(frame, {.position = centre,
                                                 .size = size,
                                                 .defaultFile = "images/buttons/adventure.png",
                                                 .overIntensity = 0.3,
                                                 .label = "",
                                                 .fontSize = 0.2 * height,
                                                 .labelOffset = {kLabelCentre * size.width, 0},
                                                 .writableSpace = kLabelShare,
                                                 .onRelease = [this, slot] { pickSlot(slot); }});

    // The path's box is centred on the panel's upper edge, so half of it stands out above the
    // panel.
    const Vec2 pathAt = centre - Vec2{0, size.height / 2};
    const Size pathSize{kPathBoxShare.width * size.width, kPathBoxShare.height * size.height};
    panel.pathBox = &list.add<Image>("images/background/points_background.png", pathSize, pathAt);
    panel.pathLabel = &list.add<Text>(
        {.position = pathAt, .font = kInfotextFont, .fontSize = 0.5 * pathSize.height, .align = TextAlign::Center});

    const double icon = kIconShare * height;
    // Makes one icon with its text and hands both back through the reference parameters, which are
    // fields of the panel. A negative dy puts the pair above the panel's middle.
    const auto counter = [&](const char* file, double dy, Image*& image, Text*& text) {
        const Vec2 at = centre + Vec2{kCountersX * size.width, dy * height};
        image = &list.add<Image>(file, square(icon), at);
        text = &list.add<Text>({.position = at + Vec2{0.7 * icon, 0}, .font = kInfotextFont, .fontSize = 0.6 * icon});
        // Anchored at its left edge, the text grows to the right and never into the icon, however
        // long the number gets. It starts 0.2 icon sizes beyond the icon's edge.
        text->anchorX = 0;
    };
    counter("images/icons/level.png", -kCountersDy, panel.levelIcon, panel.levelText);
    counter("images/icons/experience.png", kCountersDy, panel.experienceIcon, panel.experienceText);

    panel.deleteButton = &list.add<Button>(frame, {.position = centre + Vec2{kDeleteX * size.width, 0},
                                                   .size = square(kDeleteShare * height),
                                                   .defaultFile = "images/buttons/delete.png",
                                                   .overIntensity = 0.3,
                                                   .onRelease = [this, slot] { askToDelete(slot); }});
    return panel;
}

// Has no onRelease, so pressing a locked slot sends nothing, and nothing is kept in panels_ for
// it.
void AdventureSlotsScene::addLockedPanel(Group& list, AdventureId slot, Vec2 centre) {
    const double height = kPanelHeight * frame.screen.height();
    list.add<Button>(frame, {.position = centre,
                             .size = {kPanelAspect * height, height},
                             .defaultFile = "images/buttons/adventure_bw.png",
                             .label = lockedLabel(frame, slot),
                             .fontSize = 0.18 * height});
}

// Chooses the owner in the order player-given name, translated guardian path, "New". The second
// line is the same in all three cases.
std::string AdventureSlotsScene::slotLabel(const StorageBox& adventure) const {
    const std::string name = utf8Decode(adventure["name"].toText());
    const std::string path = adventure["guardianPath"].toText();
    std::string first;
    // Whose adventure it is reads in the player's language: not every language marks it with "'s".
    if (!name.empty()) {
        first = frame.translate("slot_owner", {.val = name});
    } else if (!path.empty()) {
        first = frame.translate("slot_owner", {.val = frame.translate(path)});
    } else {
        first = frame.translate("New");
    }
    return first + "\n" + frame.translate("Adventure");
}

// Fills a usable slot's panel from its box; a slot without a guardian reads as a new one.
void AdventureSlotsScene::showSlot(AdventureId slot) {
    const Panel& panel = panels_.at(slot - 1);
    StorageBox& adventure = frame.state.advbox.slot(slot);
    // A box without a level gets level 1 written into it, not just shown, so later readers of the
    // box find a number there.
    if (adventure["guardianLevel"].isNull()) adventure.set("guardianLevel", 1);
    const bool hasGuardian = holdsGuardian(adventure);
    panel.slotButton->setLabel(slotLabel(adventure));
    panel.pathBox->isVisible = hasGuardian;
    panel.pathLabel->isVisible = hasGuardian;
    panel.pathLabel->setText(hasGuardian ? frame.translate(adventure["guardianPath"].toText()) : "");
    // An empty slot has nothing to delete: it only waits for a guardian to be made.
    panel.deleteButton->isVisible = hasGuardian;
    // Without a guardian both counters show the placeholder, and the early return keeps the level
    // 1 written above from appearing as a real level.
    if (!hasGuardian) {
        panel.levelText->setText(kNoGuardian);
        panel.experienceText->setText(kNoGuardian);
        return;
    }
    const int level = adventure["guardianLevel"].intOr(1);
    // Fractions of experience are cut off, so the display never runs ahead: 99.9 reads as 99.
    const double experience = std::floor(adventure["guardianExperience"].numberOr(0));
    panel.levelText->setText(numberText(level));
    panel.experienceText->setText(displayNumber(experience) + "/" + numberText(calculateGuardianExp(level)));
}

// The slot becomes the active adventure at once, but the scene changes only when onReply() sees
// the server's "OK".
void AdventureSlotsScene::pickSlot(AdventureId slot) {
    frame.state.advbox.setAdvbox(slot);
    send(Action::Select, slot);
}

void AdventureSlotsScene::askToDelete(AdventureId slot) {
    showAlert({.alertText = frame.translate("DelAdv"), .onButtonYes = [this, slot] { send(Action::Delete, slot); }});
}

// Shared by both actions, which differ in the request's key and in the command word. For slot 2
// the command is "SELECT 2" or "DELETE 2", before the envelope is put around it.
void AdventureSlotsScene::send(Action action, AdventureId slot) {
    const bool isSelect = action == Action::Select;
    // A deletion that the server made is booked even when the scene has gone meanwhile.
    auto listener = [scene = self(*this), &state = frame.state, action, slot](const HttpReply& reply) {
        // Worked out apart from the scene, because with the scene gone onReply() can't run and the
        // listener has to judge the reply itself. It therefore captures the state directly instead
        // of reaching it through the scene.
        const bool isDeleted = action == Action::Delete && reply.status == HttpReply::kOk && reply.text == "OK";
        if (scene) {
            scene->onReply(action, slot, reply);
        } else if (isDeleted) {
            emptyAdventure(state, slot);
        }
    };
    // With force set, a press made while another request is unanswered waits for its turn instead
    // of being lost.
    requests.createRequest({.key = isSelect ? "activateSlot" : "deleteSlot",
                            .path = "/accounts/adventure/",
                            .body = requests.envelope((isSelect ? "SELECT " : "DELETE ") + std::to_string(slot)),
                            .listener = std::move(listener),
                            .noTimeOut = true,
                            .force = true});
}

void AdventureSlotsScene::onReply(Action action, AdventureId slot, const HttpReply& reply) {
    // Any other status ends here without a change to the slot or the scene.
    if (reply.status != HttpReply::kOk) return;
    // A reply that isn't "OK" is the server's own text and is shown to the player as it came. The
    // slot's box stays as it was.
    if (reply.text != "OK") return alert(reply.text, {});
    if (action == Action::Delete) return deleteAdventures(slot);
    // Read when the reply arrives and not when the slot was pressed, so the next scene fits what
    // the box holds now.
    const bool hasGuardian = holdsGuardian(frame.state.advbox.slot(slot));
    frame.engine.scenes.gotoScene(hasGuardian ? "level_select" : "class_selection", {.params = AdventureId{slot}});
}

// The box must be emptied first, since showSlot() redraws the panel from it.
void AdventureSlotsScene::deleteAdventures(AdventureId slot) {
    emptyAdventure(frame.state, slot);
    showSlot(slot);
}

// A free function that needs no scene, so that send()'s listener can also call it after the scene
// has gone. It leaves the emptied slot as the active adventure.
void emptyAdventure(GameState& state, AdventureId slot) {
    state.advbox.setAdvbox(slot);
    StorageBox& adventure = state.advbox.active();
    adventure.deleteBox();
    // The starting values are added without saving and written together by saveBox() at the end.
    // No guardian path is among them, which is what makes the slot read as new.
    adventure.addToBoxNoSaving("level", 0);
    adventure.addToBoxNoSaving("guardianLevel", 1);
    adventure.addToBoxNoSaving("guardianExperience", 0);
    adventure.saveBox();
}

}  // namespace drunvald
