/*
 * Sets up a real GuardianCasting among fakes for the guardian, the wheel's buttons and the scene,
 * on a real board. The casting reads and changes the guardian's state through the references that
 * FakeCaster hands out, so a test can set a public field before a call and read it back
 * afterwards. What the casting asks to be shown, played or marked is only counted or listed.
 * CastingTest ties the parts together and offers helpers that add abilities, monsters and items.
 */
#pragma once

#include <memory>
#include <set>

#include "engine/core/numbers.h"
#include "engine/stage/text.h"
#include "guardian/guardian_casting.h"
#include "items/item_string.h"
#include "tests/board/stage/board_fixture.h"

namespace drunvald {

/// The guardian as its casting sees it: a standing dummy with stats, resources and fields that a test sets, and a
/// note of everything it was asked to show, say or play.
struct FakeCaster final : Caster {
    // Room for 32 abilities from the start: give() returns references into this list, and they
    // would dangle if it had to grow.
    explicit FakeCaster(BattleUnit& unit) : unit_(unit) { abilityList.reserve(32); }

    BattleUnit& body() override { return unit_; }
    double size() const override { return unitSize; }
    int level() const override { return guardianLevel; }
    const GuardianStats& stats() const override { return guardianStats; }
    // Filled by position, so the order here must match the members of CasterFields. The armageddon
    // chance is the one entry that lives in the stats and not in a field of its own.
    CasterFields fields() override {
        return {abilityList, currentAction, backupAction,         inStasis,
                battleshout, carnageshout,  aggressionIncrease,   hasAutocast,
                auraEffects, consumables,   towerProjectilesShot, guardianStats.armageddon_chance};
    }
    double talent(std::string_view name) const override { return valueIn(talents, name); }
    double itemStat(std::string_view name) const override { return valueIn(itemStats, name); }
    bool takesOrders() const override { return selected && unit_.isStanding() && inStasis <= 0; }

    double mana() const override { return manaPoints; }
    double energy() const override { return energyPoints; }
    bool hasEnergy() const override { return livesOnEnergy; }
    // A cost equal to the mana left is still paid. A refusal takes nothing and leaves a voice and
    // a text for the test to find.
    bool spendMana(double cost) override {
        if (cost <= manaPoints) return manaPoints -= cost, true;
        voices.push_back(CastVoice::NoMana);
        texts.emplace_back("Not enough Mana!");
        return false;
    }
    // The cost is held against the rounded energy, so 74.5 counts as 75 and pays a cost of 75; the
    // remainder of -0.5 is then raised to 0.
    bool spendEnergy(double cost) override {
        if (cost <= roundHalfUp(energyPoints)) return energyPoints = std::max(0.0, energyPoints - cost), true;
        voices.push_back(CastVoice::NoEnergy);
        texts.emplace_back("Not enough Energy!");
        return false;
    }
    void addMana(double amount) override { manaPoints = std::min(manaPoints + amount, guardianStats.maxMana); }

    void updateStats(bool full) override { ++(full ? fullUpdates : quickUpdates); }
    void markStats(bool full) override { ++(full ? fullMarks : quickMarks); }
    void regenerateNow() override { ++regenerations; }
    void markTowers() override { ++towerMarks; }
    void enemyKilled(CombatUnit&) override { ++kills; }

    void displayEventText(std::string_view text, double, bool) override { texts.emplace_back(text); }
    void playSound(std::string_view key) override { sounds.emplace_back(key); }
    void playVoice(CastVoice voice) override { voices.push_back(voice); }
    // Noted twice: sequences has the names alone, figureLog has them in order among the pauses and
    // plays.
    void playFigure(std::string_view sequence, double, bool) override {
        sequences.emplace_back(sequence);
        figureLog.emplace_back(sequence);
    }
    void pauseFigure(bool paused) override {
        figurePaused = paused;
        figureLog.emplace_back(paused ? "pause" : "play");
    }
    void tintFigure(Color color) override { tint = color; }
    void face(int direction) override { facing = direction; }
    int lastDirection() const override { return facing; }
    void cancelMoves() override { ++cancelledMoves; }
    void pauseMoves(bool paused) override { movesPaused = paused; }
    void showRangeCircle(std::optional<double> radius) override { rangeCircle = radius; }
    // No animation runs here; the given action becomes the current one at once.
    void animationComplete(GuardianAction action) override { currentAction = action; }
    BuffBarAnchor buffBarAnchor() const override { return anchor; }

    // A name that is not in the map counts as 0, so a test sets only the talents and item stats it
    // needs. The transparent std::less<> lets a string_view be looked up without making a string.
    static double valueIn(const std::map<std::string, double, std::less<>>& values, std::string_view name) {
        const auto found = values.find(name);
        return found == values.end() ? 0 : found->second;
    }

    double unitSize = 48;
    int guardianLevel = 10;
    GuardianStats guardianStats;
    double manaPoints = 100;
    double energyPoints = 100;
    bool livesOnEnergy = true;
    bool selected = true;
    std::map<std::string, double, std::less<>> talents, itemStats;

    std::vector<Ability> abilityList;
    GuardianAction currentAction = GuardianAction::Idle;
    GuardianAction backupAction = GuardianAction::Idle;
    double inStasis = 0, battleshout = 0, carnageshout = 0, aggressionIncrease = 0;
    bool hasAutocast = false;
    AuraEntries auraEffects;
    std::map<ConsumableKey, ConsumableBuff> consumables;
    int towerProjectilesShot = 0;
    BuffBarAnchor anchor;

    int fullUpdates = 0, quickUpdates = 0, fullMarks = 0, quickMarks = 0, regenerations = 0, towerMarks = 0, kills = 0;
    int cancelledMoves = 0;
    std::vector<std::string> texts, sounds, sequences;
    /// The sequences played and the pauses and plays of the figure, in order.
    std::vector<std::string> figureLog;
    std::vector<CastVoice> voices;
    bool figurePaused = false, movesPaused = false;
    // Empty until the first tint is asked for.
    std::optional<Color> tint;
    int facing = 1;
    std::optional<double> rangeCircle;

private:
    // Not owned: the unit must outlive the caster.
    BattleUnit& unit_;
};

/// The wheel's buttons: a button is enabled until its cooldown starts, and `endCooldown` does what the wheel does
/// when the bar is full.
struct FakeButtons final : AbilityButtons {
    bool isEnabled(const Ability& ability) const override { return enabled.contains(std::string(ability.name)); }
    // Starts no timer: the button stays disabled until the test calls endCooldown or something
    // enables it.
    void startCooldown(const Ability& ability, double ms) override {
        cooldowns.emplace_back(ability.name, ms);
        enabled.erase(std::string(ability.name));
    }
    void enable(const Ability& ability) override { enabled.insert(std::string(ability.name)); }
    // An ability without ammunition is noted as 0, the same as one that has run out.
    void showAmmo(const Ability& ability) override { ammoLabels.push_back(ability.ammo.value_or(0)); }
    void showSelection(const Ability* ability) override { selection = ability; }
    void showToggled(const Ability& ability, bool on) override { toggled[std::string(ability.name)] = on; }

    void endCooldown(const Ability& ability) {
        // An ability without ammunition is always enabled again; one that uses it needs a charge
        // left, so at 0 the button stays disabled until a refill.
        if (!ability.ammo || *ability.ammo > 0) enable(ability);
    }

    std::set<std::string> enabled;
    std::vector<std::pair<std::string, double>> cooldowns;
    std::vector<int> ammoLabels;
    const Ability* selection = nullptr;
    std::map<std::string, bool> toggled;
};

struct FakeCastingScene final : CastingScene {
    bool isPaused() const override { return paused; }
    std::optional<Vec2> mouseOnMap() const override { return mouse; }
    QuickCast quickCast() const override { return quick; }
    double screenWidth() const override { return 1280; }

    bool paused = false;
    std::optional<Vec2> mouse;
    QuickCast quick = QuickCast::Off;
};

/// A road between two rows of building spots, with the guardian standing on the road and its casting ready.
class CastingTest : public BoardTest {
protected:
    static constexpr int kOrc = 2041;
    static constexpr Vec2 kHome{200, 120};

    CastingTest() {
        // The board comes before the casting, which is handed a plain pointer to it.
        makeBoard({"oooooooooo", "S........E", "oooooooooo"});
        boardHost.metal = 1'000'000;
        casting = std::make_unique<GuardianCasting>(GuardianCasting::Services{
            .caster = caster, .field = field, .scene = scene, .board = board.get(), .buttons = &buttons});
    }

    /// The row as the guardian has it, available and on the wheel.
    Ability& give(std::string_view name) {
        // The name must be one that findAbility knows, as its result is followed unchecked. The
        // cast copies only the row's part, and the rest of the Ability keeps its defaults. Slots
        // count from 1 in the order of the calls. The reference stays good while the list holds at
        // most 32 abilities.
        Ability ability;
        static_cast<AbilityRow&>(ability) = *findAbility(name);
        ability.available = true;
        ability.slot = static_cast<int>(caster.abilityList.size()) + 1;
        buttons.enabled.insert(std::string(name));
        return caster.abilityList.emplace_back(std::move(ability));
    }
    Monster& orcAt(Vec2 at) { return spawn(kOrc, {.position = at, .spawn = {.difficulty = 1}}); }
    /// Frames of the battle with real projectiles and ground effects.
    void fight(double ms) {
        // Thirty frames a second, rounded up: 300 ms are 9 frames and 50 ms are 2. The ground
        // effects act after each tick.
        for (int frame = 0; frame < static_cast<int>(std::ceil(ms * 30 / 1000)); ++frame) {
            tick();
            field.performEffects();
        }
    }
    // The text must be a valid item, since the result is followed unchecked.
    static Item item(std::string_view text) { return *stringToItem(text); }

    // The order of these members matters: the caster is made from the hero, and the casting,
    // declared last, is destroyed before the fakes it works with. The hero is placed before the
    // constructor's body makes the board.
    Dummy& hero = ally(kHome);
    FakeCaster caster{hero};
    FakeButtons buttons;
    FakeCastingScene scene;
    std::unique_ptr<GuardianCasting> casting;
};

}  // namespace drunvald
