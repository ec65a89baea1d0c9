/*
 * Lists the bake jobs for a tree's sound recipes and scores. A recipe file is cut into blocks, one
 * job for each sound, and a score becomes one job together with the shared files of its folder.
 * The work comes in stages: listing reads the files and checks the output names, running a job
 * parses the text and returns a Recipe with its digest, and the function inside that Recipe
 * renders and encodes. The lambdas own what they need through shared pointers and copies, because
 * the locals of the listing functions are gone by the time they run.
 */
#include "bake/sound/sound_jobs.h"

#include <map>

#include <fmt/format.h>

#include "bake/sound/encode.h"
#include "bake/sound/recipe.h"
#include "bake/sound/score.h"
#include "bake/text.h"

namespace drunvald::bake {
namespace {

/// Raise this when the same recipe starts to give other samples, or caches will hand out the old sounds.
constexpr std::uint64_t kSynthVersion = 1;
const std::string kFolder = "sounds/";

/// The lines of one "sound" of a recipe file, with the file's own defaults before them.
struct EffectBlock {
    std::string name;
    // Number of the "sound" line itself, counted from 1. The defaults have no such line and stay
    // at 0, so their first line counts as 1.
    int firstLine = 0;
    std::vector<std::string> lines;
};

// Settings of the file go in first and those of the block after them, so a sound can override the
// file's loudness and reverb.
Effect effectOf(const EffectBlock& defaults, const EffectBlock& block) {
    Effect effect;
    // Raised before each line is parsed: with the "sound" line at 12, the first line below it
    // reports as 13. This works only because blank lines stay in the block.
    int lineNumber = defaults.firstLine;
    try {
        for (const std::string& line : defaults.lines) {
            ++lineNumber;
            if (!line.empty() && !parseSoundSetting(line, effect.loudnessDb, effect.room))
                throw BakeError("before the first sound stand only \"loud\" and \"reverb\"");
        }
        lineNumber = block.firstLine;
        for (const std::string& line : block.lines) {
            ++lineNumber;
            if (line.empty() || parseSoundSetting(line, effect.loudnessDb, effect.room)) continue;
            effect.layers.push_back(parseLayer(line, false));
        }
    } catch (const std::exception& error) {
        throw BakeError(fmt::format("line {}: {}", lineNumber, error.what()));
    }
    // Thrown outside the try block, so the message does not get a second "line" prefix.
    if (effect.layers.empty()) throw BakeError(fmt::format("line {}: the sound has no layer", block.firstLine));
    return effect;
}

// Runs while the jobs are being listed, so a wrong ending stops the bake before that job exists.
Container containerFor(const std::string& name, const std::string& file) {
    const auto container = containerOf(name);
    if (!container) throw BakeError(fmt::format("{}: \"{}\" is no .wav, .mp3 or .ogg", file, name));
    return *container;
}

// Chains name and lines, each digest seeding the next, so their order counts. The line number is
// left out: moving a sound within its file keeps its digest.
std::uint64_t digestOf(const EffectBlock& block, std::uint64_t seed) {
    std::uint64_t sum = digest(block.name, seed);
    // Blank lines and comments change no sound.
    for (const std::string& line : block.lines) {
        if (!line.empty()) sum = digest(line, sum);
    }
    return sum;
}

void addEffects(const SourceTree& tree, const std::string& file, std::vector<Job>& jobs) {
    const std::string text = readFile(tree.fullPath(file));
    // The first block collects the defaults, so blocks.back() is valid even before a "sound" line
    // turns up.
    std::vector<EffectBlock> blocks(1);
    int lineNumber = 0;
    // The bound includes text.size(), so text after the last newline is read too. For "ab\n" the
    // starts are 0 and 3, giving "ab" and an empty line, and then 4 ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line(withoutComment(std::string_view(text).substr(start, end - start)));
        ++lineNumber;
        start = end + 1;
        if (line.starts_with("sound ")) {
            blocks.push_back({std::string(trimmed(line.substr(6))), lineNumber, {}});
        } else {
            blocks.back().lines.push_back(line);
        }
    }
    const auto defaults = std::make_shared<const EffectBlock>(blocks.front());
    // Covers the whole file, so an edit to one sound changes the inputs of its neighbours too. The
    // narrower sum inside the job covers just the defaults and the job's own block.
    const std::uint64_t inputs = digest(text);
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        const auto block = std::make_shared<const EffectBlock>(blocks[i]);
        const Container container = containerFor(block->name, file);
        jobs.push_back({kFolder + block->name, file, inputs, [defaults, block, container] {
                            const Effect effect = effectOf(*defaults, *block);
                            const std::uint64_t sum =
                                digestOf(*block, digestOf(*defaults, kSynthVersion + static_cast<int>(container)));
                            // The seed comes from the name alone, so a sound keeps its noise while
                            // its layers are being tuned.
                            return Recipe{sum, [effect, container, seed = digest(block->name)] {
                                              return encode(renderEffect(effect, seed), 1, container);
                                          }};
                        }});
    }
}

/// The shared files of each folder, read once.
using SharedScores = std::map<std::string, std::vector<std::pair<std::string, std::string>>>;

// Keeps the slash: "a/b.score" gives "a/". Without a slash rfind returns npos, adding 1 wraps it
// to 0, and the folder is empty.
std::string folderOf(const std::string& file) {
    return file.substr(0, file.rfind('/') + 1);
}

bool isShared(const std::string& file) {
    return file.substr(file.rfind('/') + 1).starts_with('_');
}

// The first line of exactly two words that begins with "music" wins.
std::string outputOf(const std::string& file, const std::string& text) {
    for (const std::string& line : split(text, '\n')) {
        const std::vector<std::string> words = split(withoutComment(line), ' ');
        if (words.size() == 2 && words[0] == "music") return words[1];
    }
    throw BakeError(fmt::format("{}: a score needs a line \"music NAME.ogg\"", file));
}

void addMusic(const SourceTree& tree, const std::string& file, const SharedScores& shared, std::vector<Job>& jobs) {
    // The ScoreText views made later point into these strings, so the job has to keep them alive
    // while it parses.
    auto texts = std::make_shared<std::vector<std::pair<std::string, std::string>>>();
    if (const auto found = shared.find(folderOf(file)); found != shared.end()) *texts = found->second;
    // The score goes last, because the parser needs the shared instruments before the score that
    // uses them.
    texts->emplace_back(file, readFile(tree.fullPath(file)));
    const std::string name = outputOf(file, texts->back().second);
    const Container container = containerFor(name, file);
    std::uint64_t inputs = kSynthVersion + static_cast<int>(container);
    // Paths count as well as texts, so editing or renaming a shared file changes every score of
    // its folder. The result is also the render seed, which means such an edit changes the noise
    // too.
    for (const auto& [source, text] : *texts) inputs = digest(text, digest(source, inputs));
    jobs.push_back({kFolder + name, file, inputs, [texts, inputs, container] {
                        std::vector<ScoreText> parts;
                        for (const auto& [source, text] : *texts) parts.push_back({source, text});
                        auto score = std::make_shared<const Score>(parseScore(parts));
                        return Recipe{inputs, [score, container, seed = inputs] {
                                          return encode(renderMusic(*score, seed), 2, container);
                                      }};
                    }});
}

}  // namespace

std::vector<Job> soundJobs(const SourceTree& tree) {
    std::vector<Job> jobs;
    SharedScores shared;
    // A pass of its own: a score may come before its shared files in the tree's order, and
    // addMusic needs them all collected.
    for (const std::string& file : tree.files) {
        if (file.ends_with(".score") && isShared(file)) {
            shared[folderOf(file)].emplace_back(file, readFile(tree.fullPath(file)));
        }
    }
    for (const std::string& file : tree.files) {
        if (file.ends_with(".sounds")) addEffects(tree, file, jobs);
        if (file.ends_with(".score") && !isShared(file)) addMusic(tree, file, shared, jobs);
    }
    return jobs;
}

}  // namespace drunvald::bake
