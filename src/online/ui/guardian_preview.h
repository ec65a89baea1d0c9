#pragma once

#include "engine/stage/group.h"
#include "engine/stage/transitions.h"
#include "talents/guardian_path.h"

namespace drunvald {

/// The guardian that the creation shows while the player chooses: its portrait, which plays the guardian's three
/// showcase sequences. It has no board, takes no touch and stands centred on its group's origin.
class GuardianPreview final : public Group {
public:
    struct Sequence {
        std::string_view name;
        double milliseconds;
    };
    static constexpr std::array<Sequence, 3> kSequences{{{"_ATTACK", 400}, {"_WINK", 1000}, {"_IDLE", 2000}}};

    struct Params {
        GuardianPath path = GuardianPath::Builder;
        Gender gender = Gender::Female;
        double blockSize = 400;
    };

    GuardianPreview(Group& parent, Params params);

    /// Plays one of `kSequences` once, from the figure's rest.
    void play(const Sequence& sequence);
    /// Stops where it is.
    void pauseAnimation();
    /// The sequence played last, if any.
    const Sequence* sequence() const { return sequence_; }
    GuardianPath path() const { return params_.path; }
    Gender gender() const { return params_.gender; }

private:
    void rest();

    Params params_;
    DisplayObject& portrait_;
    const Sequence* sequence_ = nullptr;
};

}  // namespace drunvald
