#include "tests/monkey/monkey.h"

#include <array>
#include <typeinfo>

#include <cxxabi.h>
#include <fmt/core.h>

#include "battle/battle_scene.h"
#include "battle/input/battle_hud.h"
#include "battle/input/key_bindings.h"
#include "campaign/ui/level_popup.h"
#include "campaign/ui/world_map_scene.h"
#include "chat/ui/chat_scene.h"
#include "encyclopaedia/wiki_popup.h"
#include "engine/core/numbers.h"
#include "frame/ui/loading_scene.h"
#include "frame/ui/popup.h"
#include "guardian/menu/guardian_menu.h"
#include "guardian/menu/guardian_menu_scene.h"
#include "hud/pause_sidebar.h"
#include "online/ui/adventure_slots_scene.h"
#include "online/ui/guardian_creation_scene.h"
#include "online/ui/login_scene.h"
#include "online/ui/main_menu_scene.h"
#include "online/ui/navigation_overlay.h"
#include "talents/ui/talent_popup.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

constexpr std::string_view kName = "Monkeyrun";
constexpr std::string_view kPassword = "banana7tree";
/// How many of the last inputs the monkey keeps, and how many of them a fault report shows.
constexpr size_t kTraceLength = 2000;
constexpr size_t kReportedInputs = 80;
/// Longer than any loading should take, even of a battle under the sanitizers.
constexpr double kLongestLoading = 30'000;
/// How long a walk to a chosen place may try before the random input takes over again.
constexpr int kSteerSteps = 12;
constexpr double kLookInterval = 1000;
/// How long the monkey may stay in one level before a walk elsewhere takes it out.
constexpr double kLongestStayInLevel = 600'000;

/// Keys that no binding names but that the game hears.
constexpr std::array kOtherKeys{"escape", "enter", "tab",   "back", "deleteBack", "deleteForward", "home",
                                "end",    "left",  "right", "f10",  "f11",        "buttonA",       "space"};
/// Letters of the game's languages, and a few that no font has.
constexpr std::array kTextPieces{"a", "Z",  "7",  " ", "ä", "ß",  "Ж",  "щ", "é",  "-",   "_", "@", ".",
                                 "'", "%s", "\"", "|", "{", "\\", "日", "😀", "\t", "<b>", "0", "Ü", "ё"};

std::string typeName(const DisplayObject& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    if (name.starts_with("drunvald::")) name.erase(0, std::string_view("drunvald::").size());
    return name;
}

bool isOnScreen(const DisplayObject& object) {
    const Vec2 centre = object.contentBounds().centre();
    const Size screen = object.engine().window.contentSize();
    return centre.x >= 0 && centre.y >= 0 && centre.x <= screen.width && centre.y <= screen.height;
}

/// Every shown object of type `T` below `group`.
template <class T>
void collectShown(const Group& group, std::vector<T*>& found) {
    for (const DisplayObject& child : group) {
        if ((!child.isVisible || child.alpha <= 0) && !child.isHitTestable) continue;
        if (auto* wanted = dynamic_cast<T*>(const_cast<DisplayObject*>(&child))) found.push_back(wanted);
        if (child.isGroup()) collectShown(static_cast<const Group&>(child), found);
    }
}

template <class T>
T* topmostShown(const Group& group) {
    std::vector<T*> found;
    collectShown(group, found);
    return found.empty() ? nullptr : found.back();
}

bool hasShownContent(const Group& group) {
    for (const DisplayObject& child : group) {
        if (child.isVisible && child.alpha > 0) return true;
    }
    return false;
}

}  // namespace

Monkey::Monkey(Params params) : params_(std::move(params)), random_(params_.seed), machine_{.home = params_.home} {
    start();
    nextSteer_ = params_.steerInterval;
}

Monkey::~Monkey() = default;

void Monkey::start() {
    game_.reset();
    game_ = std::make_unique<OnlineGame>(machine_, params_.server);
    ++starts_;
    note("start");
    game_->engine.enterFrame.add(*this, [this] { ++frames_; });
    logIn();
}

std::string Monkey::trace(size_t count) const {
    std::string lines;
    for (size_t i = trace_.size() - std::min(count, trace_.size()); i < trace_.size(); ++i) lines += trace_[i] + "\n";
    return lines;
}

void Monkey::play(double milliseconds) {
    const double end = played_ + milliseconds;
    while (played_ < end && faults_.empty()) {
        if (game_->engine.window.isExitRequested()) {
            note("the game ended; starting it again");
            start();
        }
        if (played_ >= nextSteer_) {
            steer();
            nextSteer_ = played_ + params_.steerInterval * randomBetween(0.5, 2);
        } else {
            act();
        }
    }
}

void Monkey::act() {
    const double roll = randomBetween(0, 1);
    if (roll < 0.45) {
        clickSomething();
    } else if (roll < 0.55) {
        drag();
    } else if (roll < 0.6) {
        rightClick();
    } else if (roll < 0.66) {
        wheel();
    } else if (roll < 0.86) {
        holdKey();
    } else if (roll < 0.92) {
        typeText();
    } else if (roll < 0.95) {
        hover();
    } else if (roll < 0.97) {
        clickRapidly();
    } else if (roll < 0.98) {
        resizeWindow();
    } else {
        const Vec2 point = randomPoint();
        note(fmt::format("click {:.0f},{:.0f}", point.x, point.y));
        game_->click(point);
    }
    wait(randomBetween(30, 1500));
}

// ---- the random input

void Monkey::clickSomething() {
    std::vector<DisplayObject*> targets;
    collectShown(game_->engine.tree(), targets);
    std::erase_if(targets, [](const DisplayObject* target) { return !target->hearsTouches() || !isOnScreen(*target); });
    std::vector<TextField*> fields;
    collectShown(game_->engine.tree(), fields);
    if (!fields.empty() && chance(0.1)) {
        TextField& field = *fields[randomBelow(static_cast<int>(fields.size()))];
        note("click the text field " + typeName(field));
        return game_->click(field);
    }
    if (targets.empty()) {
        const Vec2 point = randomPoint();
        note(fmt::format("click {:.0f},{:.0f}", point.x, point.y));
        return game_->click(point);
    }
    const DisplayObject& target = *targets[randomBelow(static_cast<int>(targets.size()))];
    const Vec2 at = target.contentBounds().centre();
    note(fmt::format("click the {} at {:.0f},{:.0f}", typeName(target), at.x, at.y));
    game_->click(at);
}

void Monkey::drag() {
    const Vec2 from = randomPoint();
    const Vec2 to = randomPoint();
    const int steps = 1 + randomBelow(30);
    note(fmt::format("drag {:.0f},{:.0f} to {:.0f},{:.0f} in {} frames", from.x, from.y, to.x, to.y, steps));
    Input& input = game_->engine.input;
    input.sendMouse({.action = MouseAction::Down, .position = from, .isPrimaryButtonDown = true});
    input.sendTouch(TouchPhase::Began, from);
    game_->tick();
    for (int step = 1; step <= steps; ++step) {
        const Vec2 at = from + (to - from) * (static_cast<double>(step) / steps);
        input.sendMouse({.action = MouseAction::Move, .position = at, .isPrimaryButtonDown = true});
        input.sendTouch(TouchPhase::Moved, at);
        game_->tick();
    }
    input.sendMouse({.action = MouseAction::Up, .position = to});
    input.sendTouch(TouchPhase::Ended, to);
    game_->tick();
}

void Monkey::hover() {
    const int steps = 1 + randomBelow(60);
    note(fmt::format("move the mouse over {} points", steps));
    for (int step = 0; step < steps; ++step) {
        game_->engine.input.sendMouse({.action = MouseAction::Move, .position = randomPoint()});
        game_->tick();
    }
}

/// The same point, several times in successive frames: a button pressed again before its answer came.
void Monkey::clickRapidly() {
    std::vector<DisplayObject*> targets;
    collectShown(game_->engine.tree(), targets);
    std::erase_if(targets, [](const DisplayObject* target) { return !target->hearsTouches() || !isOnScreen(*target); });
    const Vec2 at = targets.empty() ? randomPoint()
                                    : targets[randomBelow(static_cast<int>(targets.size()))]->contentBounds().centre();
    const int times = 2 + randomBelow(4);
    note(fmt::format("click {:.0f},{:.0f} {} times in a row", at.x, at.y, times));
    for (int i = 0; i < times; ++i) game_->click(at);
}

void Monkey::resizeWindow() {
    constexpr std::array kSizes{Size{1280, 720}, Size{1920, 1080}, Size{1024, 768}, Size{800, 600}, Size{2560, 1080}};
    const Size pixels = kSizes[randomBelow(kSizes.size())];
    note(fmt::format("resize the window to {:.0f} x {:.0f}", pixels.width, pixels.height));
    game_->engine.window.reportChange(pixels, game_->engine.window.mode());
    game_->tick();
}

void Monkey::rightClick() {
    const Vec2 at = randomPoint();
    note(fmt::format("right click {:.0f},{:.0f}", at.x, at.y));
    Input& input = game_->engine.input;
    input.sendMouse({.action = MouseAction::Down, .position = at, .isSecondaryButtonDown = true});
    game_->tick();
    input.sendMouse({.action = MouseAction::Up, .position = at});
    game_->tick();
}

void Monkey::wheel() {
    const Vec2 at = randomPoint();
    const double notches = randomBetween(-5, 5);
    note(fmt::format("wheel {:.1f} at {:.0f},{:.0f}", notches, at.x, at.y));
    game_->engine.input.sendMouse({.action = MouseAction::Scroll, .position = at, .scrollY = notches});
    game_->tick();
}

void Monkey::holdKey() {
    std::string key;
    if (chance(0.7)) {
        const auto binding = static_cast<Binding>(randomBelow(static_cast<int>(Binding::OpenChat) + 1));
        key = boundKey(game_->state.databox, binding);
    }
    if (key.empty()) key = kOtherKeys[randomBelow(kOtherKeys.size())];
    const double held = chance(0.5) ? 0 : randomBetween(0, 3000);
    const bool shift = chance(0.1);
    const bool alt = chance(0.05);
    note(fmt::format("key {}{}{} held {:.0f} ms", shift ? "shift+" : "", alt ? "alt+" : "", key, held));
    Input& input = game_->engine.input;
    input.sendKey({.keyName = key, .phase = KeyPhase::Down, .isShiftDown = shift, .isAltDown = alt});
    wait(held);
    input.sendKey({.keyName = key, .phase = KeyPhase::Up, .isShiftDown = shift, .isAltDown = alt});
    game_->tick();
}

void Monkey::typeText() {
    std::string text;
    const int length = chance(0.1) ? 200 + randomBelow(300) : randomBelow(16);
    for (int i = 0; i < length; ++i) text += kTextPieces[randomBelow(kTextPieces.size())];
    note(fmt::format("type {} pieces", length));
    game_->type(text);
}

void Monkey::wait(double milliseconds) {
    const double before = game_->engine.clock.now();
    const long framesBefore = frames_;
    game_->play(milliseconds);
    if (frames_ <= framesBefore && milliseconds > 0) fault("no frame ran while the game played");
    const double passed = std::max(0.0, game_->engine.clock.now() - before);
    played_ += passed;
    const std::string place = placeName();
    if (place != placeBefore_) levelSince_ = played_;
    placeBefore_ = place;
    timeIn_[place] += passed;
    check();
}

Vec2 Monkey::randomPoint() {
    const Size screen = game_->engine.window.contentSize();
    return {randomBetween(0, screen.width), randomBetween(0, screen.height)};
}

double Monkey::randomBetween(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
}

int Monkey::randomBelow(int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(random_);
}

bool Monkey::chance(double probability) {
    return randomBetween(0, 1) < probability;
}

void Monkey::note(std::string input) {
    trace_.push_back(fmt::format("{:9.1f} s  {:<16} {}", played_ / 1000, game_ ? game_->sceneName() : "", input));
    if (trace_.size() > kTraceLength) trace_.pop_front();
}

// ---- the walks to chosen places

void Monkey::steer() {
    saveScreenshot(*game_, fmt::format("monkey_{:07.1f}", played_ / 1000));
    if (placeName() == "scene game (level)" && played_ - levelSince_ < kLongestStayInLevel && chance(0.7)) {
        // A level is mostly played to its end, so that its end is seen too.
        note("stay in the level");
        return;
    }
    const auto destination = static_cast<Destination>(randomBelow(static_cast<int>(Destination::Encyclopaedia) + 1));
    note(fmt::format("walk to place {}", static_cast<int>(destination)));
    for (int step = 0; step < kSteerSteps && faults_.empty(); ++step) {
        if (game_->engine.window.isExitRequested()) return;
        if (stepTowards(destination)) return;
    }
}

/// One step of the way; true when the place is reached or cannot be reached from here.
bool Monkey::stepTowards(Destination destination) {
    OnlineGame& game = *game_;
    const std::string scene(game.sceneName());
    const auto closeTopPopup = [&] {
        note("close the top popup");
        game.pressKey("escape");
        wait(500);
    };
    if (scene == Application::kFirstScene) {
        logIn();
        return false;
    }
    if (scene == MainMenuScene::kName) {
        if (destination == Destination::MainMenu) return true;
        if (game.frame.popups.top()) return closeTopPopup(), false;
        note("press Play");
        game.click(game.scene<MainMenuScene>().playButton());
        wait(2000);
        return false;
    }
    if (scene == AdventureSlotsScene::kName) {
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
    if (destination == Destination::Level) {
        if (scene == BattleScene::kName && !topmostShown<NavigationOverlay>(game.engine.tree())) return true;
        destination = Destination::LevelPopup;
    }
    const bool isTown = scene == BattleScene::kName && topmostShown<NavigationOverlay>(game.engine.tree());
    const bool arrived = (destination == Destination::WorldMap && scene == WorldMapScene::kName) ||
                         (destination == Destination::GuardianMenu && scene == GuardianMenuScene::kName) ||
                         (destination == Destination::Chat && scene == ChatScene::kName) ||
                         (destination == Destination::Town && isTown);
    if (arrived) return true;
    if (destination == Destination::Talents || destination == Destination::Encyclopaedia) {
        if (topmostShown<TalentPopup>(game.engine.tree()) || topmostShown<WikiPopup>(game.engine.tree())) return true;
        if (auto* menu = topmostShown<GuardianMenu>(game.engine.tree());
            menu && (!game.frame.popups.top() || game.frame.popups.top() == menu)) {
            Button* button = destination == Destination::Talents ? &menu->talentsButton() : menu->encyclopaediaButton();
            if (!button || !button->isShown()) return true;
            note(destination == Destination::Talents ? "open the talents" : "open the encyclopaedia");
            game.click(*button);
            wait(2000);
            return true;
        }
        if (scene != GuardianMenuScene::kName) destination = Destination::GuardianMenu;
    }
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
        if (Popup* top = game.frame.popups.top(); top && !(popup && popup->window() == top)) {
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
            for (const Ref<Button>& level : levels) {
                if (level && level->isShown()) open.push_back(level.get());
            }
            if (open.empty() || !popup->startButton()) return true;
            note("choose a level and start it");
            game.click(*open[randomBelow(static_cast<int>(open.size()))]);
            wait(300);
            game.click(*popup->startButton());
            wait(3000);
            return true;
        }
        Button* flag = map.flag(1);
        if (!flag) return true;
        note("open the first checkpoint");
        game.click(*flag);
        wait(1000);
        return false;
    }
    NavigationOverlay* overlay = topmostShown<NavigationOverlay>(game.engine.tree());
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
    if (!button->isShown()) return destination != Destination::LevelPopup;
    note("press the navigation button " + typeName(*button) +
         fmt::format(" at {:.0f},{:.0f}", button->contentBounds().centre().x, button->contentBounds().centre().y));
    game.click(*button);
    wait(3000);
    return destination == Destination::Bag;
}

/// Through the pause menu's way to the world map.
void Monkey::leaveLevel() {
    OnlineGame& game = *game_;
    if (PauseSidebar* pause = topmostShown<PauseSidebar>(game.engine.tree()); pause && pause->worldMapButton()) {
        note("leave the level through the pause menu");
        game.click(*pause->worldMapButton());
        wait(500);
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

void Monkey::logIn() {
    OnlineGame& game = *game_;
    wait(1000);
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
    auto* login = dynamic_cast<LoginScene*>(game.engine.scenes.current());
    if (!login) return;
    bool registering = login->confirmPasswordField().isShown();
    if (registering && hasAccount_) {
        note("go to the login form");
        if (const Text* toLogin = game.findText(game.frame.translate("To the login"))) game.click(*toLogin);
        wait(300);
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
    if (game.sceneName() != Application::kFirstScene) hasAccount_ = true;
    for (int guard = 0; guard < 4 && game.findText("OK"); ++guard) {
        note("press OK");
        game.click("OK");
        wait(1500);
    }
}

/// Empties the field with the keys, as a player does, and types the text.
void Monkey::fillAnew(TextField& field, std::string_view text) {
    game_->click(field);
    game_->pressKey("end");
    for (size_t left = field.text().size(); left > 0; --left) game_->pressKey("deleteBack");
    game_->type(text);
}

void Monkey::createGuardian() {
    OnlineGame& game = *game_;
    auto& creation = game.scene<GuardianCreationScene>();
    note("create a guardian");
    const GuardianPath path = GuardianCreationScene::kPaths[randomBelow(GuardianCreationScene::kPaths.size())];
    game.click(creation.pathButton(path));
    fillAnew(creation.nameField(), "Kongo");
    if (const Text* start = game.findText("Start")) game.click(*start);
    wait(3000);
}

// ---- what the monkey looks at

std::string Monkey::placeName() const {
    const std::string scene(game_->sceneName());
    if (scene != BattleScene::kName) return "scene " + scene;
    return "scene " + scene + (topmostShown<NavigationOverlay>(game_->engine.tree()) ? " (town)" : " (level)");
}

void Monkey::look() {
    std::vector<Group*> groups;
    collectShown(game_->engine.tree(), groups);
    reached_.insert(placeName());
    for (const Group* group : groups) {
        const std::string name = typeName(*group);
        const bool isPanel = name.ends_with("Popup") || name.ends_with("Panel") || name.ends_with("Window") ||
                             name.ends_with("Menu") || name.ends_with("Screen") || name.ends_with("Overlay") ||
                             name.ends_with("Sidebar") || name.ends_with("List");
        if (isPanel || dynamic_cast<const Popup*>(group)) reached_.insert(name);
    }
}

void Monkey::check() {
    OnlineGame& game = *game_;
    for (const std::string& error : game.fakes.system.log.takeErrors()) fault("the game logged an error: " + error);
    // What the game caught and only noted: an input that failed is a fault all the same.
    for (; linesRead_ < machine_.logLines.size(); ++linesRead_) {
        const std::string& line = machine_.logLines[linesRead_];
        if (line.find(" failed: ") != std::string::npos || line.find("crashed") != std::string::npos) {
            fault("the game noted a failure: " + line);
        }
    }
    Scene* scene = game.engine.scenes.current();
    if (!scene) return fault("no scene is current");
    if (!game.engine.scenes.isChanging() && !hasShownContent(*scene) && !game.frame.popups.top()) {
        fault("the scene '" + scene->name() + "' shows nothing");
    }
    if (scene->name() == LoadingScene::kName) {
        if (loadingSince_ < 0) loadingSince_ = played_;
        if (played_ - loadingSince_ > kLongestLoading) fault("the loading scene does not end");
    } else {
        loadingSince_ = -1;
    }
    if (played_ >= nextLook_) {
        look();
        nextLook_ = played_ + kLookInterval;
    }
}

void Monkey::fault(const std::string& what) {
    faults_.push_back(fmt::format("seed {}, after {:.1f} s of game time: {}\nThe last inputs:\n{}", params_.seed,
                                  played_ / 1000, what, trace(kReportedInputs)));
}

}  // namespace drunvald
