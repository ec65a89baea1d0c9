/*
 * Brings an output folder in line with a source folder, doing only the work that has changed since
 * the last bake. bakeAll reads the ledger of that bake, findJobs collects the jobs of each kind,
 * runJobs spreads them over threads, and a new ledger is written at the end. For one job, runJob
 * compares input digests, then recipe digests, then looks in the cache, and only after that makes
 * the bytes. A job that fails becomes an error in the report, while a bad or doubled output path
 * stops the bake before it writes anything.
 */
#include "bake/bakery.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <fmt/format.h>

#include "bake/art/art_jobs.h"
#include "bake/job.h"
#include "bake/sound/sound_jobs.h"
#include "bake/text.h"

namespace drunvald::bake {
namespace {

namespace fs = std::filesystem;

std::vector<Job> copyJobs(const SourceTree& tree) {
    std::vector<Job> jobs;
    for (const std::string& file : tree.files) {
        if (!file.ends_with(".scml") && !file.ends_with(".txt")) continue;
        const std::string bytes = readFile(tree.fullPath(file));
        // Each job may be asked more than once, so it hands out copies of what it holds.
        const Recipe recipe{digest(bytes), [bytes] { return std::string(bytes); }};
        jobs.push_back({file, file, recipe.digest, [recipe] { return Recipe(recipe); }});
    }
    return jobs;
}

constexpr JobKind kJobKinds[] = {artJobs, soundJobs, copyJobs};

/// What an output was last made from.
struct Stamp {
    // Digest of the output path, the job's inputs and the baker together; a match ends the job
    // before `prepare`.
    std::uint64_t inputs = 0;
    std::uint64_t recipe = 0;
};
using Ledger = std::map<std::string, Stamp>;

struct Outcome {
    enum Kind { Kept, Made, FromCache, Failed } kind = Kept;
    Stamp stamp;
    std::string error;
};

Ledger readLedger(const std::string& path) {
    Ledger ledger;
    std::ifstream file(path);
    Stamp stamp;
    // The path stands last on its line, so it may hold spaces. A missing ledger reads as an empty
    // one, and every job is then looked at afresh.
    for (std::string output; file >> stamp.inputs >> stamp.recipe >> std::ws && std::getline(file, output);) {
        ledger[output] = stamp;
    }
    return ledger;
}

void writeLedger(const std::string& path, const Ledger& ledger) {
    std::string text;
    for (const auto& [output, stamp] : ledger) text += fmt::format("{} {} {}\n", stamp.inputs, stamp.recipe, output);
    writeFile(path, text);
}

std::vector<Job> findJobs(const std::string& root) {
    SourceTree tree{root};
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) tree.files.push_back(entry.path().lexically_relative(root).generic_string());
    }
    // A folder is walked in no fixed order; sorting keeps jobs and error messages in the same
    // order on each bake.
    std::ranges::sort(tree.files);

    std::vector<Job> jobs;
    for (const JobKind kind : kJobKinds) std::ranges::move(kind(tree), std::back_inserter(jobs));
    std::map<std::string, std::string> makers;
    for (const Job& job : jobs) {
        // The path is joined to the output folder for writing, and by a later bake for removal, so
        // it must not lead outside. Two dots are refused anywhere, even in "a..b".
        if (job.path.empty() || job.path.starts_with('/') || job.path.find("..") != job.path.npos) {
            throw BakeError(fmt::format("{}: \"{}\" is no path within the resource folder", job.source, job.path));
        }
        if (const auto [other, isNew] = makers.emplace(job.path, job.source); !isNew) {
            throw BakeError(fmt::format("{} and {} both make {}", other->second, job.source, job.path));
        }
    }
    return jobs;
}

// Exceptions end here as a Failed outcome, since one that escaped a worker thread would end the
// whole program. Its stamp stays blank, so the next bake tries the job again.
Outcome runJob(const Job& job, const BakeOrder& order, const Ledger& ledger) try {
    const std::string output = order.output + "/" + job.path;
    const auto entry = ledger.find(job.path);
    // A stamp counts only while its output exists, so a deleted file is made again.
    const Stamp before = entry != ledger.end() && fs::exists(output) ? entry->second : Stamp{};
    const std::uint64_t inputs = digest(job.path, job.inputDigest ^ order.bakerDigest);
    if (before.inputs == inputs) return {Outcome::Kept, before};

    const Recipe recipe = job.prepare();
    const Stamp stamp{inputs, recipe.digest};
    // The inputs changed but the result did not: the file stays, and the new stamp lets the next
    // bake stop at the first check.
    if (before.recipe == recipe.digest) return {Outcome::Kept, stamp};

    const std::string cached = fmt::format("{}/{:016x}", order.cache, recipe.digest);
    const bool isCached = !order.cache.empty() && fs::exists(cached);
    const std::string bytes = isCached ? readFile(cached) : recipe.make();
    writeFile(output, bytes);
    if (!isCached && !order.cache.empty()) writeFile(cached, bytes);
    return {isCached ? Outcome::FromCache : Outcome::Made, stamp};
} catch (const std::exception& error) {
    return {Outcome::Failed, {}, fmt::format("{} ({}): {}", job.source, job.path, error.what())};
}

std::vector<Outcome> runJobs(const std::vector<Job>& jobs, const BakeOrder& order, const Ledger& ledger) {
    std::vector<Outcome> outcomes(jobs.size());
    std::atomic<std::size_t> next = 0;
    std::vector<std::jthread> workers(std::max(1U, std::thread::hardware_concurrency()));
    for (std::jthread& worker : workers) {
        worker = std::jthread([&] {
            // The counter hands out each index once, so every worker writes to outcomes of its own
            // and no lock is needed. The vector has its full size beforehand and never moves.
            for (std::size_t i = next++; i < jobs.size(); i = next++) outcomes[i] = runJob(jobs[i], order, ledger);
        });
    }
    // Joins the threads; the outcomes must be complete before they are returned.
    workers.clear();
    return outcomes;
}

}  // namespace

BakeReport bakeAll(const BakeOrder& order) {
    const std::string ledgerPath = order.output + "/.baked";
    const Ledger before = readLedger(ledgerPath);
    const std::vector<Job> jobs = findJobs(order.sources);
    const std::vector<Outcome> outcomes = runJobs(jobs, order, before);

    BakeReport report;
    Ledger after;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        // Failed jobs are entered too, so the loop below does not remove what they made in an
        // earlier bake.
        after[jobs[i].path] = outcomes[i].stamp;
        report.made += outcomes[i].kind == Outcome::Made;
        report.fromCache += outcomes[i].kind == Outcome::FromCache;
        if (outcomes[i].kind == Outcome::Failed) report.errors.push_back(outcomes[i].error);
    }
    for (const auto& [path, stamp] : before) {
        if (!after.contains(path)) report.removed += fs::remove(order.output + "/" + path);
    }
    // Written last: if a bake breaks off earlier, the old ledger stands and the changed jobs are
    // looked at again.
    writeLedger(ledgerPath, after);
    return report;
}

}  // namespace drunvald::bake
