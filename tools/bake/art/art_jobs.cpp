/*
 * Turns the SVG sources into bake jobs. artJobs loads the library, then each folder's shared
 * files, and gives every remaining source a catalogue that falls back on those two. Each picture
 * or sheet is expanded into one Drawing per variant value, and each Drawing into one job, or two
 * when it asks for a retina copy. The costly work waits until a job runs: recipeFor composes all
 * frames as SVG text and digests them, and the rasterising is put off once more into the recipe's
 * own function.
 */
#include "bake/art/art_jobs.h"

#include <algorithm>

#include <fmt/format.h>

#include "bake/art/composer.h"
#include "bake/art/raster.h"
#include "bake/text.h"

namespace drunvald::bake {
namespace {

// recipeFor limits the columns to the number of frames, so a sheet of 3 frames without a setting
// gets 3 columns, not 8.
constexpr int kDefaultColumns = 8;
/// Raise this when `renderGrid` starts to give other bytes for the same frames, or caches will hand out the old ones.
constexpr std::uint64_t kRasterVersion = 1;

/// One output file: a picture or sheet with the variables of one of its variants.
struct Drawing {
    // The node points into a document that the catalogue owns. Jobs run after addSource has
    // returned, so each Drawing has to keep the catalogue alive.
    std::shared_ptr<const Catalogue> catalogue;
    pugi::xml_node node;
    Scope scope;
    int magnification = 1;

    // Substitutes at the time of reading, which is what lets path, size and view name variables
    // that are set after them.
    std::string setting(const char* name) const {
        const std::string* value = scope.find(name);
        if (!value) throw BakeError(fmt::format("<{}> needs {}", node.name(), name));
        return scope.substitute(*value);
    }
};

// Attributes are taken in document order, so one may use the value of another that stands before
// it.
void setVariables(pugi::xml_node node, Scope& scope) {
    for (const pugi::xml_attribute attribute : node.attributes()) {
        const std::string_view name = attribute.name();
        // These may name a variable that only the variant sets.
        const bool isLate = name == "path" || name == "size" || name == "view";
        scope.set(attribute.name(), isLate ? attribute.value() : scope.substitute(attribute.value()));
    }
}

// Accepts single words and ranges with both ends included: "a 1..3" gives a, 1, 2 and 3. A range
// that runs backwards gives nothing, and a range whose ends are not numbers makes stoi throw.
std::vector<std::string> valuesOf(std::string_view list) {
    std::vector<std::string> values;
    for (const std::string& word : split(list, ' ')) {
        const auto dots = word.find("..");
        if (dots == word.npos) {
            values.push_back(word);
            continue;
        }
        for (int i = std::stoi(word); i <= std::stoi(word.substr(dots + 2)); ++i) values.push_back(std::to_string(i));
    }
    return values;
}

std::vector<Scope> variantsOf(pugi::xml_node picture, const Palette& palette) {
    std::vector<pugi::xml_node> variants;
    for (const pugi::xml_node variant : picture.children("variant")) variants.push_back(variant);
    // An empty node stands in for the missing variant. It has no attributes, so the picture's own
    // settings apply unchanged.
    if (variants.empty()) variants.emplace_back();

    std::vector<Scope> scopes;
    for (const pugi::xml_node variant : variants) {
        // The variant's own list wins over the picture's, and without either there is a single
        // value. With "n: 1..3" the picture is made three times, with n as 1, 2 and 3.
        const auto each =
            split(variant.attribute("each").as_string(picture.attribute("each").as_string("each: 1")), ':');
        if (each.size() != 2) throw BakeError("each needs the form \"name: values\"");
        for (const std::string& value : valuesOf(each[1])) {
            // Starts from the palette, so colours are variables like the rest. The order of the
            // calls matters: the picture's attributes may use t and the listed value, and the
            // variant comes last so that it overrides the picture.
            Scope& scope = scopes.emplace_back(palette);
            scope.set("t", "0");
            scope.set(each[0], value);
            setVariables(picture, scope);
            setVariables(variant, scope);
        }
    }
    return scopes;
}

/// The variables of one frame of a take: its time, and the pose that the take's motions give for that time.
Scope poseAt(const Drawing& drawing, pugi::xml_node take, int step, int steps) {
    Scope scope = drawing.scope;
    std::vector<pugi::xml_node> motions;
    for (const std::string& id : split(scope.substitute(take.attribute("motion").value()), ' ')) {
        if (!motions.emplace_back(drawing.catalogue->find(id)))
            throw BakeError(fmt::format("there is no motion \"{}\"", id));
    }
    // The take goes last, so its own attributes override those of the motions it names.
    motions.push_back(take);
    for (const pugi::xml_node motion : motions) {
        // Read ahead of the other tracks, because loop decides the span from which t is worked
        // out.
        if (const auto loop = motion.attribute("loop")) scope.set("loop", loop.value());
    }
    // A loop leaves out its end, which equals its start: 4 frames get t = 0, 0.25, 0.5 and 0.75.
    // Otherwise the last frame reaches 1: 0, 1/3, 2/3 and 1. The max avoids a division by zero for
    // a single frame.
    const int span = scope.number("loop", 0) != 0 ? steps : std::max(1, steps - 1);
    scope.set("t", fmt::format("{}", static_cast<double>(step) / span));
    for (const pugi::xml_node motion : motions) {
        // Each track is evaluated in the scope that the earlier ones have changed, so a motion can
        // build on the values before it.
        for (const pugi::xml_attribute track : motion.attributes())
            scope.set(track.name(), scope.evaluate(track.value(), true));
    }
    return scope;
}

// Without a take, the whole sheet is one run. "5-8" fills grid indexes 4 to 7 as steps 0 to 3 of
// 4, and "5" means that one frame. A missing range becomes 0 and is refused by the check below.
void composeTake(const Drawing& drawing, pugi::xml_node take, const std::vector<double>& view, FrameGrid& grid) {
    const int count = static_cast<int>(grid.frames.size());
    const auto range = take ? split(drawing.scope.substitute(take.attribute("frames").value()), '-')
                            : std::vector<std::string>{"1", std::to_string(count)};
    const int first = range.empty() ? 0 : std::stoi(range.front());
    const int last = range.empty() ? 0 : std::stoi(range.back());
    if (first < 1 || last > count) throw BakeError(fmt::format("a take must lie within frames 1-{}", count));
    for (int frame = first; frame <= last; ++frame) {
        Scope scope = poseAt(drawing, take, frame - first, last - first + 1);
        // The number within the sheet, not within the take. It is set after the pose, so no motion
        // can replace it.
        scope.set("frame", std::to_string(frame));
        grid.frames[frame - 1] = Composer::compose(*drawing.catalogue, drawing.node, scope, view);
    }
}

Recipe recipeFor(const Drawing& drawing) {
    const std::vector<double> size = numbersIn(drawing.setting("size"), 1);
    // One number in size makes a square, since front and back are then the same. The view defaults
    // to the whole of that size.
    const std::vector<double> view = drawing.scope.find("view") ? numbersIn(drawing.setting("view"), 4)
                                                                : std::vector{0.0, 0.0, size.front(), size.back()};
    const int count = std::max(1, static_cast<int>(drawing.scope.number("frames", 1)));
    // Only the pixel size is magnified. The view stays as it is, so the @2x picture is the same
    // drawing with twice the density.
    FrameGrid grid{.width = static_cast<int>(size.front()) * drawing.magnification,
                   .height = static_cast<int>(size.back()) * drawing.magnification,
                   .columns = std::clamp(static_cast<int>(drawing.scope.number("columns", kDefaultColumns)), 1, count),
                   .isJpeg = drawing.setting("path").ends_with(".jpg"),
                   .frames = std::vector<std::string>(count)};
    // Takes are drawn in order, so where two overlap the later one keeps the frame. Frames outside
    // every take stay empty strings.
    for (const pugi::xml_node take : drawing.node.children("take")) composeTake(drawing, take, view, grid);
    if (!drawing.node.child("take")) composeTake(drawing, {}, view, grid);

    // The layout is part of the sum, because the same frames in other columns or another format
    // make a different file.
    std::uint64_t sum =
        digest(fmt::format("{} {} {} {}", grid.width, grid.height, grid.columns, grid.isJpeg), kRasterVersion);
    for (const std::string& frame : grid.frames) sum = digest(frame, sum);
    return {sum, [grid = std::move(grid)] { return renderGrid(grid); }};
}

void addJobs(const std::string& file, Drawing drawing, std::vector<Job>& jobs) {
    std::string path = drawing.setting("path");
    if (!path.ends_with(".png") && !path.ends_with(".jpg")) throw BakeError(path + " is neither .png nor .jpg");
    const auto add = [&] {
        // The inner lambda copies the drawing, so setting the magnification to 2 further down does
        // not change the job already added.
        jobs.push_back({path, file, drawing.catalogue->sourceDigest(), [drawing] { return recipeFor(drawing); }});
    };
    add();
    if (drawing.scope.number("retina", 0) == 0) return;
    path.insert(path.rfind('.'), "@2x");
    drawing.magnification = 2;
    add();
}

void addSource(const SourceTree& tree, const std::string& file, std::shared_ptr<const Catalogue> outer,
               std::vector<Job>& jobs) {
    const auto catalogue = std::make_shared<Catalogue>(std::move(outer));
    // Stays outside the try block, because parse errors from load already name the file.
    const pugi::xml_node root = catalogue->load(file, readFile(tree.fullPath(file)));
    try {
        for (const pugi::xml_node node : root.children()) {
            if (const std::string_view tag = node.name(); tag != "picture" && tag != "sheet") continue;
            for (const Scope& scope : variantsOf(node, catalogue->palette()))
                addJobs(file, {catalogue, node, scope}, jobs);
        }
    } catch (const std::exception& error) {
        throw BakeError(fmt::format("{}: {}", file, error.what()));
    }
}

}  // namespace

std::vector<Job> artJobs(const SourceTree& tree) {
    const auto library = std::make_shared<Catalogue>();
    std::map<std::string, std::vector<std::string>> folders;
    for (const std::string& file : tree.files) {
        if (!file.ends_with(".svg")) continue;
        if (file.starts_with("library/")) {
            library->load(file, readFile(tree.fullPath(file)));
        } else {
            // The key keeps its slash: "ui/a.svg" goes under "ui/". For a file without a folder,
            // npos + 1 wraps to 0 and the key is empty.
            folders[file.substr(0, file.rfind('/') + 1)].push_back(file);
        }
    }
    // Composer reads ink from the palette without a check of its own, so its absence is reported
    // here.
    if (!library->palette().contains("ink")) throw BakeError("the library's palette needs the colour ink");

    std::vector<Job> jobs;
    for (const auto& [folder, files] : folders) {
        const auto shared = std::make_shared<Catalogue>(library);
        // Files such as "ui/_parts.svg" are shared and give no pictures. They are all loaded
        // first, since a new Catalogue copies the palette and digest of its outer one as they are
        // at that moment.
        const std::string sharedPrefix = folder + "_";
        for (const std::string& file : files) {
            if (file.starts_with(sharedPrefix)) shared->load(file, readFile(tree.fullPath(file)));
        }
        for (const std::string& file : files) {
            if (!file.starts_with(sharedPrefix)) addSource(tree, file, shared, jobs);
        }
    }
    return jobs;
}

}  // namespace drunvald::bake
