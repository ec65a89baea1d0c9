/*
 * Moves the guardian and shows where it is going. moveTo is the entry for taps and pad steps: it
 * checks that the guardian may walk, gives the tap to an ability on the cursor if there is one,
 * finds an open target, drops the old moves and then starts a step, a hop or a path walk. Hops and
 * paths run as transitions that end in transitionComplete, while a step only sets goal and
 * incrementPerFrame, which padStep applies tick by tick. currentAction and backupAction carry the
 * walking state, the second one during a whirlwind.
 */
#include "guardian/guardian_movement.h"

#include <cmath>

#include "board/stage/board.h"
#include "combat/sprites/sprite_catalogue.h"
#include "combat/world/battlefield.h"
#include "engine/stage/image.h"
#include "engine/stage/shape.h"
#include "frame/ui/frame.h"
#include "guardian/guardian.h"

namespace drunvald {
namespace {

constexpr std::string_view kMoveTag = "moveGuardian";
constexpr double kDefaultSegmentTime = 1000;
constexpr double kWalkDuration = 500;
constexpr double kIdleDuration = 2000;
/// How far a corrected target is pulled from the open neighbour towards the tapped point, in cells.
constexpr double kTargetPull = 0.3;
constexpr double kTicksPerSecond = 30;
constexpr double kRangeCircleAlpha = 0.05;

// Returns 0 for a purely vertical move, which the callers take as "keep the present facing".
int horizontalDirection(Vec2 from, Vec2 to) {
    return to.x > from.x ? 1 : to.x < from.x ? -1 : 0;
}

}  // namespace

// Each move gets the sum of the earlier times as its delay. With a speedfactor of 10 and segments
// of 30 and 40 pixels, the times are 300 and 400 and the delays 0 and 300. An empty point list
// gives no moves, and onComplete is then not called.
std::vector<Transition> followPath(Transitions& transitions, DisplayObject& object, const PixelPath& points,
                                   const FollowOptions& options, const std::vector<double>& pointTimes) {
    double factor = 0;
    if (options.constantTime && points.size() >= 2) {
        // The rate comes from the first two points, not from the object's position: a constantTime
        // of 500 over 50 pixels gives 10 per pixel. Equal points leave the factor at 0, which
        // avoids the division and falls back to the times per point.
        const double first = distance(points[0], points[1]);
        if (first > 0) factor = *options.constantTime / first;
    }
    if (options.speedfactor) factor = *options.speedfactor;

    std::vector<Transition> moves;
    Vec2 previous = object.position();
    double delay = options.delay;
    int lastDirection = 0;
    for (std::size_t index = 0; index < points.size(); ++index) {
        const Vec2 point = points[index];
        const double length = distance(previous, point);
        const double time = factor != 0                 ? factor * length
                            : index < pointTimes.size() ? pointTimes[index]
                                                        : kDefaultSegmentTime;
        TransitionParams params{.time = time,
                                .delay = delay,
                                .x = point.x + options.offset.x,
                                .y = point.y + options.offset.y,
                                .tag = options.tag,
                                .onPause = options.onPause,
                                .onResume = options.onResume};
        const int direction = horizontalDirection(previous, point);
        // The turn callback is attached only where the horizontal direction changes. Right, up,
        // right calls onRight once, because the vertical segment leaves lastDirection alone.
        if (direction != 0 && direction != lastDirection) {
            params.onStart = direction > 0 ? options.onRight : options.onLeft;
            lastDirection = direction;
        }
        // Only the last move carries onComplete, so the whole chain reports its end once.
        if (index + 1 == points.size()) params.onComplete = options.onComplete;
        moves.push_back(transitions.to(object, std::move(params)));
        delay += time;
        // The point without the offset, so that the offset does not change the lengths and times.
        previous = point;
    }
    return moves;
}

void GuardianMovement::makeMarkers() {
    Guardian& g = guardian_;
    // Without a field the markers stay null; displayCross and followGuardian test for that.
    if (!g.field) return;
    Group& layer = g.field->layers.projectiles;
    SpriteCatalogue& sprites = g.field->services.sprites;
    // Goes over the addresses of the two members, so that each new sprite can be stored in its
    // own.
    for (CatalogueSprite** cross : {&redCross_sprite, &greenCross_sprite}) {
        CatalogueSprite& sprite =
            sprites.make(cross == &redCross_sprite ? SpriteKind::Redcross : SpriteKind::Greencross, layer,
                         {.size = kCrossShare * g.size});
        sprite.isVisible = false;
        // The cross hides itself when its animation ends; nothing else has to time it.
        sprite.ended.add(sprite, [&sprite] { sprite.isVisible = false; });
        *cross = &sprite;
    }
    Group* physics = g.field->layers.units.parent();
    // Twice the figure's width as drawn: a width of 50 at scale -0.8 gives 80. The absolute value
    // keeps the radius positive when the figure is mirrored.
    const double radius = 2 * (g.spriter ? g.spriter->width() * std::abs(g.spriter->figureScale().x) : g.size);
    rangeDisplayCircle = &(physics ? *physics : static_cast<Group&>(g)).add<Circle>(g.position(), radius, kWhite);
    rangeDisplayCircle->alpha = kRangeCircleAlpha;
    rangeDisplayCircle->setStroke(1, {1, 0, 0});
    rangeDisplayCircle->isVisible = false;
}

// Focus

void GuardianMovement::select(bool centreCamera) {
    Guardian& g = guardian_;
    // selecting_ stops recursion: if one of the calls below leads back to select, the inner call
    // returns at once.
    if (!g.host.isSceneAlive() || !g.board || selecting_) return;
    selecting_ = true;
    if (g.selectionFrame) g.selectionFrame->isVisible = true;
    g.isFocused = true;
    g.statusPanel.showSelected(true);
    g.board->deselectElement();
    g.host.updateInfobar(g);
    if (!g.host.editorMode() && !g.host.isTown()) {
        if (g.abilityOverlay) g.abilityOverlay->show();
        if (g.itemAbilityOverlay) g.itemAbilityOverlay->setVisible(true);
    }
    // The camera stays put during a pause or under the cut-scene shade, even when centring was
    // asked for.
    if (centreCamera && !g.host.isPaused() && !g.host.movementShadeUp()) g.host.centreCameraOn(g.position());
    selecting_ = false;
}

void GuardianMovement::deselect() {
    Guardian& g = guardian_;
    // Does nothing once the scene is closing, as in select.
    if (!g.host.isSceneAlive()) return;
    if (g.selectionFrame) g.selectionFrame->isVisible = false;
    g.isFocused = false;
    g.statusPanel.showSelected(false);
    g.host.updateInfobar(g);
    if (g.abilityOverlay) g.abilityOverlay->hide();
    if (g.itemAbilityOverlay) g.itemAbilityOverlay->setVisible(false);
    g.deselectAbility(false);
}

// Walking

bool GuardianMovement::moveTo(Vec2 target, const MoveOptions& options) {
    Guardian& g = guardian_;
    // An unfocused guardian ignores walk orders, so whoever wants it to walk must select it first.
    if (g.host.editorMode() || !g.isFocused || !g.isStanding() || g.inStasis > 0 || !g.field || !g.field->board) {
        return false;
    }
    const double reach = distance(g.position(), target);
    // An ability on the cursor takes the tap: it is used and no walk starts, hence the false.
    if (Ability* ability = g.itemOnCursor(); ability && !options.ignoreCursor && !options.ignoreCursor2) {
        const double range = ability->range.value_or(0) * g.blocksize;
        Vec2 point = target;
        // A tap out of range is pulled back along the line to the range's edge: 300 pixels away
        // with a range of 200, the point lies two thirds of the way. The test for reach above 0
        // guards the division.
        if (reach >= range && !ability->inf_range && reach > 0) {
            point = g.position() + (target - g.position()) * (range / reach);
        }
        g.useAbility(*ability, point, options.autocast);
        return false;
    }
    if (options.noMove) return false;

    // Remembered because setMoving overwrites them before the target is known to be walkable. A
    // refusal puts them back, and as the old moves are not cancelled until later, a walk under way
    // goes on.
    const GuardianAction action = g.currentAction;
    const GuardianAction backup = g.backupAction;
    setMoving();
    const std::optional<Walkable> walkable = walkableTarget(target);
    if (!walkable) {
        g.currentAction = action;
        g.backupAction = backup;
        refuseWalk(target, options.quiet);
        return false;
    }
    if (g.currentAction == GuardianAction::Move && g.spriter && g.spriter->sequence() != "_WALK") g.spriter->pause();
    // From here the old walk is given up. The path is emptied so that a hop or step leaves none
    // behind, and the old moves must be gone before new ones start, or both would drive the same
    // position.
    path.clear();
    g.fighting.freeEnemyList();
    cancelMoves();

    if (options.stepMode) {
        startStep(walkable->point);
        return true;
    }
    // Measured to the tapped point, not the corrected one. With cells of 60 pixels, anything
    // nearer than 90 is walked in a straight line without a path search.
    if (reach < kHopCells * g.blocksize) return hop(walkable->point, options);
    if (walkPath(*walkable, options)) return true;
    if (!options.quiet) displayCross(walkable->point, redCross_sprite);
    // Nothing walks now: the guardian must be free to fight and to be sent again.
    if (g.currentAction == GuardianAction::Whirlwind) {
        g.backupAction = GuardianAction::Idle;
    } else {
        g.currentAction = GuardianAction::Idle;
    }
    return false;
}

// A whirlwind goes on while the guardian walks, so the move is noted in backupAction and
// currentAction stays as it is.
void GuardianMovement::setMoving() {
    Guardian& g = guardian_;
    if (g.currentAction == GuardianAction::Whirlwind) {
        g.backupAction = GuardianAction::Move;
    } else {
        g.currentAction = GuardianAction::Move;
    }
}

std::optional<GuardianMovement::Walkable> GuardianMovement::walkableTarget(Vec2 tapped) const {
    const Grid& grid = *guardian_.field->board;
    const GridPos cell = grid.pixelToGridCoords(tapped);
    // An open cell keeps the exact tapped point as the end of the walk.
    if (grid.contains(cell) && grid.isOpen(cell, Walker::Guardian)) return Walkable{tapped, cell};
    // The first open neighbour wins, so the order in which the grid lists them decides.
    for (const Vec2 neighbour : grid.pixelToNearestNeighbours(tapped)) {
        const GridPos open = grid.pixelToGridCoords(neighbour);
        if (!grid.contains(open) || !grid.isOpen(open, Walker::Guardian)) continue;
        const double gap = distance(neighbour, tapped);
        // With cells of 60 pixels and a gap of 35, the pull is 18 / 36 = 0.5, half the way to the
        // tap. Adding 1 avoids a division by zero, and the cap at 1 keeps the point from passing
        // the tap.
        const double pull = std::min(1.0, kTargetPull * guardian_.blocksize / (gap + 1));
        Vec2 point{neighbour.x + (tapped.x - neighbour.x) * pull, neighbour.y};
        // The vertical pull is applied only when the tap's y is not greater than the neighbour's;
        // otherwise the point keeps the neighbour's y.
        if (tapped.y <= neighbour.y) point.y = neighbour.y + (tapped.y - neighbour.y) * pull;
        // The way is searched to the open cell; the walk ends at the pulled point.
        return Walkable{point, open};
    }
    return std::nullopt;
}

void GuardianMovement::refuseWalk(Vec2 tapped, bool quiet) {
    if (quiet) return;
    guardian_.playSound(guardian_.gender_sounds.cantMoveThere);
    displayCross(tapped, redCross_sprite);
}

void GuardianMovement::turnAndAnimate(Vec2 target) {
    Guardian& g = guardian_;
    // A vertical move keeps lastDirection, so the figure goes on facing the way it did.
    if (const int direction = horizontalDirection(g.position(), target); direction != 0) {
        g.lastDirection = direction;
        g.startWalking(direction);
    }
    // Skipped during a whirlwind, whose own sequence must not be replaced, and when the walk is
    // already playing.
    if (g.currentAction == GuardianAction::Move && g.spriter && g.spriter->sequence() != "_WALK") {
        g.playSequence("_WALK", true, kWalkDuration);
    }
}

void GuardianMovement::startStep(Vec2 target) {
    Guardian& g = guardian_;
    // speed is the time per cell, so a smaller value is faster: 600 over half a cell gives 300.
    const double time = g.stats.speed * distance(g.position(), target) / g.blocksize;
    goal = target;
    // The share of the way covered by one padStep: 30 pixels with a time of 300 gives 3 pixels. A
    // time of zero gives no movement instead of a division by zero.
    incrementPerFrame = time > 0 ? (target - g.position()) * (kTicksPerSecond / time) : Vec2{};
    turnAndAnimate(target);
}

// The callbacks hold the guardian by reference, so its moves must not outlive it;
// Guardian::destroy cancels them.
TransitionParams GuardianMovement::walkLeg(Vec2 target, double time) {
    Guardian& g = guardian_;
    return {.time = time,
            .x = target.x,
            .y = target.y,
            .tag = kMoveTag,
            .onPause =
                [&g] {
                    if (g.spriter) g.spriter->pause();
                },
            .onResume =
                [&g] {
                    if (g.spriter) g.spriter->play();
                }};
}

bool GuardianMovement::hop(Vec2 target, const MoveOptions& options) {
    Guardian& g = guardian_;
    TransitionParams params = walkLeg(target, g.stats.speed * distance(g.position(), target) / g.blocksize);
    params.onComplete = [this, onComplete = options.onComplete] {
        // The state goes to idle before the caller's callback runs. The other way round, a walk
        // started by that callback would be marked idle at once.
        transitionComplete();
        if (onComplete) onComplete();
    };
    moves_.push_back(g.frame.engine.transitions.to(g, std::move(params)));
    turnAndAnimate(target);
    if (!options.quiet) displayCross(target, greenCross_sprite);
    return true;
}

bool GuardianMovement::walkPath(const Walkable& target, const MoveOptions& options) {
    Guardian& g = guardian_;
    const Grid& grid = *g.field->board;
    std::optional<PixelPath> way = grid.findPath(grid.pixelToGridCoords(g.position()), target.cell, Walker::Guardian);
    if (!way || way->empty()) return false;
    // The walk begins where the guardian really stands, which makes the first leg zero pixels
    // long. A way of one point is left out, since its front is also the target set below.
    if (way->size() >= 2) way->front() = g.position();
    way->back() = target.point;
    path = *way;
    // Runs at the start of a leg that changes the horizontal direction. It leaves the sequence
    // alone during a whirlwind but still turns the figure.
    auto turn = [&g](double direction) {
        if (g.currentAction == GuardianAction::Move) g.playSequence("_WALK", true, kWalkDuration);
        g.startWalking(direction);
        if (g.spriter) g.spriter->play();
    };
    // Time per cell divided by pixels per cell gives time per pixel: 600 / 60 = 10.
    moves_ = followPath(g.frame.engine.transitions, g, path,
                        {.speedfactor = g.stats.speed / g.blocksize,
                         .tag = kMoveTag,
                         .onComplete =
                             [this, onComplete = options.onComplete] {
                                 // Reads path, so it must come before onComplete, which may start
                                 // a new walk and clear it.
                                 setLastDirection();
                                 transitionComplete();
                                 if (onComplete) onComplete();
                             },
                         .onLeft = [turn] { turn(-1); },
                         .onRight = [turn] { turn(1); },
                         .onPause =
                             [&g] {
                                 if (g.spriter) g.spriter->pause();
                             },
                         .onResume =
                             [&g] {
                                 if (g.spriter) g.spriter->play();
                             }});
    if (!options.quiet) displayCross(target.point, greenCross_sprite);
    return true;
}

void GuardianMovement::walkGivenPath(const PixelPath& points) {
    Guardian& g = guardian_;
    path = points;
    // The first segment takes speed, and the others follow in proportion to their length. No
    // callbacks are set, so this walk changes neither the action nor the sequence when it ends.
    moves_ = followPath(g.frame.engine.transitions, g, points, {.constantTime = g.stats.speed, .tag = kMoveTag});
}

void GuardianMovement::padStep() {
    Guardian& g = guardian_;
    if (g.joystickDir) {
        if (g.joystickDir != oldJoystickDir) oldJoystickDir = g.joystickDir;
        // With the counter at 0 the first tick of a push steps at once; after that every third
        // tick asks for a new step.
        if (--joystickcounter <= 0) {
            joystickcounter = kPadStepTicks;
            const bool stepped =
                g.moveTo(g.position() + *oldJoystickDir, {.ignoreCursor = true, .quiet = true, .stepMode = true});
            if (stepped) {
                g.host.onGuardianMoved();
            } else {
                // Without this a refused step would let the guardian go on sliding towards the
                // former goal.
                goal.reset();
            }
        }
        if (goal) {
            const Vec2 at = g.position();
            // Each axis moves only if that brings it nearer to the goal. With steps of 3, a
            // guardian 2 pixels short moves to 1 pixel past and then rests, as another step would
            // leave it 4 away.
            if (std::abs(at.x + incrementPerFrame.x - goal->x) < std::abs(at.x - goal->x)) g.x += incrementPerFrame.x;
            if (std::abs(at.y + incrementPerFrame.y - goal->y) < std::abs(at.y - goal->y)) g.y += incrementPerFrame.y;
        }
        return;
    }
    if (!oldJoystickDir) return;
    // The pad was let go: a last hop of under a pixel ends the walk facing the way it went.
    joystickcounter = 0;
    // Copied before the reset. Once oldJoystickDir is empty, the following ticks return above, so
    // the release is handled once.
    const Vec2 last = *oldJoystickDir;
    oldJoystickDir.reset();
    goal.reset();
    // Keeps the sign and brings the size under 1: 9 becomes 0.9 and -9 becomes -0.9. Being a hop,
    // it ends in transitionComplete, which sets the guardian idle; the pad steps do not do that
    // themselves.
    g.moveTo(g.position() + Vec2{last.x / (std::abs(last.x) + 1), last.y / (std::abs(last.y) + 1)},
             {.ignoreCursor = true, .quiet = true});
}

void GuardianMovement::displayCross(Vec2 point, CatalogueSprite* cross) {
    if (!cross) return;
    // Both are hidden first, so at most one cross shows. The loop needs no null test, as
    // makeMarkers makes the two together.
    for (CatalogueSprite* each : {redCross_sprite, greenCross_sprite}) {
        each->pause();
        each->isVisible = false;
    }
    cross->setPosition(point);
    cross->isVisible = true;
    cross->toFront();
    cross->setSequence("_ACTIVE");
    cross->play();
}

void GuardianMovement::transitionComplete() {
    Guardian& g = guardian_;
    // The whirlwind is still running, so only the action kept behind it becomes idle and its
    // animation is left alone.
    if (g.currentAction == GuardianAction::Whirlwind) {
        g.backupAction = GuardianAction::Idle;
        return;
    }
    g.currentAction = GuardianAction::Idle;
    if (g.spriter) {
        g.spriter->setSequence("_IDLE", {.looping = false, .duration = kIdleDuration, .gameSpeed = g.gameSpeed()});
        g.spriter->pause();
    }
}

void GuardianMovement::setLastDirection() {
    // A single point has no last segment to read a direction from, so the facing is kept.
    if (path.size() < 2) return;
    if (const int direction = horizontalDirection(path[path.size() - 2], path.back()); direction != 0) {
        guardian_.lastDirection = direction;
    }
}

void GuardianMovement::followGuardian() {
    if (rangeDisplayCircle) rangeDisplayCircle->setPosition(guardian_.position());
}

void GuardianMovement::cancelMoves() {
    for (Transition& move : moves_) move.cancel();
    moves_.clear();
    // Also drops transitions on the guardian whose handles are not in moves_.
    guardian_.frame.engine.transitions.cancel(guardian_);
}

}  // namespace drunvald
