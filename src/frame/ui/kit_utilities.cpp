/*
 * Helpers that split a text file into lines, turn seconds into a clock time and report memory
 * figures; they share no state and can be called in any order.
 */
#include "frame/ui/kit_utilities.h"

#include <cmath>
#include <fstream>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/stage/window.h"
#include "engine/system/folder.h"

namespace drunvald {
namespace {

constexpr double kSecondsPerHour = 3600;
constexpr double kSecondsPerMinute = 60;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

}  // namespace

// A line end closes a line but opens none: "a\n\nb\n" gives "a", an empty line and "b", with
// nothing after the last. An empty file gives no lines, just like one that cannot be read.
std::vector<std::string> lines_from(const Folder& folder, std::string_view path) {
    const std::optional<std::string> content = folder.read(path);
    if (!content) return {};
    std::vector<std::string> lines;
    std::string_view rest = *content;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return lines;
}

// Each unit is floored and taken off before the next, and hours are not wrapped at 24. For
// example, 3725.5 gives 1 hour, 2 minutes and 5.5 seconds.
ClockTime secondsToTime(double seconds) {
    const double hours = std::floor(seconds / kSecondsPerHour);
    const double minutes = std::floor((seconds - kSecondsPerHour * hours) / kSecondsPerMinute);
    return {
        .hours = hours, .minutes = minutes, .seconds = seconds - kSecondsPerHour * hours - kSecondsPerMinute * minutes};
}

std::size_t residentBytes() {
    // The second number is the resident size, in pages. The allocator's own counts are not kept under a sanitizer.
    std::ifstream statm("/proc/self/statm");
    // The first number is read only to get to the second.
    std::size_t pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

bool printMemUsage(Log& log, const Window& window) {
    log.info("Memory in use: {:.3f} MB", static_cast<double>(residentBytes()) / kBytesPerMegabyte);
    log.info("Texture memory: {:.3f} MB", static_cast<double>(window.textureBytes()) / kBytesPerMegabyte);
    return true;
}

}  // namespace drunvald
