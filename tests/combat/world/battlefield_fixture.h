#pragma once

#include "combat/world/monster.h"
#include "frame/state/game_state.h"
#include "tests/engine/stage/stage_fixture.h"

namespace drunvald {

/// The battle as seen from the scene: the guardian stands, everything is on screen, and achievements are noted.
struct FakeHost final : BattleHost {
    bool isGuardianAlive() const override { return guardianAlive; }
    bool isOnScreen(Vec2 point) const override { return !screen || screen->contains(point); }
    void reportAchievement(std::string_view id) override { achievements.emplace_back(id); }

    bool guardianAlive = true;
    /// Everywhere when absent.
    std::optional<Bounds> screen;
    std::vector<std::string> achievements;
};

/// Records the shots instead of flying them.
struct RecordingLauncher final : ProjectileLauncher {
    void launch(const ProjectileShot& shot) override { shots.push_back(shot); }
    std::vector<ProjectileShot> shots;
};

/// A unit of the guardian's side that stands still and counts what it gets.
struct Dummy final : BattleUnit {
    Dummy(Group& parent, Vec2 at) : BattleUnit(parent) {
        setPosition(at);
        hp = maxHp = 1000;
        diameter = 48;
    }
    double takeDamage(const IncomingDamage& incoming) override { return incoming.damage; }
    void updateLifebar() override {}
    void showDamage(const DamageNumber&) override {}
    void getAuraEffects(const AuraItem& aura, Vec2, double, double seconds, ElementId = 0) override {
        for (const AuraEffect& effect : aura.effects) auras.push_back({effect.name, effect.value, seconds});
    }
    void getStatusImpaired(const StatusImpairment& status) override { statuses.push_back(status); }
    void receiveExperience(double experience, BattleUnit&) override { gained += experience; }
    bool addEnemy(BattleUnit& foe) override {
        engagedBy.emplace_back(foe);
        return true;
    }

    struct Offered {
        AuraEffectName name;
        double value;
        double seconds;
    };

    double gained = 0;
    /// The units that took it on, in order.
    std::vector<Ref<BattleUnit>> engagedBy;
    std::vector<Offered> auras;
    std::vector<StatusImpairment> statuses;
};

/// A shooter that is no unit, such as a tower, which never misses. Selling it ends its shots' harm.
struct TestTower final : Attacker, Mortal {
    TestTower() { offence.accuracy = 100; }
    bool canFight() const override { return !sold; }

    bool sold = false;
};

/// A board of 80 pixel cells at 50 ms a tick, with no window.
class BattlefieldTest : public StageTest {
protected:
    static constexpr double kBlock = 80;
    static constexpr double kInterval = 50;

    BattlefieldTest() {
        multipliers.update({});
        field.launcher = &launcher;
    }

    /// At the engine's 30 frames a second.
    void wait(double ms) { tick(static_cast<int>(std::ceil(ms * 30 / 1000))); }
    Monster& spawn(int id, MonsterParams params = {}) {
        params.item = findMonsterByID(id) ? findMonsterByID(id) : findMinionByID(id);
        params.fixedCoordinates = true;
        Monster& monster = *Monster::make(field.layers.units, field, params);
        field.monsters.emplace_back(monster);
        return monster;
    }
    Dummy& ally(Vec2 at) {
        Dummy& dummy = field.layers.units.add<Dummy>(at);
        field.allies.emplace_back(dummy);
        return dummy;
    }
    /// A dummy among the monsters, for towers to shoot at.
    Dummy& foe(Vec2 at) {
        Dummy& dummy = field.layers.units.add<Dummy>(at);
        field.monsters.emplace_back(dummy);
        return dummy;
    }
    /// As the battle scene does: by index, since a tick may append spawned units, and only those that stood before.
    void act(int ticks = 1) {
        for (int count = 0; count < ticks; ++count) {
            const std::size_t standing = field.monsters.size();
            for (std::size_t index = 0; index < standing; ++index) {
                if (auto* monster = dynamic_cast<Monster*>(field.monsters[index].get())) monster->performAction();
            }
        }
    }

    GameState state{outside.system};
    SpriteCatalogue sprites;
    ServerMultipliers multipliers;
    FakeHost host;
    RecordingLauncher launcher;
    Group& map = root.add<Group>();
    Battlefield field{
        {engine, sprites, state.sounds, state.random, multipliers},
        {map.add<Group>(), map.add<Group>(), map.add<Group>(), map.add<Group>(), map.add<Group>(), map.add<Group>()},
        {.blockSize = kBlock, .actionInterval = kInterval, .host = &host}};
};

}  // namespace drunvald
