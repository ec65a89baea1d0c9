#pragma once

#include <vector>

#include "engine/stage/display_object.h"

namespace drunvald {

/// Draws the units of the map in the order of their feet: who stands lower on the screen is drawn over who stands
/// higher. The units are put into buckets by the whole pixel of their feet and the buckets walked once, so no
/// comparison sort runs; units of one bucket keep the order in which they were added.
class DepthOrder {
public:
    void add(DisplayObject& unit, double feet);
    /// Inserts every added unit again at the top of its group, the highest feet first, and forgets them.
    void reinsert();

private:
    struct Entry {
        DisplayObject* unit;
        long key;
    };
    std::vector<Entry> entries_;
    std::vector<std::vector<DisplayObject*>> buckets_;
    long minY_ = 0;
    long maxY_ = 0;
};

}  // namespace drunvald
