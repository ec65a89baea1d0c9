#pragma once

// What the monkey finds on the stage, wherever it looks.

#include <cstdlib>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <cxxabi.h>

#include "engine/stage/group.h"

namespace drunvald {

/// The plain name of an object's type, for the monkey's notes and fault reports.
inline std::string typeName(const DisplayObject& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    if (name.starts_with("drunvald::")) name.erase(0, std::string_view("drunvald::").size());
    return name;
}

/// Every shown object of type `T` below `group`.
template <class T>
void collectShown(const Group& group, std::vector<T*>& found) {
    for (const DisplayObject& child : group) {
        if ((!child.isVisible || child.alpha <= 0) && !child.isHitTestable) continue;
        if (auto* wanted = dynamic_cast<T*>(const_cast<DisplayObject*>(&child))) found.push_back(wanted);
        if (child.isGroup()) collectShown(static_cast<const Group&>(child), found);
    }
}

/// The last of them, which is drawn on top.
template <class T>
T* topmostShown(const Group& group) {
    std::vector<T*> found;
    collectShown(group, found);
    return found.empty() ? nullptr : found.back();
}

}  // namespace drunvald
