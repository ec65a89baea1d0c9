// The local stand-in for the game server: drunvald-standin [--data <folder>] [--port <port>] [--wave-seed <seed>]

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>
#include <thread>

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include "engine/system/folder.h"
#include "standin/server/https_listener.h"

namespace {

namespace fs = std::filesystem;
using namespace drunvald;
using namespace drunvald::standin;

struct Options {
    fs::path data;
    int port = 0;
    /// Only tests name one, so that every level start rolls the same waves.
    std::optional<std::uint64_t> waveSeed;
};

fs::path defaultDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "drunvald-standin";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "drunvald-standin";
    }
    return {};
}

std::optional<Options> readOptions(int argc, char** argv) {
    Options options{.data = defaultDataFolder()};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        if (name == "--data") {
            options.data = argv[i + 1];
        } else if (name == "--port") {
            options.port = std::atoi(argv[i + 1]);
        } else if (name == "--wave-seed") {
            options.waveSeed = std::strtoull(argv[i + 1], nullptr, 10);
        } else {
            return std::nullopt;
        }
    }
    if (argc % 2 == 0 || options.data.empty()) return std::nullopt;
    return options;
}

/// Stops the listener on SIGINT or SIGTERM, so that the request under way is finished and the database closed.
std::jthread stopOnSignal(HttpsListener& listener, sigset_t signals) {
    return std::jthread([&listener, signals] {
        int received = 0;
        sigwait(&signals, &received);
        listener.stop();
    });
}

/// The game's baked resources lie beside both programs; the levels' tables are among them.
std::string campaignFolder(const char* argv0) {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) program = fs::absolute(argv0);
    return (program.parent_path() / "assets").string();
}

int run(const Options& options, const char* argv0) {
    // The database, its journal and the mail hold secrets of the players.
    umask(0077);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before any thread starts, so that every thread inherits it and only the waiting one takes them.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    Log log(Log::console);
    const DataFolder folder(options.data);
    folder.ensureCertificate();
    Database db(folder.database().string());
    SystemEntropy entropy;
    SystemWallClock clock;
    MailFile mail(folder.mail());
    DiskFolder resources(campaignFolder(argv0));
    ContentLibrary campaign(resources);
    GameServer server({.db = db,
                       .clock = clock,
                       .entropy = entropy,
                       .mailbox = mail,
                       .campaign = &campaign,
                       .waveSeed = options.waveSeed});
    HttpsListener listener(server, folder, log);
    const auto port = listener.bind(options.port);
    if (!port) {
        std::cerr << "The stand-in server cannot listen on 127.0.0.1.\n";
        return EXIT_FAILURE;
    }
    folder.writeClientSettings(*port);
    std::cerr << "The stand-in server listens on https://127.0.0.1:" << *port << "/\n";
    std::jthread watcher = stopOnSignal(listener, signals);
    listener.serve();
    // Wakes the watcher when the listener ended for another reason.
    pthread_kill(watcher.native_handle(), SIGINT);
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = readOptions(argc, argv);
    if (!options) {
        std::cerr << "Usage: drunvald-standin [--data <folder>] [--port <port>] [--wave-seed <seed>]\n";
        return EXIT_FAILURE;
    }
    try {
        return run(*options, argv[0]);
    } catch (const std::exception& error) {
        std::cerr << "The stand-in server stopped: " << error.what() << "\n";
        return EXIT_FAILURE;
    }
}
