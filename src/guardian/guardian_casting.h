#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/grid/aura_entries.h"
#include "combat/world/battlefield.h"
#include "frame/ui/pulse.h"
#include "guardian/casting_unit.h"
#include "guardian/guardian.h"

namespace drunvald {

class Board;
class CatalogueSprite;
class Text;

/// The voice lines that the abilities call for; the guardian picks them by its gender.
enum class CastVoice { BattleShout, TauntingShout, NoMana, NoEnergy };

/// How the first press of a targeted ability behaves, as the player set it (`autoCast`).
enum class QuickCast {
    Off,      ///< waits for a tap or a click
    AtMouse,  ///< "Autocast": released at the mouse pointer at once
    OnKeyUp,  ///< "Delayed Autocast": released when the key is let go
};

QuickCast quickCastSetting(std::string_view autoCast);

/// Where the buff icons go: in a row under the status panel's lowest tube.
struct BuffBarAnchor {
    Group* group = nullptr;  ///< The status panel's group; without one no icon is drawn.
    double h = 0;            ///< The life tube's height; each icon is h × h.
    double left = 0;         ///< The portrait's left edge.
    double top = 0;          ///< The lower edge of the lowest resource tube.
};

/// The guardian's fields that its casting reads and writes. The guardian owns them; its stats, movement and tick read
/// them too.
struct CasterFields {
    std::vector<Ability>& abilityList;
    GuardianAction& currentAction;
    /// The action to return to after Whirlwind.
    GuardianAction& backupAction;
    double& inStasis;  ///< Ticks.
    double& battleshout;
    double& carnageshout;
    double& aggressionIncrease;
    bool& hasAutocast;
    AuraEntries& auraEffects;
    std::map<ConsumableKey, ConsumableBuff>& consumables;
    int& towerProjectilesShot;
    /// The chance of a tower Fireball under Armageddon; every full stat computation sets it back.
    double& armageddon_chance;
};

/// The guardian as its abilities see it. The guardian implements it.
class Caster {
public:
    virtual ~Caster() = default;

    /// Its unit in the map's unit layer: where it stands, its life, and the one who hits.
    virtual BattleUnit& body() = 0;
    virtual double size() const = 0;
    virtual int level() const = 0;
    virtual const GuardianStats& stats() const = 0;
    virtual CasterFields fields() = 0;
    /// A talent's level in the adventure; 0 when absent.
    virtual double talent(std::string_view name) const = 0;
    /// A stat of the worn gear; 0 when absent.
    virtual double itemStat(std::string_view name) const = 0;
    /// Selected, alive, with hit points and out of stasis, outside the level editor: it hears walking orders.
    virtual bool takesOrders() const = 0;

    // Resources. A payment that falls short plays the voice and shows the words over the guardian itself.
    virtual double mana() const = 0;
    virtual double energy() const = 0;
    /// Energy is the resource of its path (a Builder's). The others keep a reserve for the energy costs of abilities
    /// that gear lends them, but have no energy of their own to refill charges with.
    virtual bool hasEnergy() const = 0;
    virtual bool spendMana(double cost) = 0;
    virtual bool spendEnergy(double cost) = 0;
    /// Up to the maximum, with the tube redrawn.
    virtual void addMana(double amount) = 0;

    /// Recomputes every stat now, or (not full) only what auras, shouts, stasis and buffs change.
    virtual void updateStats(bool full) = 0;
    /// The stats are recomputed on the next tick: all of them, or only the quick part.
    virtual void markStats(bool full) = 0;
    /// The once-a-second regeneration comes on the next tick.
    virtual void regenerateNow() = 0;
    /// The towers take the guardian's bonuses afresh after the next board tick.
    virtual void markTowers() = 0;
    /// The kill report of its hits, shots and abilities.
    virtual void enemyKilled(CombatUnit& victim) = 0;

    // Look and voice
    /// The text by its key in the translations.
    virtual void displayEventText(std::string_view key, double size, bool red) = 0;
    /// Heard only while the guardian is on screen.
    virtual void playSound(std::string_view key) = 0;
    virtual void playVoice(CastVoice voice) = 0;
    virtual void playFigure(std::string_view sequence, double ms, bool loop) = 0;
    virtual void pauseFigure(bool paused) = 0;
    virtual void tintFigure(Color color) = 0;
    /// −1 faces left, 1 right; `lastDirection` follows.
    virtual void face(int direction) = 0;
    virtual int lastDirection() const = 0;
    /// The walks tagged "moveGuardian".
    virtual void cancelMoves() = 0;
    virtual void pauseMoves(bool paused) = 0;
    /// The circle round the guardian that shows a waiting ability's reach; hidden without a radius.
    virtual void showRangeCircle(std::optional<double> radius) = 0;
    /// Takes the action and plays its pose.
    virtual void animationComplete(GuardianAction action) = 0;
    virtual BuffBarAnchor buffBarAnchor() const = 0;
};

/// How the stasis stands after a tick.
enum class StasisTick { None, Running, Ended };

/// The ability wheel's buttons as the casts use them. The wheel implements it.
class AbilityButtons {
public:
    virtual ~AbilityButtons() = default;

    /// False for an ability without a button.
    virtual bool isEnabled(const Ability& ability) const = 0;
    /// The slot's bar fills in `ms` (tagged "upgradeElement", so it halts with the battle) and the button is disabled
    /// meanwhile; at the end it is enabled again unless the ability counts charges and has none left.
    virtual void startCooldown(const Ability& ability, double ms) = 0;
    virtual void enable(const Ability& ability) = 0;
    /// The charges label: ammo + "/" + maxAmmo.
    virtual void showAmmo(const Ability& ability) = 0;
    /// The selection frame over the ability's button, or hidden for none.
    virtual void showSelection(const Ability* ability) = 0;
    /// A switch's toggled look and its pulse.
    virtual void showToggled(const Ability& ability, bool on) = 0;
};

/// What only the battle scene knows.
class CastingScene {
public:
    virtual ~CastingScene() = default;

    virtual bool isPaused() const = 0;
    /// The mouse pointer in map pixels; none on a device without a mouse.
    virtual std::optional<Vec2> mouseOnMap() const = 0;
    virtual QuickCast quickCast() const = 0;
    /// The width of the screen in map pixels at the present zoom.
    virtual double screenWidth() const = 0;
};

/// The guardian's abilities in action: the two-step targeting with its cursor, quick cast and autocast, the cooldown
/// start, every ability's effect on the battle, the buffs that towers and consumables give, and the refill of bomb
/// charges. The guardian owns it and calls its countdowns from its tick. Delayed effects are timers of its own,
/// paused with the battle; each tests that the guardian still lives, and a failure inside one is logged and the
/// battle goes on.
class GuardianCasting final : public CastingUnit {
public:
    struct Services {
        Caster& caster;
        Battlefield& field;
        CastingScene& scene;
        /// Null where no towers stand.
        Board* board = nullptr;
        /// Null until the wheel is built; nothing is cast without a button.
        AbilityButtons* buttons = nullptr;
    };

    static constexpr double kEventTextSize = 18;
    static constexpr double kAmmoRefillCost = 75;

    /// `keep` holds whatever the services live in, for as long as the casting lives.
    explicit GuardianCasting(Services services, std::shared_ptr<void> keep = {});

    /// Pays a cast: its mana when it has a cost in mana, else its energy; nothing is cast without ammunition.
    bool spendResources(const Ability& ability);
    GuardianCasting(const GuardianCasting&) = delete;

    void setButtons(AbilityButtons* buttons) { buttons_ = buttons; }
    AbilityButtons* buttons() const { return buttons_; }

    // Targeting and casting
    /// The one way to use an ability: a first press puts a targeted one on the cursor, a second with a point casts
    /// it; a self-centred one acts at once. False when refused.
    bool useAbility(Ability& ability, std::optional<Vec2> point = {}, bool autocast = false);
    bool useAbility(Ability& ability, Vec2 point, bool autocast) override {
        return useAbility(ability, std::optional(point), autocast);
    }
    /// The first step: true when the ability could be put on the cursor.
    bool checkAbilityResourceReqs(Ability& ability, std::optional<Vec2> point, bool autocast);
    /// Releases the waiting ability at the point, or at the mouse pointer.
    void releaseSpellOnMouse(std::optional<Vec2> point = {}, bool autocast = false);
    /// A walking order while an ability waits: cast there, pulled back onto the range circle. False when nothing
    /// waits or the guardian hears no orders.
    bool castAtCursor(Vec2 point, bool autocast = false);
    /// Drops the waiting ability; unless `keepMarks`, the selection frame and the range circle go too.
    void deselectAbility(bool keepMarks = false) override;
    Ability* itemOnCursor() const override { return cursor_; }
    /// Called for each projectile tower volley once the first Fireball with Armageddon has been cast.
    void castArmageddon(Vec2 tower, Vec2 target) override;
    bool armageddonInstalled() const { return armageddonInstalled_; }

    // The guardian's tick
    /// Offers each autocast ability, switched on and ready, the nearest monster in its reach; a refusal pauses the
    /// scan for five seconds of game time.
    void autocastStep();
    double autocastPause() const { return autocastPause_; }
    /// True when a shout on the guardian ran out.
    bool countDownShouts();
    /// True when an aura effect ran out.
    bool countDownAuras();
    /// Ends the buffs whose time or uses have run out, and those used up otherwise; true when one ended.
    bool countDownConsumables();
    StasisTick countDownStasis();

    // Timers
    /// The delayed effects halt with the battle. A second pause keeps what the first kept.
    void pause() override;
    void resume() override;
    /// The guardian is gone.
    void cancelAll();
    int pendingEffects() const;

    // Auras and buffs
    /// A support tower's pulse; the strongest running effect of a name wins.
    void getAuraEffects(const AuraItem& aura, Vec2 origin, double range, double seconds, ElementId source = 0) override;
    /// True when the item took effect; the caller lowers its count then.
    bool useConsumable(Item& item);
    bool checkConsumableBuff(const Item& item, ConsumableKey key, std::string_view stat);
    void updateBuffbar() override { updateBuffbar(nullptr); }
    /// Makes the buff's icon, when one is given, and lays out all icons.
    void updateBuffbar(ConsumableBuff* buff);
    /// A held tower buff as the stats take it; none when it is used up.
    std::optional<HeldTowerBuff> towerBuff(ConsumableKey key) const;
    bool holdsResurrection() const;
    /// Spends the held resurrection: the life it gives back, or none. Spent, it is held no more, though it leaves the
    /// list only on the next tick.
    std::optional<double> spendResurrection();
    /// Towers shot so many projectiles: the use-counted buffs pay for them on the next tick.
    void countTowerProjectiles(int shots) { f_.towerProjectilesShot += shots; }

    // Ammunition
    double getAmmoRefreshingCost() const;
    /// True when a support tower is in reach, whether or not anything needed filling.
    bool refreshAmmunition();

    /// A picture of the guardian's effects, made on first use and kept under its name and suffix.
    CatalogueSprite& setExplosionSpriteVisible(const std::string& name, std::optional<Color> fill = {},
                                               std::optional<SpriteKind> sheet = {}, std::optional<double> size = {},
                                               std::string_view suffix = {});

private:
    enum class Kind;
    static Kind kindOf(const Ability& ability);

    // The frame
    bool castTargeted(Ability& ability, Vec2 point);
    void startCooldown(Ability& ability);
    void castPose(const Ability& ability, Vec2 point);
    void afterThrow();
    /// A delayed effect of the guardian, kept under its name.
    void later(const std::string& name, double ms, std::function<void()> effect, bool scaled = true);
    double scaled(double ms) const;
    double toTicks(double seconds) const;
    double blocksize() const { return field_.blockSize; }
    Vec2 position();
    bool inside(const BattleUnit& unit, Vec2 centre, double diameterCells) const;
    std::vector<Ref<BattleUnit>> monstersInside(Vec2 centre, double diameterCells) const;
    KillHandler killReport();
    int randomDamage();

    // Targeted abilities
    void throwBombs(const Ability& ability, Vec2 point);
    void summonTurrets(const Ability& ability, Vec2 point);
    /// A volley of the guardian, or of a tower for Armageddon, which reports no kills.
    void launchBolts(const Ability& ability, std::optional<Vec2> tower, Vec2 point);
    void castBolts(const Ability& ability, Vec2 point);
    void castRingOfFire(const Ability& ability, Vec2 point);
    void castTeleport(const Ability& ability, Vec2 point);
    ProjectileItem& shotItem(const Ability& ability);

    // Self-centred abilities
    bool castStasis(Ability& ability);
    void castAttackCommand(Ability& ability);
    bool castTowerShout(Ability& ability);
    void castTauntingShout(Ability& ability);
    void switchAggressionAura(Ability& ability);
    void castWhirlwind(Ability& ability);
    void whirlwindHit(BattleUnit& target);
    bool castIcenova(Ability& ability);
    void cascadeNovas(const Ability& ability, double damage);
    void novaAt(const Ability& ability, Vec2 centre, double damage, bool byGuardian);
    void buffTowers(const Ability& ability);

    // Buffs
    void layoutBuffbar();
    void removeIcon(ConsumableBuff& buff);

    std::shared_ptr<void> keep_;
    Caster& caster_;
    CasterFields f_;
    Battlefield& field_;
    CastingScene& scene_;
    Board* board_;
    AbilityButtons* buttons_;
    Ability* cursor_ = nullptr;
    double autocastPause_ = 0;
    bool autocastPausing_ = false;
    double aggressionAdded_ = 0;
    bool armageddonInstalled_ = false;
    std::map<std::string, Ref<CatalogueSprite>, std::less<>> pictures_;
    /// The projectile records of the abilities, made for each cast since a record's values change with its talents.
    std::map<std::string, ProjectileItem, std::less<>> shotItems_;
    Lifetime lifetime_;
    GuardianTimers timers_{field_.timers(), lifetime_};
};

class AbilityWheel;

/// The ability wheel's buttons as the casting uses them. The switch of an aura pulses its button while it is on.
class WheelButtons final : public AbilityButtons {
public:
    static constexpr double kPulseTime = 1000;
    static constexpr double kPulseFactor = 1.2;

    explicit WheelButtons(AbilityWheel& wheel) : wheel_(wheel) {}

    bool isEnabled(const Ability& ability) const override;
    void startCooldown(const Ability& ability, double ms) override;
    void enable(const Ability& ability) override;
    void showAmmo(const Ability& ability) override;
    void showSelection(const Ability* ability) override;
    void showToggled(const Ability& ability, bool on) override;

private:
    AbilityWheel& wheel_;
    std::map<std::string, Pulse, std::less<>> pulses_;
};

}  // namespace drunvald
