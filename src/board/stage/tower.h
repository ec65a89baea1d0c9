#pragma once

#include <map>
#include <vector>

#include "board/grid/targeting_mode.h"
#include "board/stage/board_element.h"
#include "combat/rows/projectile_items.h"
#include "combat/rules/combat_unit.h"

namespace drunvald {

class Circle;

/// A tower on the board. A projectile tower picks monsters in reach by its target mode and shoots volleys at them; a
/// support tower pulses its auras to the towers and allies around it, or to the monsters. Every tower takes the auras
/// of others and wears a sprite or a dot for each running effect. Its numbers live in `TowerState`.
class Tower final : public BoardElement, public Attacker {
public:
    /// The volley leaves this long after the figure starts its swing, times the row's `animationTimeScale`.
    static constexpr double kVolleyDelay = 80;
    static constexpr double kFrenzySeconds = 5;
    /// What a rage tower stores when it is made before the guardian stands on the board.
    static constexpr double kRageWithoutGuardian = 10;

    Tower(Group& layer, Board& board, const ElementParams& params);

    const TowerColumns& columns;
    std::optional<TargetingMode> targetingMode;
    /// Stored by a rage tower from the guardian, and pulsed on.
    double rage = 0;
    double maxRage = kRageWithoutGuardian;

    const TowerState& state() const { return state_; }
    const TowerStats& stats() const { return state_.stats(); }
    double range_p() const { return stats().range_p; }
    const ProjectileItem* projectileItem() const { return projectileItem_; }
    bool isSupport() const { return columns.attackType == AttackType::Support; }

    Tower* asTower() override { return this; }
    DisplayObject* rangeCircle() override;
    bool canFight() const override { return isAlive; }

    void performAction(const UnitList& monsters) override;
    void destroy(bool silent) override;
    void changeTargetingMode();
    void getBuff(const TowerBuffCast& ability);
    void getAuraEffects(const AuraItem& aura, const AuraPulse& pulse);
    void wipeAuras();
    /// Spreads the frenzy aura from this tower: once for every hit of a frenzy volley.
    void createFrenzy();

    /// The icons of the guardian's buffs, for the overlay and for tests.
    bool showsBuffIcon() const;
    bool showsDebuffIcon() const;
    bool showsExtraDamageIcon() const;
    /// The effects that the tower wears a sprite or a dot for.
    std::vector<AuraEffectName> shownEffects() const;

private:
    void addIcons();
    /// Hidden until the tower is selected; it goes with the tower.
    void addRangeCircle();
    void syncStats();
    void showAuraLook(const AuraEffect& effect);
    void hideAuraLook(const AuraEffect& effect);
    void projectileAction(const UnitList& monsters);
    void fireVolley(const ProjectileItem& projectile, const std::vector<Ref<BattleUnit>>& targets, double offset);
    void pulse();

    TowerState state_;
    const ProjectileItem* projectileItem_ = nullptr;
    const ProjectileItem* stunProjectileItem_ = nullptr;
    std::vector<const AuraItem*> auraItems_;
    Ref<Image> buffIcon_;
    Ref<Image> debuffIcon_;
    Ref<Image> extraAttackIcon_;
    Ref<Image> extraDamageIcon_;
    Ref<Circle> rangeCircle_;
    std::vector<std::pair<AuraEffectName, Ref<CatalogueSprite>>> auraSprites_;
    std::map<AuraEffectName, Ref<Circle>> auraDots_;
};

}  // namespace drunvald
