// The world map's zoom: buttons, the wheel and resizes ask for it, and it is applied once, on the next frame.

#include <algorithm>

#include "campaign/ui/world_map_scene.h"

namespace drunvald {

void WorldMapScene::zoomBy(double step) {
    settings_.lastZoomFactor = settings_.zoomFactor;
    settings_.zoomFactor = step > 0 ? std::min(settings_.zoomFactor + step, kMostZoom)
                                    : std::max(settings_.zoomFactor + step, kLeastButtonZoom);
    adjustZoomFlag_ = true;
}

/// The wheel may go below the buttons' least zoom, down to the factor at which the map just covers the screen. The map
/// point under the pointer stays under it.
void WorldMapScene::onWheel(const MouseEvent& event) {
    // The wheel belongs to a popup that is open over the map.
    if (event.action != MouseAction::Scroll || event.scrollY == 0 || frame.popups.top()) return;
    if (!settings_.lastZoomFactor) settings_.lastZoomFactor = settings_.zoomFactor;
    if (event.scrollY > 0) {
        settings_.zoomFactor -= kZoomStep;
    } else {
        settings_.zoomFactor = std::min(settings_.zoomFactor + kZoomStep, kMostZoom);
    }
    settings_.lastZoomEvent = event.position;
    settings_.zoomPoint = map_->camera.position + event.position / gameGroup_->xScale;
    adjustZoomFlag_ = true;
}

void WorldMapScene::adjustZoom() {
    if (DeviceSettings* device = frame.engine.system.device) device->setImmersiveSticky();
    const Size screen = frame.screen.size();
    const double fit = std::max(screen.width / mapSize_.width, screen.height / mapSize_.height);
    const double z = settings_.zoomFactor = std::max(settings_.zoomFactor, fit);
    gameGroup_->setScale(z);
    MapCamera& camera = map_->camera;
    camera.low = {};
    camera.high = {mapSize_.width - screen.width / z, mapSize_.height - screen.height / z};
    if (!settings_.lastZoomFactor) return map_->moveCamera(camera.position, true);

    if (settings_.zoomPoint && settings_.lastZoomEvent) {
        map_->moveCamera(*settings_.zoomPoint - *settings_.lastZoomEvent / z, true);
        settings_.zoomPoint.reset();
    } else {
        const Vec2 centre = frame.screen.centre();
        map_->moveCamera(camera.position + centre / *settings_.lastZoomFactor - centre / z, true);
    }
    settings_.lastZoomFactor.reset();
    settings_.lastZoomEvent.reset();
}

}  // namespace drunvald
