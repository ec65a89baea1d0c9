/*
 * Gathers zoom changes and turns them into the game group's scale, the camera's limits and a
 * camera position. Requests change zoomFactor_ at once but only raise a flag for the rest, so
 * several in one frame cost a single layout.
 */
#include "battle/input/battle_zoom.h"

#include <algorithm>
#include <utility>

#include "engine/stage/engine.h"

namespace drunvald {
namespace {

constexpr double kUnsetZoomValue = 50;
constexpr double kZoomRange = BattleZoom::kMostZoom - BattleZoom::kLeastZoom;

}  // namespace

double BattleZoom::factorFromSetting(std::optional<double> zoomValue) {
    // An unset value gives 3 - 2.5 * 50 * 0.01 = 1.75; 0 gives 0.5 and 100 gives 3.
    return kMostZoom - kZoomRange * (100 - zoomValue.value_or(kUnsetZoomValue)) * 0.01;
}

BattleZoom::BattleZoom(Params params) : params_(std::move(params)), zoomFactor_(factorFromSetting(params_.zoomValue)) {}

double BattleZoom::leastZoom() const {
    const Size screen = params_.screen.size();
    const double block = params_.blockSize;
    // The larger ratio wins, so the board covers both axes. A board of 10 by 10 cells of 82 on a
    // 1640 by 820 screen needs 2 for the width and 1 for the height, hence 2.
    return std::max(
        {screen.width / (params_.boardWidth * block), screen.height / (params_.boardHeight * block), kLeastZoom});
}

void BattleZoom::request(double factor) {
    // Only the first request since the last layout stores the old factor. After two steps from 1
    // to 1.2, the map on screen is still scaled by 1, and cameraTarget has to start from that.
    if (!lastZoomFactor_) lastZoomFactor_ = zoomFactor_;
    zoomFactor_ = factor;
    adjustZoomFlag_ = true;
}

void BattleZoom::zoomIn() {
    request(std::min(kMostZoom, zoomFactor_ + kStep));
}

void BattleZoom::zoomOut() {
    request(std::max(kLeastZoom, zoomFactor_ - kStep));
}

void BattleZoom::wheel(double scrollY, std::optional<Vec2> screenPoint) {
    if (scrollY == 0) return;
    const double step = scrollY > 0 ? -kStep : kStep;
    if (screenPoint) {
        lastZoomEvent_ = *screenPoint;
        zoomPoint_ = mapPoint(*screenPoint);
    }
    // The lower bound is the least zoom, which only `adjustZoom` knows for sure.
    request(std::min(kMostZoom, zoomFactor_ + step));
}

void BattleZoom::setImmersive() {
    const System& system = params_.gameGroup.engine().system;
    if (system.platform == Platform::Android && system.device) system.device->setImmersiveSticky();
}

void BattleZoom::resizeNudge() {
    setImmersive();
    // Up and down in turn, so that many resizes do not walk the zoom away.
    lastZoomFactor_ = zoomFactor_;
    zoomFactor_ += resizeCount_++ % 2 == 0 ? kResizeNudge : -kResizeNudge;
    adjustZoomFlag_ = true;
}

void BattleZoom::applyRequest() {
    if (!std::exchange(adjustZoomFlag_, false)) return;
    adjustZoom();
}

Vec2 BattleZoom::cameraTarget(Vec2 camera, double zoom) {
    if (zoomPoint_ && lastZoomEvent_) {
        const Vec2 target = *zoomPoint_ - *lastZoomEvent_ / zoom;
        // Used up here, so that a later zoom by button holds the screen's middle and not an old
        // wheel position.
        zoomPoint_.reset();
        return target;
    }
    const Vec2 centre = params_.screen.centre();
    // Keeps the map point at the screen's middle in place. With the middle at 400 and a zoom from
    // 1 to 2, the camera moves by 400 - 200 = 200.
    return camera + centre / *lastZoomFactor_ - centre / zoom;
}

void BattleZoom::adjustZoom() {
    setImmersive();
    zoomFactor_ = std::max(leastZoom(), zoomFactor_);
    const double zoom = zoomFactor_;
    params_.gameGroup.setScale(zoom);

    TiledMap& map = params_.map;
    const Size screen = params_.screen.size();
    map.camera.low = {0, 0};
    // The visible part of the map shrinks as the zoom grows. For a board 1640 wide, a screen of
    // 800, a margin of 100 and zoom 2, the limit is 1640 - 350 = 1290.
    map.camera.high = {params_.boardWidth * params_.blockSize - (screen.width - rightMargin_) / zoom,
                       params_.boardHeight * params_.blockSize - screen.height / zoom};
    Vec2 target = map.camera.position;
    if (lastZoomFactor_) {
        target = cameraTarget(target, zoom);
        lastZoomFactor_.reset();
    }
    map.moveCamera(target, true);
    if (params_.rescaleOverlay) params_.rescaleOverlay();
}

}  // namespace drunvald
