/*
 * Plays three special monster attacks on a small zoomed map and saves a picture of them once all
 * are visible. The fixture is itself the test driver, so the battlefield runs on a real engine,
 * with a recording launcher in place of flying shots. The test first steps the battle until the
 * mending and the stealth hold at the same moment, then sets a stone before the troll and waits
 * for it to be struck.
 */
#include <gtest/gtest.h>

#include "engine/stage/image.h"
#include "tests/combat/world/battlefield_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

constexpr double kBlock = 80;
constexpr double kZoom = 5;

/// The shaman's mending, the assassin's stealth and the troll's knock-back, drawn by the real renderer.
class MonsterAttacksLookTest : public testing::Test, public TestDriver {
protected:
    // Runs before the members are destroyed, so the engine shuts down while the battlefield and
    // its layers still exist.
    ~MonsterAttacksLookTest() override { engine.shutDown(); }

    // The id must have a row that makes a monster, as the result is dereferenced unchecked.
    // Listing it is what lets play reach it.
    Monster& place(int id, Vec2 at) {
        Monster& monster = *Monster::make(field.layers.units, field,
                                          {.position = at, .item = findMonsterByID(id), .fixedCoordinates = true});
        field.monsters.emplace_back(monster);
        return monster;
    }
    // One action per monster, then one frame. The size is read anew at each step, so a monster
    // spawned in this round also acts in it.
    void play() {
        // By index: a monster's action may spawn more, which grows the list.
        for (std::size_t index = 0; index < field.monsters.size(); ++index) {  // NOLINT(modernize-loop-convert)
            if (auto* monster = dynamic_cast<Monster*>(field.monsters[index].get())) monster->performAction();
        }
        tick();
    }
    // Searches the monster's direct children. A hidden sprite counts as absent, so a non-null
    // result means that the effect can be seen in the picture.
    const CatalogueSprite* overlay(const Monster& monster, std::string_view id) const {
        for (const DisplayObject& child : monster) {
            const auto* sprite = dynamic_cast<const CatalogueSprite*>(&child);
            if (sprite && sprite->id == id && sprite->isVisible) return sprite;
        }
        return nullptr;
    }

    GameState state{fakes.system};
    SpriteCatalogue sprites;
    ServerMultipliers multipliers;
    FakeHost host;
    RecordingLauncher launcher;
    Group& map = engine.root.add<Group>();
    // Declared last because it is built from the members above, which must exist before it and
    // outlive it.
    Battlefield field{
        {engine, sprites, state.sounds, state.random, multipliers},
        {map.add<Group>(), map.add<Group>(), map.add<Group>(), map.add<Group>(), map.add<Group>(), map.add<Group>()},
        {.blockSize = kBlock, .host = &host}};
};

// A stone that hangs still until something strikes it. Being deflected or shot down only clears
// the flag, which the test waits for. The list of victims is held by reference and must outlive
// the stone.
struct StoneInFlight final : Group, Deflectable {
    StoneInFlight(Group& parent, Vec2 at, const UnitList& hits) : Group(parent), hits(hits) { setPosition(at); }
    bool isFlying() const override { return flying; }
    const UnitList* victims() const override { return &hits; }
    Vec2 where() const override { return position(); }
    DeflectedShot deflect() override {
        flying = false;
        // The shot that goes back starts where the stone was struck.
        return {.from = position(), .projectileID = 4006, .size = 18};
    }
    void shootDown() override { flying = false; }

    const UnitList& hits;
    bool flying = true;
};

TEST_F(MonsterAttacksLookTest, AShamanMendsAnAssassinHidesAndATrollKnocksAStoneBack) {
    multipliers.update({});
    field.launcher = &launcher;
    map.setScale(kZoom);
    const auto centre = [](int index) { return (index + 0.5) * kBlock; };
    // At a zoom of 5 a width of 2000 shows 400 map pixels. With one cell to spare, tiles are laid
    // while their centre is below 480, which gives 6 columns; the rows stop below 320, which gives
    // 4.
    for (int column = 0; centre(column) < 2000 / kZoom + kBlock; ++column) {
        for (int row = 0; centre(row) < 1200 / kZoom + kBlock; ++row) {
            field.layers.tiles.add<Image>("images/tiles/42.png", square(kBlock), Vec2{centre(column), centre(row)});
        }
    }
    Dummy& guardian = field.layers.units.add<Dummy>(Vec2{330, 170});
    field.allies.emplace_back(guardian);

    place(2043, {40, 70});
    Monster& hurt = place(2041, {95, 70});
    Monster& assassin = place(2044, {170, 70});
    Monster& troll = place(2025, {270, 110});
    hurt.hp = 0.2 * hurt.maxHp;
    // Both states pass, so the loop runs until they hold together. The limit keeps a monster that
    // never acts from hanging the test, and the assertions after it tell the two endings apart.
    for (int frame = 0;
         frame < 3000 && !(overlay(hurt, auraEffectKey(AuraEffectName::LifeRegen)) && assassin.isStealthed());
         ++frame) {
        // Caps the health at a fifth in every frame, so that the mending cannot heal the monster
        // out of its need.
        hurt.hp = std::min(hurt.hp, 0.2 * hurt.maxHp);
        play();
    }
    ASSERT_TRUE(overlay(hurt, auraEffectKey(AuraEffectName::LifeRegen)));
    ASSERT_TRUE(assassin.isStealthed());
    EXPECT_LT(assassin.look()->fillColor.a, 1);

    // Just beside the troll and threatening the monsters' own list.
    StoneInFlight& stone = field.layers.projectiles.add<StoneInFlight>(troll.position() + Vec2{-20, 0}, field.monsters);
    field.deflectableList.emplace_back(static_cast<Deflectable&>(stone), stone);
    for (int frame = 0; frame < 300 && stone.flying; ++frame) play();
    ASSERT_FALSE(stone.flying);
    // Lets the knock-back get under way for the picture while its sequence is still the current
    // one.
    tick(6);
    EXPECT_EQ(troll.look()->sequence(), "_DEFLECT");
    // The stone sent back goes through the launcher, which notes it and flies nothing.
    EXPECT_EQ(launcher.shots.size(), 1U);
    saveScreenshot(*this, "monster_special_attacks");
}

}  // namespace
}  // namespace drunvald
