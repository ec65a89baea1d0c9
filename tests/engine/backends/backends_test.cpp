#include "engine/backends/backends.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <httplib.h>
#include <sndfile.h>

namespace drunvald {
namespace {

struct BackendsTest : testing::Test {
    BackendsTest() { std::filesystem::create_directories(root); }
    ~BackendsTest() override { std::filesystem::remove_all(root); }

    HttpReply exchange(const std::string& url, const std::string& trusted) {
        const auto client = makeHttpsClient(log, trusted);
        const Lifetime owner;
        std::optional<HttpReply> reply;
        client->post(owner, {.url = url, .body = "B hail E", .timeoutSeconds = 20}, [&](auto& got) { reply = got; });
        for (; !reply; usleep(1000)) client->poll();
        return *reply;
    }

    std::string root = testing::TempDir() + "drunvald_backends_" + std::to_string(getpid());
    Log log;
};

TEST_F(BackendsTest, OnlyATrustedServerIsSpokenTo) {
    const std::string certificate = root + "/cert.pem";
    const std::string key = root + "/key.pem";
    const std::string command = fmt::format(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=test "
        "-addext subjectAltName=IP:127.0.0.1 -out '{}' -keyout '{}' 2>/dev/null",
        certificate, key);
    ASSERT_EQ(std::system(command.c_str()), 0);
    httplib::SSLServer server(certificate.c_str(), key.c_str());
    server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.body, "text/plain");
    });
    const std::string url = fmt::format("https://127.0.0.1:{}/echo", server.bind_to_any_port("127.0.0.1"));
    std::thread serving([&] { server.listen_after_bind(); });

    const HttpReply trusted = exchange(url, certificate);
    EXPECT_EQ(trusted.status, HttpReply::kOk);
    EXPECT_EQ(trusted.text, "B hail E");
    const HttpReply untrusted = exchange(url, "");
    EXPECT_TRUE(untrusted.isError);
    EXPECT_EQ(untrusted.status, HttpReply::kNoAnswer);
    server.stop();
    serving.join();
}

TEST_F(BackendsTest, AnEffectEndsAStreamLoopsUntilFadedAndAMissingSoundIsLogged) {
    SF_INFO info{.frames = 0,
                 .samplerate = 44100,
                 .channels = 1,
                 .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                 .sections = 0,
                 .seekable = 0};
    SNDFILE* file = sf_open((root + "/blip.wav").c_str(), SFM_WRITE, &info);
    const std::vector<short> samples(4410);
    sf_write_short(file, samples.data(), std::ssize(samples));
    sf_close(file);

    setenv("ALSOFT_DRIVERS", "null", 1);
    const DiskFolder resources(root);
    const auto audio = makeAudio(resources, log);
    const auto fallsSilent = [&](int channel) {
        for (int wait = 0; wait < 1000 && audio->isActive(channel); ++wait, usleep(5000)) audio->poll();
        return !audio->isActive(channel);
    };
    audio->play(1, "blip.wav", {.loops = true, .streams = true});
    audio->play(17, "blip.wav", {});
    audio->play(18, "missing.wav", {});
    EXPECT_EQ(log.takeErrors().size(), 1U);
    EXPECT_TRUE(fallsSilent(17));
    EXPECT_TRUE(audio->isActive(1));
    audio->fadeOut(1, 50);
    EXPECT_TRUE(fallsSilent(1));
}

}  // namespace
}  // namespace drunvald
