#pragma once

#include <memory>

#include "hud/overlay_services.h"
#include "town/ui/npc_list.h"

namespace drunvald {

class BattleScene;

/// The battle scene as the element overlay, the info bar and the pause menu see it, with the guardian as the overlay
/// pours its rage and refills its ammunition.
class HudBridge final : public OverlayScene, public PauseState, public SidebarHost, public NpcConversations {
public:
    explicit HudBridge(BattleScene& scene);
    ~HudBridge() override;

    OverlayGuardian& guardian();

    // The overlay's scene
    double zoomFactor() const override;
    bool isTown() const override;
    bool editorMode() const override;
    int currentWaveIndex() const override;
    /// The town's people and its hall of ancestors, over the scene's view; a battle shows neither.
    bool openNpcList(std::function<void()> onClose) override;
    bool openHallOfAncestors(ElementId hall, std::function<void()> onClose) override;
    /// The NPC list's topics are played by the level's course.
    bool startNewConversation(const TownNpc& npc, const TownNpc::Topic& topic,
                              std::function<void()> onComplete) override;
    void buildBuilding(const ElementRow& row) override;
    bool isMarketFree() const override;
    /// The chat makes room for a selected element's overlay.
    void setChatVisible(bool visible) override;
    /// Below the status bar, clear of the town's navigation column and its left-hand buttons, within the screen.
    Vec2 bringIntoView(Bounds onScreen) override;

    // The pause, for the info bar
    bool isPaused() const override;

    // The pause menu's host
    bool isAlive() const override;
    std::optional<int> currentMonsterLevel() const override;
    void openEncyclopaedia() override;

private:
    class Pouring;

    Bounds freeRoom() const;

    BattleScene& scene_;
    std::unique_ptr<Pouring> guardian_;
};

}  // namespace drunvald
