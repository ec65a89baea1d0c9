/*
 * Declares the adapter between the casting code and a Guardian, so that casts depend on the Caster
 * interface alone. Each override works on the one guardian bound at construction. The adapter
 * keeps no state besides that reference, so a change made through one call is what the next call
 * reads.
 */
#pragma once

#include "guardian/guardian_casting.h"

namespace drunvald {

/// The guardian as its casting sees it: the guardian's own fields, resources, figure and panel behind the casting's
/// view of them. The guardian owns it with the casting.
class GuardianCaster final : public Caster {
public:
    // Explicit, so a Guardian never turns into a caster by an implicit conversion.
    explicit GuardianCaster(Guardian& guardian) : guardian_(guardian) {}

    BattleUnit& body() override;
    double size() const override;
    int level() const override;
    const GuardianStats& stats() const override;
    // The result holds references into the guardian, so it must not be used after the guardian is
    // gone.
    CasterFields fields() override;
    double talent(std::string_view name) const override;
    double itemStat(std::string_view name) const override;
    bool takesOrders() const override;

    double mana() const override;
    double energy() const override;
    bool hasEnergy() const override;
    bool spendMana(double cost) override;
    bool spendEnergy(double cost) override;
    void addMana(double amount) override;

    void updateStats(bool full) override;
    void markStats(bool full) override;
    void regenerateNow() override;
    void markTowers() override;
    void enemyKilled(CombatUnit& victim) override;

    void displayEventText(std::string_view text, double size, bool red) override;
    void playSound(std::string_view key) override;
    void playVoice(CastVoice voice) override;
    void playFigure(std::string_view sequence, double ms, bool loop) override;
    void pauseFigure(bool paused) override;
    void tintFigure(Color color) override;
    void face(int direction) override;
    int lastDirection() const override;
    void cancelMoves() override;
    void pauseMoves(bool paused) override;
    void showRangeCircle(std::optional<double> radius) override;
    void animationComplete(GuardianAction action) override;
    BuffBarAnchor buffBarAnchor() const override;

private:
    // A reference cannot be rebound or null, so the guardian has to outlive this object.
    Guardian& guardian_;
};

}  // namespace drunvald
