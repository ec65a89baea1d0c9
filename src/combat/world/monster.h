#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "combat/rows/monster_attacks.h"
#include "combat/world/damage_numbers.h"
#include "combat/world/projectile_shot.h"

namespace drunvald {

class Rect;

/// A special attack as one unit carries it: its record and its clock, in ticks.
struct SpecialAttack {
    const MonsterAttack* item = nullptr;
    double cooldown = 0;
    /// Ready at 0 or below.
    double remainingCooldown = 0;
};

/// How a monster is made: where it stands, what it walks and how it is scaled.
struct MonsterParams {
    Vec2 position;
    const MonsterItem* item = nullptr;
    /// The waypoints to walk, in pixels; none for a unit that stands.
    std::optional<PixelPath> path;
    MonsterSpawn spawn;
    /// The items that its killer collects.
    std::vector<std::string> drop_ids;
    /// The side it fights; the battle's allies when absent.
    UnitList* enemies = nullptr;
    /// Seconds; an ally that lives only so long.
    std::optional<double> duration;
    double cdModifier = 1;
    double aggressionModifier = 0;
    double projectileCount = 0;
    bool fixedCoordinates = false;
    bool hide_lifebar = false;
    bool mutedSpawn = false;
};

/// An enemy of the battle, an ally that the guardian summons, or the encyclopaedia's showcase figure, made from one
/// monster row. It walks its path with timed legs, turns to whoever engages it, strikes from a place beside its foe or
/// shoots, and decides its own death inside `takeDamage`. Its look comes from the pool and goes back to it.
class SpriteCatalogue;

/// How far above a monster's centre its life bar sits: on its figure's head, and never lower than half its size.
double lifebarRise(const MonsterItem& item, const SpriteCatalogue& sprites, double size);

class Monster final : public BattleUnit {
public:
    static constexpr double kKilledDelay = 3000;
    static constexpr double kDestroyDelay = 500;
    static constexpr double kBlowDelay = 400;
    /// Its walks pause with the battle.
    static constexpr std::string_view kMoveTag = "moveMonster";
    /// Where its shots leave the figure, in shares of its size: ahead of it, and up.
    static constexpr double kShotSide = 0.3;
    static constexpr double kShotHeight = 0.22;

    /// Null when the row has no type. The caller appends it to its list.
    static Monster* make(Group& parent, Battlefield& field, const MonsterParams& params);

    Monster(Group& parent, Battlefield& field, const MonsterParams& params);

    const MonsterItem& item;
    const int id;
    std::vector<std::string> drop_ids;
    double size = 0;
    MonsterStats stats;
    double metalScraps = 0;
    double monsterCore = 0;
    /// True until the battle has booked its death.
    bool notRecycled = true;
    bool overkill = false;

    int difficulty() const { return scaling_.difficulty; }
    double rewardMulti() const { return params_.spawn.rewardMulti; }
    double damage() const { return stats.damage; }
    double remainingPath() const { return remainingPath_; }
    bool isStealthed() const { return stats.stealth; }
    bool isStunned() const { return stunned_ > 0; }
    CatalogueSprite* look() const { return look_.get(); }
    BattleUnit* enemy() const { return enemy_.get(); }
    const AuraEntries& auras() const { return auras_; }
    const std::vector<SpecialAttack>& specialAttacks() const { return specialAttacks_; }
    bool isTaunted() const { return taunted_ > 0; }
    bool isOnPath() const { return !notOnPath_; }

    /// A construction site's blows so far.
    int constructionCount = 0;
    /// The site that a builder works on, by its row's id.
    std::optional<int> constructionID;
    /// Ready spawn uses so far.
    int spawns = 0;

    void updateStats();
    double takeDamage(const IncomingDamage& incoming) override;
    void updateLifebar() override;
    void showDamage(const DamageNumber& number) override { numbers_.show(field_, number, size); }
    /// A monster keeps no sender.
    void getAuraEffects(const AuraItem& aura, Vec2 origin, double range, double seconds, ElementId source = 0) override;
    void getStatusImpaired(const StatusImpairment& status) override;
    /// Null when no entry of that name runs.
    const AuraEffect* returnAuraEffectByName(AuraEffectName name) const { return auras_.running(name); }

    /// Ignores an id that it already carries or that has no row. Without `start` (ticks) the first use waits a random
    /// share of the cooldown.
    void addSpecialAttack(int attackId, std::optional<double> start = {});
    /// A living foe within `reach` pixels, drawn at random; null when there is none.
    BattleUnit* getEligibleEnemy(double reach) const;

    /// Books the death once: the killer gains its experience and drops, and the body goes three seconds later.
    void killed(BattleUnit* killer);
    /// At once, or after half a second; the look goes back to the pool while the battle lasts.
    void destroy(bool now);

    /// One tick of the battle.
    void performAction();
    void onArmourBroken() override;
    /// Turns to a unit that engages it and walks up to it.
    bool addEnemy(BattleUnit& unit) override;
    std::optional<double> aggressionLevel() const override { return item.aggressionLevel; }
    bool hasEnemy() const override { return enemy_.get() != nullptr; }
    /// False when it cannot go back to its path now.
    bool continuePath();
    void onPause(bool all);
    void onResume();

private:
    Vec2 shotOrigin() const { return position() + Vec2{kShotSide * size * lastDirection_, -kShotHeight * size}; }
    void dress();
    void addLifebar();
    void placeInBlock();
    void die(const IncomingDamage& incoming, double damage);
    /// Shows an overlay once for each id, scaled to the monster's size, `yFactor` sizes below its centre.
    void newTopAnimationSprite(const std::string& overlayId, SpriteKind kind, double scale, double yFactor);
    bool hasTopAnimationSprite(const std::string& overlayId) const;
    void removeTopAnimationSprite(const std::string& overlayId);
    void playLook(std::string_view sequence);

    // Walking
    void findNewPathIndex();
    void walkPath(std::size_t start);
    void walkStraightTo(Vec2 target, std::function<void()> onArrival);
    void startWalking(double dx, double dy);
    void transitionComplete();
    /// Every move of the monster goes through here, so that stopping it touches its own moves only.
    void move(TransitionParams params);
    void cancelWalk();

    // Fighting
    void freeEnemyList();
    void updateEnemyList();
    void attackEnemy(BattleUnit& foe);
    void shootVolley(BattleUnit& foe);
    void strike(BattleUnit& foe);
    Vec2 attackSlot(const BattleUnit& foe) const;
    void landBlow(const Ref<BattleUnit>& foe);
    void searchForFoes();
    void countDownStatuses();
    void regenerate();
    void takePoisonTick();

    // Special attacks
    enum class Outcome { Used, NothingFound, StayReady, EndPass };
    void useSpecialAttacks();
    void restartCooldown(std::size_t used);
    Outcome spawnAttack(const SpawnAttack& attack);
    Monster* findSiteToHelp() const;
    void gatherBuilders(Monster& site);
    void payForSpawn(const SpawnAttack& attack);
    Outcome projectileAttack(const ProjectileAttack& attack);
    void fireAt(const ProjectileAttack& attack, Vec2 point);
    void fireVolley(const ProjectileAttack& attack, const Ref<BattleUnit>& target, double measured);
    Outcome buffAttack(const BuffAttack& attack);
    std::vector<Ref<BattleUnit>> buffCandidates(const BuffAttack& attack, double reach) const;
    void castBuff(const BuffAttack& attack, std::vector<Ref<BattleUnit>> candidates, const Ref<BattleUnit>& pick,
                  double reach);
    Outcome deflectionAttack(const DeflectionAttack& attack);
    /// Stops to play a sequence of one pass, and calls `done` when it ends, with whether it had been walking.
    void playStanding(std::string_view sequence, std::string_view fallback, std::function<void(bool)> done);
    const UnitList& ownSide() const;
    void addConstructionBlow(Monster& site);

    Battlefield& field_;
    MonsterParams params_;
    MonsterScaling scaling_;
    DamageNumbers numbers_{*this};
    AuraEntries auras_;
    Ref<CatalogueSprite> look_;
    std::vector<Ref<CatalogueSprite>> overlays_;
    Rect* lifebar_ = nullptr;
    Rect* damageBar_ = nullptr;
    Vec2 offset_;

    std::optional<PixelPath> path_;
    std::size_t pathIndex_ = 0;
    double remainingPath_ = 10000;
    bool notOnPath_ = false;
    double lastDirection_ = 1;
    bool paused_ = false;

    Ref<BattleUnit> enemy_;
    const UnitList* enemies_ = nullptr;
    std::vector<Ref<BattleUnit>> enemyList_;
    std::vector<Ref<BattleUnit>> rangeEnemyList_;
    Vec2 slot_;
    bool hasSlot_ = false;

    double stunned_ = 0;
    double rooted_ = 0;
    double taunted_ = 0;
    double stunResilience_ = 0;
    std::string rootOverlay_;
    std::optional<double> remainingDuration_;
    double remainingActionCooldown_ = 0;
    /// The blow of the latest swing, which waits out a pause of the battle like the swing's look.
    Timer blow_;
    double regenCountdown_ = 0;
    double poisonCountdown_ = 0;
    bool hasLeft_ = false;
    std::vector<Transition> moves_;
    /// The look's "ended" listener of a volley, dropped when another volley or death comes first.
    Lifetime volley_;
    std::vector<SpecialAttack> specialAttacks_;
    /// The look's "ended" listener of casts, deflections and special shots, and what each of them does then.
    Lifetime special_;
    std::vector<std::function<void()>> afterLook_;
};

}  // namespace drunvald
