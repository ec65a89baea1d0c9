#pragma once

#include <string>

#include "engine/stage/group.h"

namespace drunvald {

class Frame;
class ScrollView;

/// A developer's view of a long text, such as a dump of the bag: one header line in a scroll view most of the screen
/// wide, and an "X" that closes it. No screen of the game opens it.
class PrintOutPopup : public Group {
public:
    PrintOutPopup(Group& parent, Frame& frame, std::string header);

    ScrollView& view() const { return *view_; }

private:
    ScrollView* view_ = nullptr;
};

PrintOutPopup& newPrintOutPopup(Frame& frame, Group& g, std::string header);

}  // namespace drunvald
