#pragma once

#include "engine/stage/group.h"
#include "engine/stage/image.h"

namespace drunvald {

/// A handle that is dragged along a track to choose a whole value from 0 to 100.
class Slider : public Group {
public:
    struct Params {
        Vec2 position;
        /// Of the track; the handle is a square of this height.
        Size size;
        /// Five frames: the track's left end, middle and right end, its filled middle, and the handle.
        ImageSheet sheet;
        int value = 50;
        /// Called on every step of a drag that changes the value.
        std::function<void(int)> onChange;
        std::function<void(int)> onRelease;
    };

    Slider(Group& parent, Params params);

    int value() const { return value_; }
    void setValue(int value);

private:
    bool handleTouch(const TouchEvent& touch);

    Params params_;
    double travel_ = 0;
    Image* fill_ = nullptr;
    Image* handle_ = nullptr;
    int value_ = 0;
};

}  // namespace drunvald
