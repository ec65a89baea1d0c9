#pragma once

#include "engine/stage/shape.h"
#include "frame/ui/screen.h"

namespace drunvald {

/// Darkens the screen and keeps all input from what lies behind it.
class Shade : public Rect {
public:
    struct Params {
        /// Called once for each gesture that ends on the shade.
        std::function<void()> onTap;
        /// Gestures that end on this object, also on its empty parts, do not count for `onTap`.
        DisplayObject* popup = nullptr;
        /// Of the screen's size.
        double sizeFactor = 2;
        double alpha = 0.5;
        /// Hears what the shade does, for the on-screen log.
        std::function<void(std::string_view)> log;
        /// Hears where the pointer moves over the shade, since nothing behind it does.
        std::function<void(Vec2)> onPointer;
    };

    Shade(Group& parent, Screen& screen, Params params);

    /// Fades out, still taking input, and is removed. A second call does nothing.
    void hide();

private:
    void coverScreen(const Screen& screen, double sizeFactor);
    void endGesture(Vec2 position);

    std::function<void()> onTap_;
    std::function<void(std::string_view)> log_;
    Ref<DisplayObject> popup_;
    /// Where the last touch ended: the tap that follows it there is the same gesture.
    std::optional<Vec2> touchEnd_;
    bool isHiding_ = false;
};

}  // namespace drunvald
