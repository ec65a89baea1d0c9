// The game's executable: makes the real outside world and the window, wires the subsystems together and runs the loop.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/application.h"
#include "app/game_services.h"
#include "app/settings_file.h"
#include "engine/backends/backends.h"
#include "engine/desktop/desktop_window.h"

namespace drunvald {
namespace {

constexpr Size kFirstWindowSize{1280, 720};

/// The baked resources lie beside the executable, so a build runs from wherever it is started.
std::string resourceFolder(const char* argumentZero) {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) program = std::filesystem::absolute(argumentZero);
    return (program.parent_path() / "assets").string();
}

int play(const std::string& resourcePath, std::span<const std::string_view> arguments) {
    // First, so that a machine without a display hears of that alone.
    DesktopWindow window("Drunvald", kFirstWindowSize);
    const std::optional<std::string> documentsPath = documentsDirectory();
    if (!documentsPath) {
        std::fputs("There is no home folder to keep the game's files in.\n", stderr);
        return 1;
    }
    Log log(Log::console);
    const GameSettings settings = readSettings(processEnvironment(), log);
    const LaunchSwitches switches = parseLaunchSwitches(arguments, log);

    DiskFolder resources(resourcePath);
    DiskFolder documents(*documentsPath);
    const auto http = makeHttpsClient(log, settings.trustedCertificate);
    const auto audio = makeAudio(resources, log);
    const auto keyring = makeKeyring(log);
    SystemWallClock wallClock;
    System system{log, resources, documents, *http, *audio, *keyring, wallClock, Platform::Win};

    Engine engine(system, window, window.pixelSize());
    GameState state(system);
    Frame frame(engine, state);
    GameServices services(engine, frame, settings.links);

    Application application(engine, frame);
    application.startUp(settings.serverAddress, switches);
    log.info("The game has started");
    window.run(engine);
    const ExitCause cause = engine.window.exitCause().value_or(ExitCause::PlayerChoice);
    log.info("The game has ended in the scene '{}': {}", engine.scenes.currentName(), exitCauseText(cause));
    engine.shutDown();
    return 0;
}

}  // namespace
}  // namespace drunvald

int main(int argc, char** argv) {
    try {
        const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
        return drunvald::play(drunvald::resourceFolder(argv[0]), arguments);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
