/*
 * Builds the long-lived parts behind the scenes and ties them together. The constructor first
 * makes the request layer and the account, then the item requests, menus and popups that use them,
 * and last the snapshots, town records and trade. Callbacks close the circles that constructor
 * arguments cannot: an early part reaches a later one through a lambda that runs after
 * construction. Once everything stands, the scenes are defined with references to these members,
 * so the object has to outlive the engine's use of its scenes.
 */
#include "app/game_services.h"

#include "app/scene_catalogue.h"
#include "guardian/guardian.h"
#include "online/ui/leaderboard_popup.h"
#include "online/ui/online_scene.h"

namespace drunvald {

// The members are initialised in the order of their declaration in the class, whatever the order
// of this list. Moving a declaration, such as campaign before bag, would hand a constructor a part
// that is not yet made.
GameServices::GameServices(Engine& engine, Frame& frame, OutsideLinks links)
    : requests(frame.state, engine.timers, [&engine] { return dynamic_cast<RequestScreen*>(engine.scenes.current()); }),
      account(frame.state, requests, engine.clock),
      itemServer(frame.state, engine, requests, account.levelResults, account.mirror),
      items(frame.state, itemServer),
      menus(frame, items, account.adventures, account.levelResults, std::move(links)),
      bag({.frame = frame,
           .items = items,
           .upload = account.upload,
           .checkItemAchievement = account.achievements.itemCheck()}),
      campaign(frame, menus, account, bag),
      guardianPopups({.items = {.frame = frame,
                                .requests = items,
                                .upload = account.upload,
                                .checkItemAchievement = account.achievements.itemCheck()},
                      .talents = {.frame = frame, .requests = requests, .upload = account.upload},
                      .openEncyclopaedia = [this](Group& view) { campaign.openEncyclopaedia(view); },
                      .checkWornGear =
                          [&achievements = account.achievements](const Guardian& guardian) {
                              // The guardian brings its own adventure along, so the check is made
                              // for the adventure of the guardian shown.
                              achievements.checkWornGear(guardian.itemStats, guardian.adventureID);
                          }}),
      otherGuardians(frame, guardianPopups),
      snapshots(frame.state, requests, account.mirror, otherGuardians),
      // A reply that carries a board shows it over whatever scene is current; a tapped row shows that character.
      townRecords(frame.state.townbox,
                  [&engine, &frame, this] {
                      // Without a current scene there is nothing to lay the board over, and the
                      // reply is passed over.
                      if (Scene* scene = engine.scenes.current()) {
                          const auto lookAtCharacter = [this](const LeaderboardEntry& row) {
                              // A row without an id names no character to fetch; tapping it does
                              // nothing.
                              if (row.id) {
                                  snapshots.getCharacterSnapshot(
                                      *row.id, SnapshotSummary{row.characterName, row.path, row.level});
                              }
                          };
                          LeaderboardPopup::displayLeaderboard(frame, *scene, frame.state.advbox.active(),
                                                               {.show = true, .onEntry = lookAtCharacter});
                      }
                  }),
      trade({.frame = frame, .requests = requests, .items = items, .upload = account.upload, .fetchPlacement = [this] {
                 account.placement.fetchLookupTable();
             }}) {
    account.mirror.screens = &townRecords;
    // Set in the body because the request layer is made first and the trade last.
    requests.tradeEvents = [this](Group& view, const PushedEvent& event) { trade.onPushedEvent(view, event); };
    // The scene that shows the placement shows the rebuilt boxes at once.
    account.placement.onRebuilt = [&engine] {
        // The cast gives null for a scene that shows no placement, and also when there is no
        // current scene.
        if (auto* screen = dynamic_cast<PlacementScreen*>(engine.scenes.current())) screen->update();
    };
    defineScenes(
        engine.scenes,
        {.frame = frame,
         .requests = requests,
         .menus = menus,
         .campaign = campaign,
         .account = account,
         .items = items,
         .bag = bag,
         .guardianPopups = guardianPopups,
         .lookAtAccount = [this](int userId) { snapshots.getCharacterSnapshot(userId, {}, SnapshotKind::Account); },
         .snapshots = snapshots,
         .requestTrade = [this](const std::string& name) { trade.sendTradeReq(name); }});
}

}  // namespace drunvald
