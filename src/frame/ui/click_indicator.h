#pragma once

#include "frame/ui/frame.h"
#include "frame/ui/pulse.h"

namespace drunvald {

/// A pointing hand that marks where the map was tapped, for players who asked for it in the settings
/// (`isDisplayCursorOn`). It lives on the map's moving layer and keeps its size on screen at any zoom.
class ClickIndicator : public Group {
public:
    /// Made hidden in `parent`, until the first tap takes it to the map.
    ClickIndicator(Group& parent, Frame& frame);

    void click(Group& parent, Vec2 position, double zoom = 1);
    /// Keeps the marker up while the player goes on holding.
    void extendClickDuration();
    void hide();

private:
    bool isWanted() const;
    void startPulse();

    Frame& frame_;
    Pulse pulse_;
};

}  // namespace drunvald
