#pragma once

#include "board/stage/board_services.h"
#include "engine/core/ref.h"

namespace drunvald {

class Guardian;

/// The guardian as the board and its towers see it. The board is made before the guardian (which stands on it) and
/// may outlive it by a frame, so the scene owns this link, hands it to the board, and the guardian attaches itself
/// when it is made. Without a living guardian it answers what a board without a guardian needs.
class GuardianLink final : public TowerOwner, public Mortal {
public:
    void attach(Guardian& guardian);
    Guardian* guardian() const { return guardian_.get(); }

    bool isAlive() const override;
    TowerBonuses towerBonuses() const override;
    double refundMultiplier() const override;
    double costMultiplier() const override;
    double constructionSpeed() const override;
    std::optional<double> maxRage() const override;
    void countTowerProjectiles(int shots) override;
    void castArmageddon(Vec2 tower, Vec2 target) override;
    void select() override;
    void deselect() override;

private:
    Ref<Guardian> guardian_;
};

}  // namespace drunvald
