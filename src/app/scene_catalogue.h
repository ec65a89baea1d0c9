#pragma once

#include "frame/ui/frame.h"

namespace drunvald {

class GameMenus;
class WorldMapMenus;
class Requests;

/// Names every scene of the game. Scenes are made anew on each visit, with these services.
void defineScenes(Scenes& scenes, Frame& frame, Requests& requests, GameMenus& menus, WorldMapMenus& campaign);

}  // namespace drunvald
