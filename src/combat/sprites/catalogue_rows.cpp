/*
 * Holds the fixed table behind the sprite catalogue: for each kind its sheet file, its factory
 * name and a pointer to the family whose layout and named sequences it shares with similar kinds.
 * Small builders make the sequences, the families are put together from those, and the rows point
 * at the families, so each piece must be defined above its first use. Lookup by kind indexes the
 * table directly, while lookup by factory name searches it from the top.
 */
#include "combat/sprites/catalogue_rows.h"

#include <array>

namespace drunvald {
namespace {

using Family = SpriteCatalogue::Family;
using enum SpriteKind;

// Given as `passes`. A call that leaves it out gets kEndless, so a sequence that should end, such
// as a death, has to name its count.
constexpr int kOnce = 1;
constexpr int kTwice = 2;

// Takes the last frame, not a length, and both ends are included: 17 to 28 becomes start 17 and
// count 12. The time is stored as given and is not multiplied by the number of frames, so widening
// a range does not lengthen its time.
SpriteSequence run(std::string name, int first, int last, double ms, int passes = kEndless, bool bounce = false) {
    return {.name = std::move(name),
            .start = first,
            .count = last - first + 1,
            .time = ms,
            .loopCount = passes,
            .bounce = bounce};
}

// For frames that are not one rising run, such as a return to the first frame or a single still.
// It fills `frames` and leaves `start` and `count` at their defaults, where `run` does the
// opposite.
SpriteSequence listed(std::string name, std::vector<int> frames, double ms, int passes = kEndless) {
    return {.name = std::move(name), .frames = std::move(frames), .time = ms, .loopCount = passes};
}

// Takes the list by value, so the caller's list stays as it was and the longer one is a separate
// copy.
std::vector<SpriteSequence> joined(std::vector<SpriteSequence> list, SpriteSequence more) {
    list.push_back(std::move(more));
    return list;
}

// Units and their buildings.
const std::vector<SpriteSequence> kOrcList{run("_WALK", 1, 16, 600), run("_ATTACK", 17, 28, 300, kTwice),
                                           run("_DEATH", 33, 48, 900, kOnce), run("_IDLE", 49, 56, 900)};
// The orc sequences with a shot added behind them. It reads kOrcList while the program starts, so
// it must stay below that list. A change to an orc sequence reaches the families of both lists,
// whose sheets must then all have the same frame order.
const std::vector<SpriteSequence> kShooterList = joined(kOrcList, run("_SHOOT", 57, 72, 450, kOnce));
// Idling and walking both hold frame 1, so a building answers to the names that a walking unit
// uses. Shooting and casting show the same frames 1 to 8, with a time of 300 against 800.
const std::vector<SpriteSequence> kTurretList{listed("_IDLE", {1}, 10000), listed("_WALK", {1}, 10000),
                                              run("_SHOOT", 1, 8, 300, kOnce), run("_CAST", 1, 8, 800, kOnce),
                                              run("_DEATH", 9, 16, 600, kOnce)};
// Frame 15 lies within the turret's death run of 9 to 16. The site rows name the same files as the
// finished buildings, so a site is a still taken from the building's own sheet, and redrawing
// those death frames changes the site as well.
const std::vector<SpriteSequence> kSiteList{listed("_IDLE", {15}, 10000)};

// The overkill death has 8 frames here, 33 to 40, so idling starts at 41. The larger crawler's
// overkill death has 16 and its idling starts at 49, so the two families cannot share a list even
// though their first 32 frames are divided alike.
const Family kSmallCrawler{
    .option = {240, 216, 64, 2},
    .sequences = {run("_WALK", 1, 8, 400), run("_ATTACK", 9, 24, 300, kOnce), run("_DEATH", 25, 32, 500, kOnce),
                  run("_DEATH_OVERKILL", 33, 40, 400, kOnce), run("_IDLE", 41, 48, 400)},
    .registers = true,
    .headroom = 0.3};
// Beyond the small crawler's names it has a combo hit and two shield sequences, which code may ask
// for only on this family. The combo hit is the one of the three that loops; raising the shield
// and blocking with it each play once.
const Family kCrawler{
    .option = {320, 150, 88, 1.2},
    .sequences = {run("_WALK", 1, 8, 600), run("_ATTACK", 9, 24, 300, kOnce), run("_DEATH", 25, 32, 500, kOnce),
                  run("_DEATH_OVERKILL", 33, 48, 1000, kOnce), run("_IDLE", 49, 56, 400), run("_COMBOHIT", 57, 72, 800),
                  run("_SHIELD", 73, 80, 400, kOnce), run("_SHIELD_BLOCK", 81, 88, 400, kOnce)},
    .registers = true,
    .headroom = 0.15};
// Walking, idling and attacking are the same 16 frames at the same time, so a change between these
// states cannot be seen. The attack loops here, unlike those of the crawlers and orcs, so nothing
// should wait for it to end.
const Family kCocoon{.option = {150, 111, 32},
                     .sequences = {run("_WALK", 1, 16, 900), run("_IDLE", 1, 16, 900), run("_ATTACK", 1, 16, 900),
                                   run("_DEATH", 17, 32, 800, kOnce)},
                     .registers = true};
// Has idling alone, with no walk, attack or death sequence to switch to.
const Family kDarkSphere{.option = {200, 200, 40}, .sequences = {run("_IDLE", 1, 40, 2000)}, .registers = true};
const Family kOrc{.option = {200, 200, 64}, .sequences = kOrcList, .registers = true};
// Differs from the next family only in the second figure of its option, 150 against 160. The
// sequences are equal, so a sheet put in the wrong one of the two still finds all its names.
const Family kWideOrc{.option = {200, 150, 72}, .sequences = kShooterList, .registers = true};
const Family kMiddleShooter{.option = {200, 160, 72}, .sequences = kShooterList, .registers = true};
// The same option as kMiddleShooter but without the shot: the grunt uses this family and the
// slinger the other. A kind that is to shoot must be in a family built on kShooterList.
const Family kMiddleOrc{.option = {200, 160, 72}, .sequences = kOrcList, .registers = true};
// The orc's frame plan except for idling, which runs on to frame 62 and so has 14 frames instead
// of 8. That is why it writes out its own list.
const Family kGolem{.option = {200, 200, 64},
                    .sequences = {run("_WALK", 1, 16, 600), run("_ATTACK", 17, 28, 300, kTwice),
                                  run("_DEATH", 33, 48, 900, kOnce), run("_IDLE", 49, 62, 900)},
                    .registers = true};
// The same frames as the orc list, but idling has a time of 600 instead of 900. Changes to
// kOrcList do not reach this copy.
const Family kDemon{.option = {200, 200, 56},
                    .sequences = {run("_WALK", 1, 16, 600), run("_ATTACK", 17, 28, 300, kTwice),
                                  run("_DEATH", 33, 48, 900, kOnce), run("_IDLE", 49, 56, 600)},
                    .registers = true};
// Its attack fills all of 17 to 32 and plays once, where the orc's stops at 28 and plays twice.
// Idling has 16 frames, 49 to 64, which puts the deflection at 65 to 80.
const Family kTroll{
    .option = {200, 200, 80, 1.2},
    .sequences = {run("_WALK", 1, 16, 800), run("_ATTACK", 17, 32, 500, kOnce), run("_DEATH", 33, 48, 900, kOnce),
                  run("_IDLE", 49, 64, 900), run("_DEFLECT", 65, 80, 450, kOnce)},
    .registers = true,
    .headroom = 0.2};
// Leaves `registers` at false, so turret sheets cannot be looked up by `sheetOption`; the same
// goes for the sites below. The maker stays Custom, which shows that the two settings are
// independent.
const Family kTurret{.option = {200, 200, 16}, .sequences = kTurretList};
const Family kSite{.option = {200, 200, 16}, .sequences = kSiteList};

// Towers: frames 1 to 5 of an archer's sheet face right, 6 to 10 left.
const Family kThrowingTower{.option = {250, 250, 7},
                            .sequences = {listed("_IDLE", {1}, 10000), run("_ATTACK_LEFT", 1, 6, 100, kOnce),
                                          run("_ATTACK_RIGHT", 1, 6, 100, kOnce)},
                            .maker = SpriteMaker::Plain};
// Each attack goes through its side's five frames and ends on the one it began with, 1 or 6, so
// the archer finishes in the pose that idling also uses. Idling switches between these two frames
// and so looks right and left in turn. The throwing tower has one view, and its two attack names
// play the same frames.
const Family kShootingTower{
    .option = {250, 250, 10},
    .sequences = {listed("_IDLE", {1, 6}, 3000), listed("_ATTACK_RIGHT", {1, 2, 3, 4, 5, 1}, 100, kOnce),
                  listed("_ATTACK_LEFT", {6, 7, 8, 9, 10, 6}, 100, kOnce)},
    .maker = SpriteMaker::Plain};

// Projectiles in flight.
const Family kBolt{.option = {64, 20, 8}, .sequences = {run("_INFLIGHT", 1, 8, 240)}, .maker = SpriteMaker::Plain};
// One sheet serves both the flight and the impact: frame 1 is held while flying, and frames 2 to 7
// are the burst, played once. The burst must not include frame 1, or the whole projectile would
// show again as it breaks.
const Family kThrown{.option = {106, 106, 7},
                     .sequences = {listed("_INFLIGHT", {1}, 100), run("_EXPLOSION", 2, 7, 240, kOnce)},
                     .maker = SpriteMaker::Plain};
// Flies on frames 6 to 9 of its sheet, so the run does not begin at 1 as those of the other
// projectiles do.
const Family kPoisonBall{
    .option = {32, 32, 10}, .sequences = {run("_INFLIGHT", 6, 9, 400)}, .maker = SpriteMaker::PlainDouble};
const Family kWhirlingAxe{.option = {200, 200, 16}, .sequences = {run("_INFLIGHT", 1, 16, 800)}};

// Ground and board effects.
const Family kPool{.option = {275, 200, 35, 1.3},
                   .sequences = {run("pool", 1, 35, 1000), run("explosion", 1, 35, 1000, kOnce)}};
// Shares the name "pool" with the family above but has no "explosion", so code that handles both
// kinds of field may count on "pool" alone. In that family, both names cover the same 35 frames
// and differ only in looping or playing once.
const Family kLightningField{.option = {200, 107, 16}, .sequences = {run("pool", 1, 16, 500)}};
const Family kFirering{
    .option = {250, 250, 24}, .sequences = {run("firering", 1, 24, 1000)}, .maker = SpriteMaker::Plain};
// The one family that has a maker other than Custom and still registers its sheets.
const Family kLavablob{.option = {64, 50, 12},
                       .sequences = {run("lavablob", 1, 12, 1500, kOnce)},
                       .maker = SpriteMaker::Plain,
                       .registers = true};
// Loops, although it bears the name "_PLAY" that the explosions use for a single pass. Whoever
// shows it has to end it and cannot wait for a last frame.
const Family kSupportArc{.option = {200, 111, 24}, .sequences = {run("_PLAY", 1, 24, 450)}, .registers = true};
// The one family made with PlainUnstarted, apart from the Plain families that otherwise look alike
// in their settings.
const Family kHammer{
    .option = {100, 100, 6}, .sequences = {run("hammer", 1, 6, 500)}, .maker = SpriteMaker::PlainUnstarted};

// Overlays, auras and hit markers.
const Family kAura{
    .option = {192, 192, 20}, .sequences = {run("_ACTIVE", 1, 20, 800, kEndless, true)}, .maker = SpriteMaker::Aura};
// The same layout and time as kAura, but it runs forward only instead of bouncing, and it keeps
// the Custom maker. The time of 800 is the family's figure, before kHealingAuraTimeScale slows it.
const Family kHealing{.option = {192, 192, 20}, .sequences = {run("_ACTIVE", 1, 20, 800)}};
const Family kStun{.option = {368, 200, 8}, .sequences = {run("_ACTIVE", 1, 8, 400)}, .registers = true};
// Plays once and stops at frame 7, while the stun marker of the same frame size loops over 1 to 8.
const Family kArmourbreak{.option = {368, 200, 8}, .sequences = {run("_ACTIVE", 1, 7, 900, kOnce)}, .registers = true};
// Holds frame 1 as a still. Ice and net both use this family, so a second frame added to the
// sequence would animate both.
const Family kFrozen{.option = {200, 200, 2}, .sequences = {listed("_ACTIVE", {1}, 400)}, .registers = true};
const Family kFrenzy{
    .option = {200, 200, 8}, .sequences = {run("_ACTIVE", 1, 8, 500, kEndless, true)}, .maker = SpriteMaker::Icon};
const Family kCross{
    .option = {290, 200, 6}, .sequences = {run("_ACTIVE", 1, 6, 300, kOnce)}, .maker = SpriteMaker::Cross};

// Explosions, shouts and strikes.
const Family kExplosion{.option = {207, 223, 10}, .sequences = {run("_PLAY", 1, 10, 450, kOnce)}, .registers = true};
// Apart from its larger frame, it matches kExplosion in name, frames and time, so code can play
// either burst in the same way.
const Family kBigExplosion{.option = {306, 273, 10}, .sequences = {run("_PLAY", 1, 10, 450, kOnce)}, .registers = true};
// Its sequence is called "explode", not "explosion" as in kPool or "_PLAY" as in the bursts above.
// The names are plain strings, so the compiler does not notice a mix-up.
const Family kShout{.option = {275, 200, 35}, .sequences = {run("explode", 1, 35, 700, kOnce)}, .registers = true};
const Family kLightning{
    .option = {200, 413, 16, 3, -0.4}, .sequences = {run("_PLAY", 1, 16, 450, kOnce)}, .registers = true};

// The countdown ring and the weapon looks.
const Family kRing{
    .option = {120, 120, 48}, .sequences = {run("_PLAY", 1, 48, 10000, kOnce)}, .maker = SpriteMaker::Plain};
const Family kAxeLook{.option = {230, 267, 20}, .sequences = {run("_PLAY", 1, 20, 1200)}, .registers = true};
// Half the frames of the axe looks in half the time, 600 for 10 against 1200 for 20, so both come
// to 60 a frame. Keep that ratio when the number of frames changes, or one weapon will shimmer
// faster than the other.
const Family kMaceLook{.option = {230, 267, 10}, .sequences = {run("_PLAY", 1, 10, 600)}, .registers = true};

// clang-format off
const std::array kRows{
    SpriteRow{BabyCrawlerPurple, &kSmallCrawler, "spriter/spiderlingSprite_purple.png", "newBabyCrawlerSprite_purple"},
    SpriteRow{BabyCrawlerRed, &kSmallCrawler, "spriter/spiderlingSprite_red.png", "newBabyCrawlerSprite_red"},
    SpriteRow{CrawlerBlue, &kCrawler, "spriter/crawlerSprite_blue.png", "newCrawlerSprite_blue"},
    SpriteRow{CrawlerPoison, &kCrawler, "spriter/crawlerSprite_poison.png", "newCrawlerSprite_poison"},
    SpriteRow{Cocoon, &kCocoon, "spriter/cocoonSprite.png", "newCocoonSprite"},
    SpriteRow{DarkSphere, &kDarkSphere, "spriter/dark_sphere_sprite.png", "newDarkSphereSprite"},
    SpriteRow{MaceOrc, &kOrc, "spriter/maceOrcSprite.png", "newMaceOrcSprite"},
    SpriteRow{HammerOrc, &kOrc, "spriter/hammerOrcSprite.png", "newHammerOrcSprite"},
    SpriteRow{OrcWizard, &kOrc, "spriter/orcWizardSprite.png", "newOrcWizardSprite"},
    SpriteRow{OrcAssassin, &kOrc, "spriter/orcAssassin.png", "newOrcAssassinSprite"},
    SpriteRow{RakuiGeneral, &kWideOrc, "spriter/rakui_orc_general_sprite.png", "newRakuiGeneralSprite"},
    SpriteRow{RakuiBoss, &kWideOrc, "spriter/rakui_orc_boss_sprite.png", "newRakuiBossSprite"},
    SpriteRow{RakuiSlinger, &kMiddleShooter, "spriter/rakui_orc_slinger_sprite.png", "newRakuiSlingerSprite"},
    SpriteRow{RakuiGrunt, &kMiddleOrc, "spriter/rakui_orc_grunt_sprite.png", "newRakuiGruntSprite"},
    SpriteRow{LavaGolem, &kGolem, "spriter/lavaGolemSprite.png", "newLavaGolemSprite"},
    SpriteRow{BossGolem, &kGolem, "spriter/lavaGolemBossSprite.png", "newBossGolemSprite"},
    SpriteRow{FireGolem, &kGolem, "spriter/fireGolemSprite.png", "newFireGolemSprite"},
    SpriteRow{BlueFireGolem, &kGolem, "spriter/blueFireGolemSprite.png", "newBlueFireGolemSprite"},
    SpriteRow{FrostGolem, &kGolem, "spriter/frostGolemSprite.png", "newFrostGolemSprite"},
    SpriteRow{FrostGolemMagi, &kGolem, "spriter/frostGolemMagiSprite.png", "newFrostGolemMagiSprite"},
    SpriteRow{EnhancedFrostGolemMagi, &kGolem, "spriter/enhFrostGolemMagiSprite.png", "newEnhancedFrostGolemMagiSprite"},
    SpriteRow{TreasureDemon, &kDemon, "spriter/treasure_demon.png", "newTreasureDemonSprite"},
    SpriteRow{MountainTroll, &kTroll, "spriter/troll_sprite.png", "newMountainTrollSprite"},
    SpriteRow{BasicTurret, &kTurret, "images/animations/turret_basic.png", "newBasicTurret"},
    SpriteRow{ConstructionSite, &kSite, "images/animations/turret_basic.png", "newConstructionSite"},
    SpriteRow{DemonStatue, &kTurret, "images/animations/healing_statue.png", "newDemonStatue"},
    SpriteRow{DemonConstructionSite, &kSite, "images/animations/healing_statue.png", "newDemonConstructionSite"},
    SpriteRow{RockTowerLvl1, &kThrowingTower, "images/animations/rock_tower_lvl1_sprite.png", "newRockTowerLvl1"},
    SpriteRow{RockTowerLvl2, &kThrowingTower, "images/animations/rock_tower_lvl2_sprite.png", "newRockTowerLvl2"},
    SpriteRow{RockTowerLvl3, &kThrowingTower, "images/animations/rock_tower_lvl3_sprite.png", "newRockTowerLvl3"},
    SpriteRow{BombTowerLvl1, &kThrowingTower, "images/animations/bomb_tower_lvl1_sprite.png", "newBombTowerLvl1"},
    SpriteRow{BombTowerLvl2, &kThrowingTower, "images/animations/bomb_tower_lvl2_sprite.png", "newBombTowerLvl2"},
    SpriteRow{BombTowerLvl3, &kThrowingTower, "images/animations/bomb_tower_lvl3_sprite.png", "newBombTowerLvl3"},
    SpriteRow{ArcherTowerLvl1, &kShootingTower, "images/animations/archer_tower_lvl1_sprite.png", "newArcherTowerLvl1"},
    SpriteRow{ArcherTowerLvl2, &kShootingTower, "images/animations/archer_tower_lvl2_sprite.png", "newArcherTowerLvl2"},
    SpriteRow{ArcherTowerLvl3, &kShootingTower, "images/animations/archer_tower_lvl3_sprite.png", "newArcherTowerLvl3"},
    SpriteRow{SniperTowerLvl1, &kShootingTower, "images/animations/sniper_tower_lvl1_sprite.png", "newSniperTowerLvl1"},
    SpriteRow{SniperTowerLvl2, &kShootingTower, "images/animations/sniper_tower_lvl2_sprite.png", "newSniperTowerLvl2"},
    SpriteRow{SniperTowerLvl3, &kShootingTower, "images/animations/sniper_tower_lvl3_sprite.png", "newSniperTowerLvl3"},
    SpriteRow{CrossbowTowerLvl1, &kShootingTower, "images/animations/crossbow_tower_lvl1_sprite.png", "newCrossbowTowerLvl1"},
    SpriteRow{CrossbowTowerLvl2, &kShootingTower, "images/animations/crossbow_tower_lvl2_sprite.png", "newCrossbowTowerLvl2"},
    SpriteRow{CrossbowTowerLvl3, &kShootingTower, "images/animations/crossbow_tower_lvl3_sprite.png", "newCrossbowTowerLvl3"},
    SpriteRow{MusketeerTowerLvl1, &kShootingTower, "images/animations/musketeer_tower_lvl1_sprite.png", "newMusketeerTowerLvl1"},
    SpriteRow{MusketeerTowerLvl2, &kShootingTower, "images/animations/musketeer_tower_lvl2_sprite.png", "newMusketeerTowerLvl2"},
    SpriteRow{MusketeerTowerLvl3, &kShootingTower, "images/animations/musketeer_tower_lvl3_sprite.png", "newMusketeerTowerLvl3"},
    SpriteRow{SwamplandTowerLvl1, &kShootingTower, "images/animations/swampland_tower_lvl1_sprite.png", "newSwamplandTowerLvl1"},
    SpriteRow{SwamplandTowerLvl2, &kShootingTower, "images/animations/swampland_tower_lvl2_sprite.png", "newSwamplandTowerLvl2"},
    SpriteRow{SwamplandTowerLvl3, &kShootingTower, "images/animations/swampland_tower_lvl3_sprite.png", "newSwamplandTowerLvl3"},
    SpriteRow{DarkforestTowerLvl1, &kShootingTower, "images/animations/darkforest_tower_lvl1_sprite.png", "newDarkforestTowerLvl1"},
    SpriteRow{DarkforestTowerLvl2, &kShootingTower, "images/animations/darkforest_tower_lvl2_sprite.png", "newDarkforestTowerLvl2"},
    SpriteRow{DarkforestTowerLvl3, &kShootingTower, "images/animations/darkforest_tower_lvl3_sprite.png", "newDarkforestTowerLvl3"},
    SpriteRow{SnowberserkerTowerLvl1, &kShootingTower, "images/animations/snowberserker_tower_lvl1_sprite.png", "newSnowberserkerTowerLvl1"},
    SpriteRow{SnowberserkerTowerLvl2, &kShootingTower, "images/animations/snowberserker_tower_lvl2_sprite.png", "newSnowberserkerTowerLvl2"},
    SpriteRow{SnowberserkerTowerLvl3, &kShootingTower, "images/animations/snowberserker_tower_lvl3_sprite.png", "newSnowberserkerTowerLvl3"},
    SpriteRow{Fireball, &kBolt, "images/animations/fireball_sprite.png", "newFireball"},
    SpriteRow{Arcanebolt, &kBolt, "images/animations/arcanebolt_sprite.png", "newArcanebolt"},
    SpriteRow{Frostbolt, &kBolt, "images/animations/frostbolt_sprite.png", "newFrostbolt"},
    SpriteRow{MagicMissile, &kBolt, "images/animations/magic_missile_sprite.png", "newMagicMissile"},
    SpriteRow{BasicRock, &kThrown, "images/animations/rock_sprite.png", "newBasicRock"},
    SpriteRow{TowerBomb, &kThrown, "images/animations/tower_bomb_sprite.png", "newTowerBomb"},
    SpriteRow{PoisonBall, &kPoisonBall, "images/animations/poison_attack_sprite.png", "newPoisonBall"},
    SpriteRow{WhirlingAxe, &kWhirlingAxe, "images/animations/whirling_axe_sprite.png", "newWhirlingAxe"},
    SpriteRow{PoisonPool, &kPool, "images/animations/poison_pool_sprite.png", "newPoisonPool"},
    SpriteRow{FrostField, &kPool, "images/animations/frost_field_sprite.png", "newFrostField"},
    SpriteRow{IceNova, &kPool, "images/animations/ice_nova_sprite.png", "newIceNova"},
    SpriteRow{LightningField, &kLightningField, "images/animations/lightning_field_sprite.png", "newLightningField"},
    SpriteRow{Firering, &kFirering, "spriter/firering_sprite.png", "newFirering"},
    SpriteRow{Lavablob, &kLavablob, "images/animations/sprites_lavablob.png", "newLavablob"},
    SpriteRow{SupportArc, &kSupportArc, "images/animations/support_arc_sprite.png", "newSupportArcSprite"},
    SpriteRow{Construction, &kHammer, "images/animations/hammer_sprite.png", "newConstruction"},
    SpriteRow{BlueSphere, &kAura, "images/animations/sphere_sprite.png", "newBlueSphere"},
    SpriteRow{BloodlustAura, &kAura, "images/animations/bloodlust_aura_sprite.png", "newBloodlustAura"},
    SpriteRow{HealingAura, &kHealing, "images/animations/healing_aura_sprite.png", "newHealingAura"},
    SpriteRow{Stun, &kStun, "images/animations/stun_sprite.png", "newStunSprite"},
    SpriteRow{Armourbreak, &kArmourbreak, "images/animations/armourbreak_sprite.png", "newArmourbreakSprite"},
    SpriteRow{Frozen, &kFrozen, "images/animations/frozen_sprite.png", "newFrozenSprite"},
    SpriteRow{Net, &kFrozen, "images/animations/net_sprite.png", "newNetSprite"},
    SpriteRow{FrenzyIcon, &kFrenzy, "images/animations/frenzy_sprite.png", "newFrenzyIcon"},
    SpriteRow{Redcross, &kCross, "spriter/guardian/redCross_sprite.png", "newRedcross"},
    SpriteRow{Greencross, &kCross, "spriter/guardian/greenCross_sprite.png", "newGreencross"},
    SpriteRow{Explosion1, &kExplosion, "images/animations/explosions/explosion_sprite_1.png", "newExplosionSprite_1"},
    SpriteRow{Explosion2, &kBigExplosion, "images/animations/explosions/explosion_sprite_2.png", "newExplosionSprite_2"},
    SpriteRow{FrostExplosion1, &kExplosion, "images/animations/explosions/frost_explosion.png", "newFrostExplosionSprite_1"},
    SpriteRow{ArcaneExplosion1, &kExplosion, "images/animations/explosions/arcane_explosion.png", "newArcaneExplosionSprite_1"},
    SpriteRow{TauntingShout, &kShout, "images/animations/taunting_shout_sprite.png", "newExplosionSprite"},
    SpriteRow{BattleShout, &kShout, "images/animations/battle_shout_sprite.png", "newExplosionSprite"},
    SpriteRow{CarnageShout, &kShout, "images/animations/carnage_shout_sprite.png", "newExplosionSprite"},
    SpriteRow{AggressionAura, &kShout, "images/animations/aggression_aura_sprite.png", "newExplosionSprite"},
    SpriteRow{Lightning, &kLightning, "images/animations/lightning_sprite.png", "newLightningSprite"},
    SpriteRow{Progressring, &kRing, "images/animations/progressring_sprite.png", "newProgressring"},
    SpriteRow{FieryAxe, &kAxeLook, "spriter/guardian/cosmetics/fiery_axe_sprite.png", "newFieryAxeSprite"},
    SpriteRow{GoldenAxe, &kAxeLook, "spriter/guardian/cosmetics/golden_axe_sprite.png", "newGoldenAxeSprite"},
    SpriteRow{GoldenHammer1, &kMaceLook, "spriter/guardian/cosmetics/golden_hammer_sprite.png", "newGoldenHammer1Sprite"},
    SpriteRow{GoldenHammer2, &kMaceLook, "spriter/guardian/cosmetics/golden_hammer_sprite_2.png", "newGoldenHammer2Sprite"},
    SpriteRow{DesertMace, &kMaceLook, "spriter/guardian/cosmetics/desert_mace_sprite.png", "newDesertMaceSprite"},
    SpriteRow{ShadowMace, &kMaceLook, "spriter/guardian/cosmetics/shadow_mace_sprite.png", "newShadowMaceSprite"},
};
// clang-format on
static_assert(kRows.size() == kSpriteKindCount);

}  // namespace

// The kind's number is the index, so the rows must stand in the order of SpriteKind. The
// static_assert compares only the counts: two swapped rows would still compile, and each kind
// would then get the other's sheet. The kind must be a real one, as the index is not checked here.
const SpriteRow& spriteRow(SpriteKind kind) {
    return kRows[static_cast<std::size_t>(kind)];
}

// The view points at a string literal in the table, so it stays valid for the whole run and may be
// kept.
std::string_view factoryName(SpriteKind kind) {
    return spriteRow(kind).factory;
}

// The way back from factoryName, though not for every kind: the four shouts share
// "newExplosionSprite", and the search stops at the first of them, TauntingShout. Code that needs
// to tell them apart must keep the kind itself.
std::optional<SpriteKind> spriteKindOfFactory(std::string_view factory) {
    const auto found = std::ranges::find(kRows, factory, &SpriteRow::factory);
    // An empty name gives no kind even if a row had an empty factory, so a missing name cannot
    // match by chance.
    if (factory.empty() || found == kRows.end()) return std::nullopt;
    return found->kind;
}

}  // namespace drunvald
