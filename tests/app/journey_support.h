#pragma once

#include <filesystem>
#include <string>

#include "battle/flow/conversation_window.h"
#include "engine/stage/group.h"

namespace drunvald {

/// A folder of its own for a journey, empty at the start and gone at the end.
struct FreshFolder {
    explicit FreshFolder(std::string where) : path(std::move(where)) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~FreshFolder() { std::filesystem::remove_all(path); }
    FreshFolder(const FreshFolder&) = delete;
    FreshFolder& operator=(const FreshFolder&) = delete;
    std::string path;
};

/// The first shown object of this type, from the bottom of the tree to the top; the topmost when `topmost`.
template <class Shown>
Shown* findShown(const Group& group, bool topmost = true) {
    Shown* found = nullptr;
    for (const DisplayObject& child : group) {
        if (!child.isVisible) continue;
        if (auto* match = dynamic_cast<Shown*>(const_cast<DisplayObject*>(&child))) {
            found = match;
            if (!topmost) return found;
        }
        if (child.isGroup()) {
            if (Shown* inner = findShown<Shown>(static_cast<const Group&>(child), topmost)) found = inner;
        }
    }
    return found;
}

/// The last answer that the conversation offers, which a player picks to get on: it closes the talk once the earlier
/// ones have been heard. Nothing while it offers none.
inline const Button* lastAnswer(const ConversationWindow& talk) {
    const Button* last = nullptr;
    for (const Ref<Button>& answer : talk.answers()) {
        if (answer && answer->isVisible) last = answer.get();
    }
    return last;
}

}  // namespace drunvald
