#include "frame/ui/kit_utilities.h"

#include <cmath>

#include <malloc.h>

#include "engine/core/log.h"
#include "engine/system/folder.h"

namespace drunvald {
namespace {

constexpr double kSecondsPerHour = 3600;
constexpr double kSecondsPerMinute = 60;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

}  // namespace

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

ClockTime secondsToTime(double seconds) {
    const double hours = std::floor(seconds / kSecondsPerHour);
    const double minutes = std::floor((seconds - kSecondsPerHour * hours) / kSecondsPerMinute);
    return {
        .hours = hours, .minutes = minutes, .seconds = seconds - kSecondsPerHour * hours - kSecondsPerMinute * minutes};
}

std::size_t heapBytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

bool printMemUsage(Log& log, const TextureMemory& textures) {
    log.info("Memory in use: {:.3f} MB", static_cast<double>(heapBytesInUse()) / kBytesPerMegabyte);
    log.info("Texture memory: {:.3f} MB", static_cast<double>(textures.textureBytes()) / kBytesPerMegabyte);
    return true;
}

}  // namespace drunvald
