#pragma once

#include "bake/job.h"

namespace drunvald::bake {

/// A job for every picture and sheet that the SVG sources define.
std::vector<Job> artJobs(const SourceTree& tree);

}  // namespace drunvald::bake
