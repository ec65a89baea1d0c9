#pragma once

#include "frame/ui/shade.h"

namespace drunvald {

/// The battle's nearly invisible shade that swallows all input during camera tours, cut-scenes, conversations and the
/// end of a level. There is one at a time.
class MovementShade {
public:
    static constexpr double kAlpha = 0.01;

    MovementShade(Group& view, Screen& screen) : view_(view), screen_(screen) {}

    bool isUp() const { return static_cast<bool>(shade_); }
    /// Replaces the shade that is up by a new one, which fades in.
    Shade& put();
    void remove();
    /// Stops the fade-in, so that the shade stays fully transparent.
    void stopFading();
    /// Darkens the screen and lightens it again, passing through black after `time` milliseconds, when `atBlack` is
    /// called.
    void fadeThroughBlack(double time, std::function<void()> atBlack);

private:
    Group& view_;
    Screen& screen_;
    Ref<Shade> shade_;
};

}  // namespace drunvald
