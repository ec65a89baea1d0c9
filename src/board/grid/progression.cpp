/*
 * Decides which towers and town buildings are available by testing each row's requirement against
 * the adventure's wins. `updateForProgression` has to run first, because `unlockNewRows` reports
 * only rows already recorded as locked.
 */
#include "board/grid/progression.h"

namespace drunvald {
namespace {

/// A win at the named difficulty or any higher one meets a requirement.
bool isMet(const Requirement& req, const Progression::WinLookup& hasWon) {
    // Only a win requirement reads the key, which must then not be empty.
    if (req.kind != Requirement::Kind::Win) return req.kind == Requirement::Kind::Always;
    const char last = req.key.back();
    std::string key(req.key);
    // A key ending in "d3" is tried with 3, 4 and so on up to 9.
    for (char digit = last >= '0' && last <= '9' ? last : '1'; digit <= '9'; ++digit) {
        key.back() = digit;
        if (hasWon(key)) return true;
    }
    return false;
}

}  // namespace

Progression::WinLookup Progression::winsIn(const Value& adventure) {
    return [&adventure](const std::string& key) { return !adventure[key].isNull(); };
}

void Progression::updateForProgression(const WinLookup& hasWon, std::span<const ElementId> levelLocks) {
    for (const ElementRow& row : advancedItems()) unlocked_[row.id] = isMet(row.req, hasWon);
    specialLocks_.clear();
    for (const ElementId id : levelLocks) {
        if (findAdvItemByID(id)) specialLocks_.insert(id);
    }
}

std::vector<const ElementRow*> Progression::unlockNewRows(const WinLookup& hasWon) {
    std::vector<const ElementRow*> fresh;
    for (const ElementRow& row : advancedItems()) {
        if (!isMet(row.req, hasWon)) continue;
        // Must come before the assignment below, which would hide that the row was locked.
        if (unlocked_.contains(row.id) && !unlocked(row.id)) fresh.push_back(&row);
        unlocked_[row.id] = true;
    }
    return fresh;
}

// An id without a record counts as locked. Level locks are not considered here; `specialLock`
// answers for those.
bool Progression::unlocked(ElementId id) const {
    const auto found = unlocked_.find(id);
    return found != unlocked_.end() && found->second;
}

}  // namespace drunvald
