/*
 * Bakes the game's sounds from their real sources and checks them against the sound table, against
 * bounds for level and length, and against a second bake. The jobs and the finished bytes are made
 * once for the suite, and the tests only read them. Bytes go from the jobs through makeAll() into
 * a map by path, and decode() turns them into samples that can be measured.
 */
#include <atomic>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include <gmock/gmock.h>
#include <sndfile.h>

#include "bake/sound/sound_jobs.h"
#include "frame/state/sounds.h"
#include "sound_support.h"

namespace drunvald::bake {
namespace {

// Decibels against full scale: the loudest sample has to lie between about 0.03 and 0.71.
constexpr double kHighestPeakDb = -3;
constexpr double kQuietestPeakDb = -30;
constexpr double kShortestMusic = 60;
constexpr double kLongestMusic = 90;
/// A click stands out from the steps around it many times over.
constexpr double kLargestSeamInSteps = 4;

/// The sources of the sounds as they lie in the repository, and their jobs.
SourceTree soundSources() {
    SourceTree tree{DRUNVALD_ASSET_SOURCES};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.root + "/sounds")) {
        // Names are kept relative to the root and with forward slashes on every platform.
        if (entry.is_regular_file()) tree.files.push_back(entry.path().lexically_relative(tree.root).generic_string());
    }
    return tree;
}

// The workers share one counter. Each next++ hands an index to a single worker, and the list has
// its full size from the start, so no two threads write the same entry.
std::map<std::string, std::string> makeAll(const std::vector<Job>& jobs) {
    std::vector<std::string> made(jobs.size());
    std::atomic<std::size_t> next = 0;
    // hardware_concurrency() may give 0 when the number is unknown, and one worker is needed at
    // least.
    std::vector<std::jthread> workers(std::max(1U, std::thread::hardware_concurrency()));
    for (std::jthread& worker : workers) {
        worker = std::jthread([&] {
            for (std::size_t i = next++; i < jobs.size(); i = next++) made[i] = jobs[i].prepare().make();
        });
    }
    // Destroying a jthread joins it, so all the work is done before the results are moved out
    // below.
    workers.clear();
    std::map<std::string, std::string> files;
    for (std::size_t i = 0; i < jobs.size(); ++i) files[jobs[i].path] = std::move(made[i]);
    return files;
}

class GameSounds : public testing::Test {
protected:
    static void SetUpTestSuite() {
        jobs_ = new std::vector<Job>(soundJobs(soundSources()));
        baked_ = new std::map<std::string, std::string>(makeAll(*jobs_));
    }
    static void TearDownTestSuite() {
        delete baked_;
        delete jobs_;
    }

    static std::set<std::string> tableFiles() {
        std::set<std::string> files;
        // Rows that share a file count once. The prefix makes the names comparable with the paths
        // of the jobs.
        for (const SoundRow& row : soundTable()) files.insert("sounds/" + std::string(row.file));
        return files;
    }

    static inline std::vector<Job>* jobs_ = nullptr;
    static inline std::map<std::string, std::string>* baked_ = nullptr;
};

int formatFor(const std::string& path) {
    if (path.ends_with(".wav")) return SF_FORMAT_WAV;
    if (path.ends_with(".mp3")) return SF_FORMAT_MPEG;
    return SF_FORMAT_OGG;
}

TEST_F(GameSounds, EveryFileOfTheTableIsMadeAndDecodesWithinItsBounds) {
    const std::set<std::string> files = tableFiles();
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const auto made = baked_->find(file);
        ASSERT_NE(made, baked_->end()) << "no recipe makes it";
        const Decoded sound = decode(made->second);
        EXPECT_EQ(sound.format, formatFor(file));
        EXPECT_EQ(sound.sampleRate, 44100);
        EXPECT_GT(sound.frames(), 0);
        EXPECT_LE(sound.peakDb(), kHighestPeakDb);
        EXPECT_GE(sound.peakDb(), kQuietestPeakDb);
        if (file.ends_with(".ogg")) {
            EXPECT_EQ(sound.channels, 2);
            EXPECT_GE(sound.seconds(), kShortestMusic);
            EXPECT_LE(sound.seconds(), kLongestMusic);
            // If neighbouring frames near the ends differ by 0.01 on average, the jump from the
            // last frame to the first may be 0.04.
            EXPECT_LE(sound.seamJump(), kLargestSeamInSteps * sound.usualStepNearSeam()) << "the loop clicks";
        }
    }
    // Nothing is made that the game never asks for.
    for (const auto& [path, bytes] : *baked_) EXPECT_TRUE(files.contains(path)) << path;
}

TEST_F(GameSounds, TwoBakesGiveTheSameBytes) {
    // Every effect, and one piece of music: the others go the same way through the same code.
    std::vector<Job> again;
    bool hasMusic = false;
    for (const Job& job : *jobs_) {
        const bool isMusic = job.path.ends_with(".ogg");
        // The first piece of music is kept and later ones are passed over; effects always go on to
        // the list.
        if (isMusic && hasMusic) continue;
        hasMusic = hasMusic || isMusic;
        again.push_back(job);
    }
    ASSERT_TRUE(hasMusic);
    // The comparison sits inside EXPECT_TRUE so that a failure prints the path and not the bytes
    // of both files.
    for (const auto& [path, bytes] : makeAll(again)) EXPECT_TRUE(bytes == baked_->at(path)) << path;
}

}  // namespace
}  // namespace drunvald::bake
