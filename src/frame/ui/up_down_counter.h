#pragma once

#include <vector>

#include "frame/ui/button.h"

namespace drunvald {

/// The number that an up-down counter shows and changes, kept by its caller.
struct Counter {
    double count = 0;
    double step = 1;
    double min = 0;
    double max = 0;
};

/// Two arrow buttons beside a number, which step the caller's counter within its bounds.
class UpDownCounter : public Group {
public:
    struct Params {
        Vec2 position;
        /// Both default to a twelfth of the screen's height.
        std::optional<double> width, height;
        /// Told after every change, such as a popup that shows a price for the count.
        std::function<void()> updateGroup;
        /// Receives both buttons, when given.
        std::vector<Ref<Button>>* visualButtons = nullptr;
    };

    /// The counter must outlive the group.
    UpDownCounter(Group& parent, Frame& frame, Params params, Counter& counter);

    Button& upButton() const { return upButton_; }
    Button& downButton() const { return downButton_; }
    Image& numberBG() const { return numberBG_; }
    Text& label() const { return label_; }
    /// Shows the counter's number.
    void update();

private:
    struct Layout {
        double button, gap, number, buttonX;
    };
    static Layout layoutOf(const Frame& frame, const Params& params);

    Button& addArrow(Frame& frame, std::string_view direction, double y, std::function<void()> onRelease);
    void change(double count);

    Counter& counter_;
    Params params_;
    Layout layout_;
    Button& upButton_;
    Button& downButton_;
    Image& numberBG_;
    Text& label_;
};

/// Makes nothing without a counter.
UpDownCounter* newUpDownButtonGroup(Group& parent, Frame& frame, UpDownCounter::Params params, Counter* counter);

}  // namespace drunvald
