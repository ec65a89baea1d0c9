#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"

namespace drunvald {

template <class Signature>
class Listeners;

/// Callbacks that are called in the order in which they were added, each for as long as its owner exists. A callback
/// may add and remove others, or itself: one added during a call waits for the next. When the callbacks return `bool`,
/// true means "handled" and the later ones are not asked.
template <class Result, class... Args>
class Listeners<Result(Args...)> {
public:
    using Callback = std::function<Result(Args...)>;

    void add(const Mortal& owner, Callback callback) {
        if (entries_.size() == entries_.capacity()) sweep();
        entries_.push_back(std::make_unique<Entry>(Entry{owner, std::move(callback)}));
    }

    void remove(const Mortal& owner) {
        for (auto& entry : entries_) {
            if (entry->owner == &owner) entry->owner = nullptr;
        }
    }

    void clear() {
        for (auto& entry : entries_) entry->owner = nullptr;
    }

    bool empty() const {
        for (const auto& entry : entries_) {
            if (entry->owner) return false;
        }
        return true;
    }

    Result operator()(Args... args) {
        const Call call(*this);
        for (std::size_t i = 0, count = entries_.size(); i < count; ++i) {
            const Entry& entry = *entries_[i];
            if (!entry.owner) continue;
            if constexpr (std::is_void_v<Result>) {
                entry.callback(args...);
            } else if (entry.callback(args...)) {
                return true;
            }
        }
        return Result();
    }

private:
    struct Entry {
        Ref<const Mortal> owner;
        Callback callback;
    };

    /// Keeps the entries in place while they are walked, also when a callback throws.
    struct Call {
        explicit Call(Listeners& listeners) : list(listeners) { ++list.depth_; }
        ~Call() {
            --list.depth_;
            list.sweep();
        }
        Listeners& list;
    };

    void sweep() {
        if (depth_ == 0) std::erase_if(entries_, [](const auto& entry) { return !entry->owner; });
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    int depth_ = 0;
};

}  // namespace drunvald
