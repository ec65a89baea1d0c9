/*
 * Runs the baker from the command line, either on a whole folder or, with --contact, to put
 * pictures on one sheet. Both ways report a thrown error on stderr and exit with failure.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bake/art/raster.h"
#include "bake/bakery.h"
#include "bake/text.h"

namespace {

using namespace drunvald::bake;

int bakeFolder(const std::string& program, const std::string& sources, const std::string& output) {
    const char* cache = std::getenv("DRUNVALD_BAKE_CACHE");
    // The digest of the program's own file goes into the input stamps, so a rebuilt baker prepares
    // every job again. Without the environment variable the cache stays off.
    const BakeReport report = bakeAll({sources, output, cache ? cache : "", digest(readFile(program))});
    for (const std::string& error : report.errors) fmt::print(stderr, "error: {}\n", error);
    // A bake that changed nothing prints no summary.
    if (report.made + report.fromCache + report.removed > 0) {
        fmt::print("{} baked, {} from the cache, {} removed\n", report.made, report.fromCache, report.removed);
    }
    return report.errors.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) try {
    const std::vector<std::string> words(argv, argv + argc);
    if (words.size() > 4 && words[1] == "--contact") {
        writeFile(words[2], contactSheet({words.begin() + 4, words.end()}, std::stoi(words[3])));
        return EXIT_SUCCESS;
    }
    if (words.size() == 3) return bakeFolder(words[0], words[1], words[2]);
    fmt::print(stderr, "usage: bake SOURCES OUTPUT\n       bake --contact SHEET.png CELL_SIZE PICTURE...\n");
    return EXIT_FAILURE;
} catch (const std::exception& error) {
    fmt::print(stderr, "error: {}\n", error.what());
    return EXIT_FAILURE;
}
