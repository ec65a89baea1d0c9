#pragma once

#include <functional>
#include <optional>

#include "content/ui/tiled_map.h"
#include "frame/ui/screen.h"

namespace drunvald {

/// The zoom of a battle's map, between the least zoom at which the board fills the screen and `kMostZoom`. The
/// buttons, the wheel and a resize only record a request; `adjustZoom` applies it once, in the next frame, and keeps a
/// point of the map still on screen: the one under the wheel, else the one in the screen's middle.
class BattleZoom final : public Mortal {
public:
    static constexpr double kMostZoom = 3;
    static constexpr double kLeastZoom = 0.5;
    static constexpr double kStep = 0.1;
    static constexpr double kResizeNudge = 0.01;

    struct Params {
        /// Scaled by the zoom: it holds the map.
        Group& gameGroup;
        TiledMap& map;
        Screen& screen;
        double blockSize = 82;
        /// In cells.
        int boardWidth = 1;
        int boardHeight = 1;
        /// The settings' `zoomValue`, 0 to 100.
        std::optional<double> zoomValue;
        /// The element overlay keeps its size on screen.
        std::function<void()> rescaleOverlay;
    };

    /// The setting maps linearly onto 0.5 to 3; 50 where it is unset.
    static double factorFromSetting(std::optional<double> zoomValue);

    explicit BattleZoom(Params params);

    double zoomFactor() const { return zoomFactor_; }
    /// What stands at the right edge over the map, in screen units: the camera goes that much farther right, so that
    /// the board's last column can be seen beside it.
    void setRightMargin(double width) { rightMargin_ = width; }
    bool isAdjustRequested() const { return adjustZoomFlag_; }
    /// The board fills the screen at this zoom or more.
    double leastZoom() const;

    void zoomIn();
    void zoomOut();
    /// A step of the mouse wheel; one without vertical scroll does nothing.
    void wheel(double scrollY, std::optional<Vec2> screenPoint);
    /// After a resize: a tiny change up or down, so that the map is laid out for the new screen.
    void resizeNudge();

    /// For the frame loop: applies a recorded change once.
    void applyRequest();
    void adjustZoom();
    /// The map point under a point of the screen.
    Vec2 mapPoint(Vec2 screenPoint) const { return params_.map.physicsGroup.contentToLocal(screenPoint); }

private:
    void request(double factor);
    /// A phone hides its bars again after the screen has changed.
    void setImmersive();
    Vec2 cameraTarget(Vec2 camera, double zoom);

    Params params_;
    double zoomFactor_;
    double rightMargin_ = 0;
    std::optional<double> lastZoomFactor_;
    std::optional<Vec2> lastZoomEvent_;
    std::optional<Vec2> zoomPoint_;
    bool adjustZoomFlag_ = false;
    int resizeCount_ = 0;
};

}  // namespace drunvald
