#pragma once

#include "engine/stage/group.h"
#include "engine/stage/shape.h"

namespace drunvald {

/// A bar that fills from the left over a given time: for constructions, cooldowns and experience. It lies half its
/// width below its position, so that a bar placed on the centre of a square runs along that square's bottom edge.
class ProgressBar : public Group {
public:
    struct Params {
        double width = 100;
        double height = 3;
        Color fgColor = kWhite;
        Color bgColor = {0, 0, 0};
        double startPosition = 0;
        std::string_view tag;  ///< Of the fill's transition, so that all bars of a kind can be paused at once.
        std::function<void()> onComplete;
        std::function<void()> onCancel;
        Easing easing = Easing::Linear;
    };
    enum class Event { Reset, Paused, Resumed };

    ProgressBar(Group& parent, Params params);

    Listeners<void(Event)> events;

    /// Fills from the present fraction to `fraction`. `onComplete` stands in for the bar's own.
    void goTo(double fraction, double ms, std::function<void()> onComplete = {});
    /// Completes that share of what is left of a running fill at once.
    void reduceByPercent(double percent);
    void reset();
    void pause();
    void resume();

    void setVisible(bool shown);
    bool visible() const { return fill_.isVisible; }
    double fraction() const { return fill_.xScale; }

private:
    Rect& addStrip(Color color);
    void fillOver(double ms);

    Params params_;
    Rect& background_;
    Rect& fill_;
    Transition transition_;
    std::function<void()> onComplete_;
    double start_ = 0;
    double target_ = 0;
    double duration_ = 0;
};

}  // namespace drunvald
