#pragma once

#include "engine/stage/scroll_view.h"

namespace drunvald {

/// A scroll view that also follows the mouse wheel, on the platforms that do not turn the wheel into drags themselves.
class WheelScrollView : public ScrollView {
public:
    WheelScrollView(Group& parent, const Params& params);

    /// Called with the content position after the wheel has scrolled up or down.
    std::function<void(Vec2)> onScroll;

private:
    bool handleWheel(const MouseEvent& mouse);
};

}  // namespace drunvald
