#pragma once

#include <span>
#include <vector>

#include "board/grid/auras.h"

namespace drunvald {

/// The aura effects on one tower: one entry for each name, in which the strongest running effect wins.
/// Each operation that changes the entries tells whether an effect has started or ended.
class TowerAuras {
public:
    struct Entry {
        AuraEffect effect;    ///< A copy, since the rage aura is made afresh for each pulse.
        double duration = 0;  ///< Ticks left.

        bool running() const { return duration > 0; }
    };

    bool take(const AuraEffect& effect, double ticks);
    bool countDown();
    /// Ends what the support towers have given; frenzy and rage run on.
    bool wipe();

    /// Zero for an effect that is not running.
    double valueOf(AuraEffectName name) const;
    std::span<const Entry> entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace drunvald
