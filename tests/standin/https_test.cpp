/*
 * Runs a real HTTPS exchange over loopback: the fixture makes a certificate in a folder of its
 * own, a listener serves the fixture's game server on a second thread, and a client posts form
 * requests to it. A client given the certificate must be able to register an account, while one
 * not given it must end with an error and no answer. The listener is bound first, because its port
 * goes into both the client settings and the request URL.
 */
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/backends/backends.h"
#include "standin/server/https_listener.h"
#include "tests/standin/server_fixture.h"

namespace drunvald::standin {
namespace {

namespace fs = std::filesystem;

struct HttpsTest : ServerTest {
    HttpsTest() { folder.ensureCertificate(); }
    ~HttpsTest() override { fs::remove_all(folder.root()); }

    HttpReply exchange(int port, const std::string& path, const std::string& body, const std::string& trusted) {
        const auto client = makeHttpsClient(log, trusted);
        const Lifetime owner;
        std::optional<HttpReply> reply;
        const HttpRequest request{
            .url = fmt::format("https://127.0.0.1:{}{}", port, path),
            .headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept-Language", "en-US"}},
            .body = body,
            .timeoutSeconds = 20};
        client->post(owner, request, [&](const HttpReply& got) { reply = got; });
        // The loop has no limit of its own: it ends only when the callback has filled reply, so
        // the client must call back on failure too.
        for (; !reply; usleep(1000)) client->poll();
        return *reply;
    }

    DataFolder folder{testing::TempDir() + "drunvald_standin_" + std::to_string(getpid())};
    Log log;
};

TEST_F(HttpsTest, TheGamesClientRegistersOverLoopbackAndTrustsOnlyTheMadeCertificate) {
    EXPECT_EQ(fs::status(folder.key()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(folder.root()).permissions() & fs::perms::all, fs::perms::owner_all);

    HttpsListener listener(server, folder, log);
    const auto port = listener.bind(0);
    ASSERT_TRUE(port);
    // Checks below this use EXPECT, since an ASSERT would return before join(), and destroying a
    // joinable std::thread ends the process.
    std::thread serving([&] { listener.serve(); });

    folder.writeClientSettings(*port);
    std::ifstream settings(folder.clientSettings());
    const std::string written((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    EXPECT_NE(written.find(fmt::format("server_address = https://127.0.0.1:{}/\n", *port)), std::string::npos);
    EXPECT_NE(written.find("trusted_certificate = " + fs::absolute(folder.certificate()).string()), std::string::npos);

    const HttpReply registered =
        exchange(*port, "/accounts/register/", "B ann secret1 nomail p1.0.207.1 E", folder.certificate().string());
    EXPECT_EQ(registered.status, HttpReply::kOk);
    EXPECT_EQ(registered.text,
              "REGISTERED"
              "ann;");
    const HttpReply untrusted = exchange(*port, "/accounts/login/", "B ann|ann secret1 p1.0.207.1 E", "");
    EXPECT_TRUE(untrusted.isError);
    EXPECT_EQ(untrusted.status, HttpReply::kNoAnswer);

    listener.stop();
    serving.join();
}

}  // namespace
}  // namespace drunvald::standin
