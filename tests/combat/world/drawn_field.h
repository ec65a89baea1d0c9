#pragma once

#include "combat/rows/monster_items.h"
#include "combat/world/battlefield.h"
#include "combat/world/monster.h"
#include "engine/stage/image.h"
#include "frame/state/game_state.h"
#include "tests/support/test_driver.h"

namespace drunvald {

/// A battlefield drawn through the real renderer on a floor of grass, for the pictures of units to be looked at.
struct DrawnField {
    struct OnScreenHost final : BattleHost {
        bool isGuardianAlive() const override { return true; }
        bool isOnScreen(Vec2) const override { return true; }
        void reportAchievement(std::string_view) override {}
    };

    explicit DrawnField(double blockSize) : blockSize(blockSize) {
        const Size screen = driver.engine.window.contentSize();
        for (int row = 0; row * blockSize < screen.height; ++row) {
            for (int column = 0; column * blockSize < screen.width; ++column) {
                field.layers.tiles.add<Image>("images/tiles/42.png", Size{blockSize, blockSize},
                                              Vec2{blockSize * (column + 0.5), blockSize * (row + 0.5)});
            }
        }
    }

    /// A monster or a minion of the row standing at the point; null when the row makes none.
    Monster* stand(int id, Vec2 at) {
        const MonsterItem* item = findMonsterByID(id) ? findMonsterByID(id) : findMinionByID(id);
        return Monster::make(field.layers.units, field, {.position = at, .item = item});
    }

    const double blockSize;
    TestDriver driver;
    GameState state{driver.fakes.system};
    SpriteCatalogue sprites;
    ServerMultipliers multipliers = [] {
        ServerMultipliers balanced;
        balanced.update({});
        return balanced;
    }();
    OnScreenHost host;
    Group& map = driver.engine.root.add<Group>();
    Battlefield field{
        {driver.engine, sprites, state.sounds, state.random, multipliers},
        {map.add<Group>(), map.add<Group>(), map.add<Group>(), map.add<Group>(), map.add<Group>(), map.add<Group>()},
        {.blockSize = blockSize, .host = &host}};
};

}  // namespace drunvald
