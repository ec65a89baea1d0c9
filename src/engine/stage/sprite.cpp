/*
 * Turns elapsed time into a frame of the current sequence. play() enlists the sprite with the
 * engine and sets it running; advance() adds the time to elapsed_, works out the step from it and
 * passes a changed frame to show(). setFrame() sets elapsed_ to match the frame it shows, so
 * playing goes on from there.
 */
#include "engine/stage/sprite.h"

#include <algorithm>

#include "engine/core/numbers.h"
#include "engine/stage/engine.h"

namespace drunvald {

Sprite::Sprite(Group& parent, ImageSheet sheet, std::vector<SpriteSequence> sequences, std::optional<Size> size,
               Vec2 position)
    : Image(parent, sheet, 1, size, position), sheet_(std::move(sheet)), sequences_(std::move(sequences)) {
    // current() indexes without a check, so there must be at least one sequence.
    if (sequences_.empty()) sequences_.emplace_back();
    show(1);
}

bool Sprite::hasSequence(std::string_view name) const {
    return std::ranges::find(sequences_, name, &SpriteSequence::name) != sequences_.end();
}

bool Sprite::setSequence(std::string_view name) {
    const auto found = std::ranges::find(sequences_, name, &SpriteSequence::name);
    if (found == sequences_.end()) return false;
    sequence_ = static_cast<std::size_t>(found - sequences_.begin());
    pause();
    setFrame(1);
    return true;
}

void Sprite::play() {
    if (hasEnded_) setFrame(1);
    isPlaying_ = true;
    // pause() leaves the sprite enlisted, so the flag keeps a later play() from adding it twice.
    if (!std::exchange(isEnlisted_, true)) engine().playingSprites_.emplace_back(*this);
}

void Sprite::setFrame(int frame) {
    show(std::clamp(frame, 1, numFrames()));
    elapsed_ = (frame_ - 1) * frameTime();
    hasEnded_ = false;
}

int Sprite::numFrames() const {
    return std::max(1, current().frames.empty() ? current().count : static_cast<int>(current().frames.size()));
}

double Sprite::frameTime() const {
    return current().time > 0 ? current().time / numFrames() : kFrameTime;
}

void Sprite::show(int frame) {
    frame_ = frame;
    const SpriteSequence& run = current();
    showFrame(sheet_, run.frames.empty() ? run.start + frame - 1 : run.frames[static_cast<std::size_t>(frame - 1)]);
}

void Sprite::advance(double time) {
    const SpriteSequence& run = current();
    const int count = numFrames();
    // A bounce over 4 frames has 6 steps, 1 2 3 4 3 2, as neither end is repeated. One frame would
    // give 0 steps, and the modulo below would fail.
    const int stepsPerPass = run.bounce ? std::max(1, 2 * count - 2) : count;
    elapsed_ += time * std::max(0.0, timeScale);
    const int step = toInt((elapsed_ + kTimeTolerance) / frameTime());

    if (run.loopCount != kEndless && step >= stepsPerPass * run.loopCount) {
        // The state is settled before ended() is called, so a listener may start another sequence;
        // the return keeps that choice.
        show(run.bounce ? 1 : count);
        isPlaying_ = false;
        hasEnded_ = true;
        ended();
        return;
    }
    const int inPass = step % stepsPerPass;
    // With 4 bouncing frames, step 4 gives 1 + (6 - 4) = 3 and step 5 gives 2.
    const int frame = 1 + (inPass < count ? inPass : stepsPerPass - inPass);
    if (frame != frame_) show(frame);
}

}  // namespace drunvald
