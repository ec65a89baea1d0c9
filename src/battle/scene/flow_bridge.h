#pragma once

#include <memory>

#include "battle/flow/flow_scene.h"

namespace drunvald {

class BattleScene;
class Guardian;

/// The battle scene as the level's course sees it: its pause, its camera, its wave ring and counter, its victory and
/// defeat popup, and the guardian as cut-scenes walk it.
class FlowBridge final : public FlowScene, public FlowCamera, public WaveDisplay, public EndLevelScreen {
public:
    explicit FlowBridge(BattleScene& scene);
    ~FlowBridge() override;

    // The scene
    bool isAlive() const override;
    bool isPaused() const override;
    /// Each holder of the level's course holds the pause by its own reason.
    void setIsPaused(bool paused, bool keepAudio, PauseHolder holder) override;
    bool isEditorMode() const override;
    bool isTutorialOngoing() const override;
    void hideInfobar() override;
    void goToWorldMap(int adventureID) override;
    void writeLog(std::string_view line) override;
    int remainingLives() const override;
    double moneyEarned() const override;
    void setMonsterLevel(int level) override;
    FlowGuardian* guardian() override;

    // The camera
    Vec2 position() const override;
    void moveTo(Vec2 position) override;
    void moveSmoothly(Vec2 position, double time, double delay) override;
    double zoomFactor() const override;
    void lockToGuardian(bool locked) override;

    // The wave ring and counter
    void runRing(double time) override;
    void hideRing() override;
    void pauseRing() override;
    void updateWaveCounter(int index) override;
    void announceHorde(const std::vector<int>& monsterIds) override;
    void warnOfDemon() override;

    // The popup
    void show(BattleOutcome outcome) override;

private:
    class Walker;

    BattleScene& scene_;
    std::unique_ptr<Walker> walker_;
};

}  // namespace drunvald
