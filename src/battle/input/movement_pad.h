#pragma once

#include "battle/input/held_input.h"
#include "battle/input/input_services.h"
#include "engine/stage/image.h"
#include "frame/ui/frame.h"

namespace drunvald {

/// The on-screen pad that walks the guardian: while a finger holds it, the stick follows the finger within its reach
/// and the guardian is given a step of 0.3 blocks towards it, however far the finger is. Unless its place is locked,
/// the pad jumps under the finger that touches it.
class MovementPad final : public Group {
public:
    static constexpr double kStickShare = 0.45;
    /// Of a block: the step that the pad asks the guardian to walk by.
    static constexpr double kGuardianStep = 0.3;

    struct Services {
        Frame& frame;
        BattleControls& controls;
        HeldInput& held;
        double blockSize = 82;
    };

    MovementPad(Group& view, Services services);

    const Image& base() const { return base_; }
    const Image& stick() const { return stick_; }
    Vec2 home() const { return home_; }
    double size() const { return size_; }
    /// How far the stick may leave the pad's centre.
    double reach() const { return size_ / 2 - kStickShare * size_ / 2; }

private:
    double setting(std::string_view key, double fallback) const;
    void layOut();
    void placeAt(Vec2 centre);
    bool handle(const TouchEvent& touch);
    void began(const TouchEvent& touch);
    void moved(const TouchEvent& touch);
    void ended(const TouchEvent& touch);

    Services services_;
    Image& base_;
    Image& stick_;
    double size_ = 0;
    Vec2 home_;
    Vec2 centre_;
};

}  // namespace drunvald
