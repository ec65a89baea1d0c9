#pragma once

#include <utility>

#include "engine/stage/display_object.h"

namespace drunvald {

/// Owns other objects and draws them from its bottom child to its top one. Screens, widgets and units derive from it;
/// their constructors take the parent first and hand it on.
class Group : public DisplayObject {
public:
    explicit Group(Group& parent, Vec2 position = {});
    ~Group() override;

    /// Makes a `T(*this, args...)` as the new top child.
    template <class T, class... Args>
    T& add(Args&&... args) {
        return *new T(*this, std::forward<Args>(args)...);
    }
    /// The same for a class with a `Params` struct, written in place: `add<Text>({.text = "Gold", .fontSize = 24})`.
    template <class T>
    T& add(typename T::Params&& params) {
        return *new T(*this, std::move(params));
    }
    /// With one argument before the `Params`, such as the services that the class needs.
    template <class T, class First>
    T& add(First&& first, typename T::Params&& params) {
        return *new T(*this, std::forward<First>(first), std::move(params));
    }

    /// Takes `child` from wherever it is and puts it on top, in constant time. Its fields stay as they are.
    void insert(DisplayObject& child) { take(child, true); }
    void insertAtBottom(DisplayObject& child) { take(child, false); }
    /// Puts `child` directly beneath `sibling`, which must be a child of this group.
    void insertBelow(DisplayObject& child, DisplayObject& sibling);
    void removeChildren();

    int childCount() const { return childCount_; }
    DisplayObject* bottomChild() const { return bottom_; }
    DisplayObject* topChild() const { return top_; }

    /// Walks the children from the bottom. The child in hand may be removed, but no other.
    class Iterator {
    public:
        explicit Iterator(DisplayObject* child) : child_(child), next_(child ? child->siblingAbove() : nullptr) {}
        DisplayObject& operator*() const { return *child_; }
        Iterator& operator++() { return *this = Iterator(next_); }
        bool operator==(const Iterator& other) const { return child_ == other.child_; }

    private:
        DisplayObject* child_;
        DisplayObject* next_;
    };
    Iterator begin() const { return Iterator(bottom_); }
    Iterator end() const { return Iterator(nullptr); }

    Bounds localBounds() const override;

    /// A child gives up a touch that has turned into a drag. It is passed upwards until a scroll view, or another group
    /// that overrides this, takes it; the result says whether one did.
    virtual bool takeFocus(const TouchEvent& touch);

protected:
    Group(Group& parent, DisplayKind kind) : DisplayObject(parent, kind) {}

private:
    friend class DisplayObject;
    friend class Engine;

    explicit Group(Engine& engine) : DisplayObject(engine) {}
    void take(DisplayObject& child, bool onTop);
    void adopt(DisplayObject& child, bool onTop);
    void unlink(DisplayObject& child);

    DisplayObject* bottom_ = nullptr;
    DisplayObject* top_ = nullptr;
    int childCount_ = 0;
};

/// A group with a size of its own, centred on its origin. Its children are neither drawn nor touched outside it.
class Container : public Group {
public:
    Container(Group& parent, Vec2 position, Size size) : Container(parent, DisplayKind::Container, position, size) {}

    Bounds localBounds() const override { return Bounds::around({}, size_); }
    void setSize(Size size) override { size_ = size; }

protected:
    Container(Group& parent, DisplayKind kind, Vec2 position, Size size);

private:
    Size size_;
};

/// A resizable surface for a map. Its children are drawn onto a texture of its size, which is then drawn like a
/// picture: fading, tinting or exposing it treats them as one, and what lies outside it is cut off.
class Snapshot : public Container {
public:
    Snapshot(Group& parent, Vec2 position, Size size) : Container(parent, DisplayKind::Snapshot, position, size) {}
};

}  // namespace drunvald
