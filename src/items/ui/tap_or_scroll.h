#pragma once

#include <functional>

namespace drunvald {

class DisplayObject;

/// A picture in a scroll view that acts on a tap but lets a drag scroll: a touch that moves more than 20 from its
/// start is handed to the scroll view around it, and only a touch that ends without that calls `onTap`.
void tapOrScroll(DisplayObject& target, std::function<void()> onTap);

}  // namespace drunvald
