#pragma once

#include "battle/flow/flow_scene.h"
#include "battle/flow/movement_shade.h"
#include "engine/time/timers.h"
#include "frame/state/storage_box.h"

namespace drunvald {

/// Shows the player, one after the other, the map points where something new has begun, and returns to where the
/// camera was. The battle is paused meanwhile, unless the caller keeps it running, and input is shaded off.
class CameraTour {
public:
    /// From one point to the next; each flight takes `kFlightTime` of it and starts `kFlightDelay` late.
    static constexpr double kStepTime = 1950;
    static constexpr double kFlightTime = 1300;
    static constexpr double kFlightDelay = 100;

    struct Services {
        FlowScene& scene;
        FlowCamera& camera;
        MovementShade& shade;
        Timers& timers;
        const Screen& screen;
        const StorageBox& settings;
    };

    explicit CameraTour(Services services) : services_(services) {}

    /// Whether the level has ended; a tour that ends then leaves its shade to the end.
    std::function<bool()> levelOver;

    bool isRunning() const { return isRunning_; }
    void moveToNewSpawnpoints(const std::vector<Vec2>& points, bool keepRunning = false);

private:
    Vec2 viewCentredOn(Vec2 point) const;
    void holdPause(bool hold);
    void end();

    Services services_;
    Lifetime lifetime_;
    bool isRunning_ = false;
    bool holdsPause_ = false;
};

}  // namespace drunvald
