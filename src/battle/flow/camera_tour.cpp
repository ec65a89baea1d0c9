#include "battle/flow/camera_tour.h"

namespace drunvald {

void CameraTour::moveToNewSpawnpoints(const std::vector<Vec2>& points, bool keepRunning) {
    if (points.empty() || services_.settings["goToNewSpawnPoints"].asBool() == false) return;
    lifetime_.cancelAll();  // a tour that is still under way gives up the camera to this one
    isRunning_ = true;
    services_.shade.put();
    if (!keepRunning) services_.scene.setIsPaused(true, true, PauseHolder::Tour);

    const Vec2 start = services_.camera.position();
    const auto flyTo = [this](Vec2 target) {
        if (services_.scene.isAlive()) services_.camera.moveSmoothly(target, kFlightTime, kFlightDelay);
    };
    for (std::size_t index = 0; index < points.size(); ++index) {
        services_.timers.after(lifetime_, kStepTime * static_cast<double>(index),
                               [flyTo, target = viewCentredOn(points[index])] { flyTo(target); });
    }
    const double count = static_cast<double>(points.size());
    services_.timers.after(lifetime_, kStepTime * count, [flyTo, start] { flyTo(start); });
    services_.timers.after(lifetime_, kStepTime * (count + 1), [this, keepRunning] { end(keepRunning); });
}

Vec2 CameraTour::viewCentredOn(Vec2 point) const {
    return point - services_.screen.centre() / services_.camera.zoomFactor();
}

void CameraTour::end(bool keepRunning) {
    isRunning_ = false;
    if (!services_.scene.isAlive()) return;
    // The tour lets go of its own pause only: behind the pause menu, or once the level has ended, the battle stays.
    if (!keepRunning) services_.scene.setIsPaused(false, false, PauseHolder::Tour);
    // The end of the level has put up its own shade, which stays.
    if (!(levelOver && levelOver())) services_.shade.remove();
}

}  // namespace drunvald
