#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/listeners.h"
#include "engine/core/transform.h"
#include "engine/stage/input_events.h"
#include "engine/stage/transitions.h"
#include "engine/time/timers.h"

namespace drunvald {

class Engine;
class Group;
struct ImageFile;

/// Tells the renderer which class to draw an object as.
enum class DisplayKind { Group, Container, Snapshot, Image, Text, Rect, Circle, Line, Polygon, Nothing };

/// A picture stretched over `area` of an object's own space: the object shows where it is white, and not outside it.
struct Mask {
    const ImageFile* file = nullptr;
    Bounds area;
};

/// Anything in the display tree. It is made with `Group::add` and belongs to its parent. `remove` takes it off the
/// screen and ends its life at once, with all its timers, transitions and listeners, but its memory stays until the end
/// of the frame: an object may remove itself, or an ancestor, in one of its own callbacks.
class DisplayObject : public Mortal {
public:
    virtual ~DisplayObject();

    double x = 0;
    double y = 0;
    double xScale = 1;
    double yScale = 1;
    /// Degrees, clockwise.
    double rotation = 0;
    double alpha = 1;
    /// The point of the object that lies at its position, as fractions of its size. A plain group has no anchor.
    double anchorX = 0.5;
    double anchorY = 0.5;
    bool isVisible = true;
    /// Takes input even while it is invisible or its `alpha` is 0.
    bool isHitTestable = false;

    /// The colour of a shape or text; the tint of a picture, or of everything in a group.
    Color fillColor;
    /// Multiplies the brightness by 2 to this power. A group's exposure and hue add to its children's.
    double exposure = 0;
    /// Turns the hue by this many degrees.
    double hue = 0;
    /// Makes the bright parts of a picture glow.
    bool bloom = false;

    Engine& engine() const { return engine_; }
    DisplayKind kind() const { return kind_; }
    bool isGroup() const { return kind_ <= DisplayKind::Snapshot; }

    Vec2 position() const { return {x, y}; }
    void setPosition(Vec2 position) { x = position.x, y = position.y; }
    void translate(Vec2 offset) { setPosition(position() + offset); }
    void setScale(double scale) { xScale = yScale = scale; }
    void setAnchor(double fractionX, double fractionY) { anchorX = fractionX, anchorY = fractionY; }

    /// The size before the object's own scale and rotation. A group measures its visible children.
    Size size() const { return localBounds().size(); }
    double width() const { return size().width; }
    double height() const { return size().height; }
    /// Resizes what has a size of its own, and scales anything else to cover that much.
    virtual void setSize(Size size);
    void setWidth(double width) { setSize({width, height()}); }
    void setHeight(double height) { setSize({width(), height}); }

    /// What the object covers in its own space, whose origin is its centre (a group's: where its children count from).
    virtual Bounds localBounds() const = 0;
    /// From the object's own space to its parent's, the anchor included.
    Transform localTransform() const;
    Transform contentTransform() const;
    Vec2 localToContent(Vec2 point) const { return contentTransform().apply(point); }
    Vec2 contentToLocal(Vec2 point) const;
    Bounds boundsInParent() const { return localTransform().apply(localBounds()); }
    Bounds contentBounds() const { return contentTransform().apply(localBounds()); }
    /// Whether it and all its ancestors are visible and not fully faded.
    bool isShown() const;

    /// Null for the root and for an object that was removed.
    Group* parent() const { return parent_; }
    DisplayObject* siblingAbove() const { return above_; }
    DisplayObject* siblingBelow() const { return below_; }
    bool isInside(const DisplayObject& ancestor) const;
    void toFront();
    void toBack();
    void remove();

    void setMask(std::string_view path, Bounds area);
    const Mask* mask() const;

    /// Input reaches the topmost object under the pointer first, a group after its children, and goes on to what lies
    /// below until a listener returns true. Without an owner, a listener lasts as long as the object.
    using TouchListeners = Listeners<bool(const TouchEvent&)>;
    using TapListeners = Listeners<bool(const TapEvent&)>;
    using MouseListeners = Listeners<bool(const MouseEvent&)>;
    TouchListeners& touchListeners();
    TapListeners& tapListeners();
    MouseListeners& mouseListeners();
    void onTouch(TouchListeners::Callback listener) { touchListeners().add(*this, std::move(listener)); }
    void onTap(TapListeners::Callback listener) { tapListeners().add(*this, std::move(listener)); }
    void onMouse(MouseListeners::Callback listener) { mouseListeners().add(*this, std::move(listener)); }
    /// Whether any touch or tap listener waits on the object: what a finger can press.
    bool hearsTouches() const;
    /// Keeps touches and taps from what lies below.
    void swallowTouches();
    /// Calls back when the object is removed, by itself or with an ancestor, if `owner` still exists then.
    void onRemove(const Mortal& owner, std::function<void()> listener);

    /// Timers and transitions that end with this object.
    Timer after(double delay, std::function<void()> callback);
    Timer every(double interval, std::function<void()> callback);
    Transition transitionTo(TransitionParams params);
    void cancelTransitions();

protected:
    /// Joins `parent` on top of its other children.
    DisplayObject(Group& parent, DisplayKind kind);

    /// Called once, just after the object's life has ended and before its children's does.
    virtual void onRemoved() {}

private:
    friend class Group;
    friend class Input;

    /// What few objects need is kept apart, so that the many plain ones stay small.
    struct Extras {
        TouchListeners touch;
        TapListeners tap;
        MouseListeners mouse;
        Listeners<void()> removal;
        std::optional<Mask> mask;
    };

    explicit DisplayObject(Engine& engine);
    Extras& extras();
    void endLifeOfTree();

    Engine& engine_;
    DisplayKind kind_;
    Group* parent_ = nullptr;
    DisplayObject* above_ = nullptr;
    DisplayObject* below_ = nullptr;
    std::unique_ptr<Extras> extras_;
};

}  // namespace drunvald
