/*
 * Makes scenes through their factories and runs one change between them at a time. `gotoScene`
 * only stores a request; `makeRequestedChange` carries it out and either finishes at once or
 * leaves the rest to a frame listener that ends in `finishChange`. Until then `leaving_` holds the
 * old scene and `current_` already the new one. Scenes loaded ahead wait in `loaded_` until they
 * are shown or removed.
 */
#include "engine/stage/scenes.h"

#include "engine/core/log.h"
#include "engine/stage/engine.h"

namespace drunvald {

void Scenes::define(std::string name, Factory factory) {
    factories_[std::move(name)] = std::move(factory);
}

bool Scenes::isDefined(std::string_view name) const {
    if (factories_.contains(name)) return true;
    stage_.engine().system.log.error("There is no scene {}", name);
    return false;
}

std::string_view Scenes::currentName() const {
    return current_ ? std::string_view(current_->name()) : std::string_view();
}

void Scenes::gotoScene(std::string_view name, SceneChange change) {
    if (isDefined(name)) request_ = Request{std::string(name), std::move(change)};
}

Scene& Scenes::make(std::string_view name) {
    Scene& scene = factories_.find(name)->second(stage_);
    scene.name_ = name;
    return scene;
}

void Scenes::loadScene(std::string_view name, std::any params) {
    if (!isDefined(name)) return;
    // `emplace` would leave an older entry of that name in place, so that one has to go first.
    removeScene(name);
    Scene& scene = make(name);
    loaded_.emplace(name, scene);
    scene.isVisible = false;
    scene.params_ = std::move(params);
    scene.create();
}

void Scenes::removeScene(std::string_view name) {
    if (leaving_ && leaving_->name() == name) discardLeaving();
    const auto found = loaded_.find(name);
    if (found == loaded_.end()) return;
    if (const Ref<Scene> scene = loaded_.extract(found).mapped()) scene->remove();
}

void Scenes::makeRequestedChange() {
    if (!request_ || isSliding_) return;
    // Taken out before the hooks run, so a `gotoScene` from inside `create` or `willShow` is kept
    // as the next request. One made during a slide waits for its end.
    Request request = *std::exchange(request_, std::nullopt);

    leaving_ = current_;
    if (leaving_) leaving_->willHide();
    // Must be read before `current_` changes. It is empty on the first change.
    previousName_ = currentName();

    const auto loaded = loaded_.extract(request.name);
    Scene* ready = loaded ? loaded.mapped().get() : nullptr;
    Scene& to = ready ? *ready : make(request.name);
    current_ = to;
    // A loaded scene keeps the parameters it was loaded with unless the change brings its own; its
    // `create` has by then run with the old ones.
    if (request.change.params.has_value()) to.params_ = std::move(request.change.params);
    if (!ready) to.create();
    to.isVisible = true;
    to.toFront();
    to.willShow();

    if (request.change.effect == SceneEffect::None) return finishChange();
    slide(to, request.change);
}

void Scenes::slide(Scene& to, const SceneChange& change) {
    Engine& engine = stage_.engine();
    // The signed distance the old scene moves. At width 1000, `SlideLeft` gives -1000: the new
    // scene starts at 1000, and half way the two are at -500 and 500.
    const double travel = engine.window.contentSize().width * (change.effect == SceneEffect::SlideLeft ? -1 : 1);
    const double start = engine.clock.now();
    to.x = -travel;
    isSliding_ = true;

    // Not a transition, since a scene that cancels them all must not leave the change half made.
    engine.enterFrame.add(stage_, [=, this, &engine, time = change.time] {
        const double progress = time > 0 ? std::min(1.0, (engine.clock.now() - start + kTimeTolerance) / time) : 1;
        if (leaving_) leaving_->x = travel * progress;
        if (current_) current_->x = travel * (progress - 1);
        if (progress < 1) return;
        engine.enterFrame.remove(stage_);
        finishChange();
    });
}

void Scenes::finishChange() {
    isSliding_ = false;
    discardLeaving();
    if (current_) current_->didShow();
}

void Scenes::discardLeaving() {
    // `leaving_` is emptied first, so a `removeScene` called from `didHide` cannot hide the scene
    // twice.
    if (const Ref<Scene> from = std::exchange(leaving_, nullptr)) {
        from->didHide();
        if (from) from->remove();
    }
}

}  // namespace drunvald
