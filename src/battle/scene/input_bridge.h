#pragma once

#include <memory>

#include "battle/input/input_services.h"

namespace drunvald {

class BattleScene;

/// The battle scene as its input and the controls over the map see it, with the guardian as they steer it.
class InputBridge final : public BattleControls {
public:
    explicit InputBridge(BattleScene& scene);
    ~InputBridge() override;

    bool isAlive() const override;
    bool isPaused() const override;
    /// The player's pause holds the pause menu's reason; any other the tutorial's.
    void setIsPaused(bool paused, bool keepAudio, bool byUser) override;
    InputGuardian* guardian() override;
    Board* board() override;
    void nextWave() override;
    void showPauseMenu() override;
    void changeMonsterSpeed() override;
    void monsterSpeedChanged(double factor) override;
    void showInfobar(bool visible) override;
    void openSettings() override;
    void toggleIngameChat() override;
    void onGuardianMoved() override;
    void leaveToWorldMap() override;

private:
    class Steering;

    BattleScene& scene_;
    std::unique_ptr<Steering> steering_;
};

}  // namespace drunvald
