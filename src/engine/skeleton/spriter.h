#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/skeleton/spriter_factory.h"
#include "engine/stage/group.h"

namespace drunvald {

enum class SpriterPhase { Began, Ended };

/// A cut-out figure: part pictures that hang on bones, moved by one of its factory's animations at a time. It starts
/// paused in the first pose of the first animation. Its `fillColor` tints all its parts.
class Spriter : public Group {
public:
    struct Timing {
        /// Replaces the animation's own flag.
        std::optional<bool> looping;
        /// How many milliseconds one pass takes at game speed 1. Without it, `timeScale` stays as it is.
        std::optional<double> duration;
        double gameSpeed = 1;
    };

    /// The figure is posed anew in every `interpolationSkip`-th frame.
    Spriter(Group& parent, std::shared_ptr<const SpriterFactory> factory, int interpolationSkip = 3);

    double timeScale = 1;
    Listeners<void(SpriterPhase)> events;

    /// Goes to the start of the animation, paused.
    void setSequence(std::string_view name, const Timing& timing);
    const std::string& sequence() const { return sequence_; }

    /// Tints every part, and shows the current animation's first pose again, from where it plays on.
    void setFillColor(Color color);

    /// Does nothing once an animation has ended.
    void play();
    void pause() { isPlaying_ = false; }
    bool isPlaying() const { return isPlaying_; }
    double time() const { return time_; }

    /// The size and facing of the figure inside this group; a negative value mirrors it.
    Vec2 figureScale() const { return {figure_.xScale, figure_.yScale}; }
    void setFigureScale(Vec2 scale) { figure_.xScale = scale.x, figure_.yScale = scale.y; }
    void invertXscale() { figure_.xScale = -figure_.xScale; }
    void invertYscale() { figure_.yScale = -figure_.yScale; }

private:
    struct PartSlot {
        Group* group = nullptr;
        std::string imageName;
    };

    void onFrame();
    void advance(double milliseconds);
    void redraw();
    void drawPart(std::size_t slot, const BonePose& pose);

    std::shared_ptr<const SpriterFactory> factory_;
    Group& figure_ = add<Group>();
    std::vector<PartSlot> slots_;
    std::vector<BonePose> poses_;  ///< Of the redraw under way; kept so that a redraw allocates nothing.

    const SkeletalAnimation* animation_ = nullptr;
    std::string sequence_;
    bool loops_ = true;
    bool isPlaying_ = false;
    double time_ = 0;
    int interpolationSkip_;
    int framesSkipped_;
};

}  // namespace drunvald
