#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/grid/aura_entries.h"
#include "board/grid/grid.h"
#include "combat/world/battle_unit.h"
#include "engine/skeleton/spriter.h"
#include "engine/time/timers.h"
#include "guardian/casting_unit.h"
#include "guardian/guardian_fighting.h"
#include "guardian/guardian_host.h"
#include "guardian/guardian_movement.h"
#include "guardian/guardian_overlays.h"
#include "guardian/guardian_status_panel.h"
#include "guardian/guardian_timers.h"
#include "guardian/rules/ability_table.h"
#include "guardian/rules/guardian_stats.h"
#include "items/equipment_totals.h"
#include "items/figure_dressing.h"
#include "items/item.h"
#include "talents/guardian_path.h"

namespace drunvald {

class AbilityButtons;
class Battlefield;
class Board;
class Caster;
class DamageNumbers;
class CastingScene;
class GuardianCasting;
class Frame;
class GuardianLink;
class Image;
class Random;
class SpriteCatalogue;
class Text;

/// The file of the guardian's figure.
inline constexpr std::string_view kGuardianFigureFile = "spriter/guardian/guardian.scml";

/// What the guardian's current action is.
enum class GuardianAction { Idle, Move, Fight, None, Whirlwind };

/// The keys under which consumable buffs run.
enum class ConsumableKey { ProjTowerBaseDamage, TowerRootChance, Resurrection };

/// A running consumable buff with its icon under the status panel.
struct ConsumableBuff {
    double value = 0;
    std::optional<Item> item;
    std::optional<double> duration;       ///< Ticks.
    std::optional<double> remainingUses;  ///< Tower projectiles.
    /// Used up outside the count (a spent resurrection): no longer held, and removed on the next tick.
    bool freeConsumable = false;
    // The icon's parts, which the casting makes in `updateBuffbar`.
    Ref<DisplayObject> image, bg;
    Ref<Text> infoText, infoTextShadow;

    bool held() const { return !freeConsumable; }
};

/// Voice sounds by role, for one gender.
struct GenderSounds {
    std::string_view ouch1, ouch2, ouch3, cantMoveThere, battleshout, tauntingshout, no_mana, no_energy;

    static GenderSounds of(Gender gender);
};

/// The part pictures of the bare figure, which the item totals put back before dressing the worn items.
struct StandardParts {
    std::string_view weapon, helmet, body, shoulder, forearm, leftLeg, rightLeg;
};

/// How a guardian is made, in its parent group (the map's unit layer in a battle): `host` is required; without a board
/// only the animated figure is made (the equipment screen, the guardian creation), with `noTouch`, `showcaseItems` and
/// `otherPlayerStats`.
struct GuardianParams {
    /// The parent group, for `new Guardian(frame, params)`; `parent.add<Guardian>(frame, params)` ignores it.
    Group* g = nullptr;
    Vec2 position{100, 100};
    Board* board = nullptr;
    /// The battle's units; required with a board.
    Battlefield* field = nullptr;
    /// The board's own block size wins when there is a board.
    double blocksize = 80;
    GuardianHost* host = nullptr;
    /// The scene's view, which holds the status panel and the overlays.
    Group* view = nullptr;
    /// The board's view of the guardian, which it attaches to.
    GuardianLink* link = nullptr;
    AdventureId adventureID = 1;
    /// Milliseconds of game time per tick; menus pass 10000.
    double actionInterval = 50;
    /// Override the adventure's; texts that are no path or gender are ignored.
    std::optional<std::string> gender;
    std::optional<std::string> guardianPath;
    bool showcaseItems = false;
    bool otherPlayerStats = false;
    bool noTouch = false;
    /// Walked at once.
    std::optional<PixelPath> path;
    /// With a board and a scene for its casts, the guardian casts its abilities; the wheel hands over its buttons
    /// here or later through `setAbilityButtons`.
    CastingScene* castingScene = nullptr;
    AbilityButtons* abilityButtons = nullptr;
};

/// Options of `moveTo`.
struct MoveOptions {
    std::function<void()> onComplete;
    bool ignoreCursor = false;
    bool quiet = false;  ///< No cross and no voice.
    bool stepMode = false;
    bool noMove = false;
    bool ignoreCursor2 = false;
    bool autocast = false;
};

/// The player's hero: a unit of the battle with a figure dressed by path, gender and gear, the status panel in the
/// top-left corner, and the stats of its level, talents and gear. Its walking, fighting and casting are separate
/// units that it owns; it keeps the fields that they share and passes the battle's calls on to them.
class Guardian final : public BattleUnit, public PartSwapper {
public:
    static constexpr double kSizeShare = 0.6;

    /// Made with `parent.add<Guardian>(frame, params)`, or with `new Guardian(frame, params)` into `params.g`.
    Guardian(Group& parent, Frame& frame, const GuardianParams& params);
    Guardian(Frame& frame, const GuardianParams& params) : Guardian(*params.g, frame, params) {}
    ~Guardian() override;

    // Links
    Frame& frame;
    GuardianHost& host;
    Board* const board;
    Battlefield* const field;
    const double blocksize;
    const double actionInterval;
    const AdventureId adventureID;
    const bool otherPlayerStats;
    const std::string name = "guardian";
    bool notRecycled = true;
    bool isFocused = false;

    // Identity and looks
    Gender gender = Gender::Female;
    std::string_view gender_extension;  ///< "_male" or empty.
    GenderSounds gender_sounds;
    /// The path the guardian was made as: the adventure's, unless the parameter names another.
    std::optional<GuardianPath> guardianPath;
    /// The adventure's own path, which the stats read.
    std::optional<GuardianPath> adventurePath;
    std::optional<std::string_view> resource;  ///< "Rage", "Mana" or "Energy".
    /// Energy is the resource of its path: it has an energy bar and refills charges with it.
    bool hasEnergy() const { return resource == "Energy"; }
    std::string_view itemFileExtension;  ///< "_cloth" for a Magician.
    StandardParts standard;
    bool spriterUseStandardItems = false;

    // Progress
    int level = 1;
    double experience = 0;
    double expReceivedThisLvl = 0;
    double nextLvlExp = 100;
    std::vector<Item> drops;

    // Size and figure
    double size = 0;
    std::shared_ptr<SpriterFactory> spriterFactory;
    Spriter* spriter = nullptr;
    RememberedParts rememberedParts;
    Image* selectionFrame = nullptr;

    // Action and timing, in ticks
    GuardianAction currentAction = GuardianAction::Idle;
    GuardianAction backupAction = GuardianAction::Idle;
    double lastDirection = 0;
    GuardianTimers timers;
    double remainingActionCooldown = 0;
    double remainingAnimationCooldown = 0;
    double remainingManaRegenCooldown = 0;
    bool startedManaRegen = true;
    double remainingRegenCooldown = 0;
    double inStasis = 0;
    double battleshout = 0;
    double carnageshout = 0;
    std::optional<double> remainingAutocastCD;

    // Resources; life is `hp` and `maxHp` of the unit
    double mana = 100;
    double rage = 0;
    double energy = 100;

    // Stats and what they are worked from
    GuardianStats stats;
    EquipmentTotals itemStats;
    int itemCount = 0;
    AuraEntries auraEffects;
    std::map<ConsumableKey, ConsumableBuff> consumables;
    int towerProjectilesShot = 0;
    std::vector<Ability> abilityList;
    bool hasAmmunitionSkills = false;
    bool hasAutocast = false;
    double aggressionIncrease = 0;
    bool updateAuraStatsFlag = false;
    bool updateAllStatsFlag = false;
    bool updateTowersFlag = false;

    // Pad input, written by the battle's movement pad and keys
    std::optional<Vec2> joystickDir;

    // The units and overlays
    GuardianMovement movement;
    GuardianFighting fighting;
    GuardianStatusPanel statusPanel;
    std::unique_ptr<CastingUnit> casting;
    AbilityWheelView* abilityOverlay = nullptr;
    ConsumableBarView* itemAbilityOverlay = nullptr;

    // The unit
    Vec2 centre() const override { return position(); }
    double takeDamage(const IncomingDamage& incoming) override;
    /// Redraws the tubes after any change of `hp`; settles a life of zero or less first. Death is decided here only.
    void updateLifebar() override;
    void updateResourcebar();
    void showDamage(const DamageNumber& number) override;
    void getAuraEffects(const AuraItem& aura, Vec2 origin, double range, double seconds, ElementId source = 0) override;
    void onBlock() override;
    void onCrit() override;
    void onKill(CombatUnit& victim) override;
    /// Collects the victim's drops; the experience is booked by the level's end, not here.
    void receiveExperience(double experience, BattleUnit& victim) override;

    // Resources
    bool spendMana(double cost);
    bool spendEnergy(double cost);
    void addRage(double amount);

    // Stats and abilities
    void updateStats(bool fullHeal = false, bool recalculateItems = false, int slotCount = kGearSlotCount,
                     bool auraOnly = false);
    void calculateItemStats(int slotCount = kGearSlotCount);
    void updateAbilities();
    void deselectAbility(bool keepMarks = false);
    bool useAbility(Ability& ability, Vec2 point, bool autocast);
    /// The casting, when the guardian has one; its tick stages run from the guardian's tick.
    GuardianCasting* spells() const { return spells_; }
    void setAbilityButtons(AbilityButtons* buttons);
    Ability* itemOnCursor() const;

    // The battle's calls
    void performAction(const UnitList& monsters);
    void select(bool centreCamera = false);
    void deselect();
    bool moveTo(Vec2 target, MoveOptions options = {});
    bool addEnemy(BattleUnit& monster) override;
    void enemyKilled(BattleUnit* victim);
    double calcMetalscraps(const BattleUnit& monster) const;
    void displayEventText(std::string_view text, double size = 18, bool red = false);
    void playSound(std::string_view name) const;
    void killed();
    void destroy();
    void pauseTimers();
    void resumeTimers();

    // The figure
    /// Plays a sequence of the figure; the duration is at game speed 1.
    void playSequence(std::string_view sequence, bool looping, double duration);
    void startWalking(double direction);
    void animationComplete(GuardianAction action);
    void replaceParts(std::string_view file, std::string_view newFile, std::string_view builder) override;
    FigureLook figureLook() const;

    /// The adventure box that the guardian reads.
    StorageBox& adventure() const;
    double gameSpeed() const;
    Random& random() const;
    /// Seconds of game time in ticks.
    double ticks(double seconds) const { return seconds * 1000 / actionInterval; }

private:
    void readIdentity(const GuardianParams& params);
    void makeFigure();
    void dressBareFigure(bool showcase);
    void scaleFigure();
    void settleDeath();
    void addResurrectionFromGear();

    void makeCasting(const GuardianParams& params);

    std::unique_ptr<DamageNumbers> numbers_;
    /// The animated looks of worn weapons; made for the first of them.
    std::shared_ptr<SpriteCatalogue> looks_;
    std::unique_ptr<Caster> caster_;
    GuardianCasting* spells_ = nullptr;
    Lifetime lifetime_;
    bool destroyed_ = false;
};

}  // namespace drunvald
