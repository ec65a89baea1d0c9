#include "battle/flow/camera_tour.h"

namespace drunvald {

void CameraTour::moveToNewSpawnpoints(const std::vector<Vec2>& points, bool keepRunning) {
    if (points.empty() || services_.settings["goToNewSpawnPoints"].asBool() == false) return;
    lifetime_.cancelAll();  // a tour that is still under way gives up the camera to this one
    isRunning_ = true;
    services_.shade.put();
    // A tour that was cut short lets go of its pause here, since its end will not come.
    holdPause(!keepRunning);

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
    services_.timers.after(lifetime_, kStepTime * (count + 1), [this] { end(); });
}

Vec2 CameraTour::viewCentredOn(Vec2 point) const {
    return point - services_.screen.centre() / services_.camera.zoomFactor();
}

void CameraTour::holdPause(bool hold) {
    if (hold == holdsPause_) return;
    holdsPause_ = hold;
    services_.scene.setIsPaused(hold, hold, PauseHolder::Tour);
}

void CameraTour::end() {
    isRunning_ = false;
    if (!services_.scene.isAlive()) return;
    // The tour lets go of its own pause only: behind the pause menu, or once the level has ended, the battle stays.
    holdPause(false);
    // The end of the level has put up its own shade, which stays.
    if (!(levelOver && levelOver())) services_.shade.remove();
}

}  // namespace drunvald
