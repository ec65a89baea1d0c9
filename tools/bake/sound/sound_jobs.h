#pragma once

#include "bake/job.h"

namespace drunvald::bake {

/// The game's sounds: every "sound" of a `*.sounds` recipe file, and the music of every `*.score` but the shared
/// `_*.score` files, whose instruments the scores of their folder use. All of them land under "sounds/".
std::vector<Job> soundJobs(const SourceTree& tree);

}  // namespace drunvald::bake
