#pragma once

#include <concepts>
#include <cstdint>
#include <utility>

namespace drunvald {

/// The base of anything that others point at without owning it, or that owns timers, transitions and listeners.
/// Its life ends when it is destroyed, or earlier through `endLife` (a display object's ends when it is removed).
/// Also useful as a member, to give a part of an object a life of its own: see `Lifetime`.
class Mortal {
public:
    Mortal() = default;
    Mortal(const Mortal&) = delete;
    Mortal& operator=(const Mortal&) = delete;

    bool exists() const { return life_->exists; }

protected:
    ~Mortal() {
        endLife();
        release(life_);
    }

    void endLife() { life_->exists = false; }

    /// Starts afresh: every `Ref` taken so far turns empty, and whatever this object owned is dropped.
    void renewLife() {
        endLife();
        release(std::exchange(life_, new Life));
    }

private:
    template <class T>
    friend class Ref;

    // Counted by hand: there is one game thread, so the atomics of std::weak_ptr would be paid for nothing.
    struct Life {
        std::uint32_t holders = 1;
        bool exists = true;
    };
    static void release(Life* life);

    Life* life_ = new Life;
};

/// An owner for timers, transitions and listeners that are to end together, at a moment of the holder's choice.
class Lifetime final : public Mortal {
public:
    /// Drops everything started under this lifetime so far. It can be used again at once.
    void cancelAll() { renewLife(); }
};

/// A pointer that turns null when the life of its target ends.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T& target) : Ref(&target) {}
    Ref(T* target) : Ref(target, target ? static_cast<const Mortal*>(target)->life_ : nullptr) {}
    /// Points at `target` for as long as `keeper` exists; for interfaces and members that are not `Mortal` themselves.
    Ref(T& target, const Mortal& keeper) : Ref(&target, keeper.life_) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(other.get(), other.life_) {}

    Ref(const Ref& other) : Ref(other.target_, other.life_) {}
    Ref(Ref&& other) noexcept
        : target_(std::exchange(other.target_, nullptr)), life_(std::exchange(other.life_, nullptr)) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(target_, other.target_);
        std::swap(life_, other.life_);
        return *this;
    }
    ~Ref() {
        if (life_) Mortal::release(life_);
    }

    T* get() const { return life_ && life_->exists ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }

private:
    template <class U>
    friend class Ref;

    Ref(T* target, Mortal::Life* life) : target_(target), life_(life) {
        if (life_) ++life_->holders;
    }

    T* target_ = nullptr;
    Mortal::Life* life_ = nullptr;
};

}  // namespace drunvald
