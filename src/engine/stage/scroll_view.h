#pragma once

#include "engine/stage/group.h"

namespace drunvald {

/// A window onto a larger group, which is dragged, glides on after a flick and stops at its edges. Things go into
/// `content()`, whose origin is the view's top left corner; the content position is 0 there and negative further on.
class ScrollView : public Container {
public:
    struct Params {
        /// Of the view's centre.
        Vec2 position;
        Size size;
        /// Without one, the view scrolls as far as its content reaches.
        std::optional<double> scrollWidth, scrollHeight;
        bool horizontalScrollDisabled = false;
        bool verticalScrollDisabled = false;
        Color backgroundColor = kTransparent;
    };

    ScrollView(Group& parent, const Params& params);

    bool horizontalScrollDisabled;
    bool verticalScrollDisabled;
    /// Called whenever a drag or the glide after it has moved the content.
    Listeners<void()> moved;

    Group& content() const { return content_; }
    Vec2 contentPosition() const { return content_.position(); }
    double scrollWidth() const;
    double scrollHeight() const;
    void setScrollWidth(double width) { scrollWidth_ = width; }
    void setScrollHeight(double height) { scrollHeight_ = height; }

    /// Goes exactly there, also beyond the edges.
    void scrollToPosition(Vec2 position, double time = 0);
    void scrollToTop(double time = 0) { scrollToPosition({content_.x, 0}, time); }
    void scrollToBottom(double time = 0) { scrollToPosition({content_.x, farthestPosition().y}, time); }
    /// The content position at which the right and bottom edges show.
    Vec2 farthestPosition() const;

    bool takeFocus(const TouchEvent& touch) override;
    void setSize(Size size) override;

private:
    bool handleTouch(const TouchEvent& touch);
    void moveBy(Vec2 offset);
    void stop();
    void glide();

    DisplayObject& background_;
    Group& corner_;
    Group& content_;
    std::optional<double> scrollWidth_, scrollHeight_;
    Vec2 grip_;
    Vec2 movedThisFrame_;
    /// Units a frame.
    Vec2 velocity_;
    Lifetime motion_;
};

}  // namespace drunvald
