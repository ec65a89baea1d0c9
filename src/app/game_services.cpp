#include "app/game_services.h"

#include "app/scene_catalogue.h"
#include "online/ui/leaderboard_popup.h"

namespace drunvald {

GameServices::GameServices(Engine& engine, Frame& frame)
    : requests(frame.state, engine.timers, [&engine] { return dynamic_cast<RequestScreen*>(engine.scenes.current()); }),
      account(frame.state, requests, engine.clock),
      // A reply that carries a board shows it over whatever scene is current.
      townRecords(frame.state.townbox,
                  [&engine, &frame] {
                      if (Scene* scene = engine.scenes.current()) {
                          LeaderboardPopup::displayLeaderboard(frame, *scene, frame.state.advbox.active(),
                                                               {.show = true});
                      }
                  }),
      itemServer(engine, requests, account.levelResults, account.mirror),
      items(frame.state, itemServer),
      menus(frame, items, account.adventures),
      campaign(frame, menus, account.levelResults) {
    account.mirror.screens = &townRecords;
    defineScenes(engine.scenes, {.frame = frame,
                                 .requests = requests,
                                 .menus = menus,
                                 .campaign = campaign,
                                 .account = account,
                                 .items = items});
}

}  // namespace drunvald
