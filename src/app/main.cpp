// The game's executable: makes the real outside world and the window, wires the subsystems together and runs the loop.

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "app/application.h"
#include "app/bag_screens.h"
#include "app/campaign_menus.h"
#include "app/game_menus.h"
#include "app/online_services.h"
#include "app/scene_catalogue.h"
#include "app/settings_file.h"
#include "engine/backends/backends.h"
#include "engine/desktop/desktop_window.h"
#include "guardian/menu/guardian_menu_scene.h"
#include "guardian/menu/item_screen_popups.h"
#include "guardian/menu/other_guardian_menus.h"
#include "online/account_services.h"
#include "online/character_snapshot.h"
#include "online/requests.h"
#include "online/ui/leaderboard_popup.h"
#include "town/town_records.h"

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

int play(const std::string& resourcePath) {
    // First, so that a machine without a display hears of that alone.
    DesktopWindow window("Drunvald", kFirstWindowSize);
    const std::optional<std::string> documentsPath = documentsDirectory();
    if (!documentsPath) {
        std::fputs("There is no home folder to keep the game's files in.\n", stderr);
        return 1;
    }
    Log log(Log::console);
    const GameSettings settings = readSettings(processEnvironment(), log);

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
    Requests requests(state, engine.timers,
                      [&engine] { return dynamic_cast<RequestScreen*>(engine.scenes.current()); });
    AccountServices account(state, requests, engine.clock);
    RequestItemServer itemServer(engine, requests, account.levelResults, account.mirror);
    ItemRequests items(state, itemServer);
    GameMenus menus(frame, items, account.adventures);
    BagScreens bag(frame, items, account.upload);
    CampaignMenus campaign(frame, menus, account, bag);
    ItemScreenPopups guardianPopups(
        {.items = {.frame = frame, .requests = items, .upload = account.upload},
         .talents = {.frame = frame, .requests = requests, .upload = account.upload},
         .openEncyclopaedia = [&campaign](Group& view) { campaign.openEncyclopaedia(view); }});
    OtherGuardianMenus otherGuardians(frame, guardianPopups);
    CharacterSnapshot snapshots(state, requests, account.mirror, otherGuardians);
    const auto lookAtCharacter = [&snapshots](const LeaderboardEntry& row) {
        if (row.id) snapshots.getCharacterSnapshot(*row.id, SnapshotSummary{row.characterName, row.path, row.level});
    };
    // A reply that carries a board shows it over whatever scene is current; a tapped row shows that character.
    TownRecords townRecords(state.townbox, [&engine, &frame, &state, lookAtCharacter] {
        if (Scene* scene = engine.scenes.current()) {
            LeaderboardPopup::displayLeaderboard(frame, *scene, state.advbox.active(),
                                                 {.show = true, .onEntry = lookAtCharacter});
        }
    });
    account.mirror.screens = &townRecords;
    // The equipment screen shows the rebuilt boxes at once.
    account.placement.onRebuilt = [&engine] {
        if (auto* menu = dynamic_cast<GuardianMenuScene*>(engine.scenes.current())) menu->update();
    };
    defineScenes(engine.scenes, {.frame = frame,
                                 .requests = requests,
                                 .menus = menus,
                                 .campaign = campaign,
                                 .account = account,
                                 .items = items,
                                 .bag = bag,
                                 .guardianPopups = guardianPopups});

    Application application(engine, frame);
    application.startUp(settings.serverAddress);
    log.info("The game has started");
    window.run(engine);
    const ExitCause cause = engine.window.exitCause().value_or(ExitCause::PlayerChoice);
    log.info("The game has ended in the scene '{}': {}", engine.scenes.currentName(), exitCauseText(cause));
    engine.shutDown();
    return 0;
}

}  // namespace
}  // namespace drunvald

int main(int /*argc*/, char** argv) {
    try {
        return drunvald::play(drunvald::resourceFolder(argv[0]));
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
