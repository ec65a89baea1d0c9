/*
 * Tries the real HTTPS client and the real audio output instead of fakes. Requests go to a small
 * server on loopback that runs in a thread of its own, while the client moves on only when the
 * test polls it. Sounds are written to a temporary folder and played without a sound card. Since
 * real time passes, every wait for a sound or for the held answer has an upper limit, and the
 * fixture's folder is removed with everything in it.
 */
#include "engine/backends/backends.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <gmock/gmock.h>
#include <httplib.h>
#include <sndfile.h>

namespace drunvald {
namespace {

struct BackendsTest : testing::Test {
    BackendsTest() { std::filesystem::create_directories(root); }
    ~BackendsTest() override { std::filesystem::remove_all(root); }

    // Sends one request and blocks until its reply is in. The client makes progress only inside
    // poll(), and the loop has no limit of its own: it relies on a failure or the timeout being
    // reported as a reply too.
    HttpReply exchange(const std::string& url, const std::string& trusted, int timeoutSeconds = 20) {
        const auto client = makeHttpsClient(log, trusted);
        const Lifetime owner;
        std::optional<HttpReply> reply;
        client->post(owner, {.url = url, .body = "B hail E", .timeoutSeconds = timeoutSeconds},
                     [&](auto& got) { reply = got; });
        for (; !reply; usleep(1000)) client->poll();
        return *reply;
    }

    // The process id keeps test processes running side by side from sharing a folder and deleting
    // each other's files.
    std::string root = testing::TempDir() + "drunvald_backends_" + std::to_string(getpid());
    Log log;
};

/// An HTTPS server on loopback with a certificate of its own, made for the test. `/echo` answers with the request's
/// body; `/slow` answers "late" once `release` is set.
struct LoopbackServer {
    explicit LoopbackServer(const std::string& folder) : certificate(folder + "/cert.pem"), key(folder + "/key.pem") {
        const std::string command = fmt::format(
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=test "
            "-addext subjectAltName=IP:127.0.0.1 -out '{}' -keyout '{}' 2>/dev/null",
            certificate, key);
        isReady = std::system(command.c_str()) == 0;
        // Without a certificate there is neither server nor thread, and the destructor returns
        // early; tests must check isReady first.
        if (!isReady) return;
        server = std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str());
        server->Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.body, "text/plain");
        });
        server->Post("/slow", [this](const httplib::Request&, httplib::Response& response) {
            // Waits for about ten seconds at most, so the handler ends even if release is never
            // set.
            for (int wait = 0; wait < 10'000 && !release; ++wait) usleep(1000);
            response.set_content("late", "text/plain");
        });
        // Binding happens before the thread starts, so the chosen port is known and the address
        // complete when the constructor returns.
        address = fmt::format("https://127.0.0.1:{}/", server->bind_to_any_port("127.0.0.1"));
        serving = std::thread([this] { server->listen_after_bind(); });
    }
    ~LoopbackServer() {
        // Comes first so that a handler still waiting in /slow can finish; otherwise the join
        // would be held up until its wait ran out. The thread must be joined before it is
        // destroyed, or the program would terminate.
        release = true;
        if (!server) return;
        server->stop();
        serving.join();
    }

    std::string certificate;
    std::string key;
    bool isReady = false;
    // Atomic because the test's thread sets it while a server thread reads it.
    std::atomic<bool> release = false;
    std::unique_ptr<httplib::SSLServer> server;
    std::string address;
    std::thread serving;
};

TEST_F(BackendsTest, OnlyATrustedServerIsSpokenTo) {
    LoopbackServer server(root);
    ASSERT_TRUE(server.isReady);
    const std::string url = server.address + "echo";

    const HttpReply trusted = exchange(url, server.certificate);
    EXPECT_EQ(trusted.status, HttpReply::kOk);
    EXPECT_EQ(trusted.text, "B hail E");
    // The same server, but its self-made certificate is not handed over, so the exchange fails
    // before any answer.
    const HttpReply untrusted = exchange(url, "");
    EXPECT_TRUE(untrusted.isError);
    EXPECT_EQ(untrusted.status, HttpReply::kNoAnswer);
}

// The game tells the player a failed exchange apart from a server that kept its answer for too long.
TEST_F(BackendsTest, ARequestThatRunsOutOfTimeGotNoAnswerButDidNotFail) {
    LoopbackServer server(root);
    ASSERT_TRUE(server.isReady);
    // The limit of one second runs out long before the handler gives up waiting, so the timeout
    // decides the outcome.
    const HttpReply late = exchange(server.address + "slow", server.certificate, 1);
    EXPECT_EQ(late.status, HttpReply::kNoAnswer);
    EXPECT_FALSE(late.isError);
}

TEST_F(BackendsTest, ASlowServerNeverHoldsUpTheGameAndACancelledRequestIsNeverHeard) {
    using Clock = std::chrono::steady_clock;
    // The server holds its answer back this long, so a poll that waited for it would take as long. The handshake's own
    // arithmetic is done within a poll; it takes a few milliseconds, more under the sanitizers on a busy machine.
    constexpr auto kWaiting = std::chrono::milliseconds(400);
    constexpr auto kLongestPoll = kWaiting / 4;
    LoopbackServer server(root);
    ASSERT_TRUE(server.isReady);
    const auto client = makeHttpsClient(log, server.certificate);
    const Lifetime owner;
    std::vector<std::string> heard;
    const auto hear = [&](const HttpReply& reply) { heard.push_back(reply.text); };
    client->post(owner, {.url = server.address + "slow", .timeoutSeconds = 20}, hear);
    // Both requests use the same callback, so an answer to the cancelled one would show up as a
    // second "late".
    const HttpHandle cancelled = client->post(owner, {.url = server.address + "slow", .timeoutSeconds = 20}, hear);

    Clock::duration longestPoll{};
    const auto poll = [&] {
        const auto start = Clock::now();
        client->poll();
        // Measured before the sleep, so only the time inside the client counts.
        longestPoll = std::max(longestPoll, Clock::now() - start);
        usleep(1000);
    };
    int pollsWhileWaiting = 0;
    for (const auto start = Clock::now(); Clock::now() - start < kWaiting; ++pollsWhileWaiting) poll();
    EXPECT_TRUE(heard.empty());
    // Twenty polls in 400 ms is a low bar that a slow machine can still clear, yet a blocking
    // client would manage only one or two.
    EXPECT_GT(pollsWhileWaiting, 20);
    // Cancelled while the server still holds both answers, so neither can have arrived yet.
    client->cancel(cancelled);
    server.release = true;
    for (int wait = 0; wait < 10'000 && heard.empty(); ++wait) poll();
    // A late answer to the cancelled request gets these hundred polls to turn up before the list
    // is compared.
    for (int more = 0; more < 100; ++more) poll();
    EXPECT_EQ(heard, std::vector<std::string>{"late"});
    EXPECT_LT(longestPoll, kLongestPoll);
}

TEST_F(BackendsTest, AnEffectEndsAStreamLoopsUntilFadedAndAMissingSoundIsLogged) {
    SF_INFO info{.frames = 0,
                 .samplerate = 44100,
                 .channels = 1,
                 .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                 .sections = 0,
                 .seekable = 0};
    SNDFILE* file = sf_open((root + "/blip.wav").c_str(), SFM_WRITE, &info);
    // A tenth of a second of silence: 4410 zero samples at 44100 a second.
    const std::vector<short> samples(4410);
    sf_write_short(file, samples.data(), std::ssize(samples));
    // Closing completes the file, so it has to come before the file is read back.
    sf_close(file);
    const auto wave = DiskFolder(root).read("blip.wav");
    ASSERT_TRUE(wave);
    constexpr std::size_t kHeaderBytes = 44;
    // Only the header is kept, which gives a file that starts as a proper WAV but holds no sound.
    DiskFolder(root).write("headless.wav", wave->substr(0, kHeaderBytes));
    DiskFolder(root).write("noise.wav", std::string(2000, 'x'));

    // Makes OpenAL Soft play into nothing, so no sound device is needed; it has to be set before
    // the audio is made.
    setenv("ALSOFT_DRIVERS", "null", 1);
    const DiskFolder resources(root);
    const auto audio = makeAudio(resources, log);
    // Polls for up to about five seconds and tells whether the channel stopped in that time.
    const auto fallsSilent = [&](int channel) {
        for (int wait = 0; wait < 1000 && audio->isActive(channel); ++wait, usleep(5000)) audio->poll();
        return !audio->isActive(channel);
    };
    audio->play(1, "blip.wav", {.loops = true, .streams = true});
    audio->play(17, "blip.wav", {});
    for (const char* broken : {"missing.wav", "headless.wav", "noise.wav"}) {
        // Each broken file is played twice but may be logged once. takeErrors() empties the list,
        // so the next file is counted from zero.
        audio->play(18, broken, {});
        audio->play(19, broken, {});
        EXPECT_FALSE(audio->isActive(18));
        const auto errors = log.takeErrors();
        ASSERT_EQ(errors.size(), 1U) << broken;
        EXPECT_THAT(errors[0], testing::HasSubstr(broken));
    }
    EXPECT_TRUE(fallsSilent(17));
    // The one-shot of the same file has ended by now, so only looping can keep this channel
    // active.
    EXPECT_TRUE(audio->isActive(1));
    audio->fadeOut(1, 50);
    EXPECT_TRUE(fallsSilent(1));
}

}  // namespace
}  // namespace drunvald
