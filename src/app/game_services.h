#pragma once

#include "app/bag_screens.h"
#include "app/campaign_menus.h"
#include "app/game_menus.h"
#include "app/online_services.h"
#include "guardian/menu/item_screen_popups.h"
#include "guardian/menu/other_guardian_menus.h"
#include "online/account_services.h"
#include "online/character_snapshot.h"
#include "online/requests.h"
#include "town/town_records.h"
#include "trade/ui/trade_service.h"

namespace drunvald {

/// Everything that the game's scenes are handed, made in the order in which the parts need each other, with every
/// scene defined on the engine. The executable makes one for its run; a test that plays the whole game makes one for
/// each start of it.
class GameServices {
public:
    /// `links` are the installation's outside addresses, which the settings file names.
    GameServices(Engine& engine, Frame& frame, OutsideLinks links = {});

    Requests requests;
    AccountServices account;
    RequestItemServer itemServer;
    ItemRequests items;
    GameMenus menus;
    BagScreens bag;
    CampaignMenus campaign;
    ItemScreenPopups guardianPopups;
    OtherGuardianMenus otherGuardians;
    CharacterSnapshot snapshots;
    TownRecords townRecords;
    TradeService trade;
};

}  // namespace drunvald
