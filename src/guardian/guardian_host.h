#pragma once

#include <string_view>

#include "engine/core/geometry.h"
#include "frame/state/storage_box.h"

namespace drunvald {

class Guardian;

/// What only the battle scene (or the town, or a menu) knows of the guardian's surroundings. The scene implements it;
/// a menu's figure without a board gets one that answers "no battle".
class GuardianHost {
public:
    virtual ~GuardianHost() = default;

    /// False once the scene has begun to close.
    virtual bool isSceneAlive() const = 0;
    virtual bool isPaused() const = 0;
    /// The near-transparent shade of cut-scenes, conversations and the level's end is up.
    virtual bool movementShadeUp() const = 0;
    virtual bool editorMode() const = 0;
    virtual bool isTown() const = 0;
    /// `speedMode`: 1 unless the player has changed it.
    virtual double gameSpeed() const = 0;

    /// The treasure monsters after the last wave are alive, and the battle counts lives: the guardian cannot die.
    virtual bool immunity() const = 0;
    /// The battle's remaining lives become 0, so that the immunity phase ends the level as won.
    virtual void loseAllLives() = 0;

    /// Moves the camera so that this point of the unit layer is in the middle of the screen.
    virtual void centreCameraOn(Vec2 point) = 0;
    /// The info bar shows the guardian, or hides when nothing else holds it.
    virtual void updateInfobar(const Guardian& guardian) = 0;

    // The tutorial's hooks.
    virtual void onGuardianAttacked() {}
    virtual void onGuardianAttacks() {}
    virtual void onGuardianMoved() {}
    /// After the guardian's gear has been added up anew; never for another player's character.
    virtual void onGearTotalled(const Guardian& /*guardian*/) {}

    /// "Error " and the code, with the way back to the world map of this adventure.
    virtual void showError(std::string_view code, AdventureId adventure) = 0;
};

}  // namespace drunvald
