#pragma once

#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "board/grid/element_row.h"
#include "engine/core/value.h"

namespace drunvald {

/// Which towers and buildings an adventure has unlocked, and which of them the level at hand forbids.
class Progression {
public:
    /// Tells whether the adventure box holds any value under a key such as "spidercaves1d0".
    using WinLookup = std::function<bool(const std::string& key)>;
    /// The lookup in an adventure box's data, which must outlive it: any stored value counts, even a 0.
    static WinLookup winsIn(const Value& adventure);

    /// Works everything out afresh from the adventure's wins and the level's locks.
    void updateForProgression(const WinLookup& hasWon, std::span<const ElementId> levelLocks = {});
    /// After a win: unlocks what has become available and gives the rows that were known as locked, in table order.
    std::vector<const ElementRow*> unlockNewRows(const WinLookup& hasWon);

    bool unlocked(ElementId id) const;
    bool specialLock(ElementId id) const { return specialLocks_.contains(id); }

private:
    std::map<ElementId, bool> unlocked_;
    std::set<ElementId> specialLocks_;
};

}  // namespace drunvald
