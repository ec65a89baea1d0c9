/*
 * Collects units with their rounded feet positions, then puts them back into their groups bucket
 * by bucket. Units are held by plain pointer, so they must live from add until reinsert.
 */
#include "battle/scene/depth_order.h"

#include <algorithm>
#include <cmath>

#include "engine/core/numbers.h"
#include "engine/stage/group.h"

namespace drunvald {

void DepthOrder::add(DisplayObject& unit, double feet) {
    const long key = std::lround(roundHalfUp(feet));
    // Each round starts its range afresh, or old bounds would widen the span.
    if (entries_.empty()) minY_ = maxY_ = key;
    minY_ = std::min(minY_, key);
    maxY_ = std::max(maxY_, key);
    entries_.push_back({&unit, key});
}

void DepthOrder::reinsert() {
    if (entries_.empty()) return;
    const auto span = static_cast<std::size_t>(maxY_ - minY_ + 1);
    if (buckets_.size() < span) buckets_.resize(span);
    // With keys from -3 to 4 the span is 8 and key -3 lands in bucket 0.
    for (const Entry& entry : entries_) buckets_[static_cast<std::size_t>(entry.key - minY_)].push_back(entry.unit);
    for (std::size_t key = 0; key < span; ++key) {
        for (DisplayObject* unit : buckets_[key]) {
            if (Group* parent = unit->parent()) parent->insert(*unit);
        }
        buckets_[key].clear();
    }
    entries_.clear();
}

}  // namespace drunvald
