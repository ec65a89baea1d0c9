#pragma once

#include <array>

#include "engine/stage/text.h"
#include "frame/ui/frame.h"

namespace drunvald {

/// The last few diagnostic lines of a scene, in red with a white outline near the bottom left corner. It only works
/// while the log switch was on when it was made; otherwise it stays hidden and ignores what it is told.
class LogOverlay : public Group {
public:
    /// Starts the shared list of lines afresh.
    LogOverlay(Group& parent, Frame& frame, int limit);

    void write(std::string_view text);

    bool isActive() const { return isActive_; }
    const std::string& text() const { return texts_.back()->text(); }

private:
    Frame& frame_;
    int limit_;
    bool isActive_;
    std::array<Text*, 4> texts_{};
};

}  // namespace drunvald
