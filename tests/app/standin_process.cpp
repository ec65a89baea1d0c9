#include "tests/app/standin_process.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"

namespace drunvald {
namespace {

namespace fs = std::filesystem;

/// Its first start makes a key and a certificate, which a busy machine under the sanitizers takes its time over.
constexpr auto kLongestStart = std::chrono::seconds(120);

std::string readFile(const fs::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

StandinProcess::StandinProcess(const std::string& program, const std::string& dataFolder,
                               std::optional<std::uint64_t> waveSeed) {
    const fs::path written = fs::path(dataFolder) / "client-settings.conf";
    // A file left by an earlier run would end the wait at once with old settings.
    fs::remove(written);
    std::string data = dataFolder;
    std::string port = "0";
    std::string dataName = "--data";
    std::string portName = "--port";
    std::string name = program;
    std::string seedName = "--wave-seed";
    std::string seed = waveSeed ? std::to_string(*waveSeed) : "";
    // posix_spawn wants writable char pointers, so these point into the named strings above, which
    // must outlive the call.
    std::vector<char*> arguments = {name.data(), dataName.data(), data.data(), portName.data(), port.data()};
    if (waveSeed) arguments.insert(arguments.end(), {seedName.data(), seed.data()});
    arguments.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, arguments.data(), environ) != 0) {
        throw std::runtime_error("cannot start " + program);
    }
    // The file may be read while it is being written: its last line names the certificate.
    const auto deadline = std::chrono::steady_clock::now() + kLongestStart;
    Log log;
    while (settings_.trustedCertificate.empty()) {
        int status = 0;
        // This call has already reaped the child, so its id must be forgotten before it can be
        // signalled again.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("the stand-in server ended at its start");
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // A constructor that throws never reaches the destructor, so the child is stopped
            // here.
            stop();
            throw std::runtime_error("the stand-in server never listened");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (fs::exists(written)) settings_ = parseSettings(readFile(written), log, written.parent_path().string());
    }
}

StandinProcess::~StandinProcess() {
    stop();
}

void StandinProcess::stop() {
    // Also keeps kill() from getting -1 or 0, which would signal many processes instead of one.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace drunvald
