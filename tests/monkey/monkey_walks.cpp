// The monkey's walks through the real buttons to a chosen place: the map, a level, the guardian menu, the talents, the
// encyclopaedia, the town, the chat and the bag, with the login and the guardian's creation on the way.

#include <fmt/core.h>

#include "battle/battle_scene.h"
#include "battle/input/battle_hud.h"
#include "campaign/ui/level_popup.h"
#include "campaign/ui/world_map_scene.h"
#include "chat/ui/chat_scene.h"
#include "encyclopaedia/wiki_popup.h"
#include "guardian/menu/guardian_menu.h"
#include "guardian/menu/guardian_menu_scene.h"
#include "hud/pause_sidebar.h"
#include "online/ui/adventure_slots_scene.h"
#include "online/ui/guardian_creation_scene.h"
#include "online/ui/login_scene.h"
#include "online/ui/main_menu_scene.h"
#include "online/ui/navigation_overlay.h"
#include "talents/ui/talent_popup.h"
#include "tests/monkey/monkey.h"
#include "tests/monkey/shown_objects.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

// Registration and login both type this same pair, so an account registered in one start of the
// game can be entered again after a restart.
constexpr std::string_view kName = "Monkeyrun";
constexpr std::string_view kPassword = "banana7tree";
/// How long a walk to a chosen place may try before the random input takes over again.
constexpr int kSteerSteps = 12;
/// How long the monkey may stay in one level before a walk elsewhere takes it out.
constexpr double kLongestStayInLevel = 600'000;

}  // namespace

// One walk. Each step looks at the scene afresh and does the next thing there, so a popup or an
// unexpected scene on the way costs a step and does not break the walk. A walk that has not
// arrived after kSteerSteps steps is dropped.
void Monkey::steer() {
    // The name carries the game time in seconds, padded with zeros so that the pictures sort by
    // time: 93500 ms gives monkey_00093.5.
    saveScreenshot(*game_, fmt::format("monkey_{:07.1f}", played_ / 1000));
    if (placeName() == "scene game (level)" && played_ - levelSince_ < kLongestStayInLevel && chance(0.7)) {
        // A level is mostly played to its end, so that its end is seen too.
        note("stay in the level");
        return;
    }
    // The draw relies on Encyclopaedia being the last enumerator, which makes the range 0 to 9. A
    // place added after it would never be drawn.
    const auto destination = static_cast<Destination>(randomBelow(static_cast<int>(Destination::Encyclopaedia) + 1));
    note(fmt::format("walk to place {}", static_cast<int>(destination)));
    for (int step = 0; step < kSteerSteps && faults_.empty(); ++step) {
        // A step may have made the game ask to end; nothing more is pressed then.
        if (game_->engine.window.isExitRequested()) return;
        if (stepTowards(destination)) return;
    }
}

/// One step of the way; true when the place is reached or cannot be reached from here.
bool Monkey::stepTowards(Destination destination) {
    OnlineGame& game = *game_;
    // The name is read once a step. A click with its wait can change the scene, so the branches
    // below return after acting and leave the new scene to the next step.
    const std::string scene(game.sceneName());
    const auto closeTopPopup = [&] {
        note("close the top popup");
        game.pressKey("escape");
        wait(500);
    };
    // False even when the login worked: being logged in is only part of the way.
    if (scene == Application::kFirstScene) {
        logIn();
        return false;
    }
    if (scene == MainMenuScene::kName) {
        if (destination == Destination::MainMenu) return true;
        // The comma expression closes the popup and yields false, since Play is pressed only when
        // no popup is open.
        if (game.frame.popups.top()) return closeTopPopup(), false;
        note("press Play");
        game.click(game.scene<MainMenuScene>().playButton());
        wait(2000);
        return false;
    }
    if (scene == AdventureSlotsScene::kName) {
        // The slot button can be null; the step then only waits and the next one looks again.
        if (Button* slot = game.scene<AdventureSlotsScene>().slotButton(1)) {
            note("choose the first adventure");
            game.click(*slot);
        }
        wait(2000);
        return false;
    }
    if (scene == GuardianCreationScene::kName) {
        createGuardian();
        return false;
    }
    // A level is reached through its popup. The parameter is a copy, so the change holds for this
    // step only, and the next step gets Level again and can see that it has arrived.
    if (destination == Destination::Level) {
        if (scene == BattleScene::kName && !topmostShown<NavigationOverlay>(game.engine.tree())) return true;
        destination = Destination::LevelPopup;
    }
    // The town runs in the battle scene as well. The navigation overlay tells them apart: shown in
    // the town, absent in a level.
    const bool isTown = scene == BattleScene::kName && topmostShown<NavigationOverlay>(game.engine.tree());
    const bool arrived = (destination == Destination::WorldMap && scene == WorldMapScene::kName) ||
                         (destination == Destination::GuardianMenu && scene == GuardianMenuScene::kName) ||
                         (destination == Destination::Chat && scene == ChatScene::kName) ||
                         (destination == Destination::Town && isTown);
    if (arrived) return true;
    if (destination == Destination::Talents || destination == Destination::Encyclopaedia) {
        // Either popup ends the walk, whichever of the two was asked for.
        if (topmostShown<TalentPopup>(game.engine.tree()) || topmostShown<WikiPopup>(game.engine.tree())) return true;
        // The menu's buttons are pressed only when no popup covers them: either none is open or
        // the menu is itself the top one.
        if (auto* menu = topmostShown<GuardianMenu>(game.engine.tree());
            menu && (!game.frame.popups.top() || game.frame.popups.top() == menu)) {
            Button* button = destination == Destination::Talents ? &menu->talentsButton() : menu->encyclopaediaButton();
            // A missing or hidden button ends the walk, as trying again would find the same menu.
            if (!button || !button->isShown()) return true;
            note(destination == Destination::Talents ? "open the talents" : "open the encyclopaedia");
            game.click(*button);
            wait(2000);
            return true;
        }
        if (scene != GuardianMenuScene::kName) destination = Destination::GuardianMenu;
    }
    // On the way to the level popup an open popup may be the goal itself, so the map branch below
    // decides whether to close it.
    if (game.frame.popups.top() && destination != Destination::LevelPopup) return closeTopPopup(), false;
    if (destination == Destination::MainMenu && scene == WorldMapScene::kName) {
        note("press back");
        game.pressKey("back");
        wait(2000);
        return false;
    }
    if (scene == WorldMapScene::kName && destination == Destination::LevelPopup) {
        WorldMapScene& map = game.scene<WorldMapScene>();
        LevelPopup* popup = map.levelPopup();
        // The level popup is recognised by its window, so anything else on top of it is dealt with
        // first.
        if (const Group* top = game.frame.popups.top(); top && !(popup && popup->window() == top)) {
            // A lesson, which its OK closes.
            if (const Text* ok = game.findText("OK")) {
                note("press OK");
                game.click(*ok);
                wait(500);
                return false;
            }
            return closeTopPopup(), false;
        }
        if (popup && popup->isShown()) {
            const auto& levels = popup->levelButtons();
            std::vector<Button*> open;
            // Entries can be empty or hidden, and only shown levels go into the draw.
            for (const Ref<Button>& level : levels) {
                if (level && level->isShown()) open.push_back(level.get());
            }
            // With no level to choose or no start button, the walk has come as far as it can.
            if (open.empty() || !popup->startButton()) return true;
            note("choose a level and start it");
            game.click(*open[randomBelow(static_cast<int>(open.size()))]);
            wait(300);
            game.click(*popup->startButton());
            wait(3000);
            return true;
        }
        // Opening the popup takes a step of its own: the false below brings the walk back here to
        // find it shown and start a level.
        Button* flag = map.flag(1);
        if (!flag) return true;
        note("open the first checkpoint");
        game.click(*flag);
        wait(1000);
        return false;
    }
    NavigationOverlay* overlay = topmostShown<NavigationOverlay>(game.engine.tree());
    // No overlay in the battle scene means a level, which is left through its pause menu and not
    // with the back key used below.
    if (!overlay && scene == BattleScene::kName) {
        leaveLevel();
        return false;
    }
    if (!overlay) {
        note("press back");
        game.pressKey("back");
        wait(2000);
        return false;
    }
    // The main menu has no button here, so its walk goes to the map first, where the back key
    // leads on. Level never gets this far, as it became LevelPopup above.
    Button* button = nullptr;
    switch (destination) {
        case Destination::MainMenu:
        case Destination::WorldMap:
        case Destination::LevelPopup: button = &overlay->deselectedButton(NavigationOverlay::Place::Map); break;
        case Destination::Town: button = &overlay->deselectedButton(NavigationOverlay::Place::Town); break;
        case Destination::Chat: button = &overlay->deselectedButton(NavigationOverlay::Place::Chat); break;
        case Destination::GuardianMenu:
        case Destination::Talents:
        case Destination::Encyclopaedia: button = &overlay->guardianButton(); break;
        case Destination::Bag: button = &overlay->bagButton(); break;
        default: return true;
    }
    // A hidden button ends the walk, except on the way to a level, where the remaining steps try
    // again.
    if (!button->isShown()) return destination != Destination::LevelPopup;
    note("press the navigation button " + typeName(*button) +
         fmt::format(" at {:.0f},{:.0f}", button->contentBounds().centre().x, button->contentBounds().centre().y));
    game.click(*button);
    wait(3000);
    // No check above recognises an open bag, so pressing its button counts as arrival. For the
    // other places the next step checks the scene.
    return destination == Destination::Bag;
}

/// Through the pause menu's way to the world map.
void Monkey::leaveLevel() {
    // Takes two calls: the first opens the pause menu, the second finds the sidebar shown and
    // presses its map button.
    OnlineGame& game = *game_;
    if (PauseSidebar* pause = topmostShown<PauseSidebar>(game.engine.tree()); pause && pause->worldMapButton()) {
        note("leave the level through the pause menu");
        game.click(*pause->worldMapButton());
        wait(500);
        // The question may not come up, so a missing Yes is no error. The label is looked up in
        // the game's current language.
        if (const Text* yes = game.findText(game.frame.translate("Yes"))) game.click(*yes);
        wait(3000);
        return;
    }
    auto& battle = game.scene<BattleScene>();
    if (battle.hud() && battle.hud()->pauseButton() && battle.hud()->pauseButton()->isShown()) {
        note("press pause");
        game.click(*battle.hud()->pauseButton());
    } else {
        note("press escape");
        game.pressKey("escape");
    }
    wait(1000);
}

// May stop at any stage without having logged in; the next step of the walk calls it again while
// the first scene lasts.
void Monkey::logIn() {
    OnlineGame& game = *game_;
    wait(1000);
    // The game can leave the first scene during the wait, and then there is no form to fill in.
    if (game.sceneName() != Application::kFirstScene) return;
    if (game.findText("I Agree")) {
        note("agree to the terms");
        game.click("I Agree");
        wait(500);
    }
    if (game.frame.popups.top()) {
        note("close the top popup");
        game.pressKey("escape");
        wait(300);
    }
    // The scene name alone does not prove the type, so the cast decides whether there is a form.
    auto* login = dynamic_cast<LoginScene*>(game.engine.scenes.current());
    if (!login) return;
    // The confirmation field is shown only in the registration form, so it tells which of the two
    // forms is open.
    bool registering = login->confirmPasswordField().isShown();
    if (registering && hasAccount_) {
        note("go to the login form");
        if (const Text* toLogin = game.findText(game.frame.translate("To the login"))) game.click(*toLogin);
        wait(300);
        // Read again, because the link may have been missing and the registration form may still
        // be open.
        registering = login->confirmPasswordField().isShown();
    }
    note(registering ? "register" : "log in");
    fillAnew(login->userNameField(), kName);
    fillAnew(login->passwordField(), kPassword);
    if (registering) fillAnew(login->confirmPasswordField(), kPassword);
    if (const Text* submit = game.findText(game.frame.translate(registering ? "Register" : "Login"))) {
        game.click(*submit);
    }
    wait(1500);
    // Set only once the first scene is left, so a registration that failed is tried again as a
    // registration.
    if (game.sceneName() != Application::kFirstScene) hasAccount_ = true;
    // At most four messages are closed, so one that keeps coming back cannot hold the monkey here.
    for (int guard = 0; guard < 4 && game.findText("OK"); ++guard) {
        note("press OK");
        game.click("OK");
        wait(1500);
    }
}

/// Empties the field with the keys, as a player does, and types the text.
void Monkey::fillAnew(TextField& field, std::string_view text) {
    // The cursor goes to the end first, as deleteBack removes what stands before it. The length is
    // taken once, before the first deletion: a field holding "Monkeyrun" gets nine presses.
    game_->click(field);
    game_->pressKey("end");
    for (size_t left = field.text().size(); left > 0; --left) game_->pressKey("deleteBack");
    game_->type(text);
}

void Monkey::createGuardian() {
    OnlineGame& game = *game_;
    auto& creation = game.scene<GuardianCreationScene>();
    note("create a guardian");
    // Drawn from the seeded generator, so the same seed chooses the same path.
    const GuardianPath path = GuardianCreationScene::kPaths[randomBelow(GuardianCreationScene::kPaths.size())];
    game.click(creation.pathButton(path));
    fillAnew(creation.nameField(), "Kongo");
    if (const Text* start = game.findText("Start")) game.click(*start);
    wait(3000);
}

}  // namespace drunvald
