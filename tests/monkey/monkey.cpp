/*
 * Plays the online game with random input from one seeded generator and records what goes wrong.
 * play() loops over single steps: it restarts a game that asked to exit, steers when that is due,
 * or else lets act() pick one input and then wait. wait() runs the game, moves the monkey's own
 * clock forward and calls check(), which looks for logged errors, empty scenes and endless
 * loading. Inputs go through note() into a bounded trace, and fault() attaches the end of it to
 * its report. The first recorded fault ends the loop, while the machine's state outlives each
 * single game.
 */
#include "tests/monkey/monkey.h"

#include <array>

#include <fmt/core.h>

#include "battle/battle_scene.h"
#include "battle/input/key_bindings.h"
#include "frame/ui/loading_scene.h"
#include "frame/ui/popup.h"
#include "online/ui/navigation_overlay.h"
#include "tests/monkey/shown_objects.h"

namespace drunvald {
namespace {

/// How many of the last inputs the monkey keeps, and how many of them a fault report shows.
constexpr size_t kTraceLength = 2000;
constexpr size_t kReportedInputs = 80;
/// Longer than any loading should take, even of a battle under the sanitizers.
constexpr double kLongestLoading = 30'000;
// Counted in milliseconds of played_, like the loading limit, and not in frames.
constexpr double kLookInterval = 1000;

/// Keys that no binding names but that the game hears.
constexpr std::array kOtherKeys{"escape", "enter", "tab",   "back", "deleteBack", "deleteForward", "home",
                                "end",    "left",  "right", "f10",  "f11",        "buttonA",       "space"};
/// Letters of the game's languages, and a few that no font has.
constexpr std::array kTextPieces{"a", "Z",  "7",  " ", "ä", "ß",  "Ж",  "щ", "é",  "-",   "_", "@", ".",
                                 "'", "%s", "\"", "|", "{", "\\", "日", "😀", "\t", "<b>", "0", "Ü", "ё"};

// Only the centre counts, because that is where the click lands: an object that is half outside
// still passes while its centre is inside or exactly on the edge.
bool isOnScreen(const DisplayObject& object) {
    const Vec2 centre = object.contentBounds().centre();
    const Size screen = object.engine().window.contentSize();
    return centre.x >= 0 && centre.y >= 0 && centre.x <= screen.width && centre.y <= screen.height;
}

// Looks at direct children only: a visible child group counts as content even if everything inside
// it is hidden.
bool hasShownContent(const Group& group) {
    for (const DisplayObject& child : group) {
        if (child.isVisible && child.alpha > 0) return true;
    }
    return false;
}

}  // namespace

// Members are initialised in the order of their declaration, so params_ has to be declared before
// random_ and machine_, which read from it.
Monkey::Monkey(Params params) : params_(std::move(params)), random_(params_.seed), machine_{.home = params_.home} {
    start();
    nextSteer_ = params_.steerInterval;
}

Monkey::~Monkey() = default;

void Monkey::start() {
    // The old game is destroyed before the next is built, so two games never use machine_ at the
    // same time.
    game_.reset();
    game_ = std::make_unique<OnlineGame>(machine_, params_.server);
    ++starts_;
    // Comes after the game is built because note() writes the name of its current scene.
    note("start");
    // Has to be registered anew for each game; without it frames_ would stand still and wait()
    // would report a fault.
    game_->engine.enterFrame.add(*this, [this] { ++frames_; });
    logIn();
}

std::string Monkey::trace(size_t count) const {
    std::string lines;
    // The subtraction is clamped so the unsigned index cannot wrap: with 2000 entries and a count
    // of 80 it starts at 1920, with 5 entries at 0.
    for (size_t i = trace_.size() - std::min(count, trace_.size()); i < trace_.size(); ++i) lines += trace_[i] + "\n";
    return lines;
}

void Monkey::play(double milliseconds) {
    const double end = played_ + milliseconds;
    // The end is tested only between steps, so a run may last longer than asked by the rest of its
    // last step. Once a fault is recorded, further calls return without playing.
    while (played_ < end && faults_.empty()) {
        if (game_->engine.window.isExitRequested()) {
            note("the game ended; starting it again");
            start();
        }
        if (played_ >= nextSteer_) {
            steer();
            // Counted from the end of the steering, with a random factor: an interval of 60,000 ms
            // gives the next steering 30,000 to 120,000 ms later.
            nextSteer_ = played_ + params_.steerInterval * randomBetween(0.5, 2);
        } else {
            act();
        }
    }
}

void Monkey::act() {
    // The limits are cumulative, so an input's share is the distance to the limit before it: a key
    // gets 0.86 - 0.66 = 20%, a resize 1%, and the last branch the remaining 2%.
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
    // This wait is what makes played_ grow after any input, since ticks sent by a drag or a hover
    // are not counted. It also runs check().
    wait(randomBetween(30, 1500));
}

// ---- the random input

void Monkey::clickSomething() {
    std::vector<DisplayObject*> targets;
    collectShown(game_->engine.tree(), targets);
    // Removes what cannot react or would be clicked outside the window; text fields are gathered
    // separately below and are not filtered.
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
    // Mouse and touch are sent side by side at each stage, so that listeners of either kind see a
    // complete gesture.
    input.sendMouse({.action = MouseAction::Down, .position = from, .isPrimaryButtonDown = true});
    input.sendTouch(TouchPhase::Began, from);
    game_->tick();
    for (int step = 1; step <= steps; ++step) {
        // The cast avoids integer division, which would keep the pointer at the start until the
        // last step. With 4 steps from x 100 to 300 it visits 150, 200, 250 and 300.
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
    // The point is chosen once, so later clicks still go there if the first one moved or removed
    // the target.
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
        // The 1 is added because randomBelow() excludes its upper limit, and OpenChat itself
        // should be among the choices.
        const auto binding = static_cast<Binding>(randomBelow(static_cast<int>(Binding::OpenChat) + 1));
        key = boundKey(game_->state.databox, binding);
    }
    // Reached in the 30% of cases that skip the bindings, and also when the chosen binding has no
    // key.
    if (key.empty()) key = kOtherKeys[randomBelow(kOtherKeys.size())];
    const double held = chance(0.5) ? 0 : randomBetween(0, 3000);
    const bool shift = chance(0.1);
    const bool alt = chance(0.05);
    note(fmt::format("key {}{}{} held {:.0f} ms", shift ? "shift+" : "", alt ? "alt+" : "", key, held));
    Input& input = game_->engine.input;
    input.sendKey({.keyName = key, .phase = KeyPhase::Down, .isShiftDown = shift, .isAltDown = alt});
    // The game is checked while the key is still down. With a held time of 0 the frame test in
    // wait() does not apply.
    wait(held);
    input.sendKey({.keyName = key, .phase = KeyPhase::Up, .isShiftDown = shift, .isAltDown = alt});
    game_->tick();
}

void Monkey::typeText() {
    std::string text;
    // Counts pieces, not characters or bytes: usually 0 to 15, in one case of ten 200 to 499. Zero
    // types an empty text.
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
    // If the game's clock was set back, the step counts as 0, so played_ never decreases.
    const double passed = std::max(0.0, game_->engine.clock.now() - before);
    played_ += passed;
    const std::string place = placeName();
    if (place != placeBefore_) levelSince_ = played_;
    placeBefore_ = place;
    // The whole step is credited to the place where it ended, even if the scene changed halfway.
    timeIn_[place] += passed;
    check();
}

Vec2 Monkey::randomPoint() {
    const Size screen = game_->engine.window.contentSize();
    return {randomBetween(0, screen.width), randomBetween(0, screen.height)};
}

// Shares random_ with randomBelow(), so adding, removing or reordering a draw changes the later
// input for the same seed.
double Monkey::randomBetween(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
}

int Monkey::randomBelow(int count) {
    // The distribution includes both ends, hence the minus 1: a count of 3 gives 0, 1 or 2. The
    // count must be at least 1, so callers test for empty lists first.
    return std::uniform_int_distribution<int>(0, count - 1)(random_);
}

bool Monkey::chance(double probability) {
    return randomBetween(0, 1) < probability;
}

void Monkey::note(std::string input) {
    trace_.push_back(fmt::format("{:9.1f} s  {:<16} {}", played_ / 1000, game_ ? game_->sceneName() : "", input));
    if (trace_.size() > kTraceLength) trace_.pop_front();
}

// ---- what the monkey looks at

std::string Monkey::placeName() const {
    // Town and level are the same battle scene; the navigation overlay being shown is what tells
    // them apart.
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
        // The cast also catches popups whose type name has none of these endings.
        if (isPanel || dynamic_cast<const Popup*>(group)) reached_.insert(name);
    }
}

void Monkey::check() {
    OnlineGame& game = *game_;
    // fault() only records, so several faults can come from one check.
    for (const std::string& error : game.fakes.system.log.takeErrors()) fault("the game logged an error: " + error);
    // What the game caught and only noted: an input that failed is a fault all the same.
    for (; linesRead_ < machine_.logLines.size(); ++linesRead_) {
        const std::string& line = machine_.logLines[linesRead_];
        // The spaces and the colon matter: "login failed: timeout" matches, "login failed" does
        // not. linesRead_ is kept across restarts, so lines already judged are not reported again.
        if (line.find(" failed: ") != std::string::npos || line.find("crashed") != std::string::npos) {
            fault("the game noted a failure: " + line);
        }
    }
    Scene* scene = game.engine.scenes.current();
    if (!scene) return fault("no scene is current");
    // An empty scene is accepted during a scene change or while a popup is open.
    if (!game.engine.scenes.isChanging() && !hasShownContent(*scene) && !game.frame.popups.top()) {
        fault("the scene '" + scene->name() + "' shows nothing");
    }
    if (scene->name() == LoadingScene::kName) {
        // A negative value means that no loading is being timed. If loading is first seen at
        // 12,000 ms, the fault comes once played_ exceeds 42,000.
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
