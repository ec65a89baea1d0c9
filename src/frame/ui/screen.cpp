/*
 * Passes each resize of the window on as one round of `relayout` callbacks and offers two ways to
 * join it: keeping a fixed distance from an anchor, or scaling with the screen. Both measure the
 * object when it is registered, so it must have its place and size by then.
 */
#include "frame/ui/screen.h"

#include <algorithm>

#include "engine/stage/shape.h"

namespace drunvald {
namespace {

constexpr double kAnchorReach = 0.33;
constexpr double kOverscanStep = 0.025;

struct ScreenAnchor {
    Vec2 fraction;
    Vec2 offset;
};

Vec2 pointAt(Vec2 fraction, Size screen) {
    return {fraction.x * screen.width, fraction.y * screen.height};
}

std::optional<ScreenAnchor> nearestAnchor(Vec2 position, Size screen) {
    std::optional<ScreenAnchor> nearest;
    double shortest = kAnchorReach * std::max(screen.width, screen.height);
    for (const double x : {0.0, 0.5, 1.0}) {
        for (const double y : {0.0, 0.5, 1.0}) {
            const Vec2 offset = position - pointAt({x, y}, screen);
            // A tie keeps the anchor tried first. On a 1200 by 800 screen the reach is 396; an
            // object at (1150, 780) lies (-50, -20) from the bottom right corner, and at 1600 by
            // 900 it moves to (1550, 880).
            if (offset.length() >= shortest) continue;
            shortest = offset.length();
            nearest = ScreenAnchor{{x, y}, offset};
        }
    }
    return nearest;
}

}  // namespace

Screen::Screen(Engine& engine) : engine_(engine) {
    engine.window.resized.add(*this, [this] { relayout(); });
}

void Screen::keepInPlace(DisplayObject& object) {
    const auto anchor = nearestAnchor(object.position(), size());
    const bool fillsWidth = object.width() == width();
    const bool fillsHeight = object.height() == height();
    relayout.add(object, [this, &object, anchor, fillsWidth, fillsHeight] {
        if (anchor) object.setPosition(pointAt(anchor->fraction, size()) + anchor->offset);
        if (fillsWidth) object.setWidth(width());
        if (fillsHeight) object.setHeight(height());
    });
}

void Screen::keepShare(DisplayObject& object) {
    relayout.add(object, [this, &object, built = size(), offset = object.position() - centre()] {
        // The smaller ratio lets the object fit both ways: built at 1000 by 500 and now at 2000 by
        // 750, it gets scale 1.5. Measuring from the built size keeps repeated resizes from adding
        // up.
        const double scale = std::min(width() / built.width, height() / built.height);
        object.setScale(scale);
        object.setPosition(centre() + offset * scale);
    });
}

void Screen::compensateOverscan(double steps) {
    const double share = steps * kOverscanStep;
    const Size margin = size() * share;
    Group& stage = engine_.scenes.stage();
    // The margin is lost on both sides: two steps on a width of 1000 leave 50 at each edge and 900
    // between.
    stage.setScale(1 - 2 * share);
    stage.setPosition({margin.width, margin.height});

    if (overscanFrame_) overscanFrame_->remove();
    if (steps <= 0) return;
    overscanFrame_ = engine_.root.add<Group>();
    for (const Bounds& bar :
         {Bounds{0, 0, width(), margin.height}, Bounds{0, height() - margin.height, width(), height()},
          Bounds{0, 0, margin.width, height()}, Bounds{width() - margin.width, 0, width(), height()}}) {
        overscanFrame_->add<Rect>(bar.centre(), bar.size(), kBlack);
    }
}

}  // namespace drunvald
