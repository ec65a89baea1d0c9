#pragma once

#include "engine/stage/engine.h"

namespace drunvald {

/// The size of the visible content area, and what keeps objects in their places when the window changes it.
class Screen final : public Mortal {
public:
    explicit Screen(Engine& engine);

    /// Called after a resize, for what lays itself out anew, in the order of adding: what is placed in or beside
    /// something else comes after it, and finds it in its new place.
    Listeners<void()> relayout;

    Size size() const { return engine_.window.contentSize(); }
    double width() const { return size().width; }
    double height() const { return size().height; }
    Vec2 centre() const { return {width() / 2, height() / 2}; }

    /// Ties the object to the nearest corner, edge middle or centre of the screen, unless it is far from them all. One
    /// that is as wide or as high as the screen stays so.
    void keepInPlace(DisplayObject& object);

    /// For a window laid out in shares of the screen, as a popup is: when the screen changes its shape, the object is
    /// scaled to keep its share and stays as far from the centre, in those shares, as it was.
    void keepShare(DisplayObject& object);

    /// Shrinks the scenes by 2.5 % of the screen on every edge for each step, and blacks that margin out.
    void compensateOverscan(double steps);

private:
    Engine& engine_;
    Ref<Group> overscanFrame_;
};

}  // namespace drunvald
