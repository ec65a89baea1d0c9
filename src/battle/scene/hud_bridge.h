#pragma once

#include <memory>

#include "hud/overlay_services.h"

namespace drunvald {

class BattleScene;

/// The battle scene as the element overlay, the info bar and the pause menu see it, with the guardian as the overlay
/// pours its rage and refills its ammunition.
class HudBridge final : public OverlayScene, public PauseState, public SidebarHost {
public:
    explicit HudBridge(BattleScene& scene);
    ~HudBridge() override;

    OverlayGuardian& guardian();

    // The overlay's scene
    double zoomFactor() const override;
    bool isTown() const override;
    bool editorMode() const override;
    int currentWaveIndex() const override;
    /// The town's people and halls are the town's screens; the battle scene shows none of them.
    bool openNpcList(std::function<void()> onClose) override;
    bool openHallOfAncestors(ElementId hall, std::function<void()> onClose) override;
    void buildBuilding(const ElementRow& row) override;
    bool isMarketFree() const override;

    // The pause, for the info bar
    bool isPaused() const override;

    // The pause menu's host
    bool isAlive() const override;
    std::optional<int> currentMonsterLevel() const override;
    void openEncyclopaedia() override;

private:
    class Pouring;

    BattleScene& scene_;
    std::unique_ptr<Pouring> guardian_;
};

}  // namespace drunvald
