#pragma once

#include "frame/ui/frame.h"

namespace drunvald {

class BagScreens;
class GameMenus;
class ItemRequests;
struct AccountServices;
class WorldMapMenus;
class Requests;
class MenuPopups;
class CharacterSnapshot;

struct SceneServices {
    Frame& frame;
    Requests& requests;
    GameMenus& menus;
    WorldMapMenus& campaign;
    AccountServices& account;
    ItemRequests& items;
    BagScreens& bag;
    /// What the guardian's equipment screen opens.
    MenuPopups& guardianPopups;
    /// Shows another player's character, as the chat's sender menu asks.
    std::function<void(int userId)> lookAtAccount{};
    /// Another player's character, read-only.
    CharacterSnapshot& snapshots;
    /// Asks another account for a trade, as the chat's sender menu does.
    std::function<void(const std::string& accountName)> requestTrade{};
};

/// Names every scene of the game. Scenes are made anew on each visit, with these services.
void defineScenes(Scenes& scenes, const SceneServices& services);

}  // namespace drunvald
