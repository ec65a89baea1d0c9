/*
 * Runs timed changes of display object fields, or of anything an onStep callback moves. run() and
 * to() append a State, and advance() drops the ended ones, adds time to the running ones and hands
 * those past their delay to step(). Callbacks may start, pause or cancel transitions at any point,
 * so the code checks a state again after calling out and loops by index. A Transition is only a
 * weak handle: the list owns the states.
 */
#include "engine/stage/transitions.h"

#include <algorithm>
#include <array>

#include "engine/stage/display_object.h"

namespace drunvald {
namespace {

// Pairs an optional goal with the field it moves. State::from holds the start values in the same
// order as kFields.
struct Field {
    std::optional<double> TransitionParams::*goal;
    double DisplayObject::*value;
};

constexpr std::array kFields{
    Field{&TransitionParams::x, &DisplayObject::x},
    Field{&TransitionParams::y, &DisplayObject::y},
    Field{&TransitionParams::xScale, &DisplayObject::xScale},
    Field{&TransitionParams::yScale, &DisplayObject::yScale},
    Field{&TransitionParams::rotation, &DisplayObject::rotation},
    Field{&TransitionParams::alpha, &DisplayObject::alpha},
    Field{&TransitionParams::exposure, &DisplayObject::exposure},
};

double ease(Easing easing, double progress) {
    // The ends are exact: OutExpo by its formula would stop at 1 - 1/1024 and miss the goal.
    if (progress <= 0 || progress >= 1) return std::clamp(progress, 0.0, 1.0);
    switch (easing) {
        case Easing::OutExpo: return 1 - std::exp2(-10 * progress);
        case Easing::InOutExpo:
            // The halves meet in the middle, both giving 0.5 at progress 0.5.
            return progress < 0.5 ? std::exp2(20 * progress - 10) / 2 : 1 - std::exp2(10 - 20 * progress) / 2;
        case Easing::Linear: break;
    }
    return progress;
}

void call(const std::function<void()>& callback) {
    if (callback) callback();
}

}  // namespace

struct Transition::State final : Mortal {
    using Mortal::endLife;
    bool isLive() const { return exists() && owner; }
    bool isRunning() const { return isLive() && !isPaused; }

    void start() {
        hasStarted = true;
        // Read once, after the delay, so every iteration sets out from the same values.
        for (std::size_t i = 0; target && i < kFields.size(); ++i) from[i] = target->*kFields[i].value;
        call(params.onStart);
    }

    void show(double progress) {
        const double eased = ease(params.easing, progress);
        for (std::size_t i = 0; target && i < kFields.size(); ++i) {
            // A field without a goal is left alone, so other transitions or code may move it
            // meanwhile.
            if (const auto& goal = params.*kFields[i].goal)
                target->*kFields[i].value = std::lerp(from[i], *goal, eased);
        }
        if (params.onStep) params.onStep(eased);
    }

    Ref<const Mortal> owner;
    // Null for transitions from run(). to() makes the target the owner as well, so isLive() also
    // guards this plain pointer.
    DisplayObject* target = nullptr;
    TransitionParams params;
    std::array<double, kFields.size()> from{};
    /// Since the start of the current run; negative during the delay.
    double elapsed = 0;
    bool hasStarted = false;
    bool isPaused = false;
};

Transition::Transition(State& state) : state_(state) {}

// Gives null for an empty handle and for a state that has ended, which makes the calls below do
// nothing then.
Transition::State* Transition::pending() const {
    auto* state = static_cast<State*>(state_.get());
    return state && state->isLive() ? state : nullptr;
}

bool Transition::isPending() const {
    return pending() != nullptr;
}

void Transition::cancel() {
    State* state = pending();
    if (!state) return;
    // Life ends before the callback, so a cancel() from within onCancel finds nothing pending and
    // cannot recurse.
    state->endLife();
    call(state->params.onCancel);
}

void Transition::pause() {
    // Only a real change calls back: pausing twice gives one onPause.
    if (State* state = pending(); state && !std::exchange(state->isPaused, true)) call(state->params.onPause);
}

void Transition::resume() {
    if (State* state = pending(); state && std::exchange(state->isPaused, false)) call(state->params.onResume);
}

Transitions::Transitions() = default;
Transitions::~Transitions() = default;

Transition Transitions::run(const Mortal& owner, TransitionParams params) {
    // Each state has its own allocation, so references to it hold when a callback makes the list
    // grow.
    Transition::State& state = *states_.emplace_back(std::make_unique<Transition::State>());
    state.owner = owner;
    // A delay of 200 starts at -200, or at -195 when a completed transition left 5 ms over. The
    // delay must be read before params is moved.
    state.elapsed = leftover_ - std::max(0.0, params.delay);
    state.params = std::move(params);
    return Transition(state);
}

Transition Transitions::to(DisplayObject& target, TransitionParams params) {
    Transition transition = run(target, std::move(params));
    // Relies on run() having just appended the new state at the back.
    states_.back()->target = &target;
    return transition;
}

template <class Predicate>
void Transitions::forEach(Predicate matches, void (Transition::*action)()) {
    // By index, and only over those that were there before: an action may start another transition, which grows the
    // list and may move it.
    for (std::size_t i = 0, count = states_.size(); i < count; ++i) {  // NOLINT(modernize-loop-convert)
        if (matches(*states_[i])) (Transition(*states_[i]).*action)();
    }
}

namespace {

auto ownedBy(const Mortal& owner) {
    return [&owner](const auto& state) { return state.owner == &owner; };
}

auto taggedWith(std::string_view tag) {
    return [tag](const auto& state) { return state.params.tag == tag; };
}

}  // namespace

void Transitions::cancel(const Mortal& target) {
    forEach(ownedBy(target), &Transition::cancel);
}

void Transitions::pause(const Mortal& target) {
    forEach(ownedBy(target), &Transition::pause);
}

void Transitions::resume(const Mortal& target) {
    forEach(ownedBy(target), &Transition::resume);
}

void Transitions::cancel(std::string_view tag) {
    forEach(taggedWith(tag), &Transition::cancel);
}

void Transitions::pause(std::string_view tag) {
    forEach(taggedWith(tag), &Transition::pause);
}

void Transitions::resume(std::string_view tag) {
    forEach(taggedWith(tag), &Transition::resume);
}

void Transitions::cancelAll() {
    forEach([](const auto&) { return true; }, &Transition::cancel);
}

void Transitions::advance(double time) {
    // States are removed here alone, before any step, so a callback that cancels its own
    // transition does not destroy the function being run.
    std::erase_if(states_, [](const auto& state) { return !state->isLive(); });
    // A step's end may start another transition: by index, so that one waits for the next advance.
    for (std::size_t i = 0, count = states_.size(); i < count; ++i) {  // NOLINT(modernize-loop-convert)
        Transition::State& state = *states_[i];
        if (!state.isRunning()) continue;
        state.elapsed += time;
        if (state.elapsed > -kTimeTolerance) step(state);
    }
}

void Transitions::step(Transition::State& state) {
    if (!state.hasStarted) state.start();
    // onStart may have paused or cancelled it.
    if (!state.isRunning()) return;

    TransitionParams& params = state.params;
    // Without a positive time the first step is already the last, and the division below is not
    // reached.
    const double duration = params.time > 0 ? params.time : 0;
    const bool isRunOver = state.elapsed + kTimeTolerance >= duration;
    state.show(isRunOver ? 1 : state.elapsed / duration);
    // onStep may have cancelled it, and then onComplete must not follow.
    if (!isRunOver || !state.isLive()) return;

    // The overshoot counts towards the next run: 110 ms into a run of 100 leaves 10. The cap keeps
    // a long stall from carrying over more than one frame.
    state.elapsed = std::clamp(state.elapsed - duration, 0.0, kFrameTime);
    // Endless is tested first, so its count is not lowered. With 3 iterations the count goes to 2
    // and 1, and at 0 the transition ends.
    if (params.iterations == kEndless || --params.iterations > 0) return;
    state.endLife();
    // Set only while onComplete runs, for run() to read; a transition started at any other time
    // must find 0.
    leftover_ = state.elapsed;
    call(params.onComplete);
    leftover_ = 0;
}

int Transitions::pendingCount() const {
    // Ended states may still be in the list until the next advance, so they are left out; paused
    // ones count.
    return static_cast<int>(std::ranges::count_if(states_, [](const auto& state) { return state->isLive(); }));
}

}  // namespace drunvald
