#pragma once

#include <functional>
#include <span>
#include <vector>

#include "board/grid/auras.h"

namespace drunvald {

/// The aura effects on one tower or monster: one entry for each name, in which the strongest running effect wins.
/// An entry that has run out stays and is used again. Each operation that changes the entries tells whether an effect
/// has started or ended.
class AuraEntries {
public:
    struct Entry {
        AuraEffect effect;     ///< A copy, since the rage aura is made afresh for each pulse.
        double duration = 0;   ///< Ticks left.
        ElementId source = 0;  ///< Who sent it: a support tower's id on the guardian; 0 when never set.

        bool running() const { return duration > 0; }
    };

    /// A running entry of greater value stays as it is; an equal value renews it.
    bool take(const AuraEffect& effect, double ticks, ElementId source = 0);
    /// One tick. `ended` hears of each effect that runs out.
    bool countDown(const std::function<void(const AuraEffect&)>& ended = {});
    /// Stops one effect at once.
    void end(AuraEffectName name);
    /// Ends what the support towers have given; frenzy and rage run on. `ended` hears of each.
    bool wipe(const std::function<void(const AuraEffect&)>& ended = {});

    /// Zero for an effect that is not running.
    double valueOf(AuraEffectName name) const;
    /// Null for an effect that is not running.
    const AuraEffect* running(AuraEffectName name) const;
    std::span<const Entry> entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace drunvald
