/*
 * Draws the guardian's casts with the game's renderer and saves two screenshots, so the outcome is
 * judged mostly by eye and only three expectations stand in code. The constructor puts grass, the
 * hero's portrait and five orcs into one battlefield and fills the caster's points; the test then
 * casts through that shared field. Casts take effect as the driver's clock runs, so the length and
 * order of the waits decide which bolts, bombs and rings the picture catches.
 */
#include "frame/state/game_state.h"
#include "tests/guardian/casting/casting_fixture.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

constexpr double kCell = 80;

struct OnScreenHost final : BattleHost {
    bool isGuardianAlive() const override { return true; }
    bool isOnScreen(Vec2) const override { return true; }
    void reportAchievement(std::string_view) override {}
};

/// The guardian's casts on grass among orcs, drawn by the real renderer: a shout and an ice nova around the guardian,
/// bolts and bombs in the air, a ring of fire, and the buff icons of two consumables under a status panel.
class CastingPicture : public testing::Test {
protected:
    CastingPicture() {
        multipliers.update({});
        const Size screen = driver.engine.window.contentSize();
        // A tile is laid while its top left corner is within the window, so the last row and
        // column may hang over the edge but leave no gap.
        for (int row = 0; row * kCell < screen.height; ++row) {
            for (int column = 0; column * kCell < screen.width; ++column) {
                field.layers.tiles.add<Image>("images/tiles/42.png", Size{kCell, kCell},
                                              Vec2{kCell * (column + 0.5), kCell * (row + 0.5)});
            }
        }
        // The guardian's figure is drawn elsewhere; its portrait marks where it stands.
        hero.add<Image>("images/guardian/Magician_portrait_male.png", Size{60, 60});
        field.allies.emplace_back(hero);
        for (const Vec2 at : {Vec2{520, 300}, Vec2{600, 420}, Vec2{880, 300}, Vec2{960, 380}, Vec2{1040, 560}}) {
            Monster* orc = Monster::make(field.layers.units, field,
                                         {.position = at, .item = findMonsterByID(2041), .fixedCoordinates = true});
            orc->hp = orc->maxHp = 100'000;
            field.monsters.emplace_back(*orc);
        }
        caster.guardianStats.spelldamage = 0.01;
        caster.manaPoints = caster.energyPoints = 1000;
        caster.anchor = {.group = &driver.engine.root.add<Group>(), .h = 50, .left = 10, .top = 10};
    }

    // Copies only the catalogue's row into a fresh ability, which keeps its defaults elsewhere.
    // The name must exist, as the result of the lookup is dereferenced unchecked. The returned
    // reference points into the list and dies if the list reallocates.
    Ability& give(std::string_view name) {
        Ability ability;
        static_cast<AbilityRow&>(ability) = *findAbility(name);
        ability.available = true;
        buttons.enabled.insert(std::string(name));
        return caster.abilityList.emplace_back(std::move(ability));
    }
    void castAt(std::string_view name, Vec2 point) {
        Ability& ability = give(name);
        casting.useAbility(ability);
        casting.castAtCursor(point);
    }

    // Members are built in this order and destroyed in reverse: the field refers to the state,
    // sprites, multipliers, host and map above it, and the casting refers to nearly everything, so
    // it comes last.
    TestDriver driver;
    GameState state{driver.fakes.system};
    SpriteCatalogue sprites;
    ServerMultipliers multipliers;
    OnScreenHost host;
    Group& map = driver.engine.root.add<Group>();
    Battlefield field{
        {driver.engine, sprites, state.sounds, state.random, multipliers},
        {map.add<Group>(), map.add<Group>(), map.add<Group>(), map.add<Group>(), map.add<Group>(), map.add<Group>()},
        {.blockSize = kCell, .actionInterval = 50, .host = &host}};
    Dummy& hero = field.layers.units.add<Dummy>(Vec2{360, 400});
    FakeCaster caster{hero};
    FakeButtons buttons;
    FakeCastingScene scene;
    GuardianCasting casting{{.caster = caster, .field = field, .scene = scene, .buttons = &buttons}};
};

TEST_F(CastingPicture, ShoutNovaBoltsBombsAndARingOfFire) {
    // Six abilities follow, so the room for 16 keeps the references from give() valid.
    caster.abilityList.reserve(16);
    castAt("Ring of Fire", {880, 560});
    castAt("Frost Bolt", {600, 420});
    castAt("Stun Bomb", {520, 300});
    castAt("Fireball", {620, 300});
    driver.wait(450);
    casting.useAbility(give("Battle Shout"));
    caster.currentAction = GuardianAction::Idle;
    casting.useAbility(give("Icenova"));
    driver.wait(300);

    Item arrows = *stringToItem("YT12;YS4;YR7;YA1;DM5;YC3;");
    Item nets = *stringToItem("YT12;YS5;YR7;YA1;RO10;YC3;");
    EXPECT_TRUE(casting.useConsumable(arrows));
    EXPECT_TRUE(casting.useConsumable(nets));
    // The one ground effect is the Ring of Fire; neither the other casts nor the two consumables
    // have added one by now.
    EXPECT_EQ(field.groundEffects.size(), 1u);
    saveScreenshot(driver, "casting_battle");
    // And closer, round the guardian.
    constexpr double kCloser = 2.2;
    const Size screen = driver.engine.window.contentSize();
    map.setScale(kCloser);
    // A map point p shows at position + p * scale. The hero at (360, 400) gives the focus (480,
    // 400), which lands in the middle of the window, with the hero 120 * 2.2 = 264 to its left.
    map.setPosition(Vec2{screen.width / 2, screen.height / 2} - (hero.position() + Vec2{120, 0}) * kCloser);
    saveScreenshot(driver, "casting_battle_close");
}

}  // namespace
}  // namespace drunvald
