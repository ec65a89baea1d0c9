#include "battle/battle_scene.h"
