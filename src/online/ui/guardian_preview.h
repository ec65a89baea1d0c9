#pragma once

#include <array>

#include "engine/stage/group.h"
#include "guardian/still_figure_host.h"
#include "talents/guardian_path.h"

namespace drunvald {

class Frame;
class Guardian;

/// The guardian that the creation shows while the player chooses: a figure without a board in the showcase gear of
/// its path and gender, which plays the guardian's three showcase sequences. It takes no touch, has no status panel
/// and stands centred on its group's origin.
class GuardianPreview final : public Group {
public:
    struct Sequence {
        std::string_view name;
        double milliseconds;
    };
    static constexpr std::array<Sequence, 3> kSequences{{{"_ATTACK", 400}, {"_WINK", 1000}, {"_IDLE", 2000}}};
    /// A figure's cell in the creation; the guardian stands 0.6 of it high.
    static constexpr double kBlockSize = 400;
    /// Milliseconds of game time per tick, which a figure that never fights only needs to have.
    static constexpr double kActionInterval = 10000;

    struct Params {
        GuardianPath path = GuardianPath::Builder;
        Gender gender = Gender::Female;
        double blockSize = kBlockSize;
        /// The slot whose guardian is being made.
        AdventureId adventureID = 1;
    };

    GuardianPreview(Group& parent, Frame& frame, Params params);

    /// Plays one of `kSequences` once, from its start.
    void play(const Sequence& sequence);
    /// Stops where it is.
    void pauseAnimation();
    /// The sequence played last, if any.
    const Sequence* sequence() const { return sequence_; }
    GuardianPath path() const { return params_.path; }
    Gender gender() const { return params_.gender; }
    Guardian& figure() const { return guardian_; }

private:
    Params params_;
    StillFigureHost host_;
    Guardian& guardian_;
    const Sequence* sequence_ = nullptr;
};

}  // namespace drunvald
