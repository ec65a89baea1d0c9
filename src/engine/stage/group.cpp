/*
 * Keeps a group's children in a doubly linked list from bottom_ to top_, which is both the drawing
 * order and the record of ownership. Every link change goes through adopt, unlink or insertBelow,
 * which must keep the neighbours, both ends and childCount_ in step. Moving a child unlinks it
 * from its old parent first, and moving it into a removed group removes it instead.
 */
#include "engine/stage/group.h"

#include <algorithm>

namespace drunvald {

Group::Group(Group& parent, Vec2 position) : DisplayObject(parent, DisplayKind::Group) {
    setPosition(position);
}

Group::~Group() {
    // A child unlinks itself, so that top_ is the next one; the analyzer does not follow that and sees one pointer
    // deleted twice.
    while (top_) delete top_;  // NOLINT(clang-analyzer-cplusplus.NewDelete)
}

void Group::adopt(DisplayObject& child, bool onTop) {
    child.parent_ = this;
    child.below_ = onTop ? top_ : nullptr;
    child.above_ = onTop ? nullptr : bottom_;
    (child.below_ ? child.below_->above_ : bottom_) = &child;
    (child.above_ ? child.above_->below_ : top_) = &child;
    ++childCount_;
}

void Group::unlink(DisplayObject& child) {
    (child.below_ ? child.below_->above_ : bottom_) = child.above_;
    (child.above_ ? child.above_->below_ : top_) = child.below_;
    child.parent_ = nullptr;
    child.above_ = child.below_ = nullptr;
    --childCount_;
}

void Group::take(DisplayObject& child, bool onTop) {
    // isInside also holds for the object itself, so this refuses to put a group into itself or its
    // own descendant, which would make a loop of parents.
    if (!child.exists() || isInside(child)) return;
    if (!exists()) return child.remove();
    child.parent_->unlink(child);
    adopt(child, onTop);
}

void Group::insertBelow(DisplayObject& child, DisplayObject& sibling) {
    if (&child == &sibling || sibling.parent_ != this || !child.exists() || isInside(child)) return;
    if (!exists()) return child.remove();
    child.parent_->unlink(child);
    child.parent_ = this;
    child.above_ = &sibling;
    // Read after the unlink: if child already lay directly beneath sibling, the earlier value
    // would be child itself, and it would be linked to itself.
    child.below_ = sibling.below_;
    (child.below_ ? child.below_->above_ : bottom_) = &child;
    sibling.below_ = &child;
    ++childCount_;
}

// In a removed group the children stay linked but no longer exist. Calling remove on them does
// nothing, so the loop has to stop there.
void Group::removeChildren() {
    while (top_ && top_->exists()) top_->remove();
}

Bounds Group::localBounds() const {
    std::optional<Bounds> all;
    for (const DisplayObject& child : *this) {
        if (!child.isVisible) continue;
        const Bounds box = child.boundsInParent();
        // An empty group would otherwise stretch the bounds to its position. A box that is flat in
        // just one direction still counts.
        if (box.width() == 0 && box.height() == 0) continue;
        all = all ? Bounds{std::min(all->xMin, box.xMin), std::min(all->yMin, box.yMin), std::max(all->xMax, box.xMax),
                           std::max(all->yMax, box.yMax)}
                  : box;
    }
    return all.value_or(Bounds{});
}

bool Group::takeFocus(const TouchEvent& touch) {
    return parent() && parent()->takeFocus(touch);
}

Container::Container(Group& parent, DisplayKind kind, Vec2 position, Size size) : Group(parent, kind), size_(size) {
    setPosition(position);
}

}  // namespace drunvald
