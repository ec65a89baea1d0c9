/*
 * Checks a folder on the real disk and the delivery of HTTP replies. The folder tests share a
 * fixture whose root carries the process id, and the folder under test lies one level below it, so
 * a path that climbed out would land where the test can see it. One test forks a real process and
 * kills it in the middle of saving. The HTTP test needs no network: it posts, cancels and polls by
 * hand.
 */
#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/fakes/fake_system.h"

namespace drunvald {
namespace {

struct DiskFolderTest : testing::Test {
    ~DiskFolderTest() override { std::filesystem::remove_all(root); }

    std::string root = testing::TempDir() + "drunvald_folder_" + std::to_string(getpid());
    DiskFolder folder{root + "/inner"};
};

TEST_F(DiskFolderTest, NoPathLeadsOutside) {
    ASSERT_TRUE(DiskFolder(root).write("secret", "x"));
    ASSERT_TRUE(folder.write("a/b..c", "y"));
    EXPECT_EQ(folder.read("a/b..c"), "y");
    // From inner, a/../../secret goes one step down and two up and so names the file written
    // above, which makes a successful read a real escape.
    for (const char* path : {"../secret", "a/../../secret", "/secret", "..", "", "..\\secret"}) {
        EXPECT_FALSE(folder.read(path) || folder.write(path, "z") || folder.remove(path)) << path;
    }
}

TEST_F(DiskFolderTest, ARenameNeverReplacesAFileAndStaysInside) {
    ASSERT_TRUE(folder.write("box", "old"));
    ASSERT_TRUE(folder.write("taken", "kept"));
    EXPECT_FALSE(folder.rename("box", "taken"));
    EXPECT_FALSE(folder.rename("box", "../box"));
    EXPECT_FALSE(folder.rename("missing", "elsewhere"));
    EXPECT_EQ(folder.read("taken"), "kept");
    EXPECT_TRUE(folder.rename("box", "box.aside"));
    EXPECT_FALSE(folder.exists("box"));
    EXPECT_EQ(folder.read("box.aside"), "old");
}

TEST_F(DiskFolderTest, AKillDuringASaveLeavesAWholeFile) {
    const std::string before(200'000, 'a');
    const std::string after(300'000, 'b');
    ASSERT_TRUE(folder.write("box", before));
    // The waits grow from 300 to 6000 microseconds, so the kills fall at different moments of a
    // save.
    for (unsigned round = 1; round <= 20; ++round) {
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            // The child stays in this loop and so does not reach the fixture's destructor, which
            // would delete the folder under the parent.
            for (;;) folder.write("box", after);  // until the parent kills it
        }
        usleep(round * 300);
        kill(saver, SIGKILL);
        // The child must be gone before the read, or it could still be writing.
        waitpid(saver, nullptr, 0);
        const auto found = folder.read("box");
        ASSERT_TRUE(found == before || found == after);
    }
}

TEST(HttpClientTest, RepliesComeAtThePollAndOnlyToThoseWhoStillWait) {
    FakeHttp http;
    http.server = [](const HttpRequest& request) { return HttpReply{.text = request.body}; };
    Lifetime stays;
    Lifetime leaves;
    std::string heard;
    const auto hear = [&](const HttpReply& reply) { heard += reply.text; };
    HttpHandle cancelled{};
    // This callback runs first at the poll and cancels a request whose reply is already waiting.
    // It captures the handle by reference, since the handle is assigned only after this post.
    http.post(stays, {}, [&](const HttpReply&) { http.cancel(cancelled); });
    cancelled = http.post(stays, {.body = "cancelled"}, hear);
    http.post(leaves, {.body = "orphan"}, hear);
    http.post(stays, {.body = "wanted"}, hear);
    leaves.cancelAll();
    EXPECT_EQ(heard, "");
    http.poll();
    EXPECT_EQ(heard, "wanted");
}

}  // namespace
}  // namespace drunvald
