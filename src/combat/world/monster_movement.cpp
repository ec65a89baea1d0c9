/*
 * Moves a monster along its path, pulls it out of the path to meet a foe and brings it back.
 * continuePath picks the nearest point ahead and walkPath schedules legs from there in small
 * batches, while addEnemy cancels those legs and steps towards the foe. The movements share
 * moves_, so cancelWalk can stop whatever is under way. pathIndex_ remembers the leg in progress
 * and notOnPath_ marks a monster that still has to return.
 */
#include <algorithm>
#include <cmath>

#include "combat/world/monster.h"

namespace drunvald {
namespace {

/// A batch of legs is scheduled at once; the last of them schedules the next.
constexpr std::size_t kLegsAtOnce = 3;
// Smaller than kInReach, so a foe that is close enough to need no step here is also close enough
// to be struck.
constexpr double kEngageSlack = 1.1;

enum class Heading { None, Left, Right, Up, Down };

// The longer axis decides and a tie goes sideways; y grows downwards. Two equal points would come
// out as Left, which is why walkPath replaces that result with None.
Heading headingOf(Vec2 from, Vec2 to) {
    const Vec2 step = to - from;
    if (std::abs(step.y) > std::abs(step.x)) return step.y > 0 ? Heading::Down : Heading::Up;
    return step.x > 0 ? Heading::Right : Heading::Left;
}

}  // namespace

// Returns false when no walk will follow. A stunned or rooted monster gets true: notOnPath_ is
// set, and countDownStatuses calls again when the status ends.
bool Monster::continuePath() {
    if (!isStanding() || enemy_) return false;
    if (stunned_ > 0 || rooted_ > 0) {
        notOnPath_ = true;
        return true;
    }
    if (stats.speed <= 0 || !path_ || path_->empty()) return false;
    notOnPath_ = false;
    findNewPathIndex();
    walkPath(pathIndex_);
    return true;
}

// Searches from pathIndex_ onwards, so a monster pushed back by a fight does not repeat legs it
// has finished. The caller must have checked that path_ exists.
void Monster::findNewPathIndex() {
    const PixelPath& path = *path_;
    std::size_t nearest = pathIndex_;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t index = pathIndex_; index < path.size(); ++index) {
        const double gap = distance(position(), path[index] + offset_);
        if (gap < best) {
            best = gap;
            nearest = index;
        }
    }
    pathIndex_ = nearest;
}

// Legs start one after another; each one reads where it starts when it starts, so the time of the first comes from
// where the monster stands.
void Monster::walkPath(std::size_t start) {
    const PixelPath& path = *path_;
    const std::size_t end = std::min(start + kLegsAtOnce, path.size());
    // speed is the time for one block, so a larger value is slower. At speed 800 and a block of 40
    // a pixel takes 20 ms, and three legs of one block start after 0, 800 and 1600 ms.
    const double msPerPixel = stats.speed / field_.blockSize;
    double delay = 0;
    Heading previous = Heading::None;
    for (std::size_t index = start; index < end; ++index) {
        // The first leg after a fight starts wherever the monster stands. A later batch starts at
        // the point just reached, because pathIndex_ still names the leg before it.
        const Vec2 from = index == pathIndex_ ? position() : path[index - 1] + offset_;
        const Vec2 to = path[index] + offset_;
        const double time = distance(from, to) * msPerPixel;
        Heading heading = headingOf(from, to);
        if (from == to) heading = Heading::None;
        // previous starts as None, so the first moving leg of each batch sets the look again even
        // when the direction is unchanged.
        const bool turns = heading != Heading::None && heading != previous;
        previous = heading;
        const bool isLast = index + 1 == path.size();
        const bool endsBatch = index + 1 == end;
        move({.time = time,
              .delay = delay,
              .x = to.x,
              .y = to.y,
              .tag = kMoveTag,
              .onStart =
                  [this, index, heading, turns, count = path.size()] {
                      // Set when the leg starts, not when it is scheduled, so an interrupted
                      // monster resumes from the leg it was on. With 10 points, index 3 leaves 6.
                      pathIndex_ = index;
                      remainingPath_ = static_cast<double>(count - index - 1);
                      if (!turns) return;
                      playLook("_WALK");
                      if (heading == Heading::Left) startWalking(-1, 1);
                      if (heading == Heading::Right) startWalking(1, 1);
                  },
              .onComplete =
                  [this, index, isLast, endsBatch] {
                      if (isLast) return transitionComplete();
                      if (endsBatch) walkPath(index + 1);
                  },
              .onPause = [this] { onPause(false); },
              .onResume = [this] { onResume(); }});
        delay += time;
    }
}

void Monster::walkStraightTo(Vec2 target, std::function<void()> onArrival) {
    move({.time = distance(position(), target) * stats.speed / field_.blockSize,
          .x = target.x,
          .y = target.y,
          .tag = kMoveTag,
          .onComplete = std::move(onArrival)});
    playLook("_WALK");
    startWalking(target.x - x, 1);
}

void Monster::startWalking(double dx, double dy) {
    if (item.fixed_direction || !look_) return;
    // Works on the absolute scale, so repeated calls do not flip the look back and its size is
    // kept. A dx of 0 leaves the facing as it was.
    if (dx < 0) look_->xScale = -std::abs(look_->xScale);
    if (dx > 0) look_->xScale = std::abs(look_->xScale);
    if (dx != 0) lastDirection_ = dx < 0 ? -1 : 1;
    look_->yScale = dy < 0 ? -std::abs(look_->yScale) : std::abs(look_->yScale);
}

void Monster::transitionComplete() {
    // Only a walking look turns idle; an attack that has begun in the meantime plays on.
    if (field_.display.isMonsterAnimeOn && look_ && look_->sequence() == "_WALK") playLook("_IDLE");
}

void Monster::move(TransitionParams params) {
    std::erase_if(moves_, [](const Transition& leg) { return !leg.isPending(); });
    moves_.push_back(field_.transitions().to(*this, std::move(params)));
}

void Monster::cancelWalk() {
    // Legs of a batch are scheduled ahead, so all of them must be cancelled, or the waiting ones
    // would drag the monster back to its path.
    for (Transition& leg : moves_) leg.cancel();
    moves_.clear();
}

bool Monster::addEnemy(BattleUnit& unit) {
    if (!isAlive) return false;
    cancelWalk();
    notOnPath_ = true;
    enemy_ = unit;
    const Vec2 gap = unit.position() - position();
    const double reach = size / 2 + unit.diameter / 2;
    const double apart = distance(unit.position(), position());
    // Besides sparing a needless step, this catches a foe at the very same spot, for which sum
    // below would be 0.
    if (apart <= kEngageSlack * reach || stats.speed <= 0 || stunned_ > 0 || rooted_ > 0) return true;
    // The step is the gap shared out in the proportions of the offset, and it takes the time of the gap itself.
    const double sum = std::abs(gap.x) + std::abs(gap.y);
    // For a gap of 30 across and 40 down with a reach of 20, walk is 30 and sum is 70, so the step
    // is about 12.9 across and 17.1 down. strike covers what is left.
    const double walk = apart - reach;
    const Vec2 target = position() + Vec2{walk * gap.x / sum, walk * gap.y / sum};
    move({.time = walk * stats.speed / field_.blockSize,
          .x = target.x,
          .y = target.y,
          .tag = kMoveTag,
          .onComplete = [this] { transitionComplete(); }});
    playLook("_WALK");
    startWalking(gap.x < 0 ? -1 : 1, 1);
    return true;
}

void Monster::onPause(bool all) {
    paused_ = true;
    // The pending blow is held too, so it does not land while the monster is paused. A pause that
    // comes from a single leg passes false and leaves the overlays playing.
    blow_.pause();
    if (look_) look_->pause();
    if (!all) return;
    for (const Ref<CatalogueSprite>& overlay : overlays_) {
        if (overlay) overlay->pause();
    }
}

void Monster::onResume() {
    paused_ = false;
    blow_.resume();
    if (!field_.display.isMonsterAnimeOn) return;
    if (look_) look_->play();
    for (const Ref<CatalogueSprite>& overlay : overlays_) {
        if (overlay) overlay->play();
    }
}

}  // namespace drunvald
