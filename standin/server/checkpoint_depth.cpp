#include "standin/server/checkpoint_depth.h"

#include <algorithm>
#include <map>

#include "content/table.h"

namespace drunvald::standin {
namespace {

/// Depths found so far; a checkpoint that is being walked counts as 0, so that a loop in the tables ends the walk.
using Depths = std::map<int, int>;

int depthOf(ContentLibrary& campaign, int checkpoint, Depths& known) {
    if (const auto found = known.find(checkpoint); found != known.end()) return found->second;
    known[checkpoint] = 0;
    int deepest = 0;
    try {
        for (const int earlier : campaign.checkpoint(checkpoint).requirements) {
            deepest = std::max(deepest, 1 + depthOf(campaign, earlier, known));
        }
    } catch (const ContentError&) {
        deepest = 0;
    }
    known[checkpoint] = deepest;
    return deepest;
}

}  // namespace

int checkpointDepth(ContentLibrary& campaign, int checkpoint) {
    Depths known;
    return depthOf(campaign, checkpoint, known);
}

}  // namespace drunvald::standin
