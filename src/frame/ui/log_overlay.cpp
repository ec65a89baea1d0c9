/*
 * Keeps a short list of log lines and draws it as four copies of one text: three white ones for
 * the outline and a red one over them. The lines live in the frame, not in the overlay, and the
 * constructor empties them even when the log switch is off. `write` then changes the list and
 * gives the whole of it to every copy.
 */
#include "frame/ui/log_overlay.h"

namespace drunvald {
namespace {

constexpr double kLeft = 200;
/// Above the bottom edge of the screen.
constexpr double kBottomMargin = 50;
constexpr double kFontSize = 12;
/// The white copies lie under the red one, each one unit off, and make its outline.
constexpr std::array<Vec2, 3> kOutlineOffsets{{{1, -1}, {-1, -1}, {-1, 1}}};
constexpr Color kInk{1, 0, 0};

}  // namespace

LogOverlay::LogOverlay(Group& parent, Frame& frame, int limit)
    : Group(parent), frame_(frame), limit_(limit), isActive_(frame.state.globalData.logfile) {
    frame.logLines.clear();
    const Vec2 origin{kLeft, frame.screen.height() - kBottomMargin};
    const auto addText = [&](Vec2 offset, Color color) {
        auto& text = add<Text>({.text = "Logfile Test: ",
                                .position = origin + offset,
                                .font = kSystemFontBold,
                                .fontSize = kFontSize,
                                .color = color});
        // Anchored at its bottom left corner, so the text grows upwards as lines are added.
        text.setAnchor(0, 1);
        return &text;
    };
    for (size_t index = 0; index < kOutlineOffsets.size(); ++index)
        texts_[index] = addText(kOutlineOffsets[index], kWhite);
    // Added last, so that the red copy lies over the white ones; `text` reads this slot.
    texts_.back() = addText({}, kInk);
    isVisible = isActive_;
}

void LogOverlay::write(std::string_view text) {
    if (!isActive_) return;
    auto& lines = frame_.logLines;
    // With a limit of 3, the fourth line pushes out the first. The check for an empty list means
    // that a limit of 0 still keeps the newest line.
    if (!lines.empty() && std::ssize(lines) >= limit_) lines.pop_front();
    lines.emplace_back(text);

    std::string joined;
    for (const std::string& line : lines) joined += '\n' + line;
    for (Text* shown : texts_) shown->setText(joined);
    if (Group* owner = parent()) owner->insert(*this);
}

}  // namespace drunvald
