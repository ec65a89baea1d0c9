/*
 * Plays a factory's animations on a tree of groups. Frame events lead through `onFrame` to
 * `advance`, which moves `time_` and calls `redraw`; that poses the references of the current
 * mainline key and hands the sprites among them to `drawPart`. `animation_` points into the
 * factory, which the shared pointer keeps alive.
 */
#include "engine/skeleton/spriter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/numbers.h"
#include "engine/stage/engine.h"
#include "engine/stage/image.h"
#include "engine/time/clock.h"

namespace drunvald {

Spriter::Spriter(Group& parent, std::shared_ptr<const SpriterFactory> factory, int interpolationSkip)
    : Group(parent),
      factory_(std::move(factory)),
      interpolationSkip_(interpolationSkip),
      framesSkipped_(interpolationSkip) {
    // This sets `animation_` before the frame listener is added; the other methods use it without
    // a null check.
    setSequence("", {});
    engine().enterFrame.add(*this, [this] { onFrame(); });
}

void Spriter::setSequence(std::string_view name, const Timing& timing) {
    animation_ = &factory_->animation(name);
    sequence_ = name;
    loops_ = timing.looping.value_or(animation_->looping);
    // A missing duration compares as less than 0, so it skips this as well. An animation of length
    // 1000 with a duration of 500 and an effective speed of 1 gets a scale of 2.
    if (timing.duration > 0) {
        timeScale = animation_->length * effectiveGameSpeed(timing.gameSpeed) / *timing.duration;
    }
    time_ = 0;
    pause();
    redraw();
}

void Spriter::setFillColor(Color color) {
    fillColor = color;
    time_ = 0;
    redraw();
}

void Spriter::play() {
    // An animation of length 0 never starts, which also keeps a zero divisor away from `fmod` in
    // `advance`.
    if (isPlaying_ || time_ >= animation_->length) return;
    isPlaying_ = true;
    if (time_ == 0) events(SpriterPhase::Began);
}

void Spriter::onFrame() {
    // The counter starts full, so the first frame played moves the figure at once; with a skip of
    // 3, every third one does after that.
    if (!isPlaying_ || ++framesSkipped_ < interpolationSkip_) return;
    framesSkipped_ = 0;
    advance(kFrameTime * interpolationSkip_);
}

void Spriter::advance(double milliseconds) {
    time_ += timeScale == 1 ? milliseconds : roundHalfUp(timeScale * milliseconds);
    // The overshoot is carried into the next pass: with a length of 1000, time 1030 becomes 30.
    if (loops_) time_ = std::fmod(time_, animation_->length);
    redraw();
    if (loops_ || time_ < animation_->length - kTimeTolerance) return;
    // A time just short of the end is raised to it, or `play` would start the ended animation
    // again.
    time_ = std::max(time_, animation_->length);
    // Pausing comes before the event, so that a listener may start another sequence without being
    // stopped here.
    pause();
    events(SpriterPhase::Ended);
}

void Spriter::redraw() {
    for (const PartSlot& slot : slots_) slot.group->isVisible = false;
    const SkeletalAnimation::MainlineKey* key = animation_->mainlineKeyAt(time_);
    if (!key) return;
    poses_.clear();
    for (const SkeletalAnimation::Reference& reference : key->references) {
        const BonePose pose = animation_->poseAt(reference, time_, loops_);
        // Bones get a pose here too, because `parent` is a position in this list. It works only if
        // parents come before their children, which the loader ensures.
        poses_.push_back(reference.parent ? pose.hungOn(poses_[*reference.parent]) : pose);
        if (reference.slot && animation_->timelines[reference.timeline].isSprite)
            drawPart(*reference.slot, poses_.back());
    }
}

void Spriter::drawPart(std::size_t slot, const BonePose& pose) {
    if (!pose.image) return;
    while (slots_.size() <= slot) slots_.push_back({&figure_.add<Group>()});
    auto& [group, imageName] = slots_[slot];
    group->isVisible = true;

    const SpriterFactory::PartImage& image = factory_->image(*pose.image);
    // The picture is built anew only when the slot changes to another image or is still empty;
    // otherwise the existing object is just moved.
    if (imageName != image.name || !group->topChild()) {
        imageName = image.name;
        group->removeChildren();
        group->insert(image.builder ? image.builder(*group) : group->add<Image>(factory_->path() + image.name));
    }
    DisplayObject& part = *group->topChild();
    // The file's y points up and its angles run counter-clockwise, so y, angle and vertical pivot
    // are all flipped: a `pivotY` of 1 becomes an anchor of 0.
    part.setPosition({pose.x, -pose.y});
    part.setAnchor(pose.pivotX, 1 - pose.pivotY);
    part.rotation = -pose.angle;
    part.xScale = pose.scaleX;
    part.yScale = pose.scaleY;
    part.alpha = pose.alpha;
}

}  // namespace drunvald
