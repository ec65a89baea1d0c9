/*
 * Links an object to its parent, works out where it lies, and ends its life. Each local transform
 * leads into the parent's space, and contentTransform multiplies them up to the root. Removal
 * unlinks the object, hands its memory to the engine's removed_ list and ends the life of its
 * whole subtree; Engine::tick frees that list as its last step. Listeners and the mask share
 * extras_, which is null until something asks for it, so code that merely reads must test it
 * first.
 */
#include "engine/stage/display_object.h"

#include <numbers>

#include "engine/stage/engine.h"

namespace drunvald {

DisplayObject::DisplayObject(Engine& engine) : engine_(engine), kind_(DisplayKind::Group) {}

DisplayObject::DisplayObject(Group& parent, DisplayKind kind) : engine_(parent.engine()), kind_(kind) {
    parent.adopt(*this, true);
    // What is added to a removed group is freed with it, and must not start anything until then.
    if (!parent.exists()) endLife();
}

// An object in removed_ has already lost its parent. A child deleted by ~Group still has one, and
// this unlink moves the group's top_ on to the next child.
DisplayObject::~DisplayObject() {
    if (parent_) parent_->unlink(*this);
}

void DisplayObject::setSize(Size size) {
    // Measured without the scale, so repeated calls do not add up. An own size of 50 by 20 set to
    // 100 by 10 gives scales of 2 and 0.5; a side of 0 keeps its scale.
    const Size own = this->size();
    if (own.width > 0) xScale = size.width / own.width;
    if (own.height > 0) yScale = size.height / own.height;
}

Transform DisplayObject::localTransform() const {
    Transform transform{xScale, 0, 0, yScale, x, y};
    if (rotation != 0) {
        const double radians = rotation * std::numbers::pi / 180;
        const double sine = std::sin(radians);
        const double cosine = std::cos(radians);
        transform = {cosine * xScale, sine * xScale, -sine * yScale, cosine * yScale, x, y};
    }
    const bool hasAnchor = kind_ != DisplayKind::Group && kind_ != DisplayKind::Line;
    if (hasAnchor && (anchorX != 0.5 || anchorY != 0.5)) {
        const Size own = size();
        // Moves the origin from the anchor to the centre: with anchorX 0, width 100, x 10 and no
        // scaling or rotation, it lands at 10 + 0.5 * 100 = 60.
        const Vec2 centre = transform.apply(Vec2{(0.5 - anchorX) * own.width, (0.5 - anchorY) * own.height});
        transform.tx = centre.x;
        transform.ty = centre.y;
    }
    return transform;
}

Transform DisplayObject::contentTransform() const {
    return parent_ ? parent_->contentTransform() * localTransform() : localTransform();
}

Vec2 DisplayObject::contentToLocal(Vec2 point) const {
    const std::optional<Transform> inverse = contentTransform().inverse();
    return inverse ? inverse->apply(point) : Vec2{};
}

bool DisplayObject::isShown() const {
    return exists() && isVisible && alpha > 0 && (!parent_ || parent_->isShown());
}

bool DisplayObject::isInside(const DisplayObject& ancestor) const {
    return this == &ancestor || (parent_ && parent_->isInside(ancestor));
}

void DisplayObject::toFront() {
    if (parent_) parent_->insert(*this);
}

void DisplayObject::toBack() {
    if (parent_) parent_->insertAtBottom(*this);
}

void DisplayObject::remove() {
    // Descendants of a removed group keep their parent_ but no longer exist. Their group deletes
    // them, so they must not enter removed_ as well.
    if (!exists() || !parent_) return;
    parent_->unlink(*this);
    // The list owns the object before any listener runs, which keeps its memory valid throughout
    // the callbacks.
    engine_.removed_.emplace_back(this);
    endLifeOfTree();
}

void DisplayObject::endLifeOfTree() {
    if (!exists()) return;
    endLife();
    onRemoved();
    if (extras_) extras_->removal();
    if (!isGroup()) return;

    // A listener may remove or move any of the children, so the walk does not rely on their links.
    std::vector<DisplayObject*> children;
    for (DisplayObject& child : static_cast<Group&>(*this)) children.push_back(&child);
    for (DisplayObject* child : children) {
        // A child that a listener removed has ended its life already, and one moved to another
        // group lives on. Both have a different parent_ by now.
        if (child->parent_ == this) child->endLifeOfTree();
    }
}

DisplayObject::Extras& DisplayObject::extras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

void DisplayObject::setMask(std::string_view path, Bounds area) {
    extras().mask = Mask{engine_.images.find(path), area};
}

const Mask* DisplayObject::mask() const {
    return extras_ && extras_->mask ? &*extras_->mask : nullptr;
}

DisplayObject::TouchListeners& DisplayObject::touchListeners() {
    return extras().touch;
}

bool DisplayObject::hearsTouches() const {
    return extras_ && (!extras_->touch.empty() || !extras_->tap.empty());
}

DisplayObject::TapListeners& DisplayObject::tapListeners() {
    return extras().tap;
}

DisplayObject::MouseListeners& DisplayObject::mouseListeners() {
    return extras().mouse;
}

void DisplayObject::swallowTouches() {
    // Touches and taps are delivered separately, so each needs its own listener; mouse events
    // still pass through.
    onTouch([](const TouchEvent&) { return true; });
    onTap([](const TapEvent&) { return true; });
}

void DisplayObject::onRemove(const Mortal& owner, std::function<void()> listener) {
    // The object's own life is over by then, so a listener that it owns itself is kept by the root.
    extras().removal.add(&owner == this ? engine_.tree() : owner, std::move(listener));
}

Timer DisplayObject::after(double delay, std::function<void()> callback) {
    return engine_.timers.after(*this, delay, std::move(callback));
}

Timer DisplayObject::every(double interval, std::function<void()> callback) {
    return engine_.timers.every(*this, interval, std::move(callback));
}

Transition DisplayObject::transitionTo(TransitionParams params) {
    return engine_.transitions.to(*this, std::move(params));
}

void DisplayObject::cancelTransitions() {
    engine_.transitions.cancel(*this);
}

}  // namespace drunvald
