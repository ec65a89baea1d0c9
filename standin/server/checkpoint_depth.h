#pragma once

#include "content/content_library.h"

namespace drunvald::standin {

/// How deep a checkpoint lies in the map: the longest chain of `requirements` that leads to it (0 for one that needs
/// none, and for one that does not exist). The money that a level starts with follows it, since the monsters do.
int checkpointDepth(ContentLibrary& campaign, int checkpoint);

}  // namespace drunvald::standin
