/*
 * Registers a maker for each scene under the name by which the game goes to it. Simple scenes are
 * defined by their type and constructor arguments, the others by a lambda that adds the scene to
 * its parent group and returns it. The makers run long after this function has returned, so they
 * hold references to the long-lived services and own copies of whatever is local here.
 */
#include "app/scene_catalogue.h"

#include <chrono>

#include "app/application.h"
#include "app/bag_screens.h"
#include "app/game_menus.h"
#include "battle/battle_scene.h"
#include "campaign/ui/world_map_scene.h"
#include "chat/ui/chat_scene.h"
#include "frame/ui/loading_scene.h"
#include "guardian/menu/guardian_menu_scene.h"
#include "online/account_services.h"
#include "online/character_snapshot.h"
#include "online/requests.h"
#include "online/ui/adventure_slots_scene.h"
#include "online/ui/guardian_creation_scene.h"
#include "online/ui/login_scene.h"
#include "online/ui/main_menu_scene.h"
#include "talents/ui/talent_popup.h"

namespace drunvald {
namespace {

// The steady clock does not jump when the system time is changed. Its starting point is
// unspecified, so only the difference of two readings means anything; fractions of a millisecond
// are kept.
double steadyMilliseconds() {
    using Milliseconds = std::chrono::duration<double, std::milli>;
    return Milliseconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void defineScenes(Scenes& scenes, const SceneServices& services) {
    Frame& frame = services.frame;
    Requests& requests = services.requests;
    GameMenus& menus = services.menus;
    WorldMapMenus& campaign = services.campaign;
    scenes.define<LoadingScene>(LoadingScene::kName, frame);
    // GameMenus derives from both LoginMenus and MenuServices; the cast here and the one for the
    // main menu pick the side that the scene works with.
    scenes.define<LoginScene>(Application::kFirstScene, frame, requests, static_cast<LoginMenus&>(menus));
    scenes.define<MainMenuScene>(std::string(MainMenuScene::kName), frame, requests, static_cast<MenuServices&>(menus));
    scenes.define<AdventureSlotsScene>(std::string(AdventureSlotsScene::kName), frame, requests);
    // Made once and shared: the maker's copy of the pointer keeps the previews alive after this
    // function ends, and every visit to the creation scene uses the same ones.
    auto talents = std::make_shared<TalentPopupPreviews>(
        TalentPopupServices{.frame = frame, .requests = requests, .upload = services.account.upload});
    // The return type is spelled out because a lambda would otherwise deduce a plain value instead
    // of a reference to the scene that the group holds.
    scenes.define(std::string(GuardianCreationScene::kName), [&frame, &requests, talents](Group& parent) -> Scene& {
        return parent.add<GuardianCreationScene>(frame, requests, *talents);
    });
    scenes.define(WorldMapScene::kName, [&frame, &requests, &campaign](Group& parent) -> Scene& {
        return parent.add<WorldMapScene>(frame, requests, campaign);
    });
    // The chat scene and the battle are given the same services. The links are read from the menus
    // now, while the scenes are being defined, and not on each visit.
    const ChatServices chat{
        .frame = services.frame,
        .requests = services.requests,
        .items = {.frame = services.frame, .requests = services.items, .upload = services.account.upload},
        .openProfile = services.lookAtAccount,
        .requestTrade = services.requestTrade,
        .journals = &services.campaign,
        .links = services.menus.links()};
    scenes.define(ChatScene::kName,
                  [chat, &bag = services.bag](Group& parent) -> Scene& { return parent.add<ChatScene>(chat, &bag); });
    // The whole struct is captured by value, since the caller passes a temporary. Its reference
    // members still lead to the same objects after the copy, so no service is duplicated.
    scenes.define(GuardianMenuScene::kName, [services](Group& parent) -> Scene& {
        return parent.add<GuardianMenuScene>(
            services.frame, services.requests,
            GuardianMenuScene::Services{
                .popups = services.guardianPopups, .journals = services.campaign, .bag = &services.bag});
    });
    // Captures chat as well, because the battle can show a chat panel of its own.
    scenes.define(BattleScene::kName, [services, chat](Group& parent) -> Scene& {
        return parent.add<BattleScene>(
            services.frame, services.requests,
            BattleScene::Services{
                .account = services.account,
                .items = services.items,
                .parts = {.openBag =
                              [&bag = services.bag](int adventureID, std::function<void()> onClose) {
                                  bag.openOverScene(adventureID, std::move(onClose));
                              },
                          .openSettings = [&campaign = services.campaign](Group& view) { campaign.openSettings(view); },
                          .frameClock = steadyMilliseconds,
                          .bag = &services.bag,
                          .lookAtAccount =
                              [&snapshots = services.snapshots](double accountId) {
                                  snapshots.getCharacterSnapshot(accountId, {}, SnapshotKind::Account);
                              },
                          .chat = chat}});
    });
}

}  // namespace drunvald
