#pragma once

#include "app/campaign_menus.h"
#include "app/game_menus.h"
#include "app/online_services.h"
#include "online/account_services.h"
#include "online/requests.h"
#include "town/town_records.h"

namespace drunvald {

/// Everything that the game's scenes are handed, made in the order in which the parts need each other, with every
/// scene defined on the engine. The executable makes one for its run; a test that plays the whole game makes one for
/// each start of it.
class GameServices {
public:
    GameServices(Engine& engine, Frame& frame);

    Requests requests;
    AccountServices account;
    TownRecords townRecords;
    RequestItemServer itemServer;
    ItemRequests items;
    GameMenus menus;
    CampaignMenus campaign;
};

}  // namespace drunvald
