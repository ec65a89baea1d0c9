#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/ref.h"

namespace drunvald {

class BattleScene;

/// The first level's lessons, each shown once per battle: build a tower, what coins are for, walking the guardian,
/// calling the wave, the guardian's abilities, being hit and the broodmother's eggs. It holds the waves back until the
/// player has been shown the wave button or has called a wave, and the first call shows the caves. Its steps hang on
/// the scene's tutorial hooks and clear them once they have run; a step that comes due after the scene has gone does
/// nothing.
class FirstLevelTutorial final : public Mortal {
public:
    static constexpr double kStartDelay = 500;
    static constexpr double kSpawnButtonDelay = 1000;
    static constexpr double kEggsDelay = 100;
    /// Below this much money the movement lesson comes after the first purchase already.
    static constexpr double kLowMoney = 50;
    static constexpr int kTowersBeforeMoving = 2;
    static constexpr int kBroodmotherWave = 7;

    /// Whether the level and difficulty are the first level's.
    static bool appliesTo(std::string_view levelId, int difficulty);

    explicit FirstLevelTutorial(BattleScene& scene) : scene_(scene) {}

    void start();

    int orderedTowers() const { return orderedtowers_; }

private:
    struct Shown {
        bool onTowerBought = false;
        bool onGuardianMoved = false;
        bool onSpawnButtonPressed = false;
        bool onGuardianAttacks = false;
        bool onGuardianAttacked = false;
        bool onNextWave = false;
    };

    bool isLive() const;
    void popup(std::string_view text, std::string image, bool finger, std::function<void()> onClose = {},
               std::string image2 = {});
    void teachTowers();
    void towerBought();
    void teachTheRest();
    std::string_view movementLesson() const;
    std::string mainAbilityImage() const;
    void guardianMoved();
    void spawnButtonPressed();
    /// Stops the battle while its popup is open.
    void pausingPopup(std::string_view text, std::string image, bool finger, std::string image2 = {});

    BattleScene& scene_;
    Shown shown_;
    int orderedtowers_ = 0;
    int openPausingLessons_ = 0;
};

}  // namespace drunvald
