#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace drunvald {

class Folder;
class Log;
class Window;

/// The lines of a text file without their line ends; none when it cannot be read.
std::vector<std::string> lines_from(const Folder& folder, std::string_view path);

struct ClockTime {
    double hours = 0;
    double minutes = 0;
    /// Keeps the fraction of the seconds given.
    double seconds = 0;
};

ClockTime secondsToTime(double seconds);

/// What of the game's memory lies in the machine's memory now; 0 where the system does not tell.
std::size_t residentBytes();

/// Writes the memory in use and the texture memory in megabytes to the log, for finding leaks between scenes. Says
/// true, so that it can stand in a condition.
bool printMemUsage(Log& log, const Window& window);

}  // namespace drunvald
