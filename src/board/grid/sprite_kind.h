#pragma once

#include <cstdint>

namespace drunvald {

/// Names one frame-sheet animation of the sprite catalogue. The names live here, below the catalogue, so that the
/// game-data rows can hold them without depending on the display tree.
// clang-format off
enum class SpriteKind : std::uint8_t {
    // Units
    BabyCrawlerPurple, BabyCrawlerRed, CrawlerBlue, CrawlerPoison, Cocoon, DarkSphere,
    MaceOrc, HammerOrc, OrcWizard, OrcAssassin, RakuiGeneral, RakuiBoss, RakuiSlinger, RakuiGrunt,
    LavaGolem, BossGolem, FireGolem, BlueFireGolem, FrostGolem, FrostGolemMagi, EnhancedFrostGolemMagi,
    TreasureDemon, MountainTroll, BasicTurret, ConstructionSite, DemonStatue, DemonConstructionSite,
    // Towers
    RockTowerLvl1, RockTowerLvl2, RockTowerLvl3,
    BombTowerLvl1, BombTowerLvl2, BombTowerLvl3,
    ArcherTowerLvl1, ArcherTowerLvl2, ArcherTowerLvl3,
    SniperTowerLvl1, SniperTowerLvl2, SniperTowerLvl3,
    CrossbowTowerLvl1, CrossbowTowerLvl2, CrossbowTowerLvl3,
    MusketeerTowerLvl1, MusketeerTowerLvl2, MusketeerTowerLvl3,
    SwamplandTowerLvl1, SwamplandTowerLvl2, SwamplandTowerLvl3,
    DarkforestTowerLvl1, DarkforestTowerLvl2, DarkforestTowerLvl3,
    SnowberserkerTowerLvl1, SnowberserkerTowerLvl2, SnowberserkerTowerLvl3,
    // Projectiles
    Fireball, Arcanebolt, Frostbolt, MagicMissile, BasicRock, TowerBomb, PoisonBall, WhirlingAxe,
    // Ground and board effects
    PoisonPool, FrostField, IceNova, LightningField, Firering, Lavablob, SupportArc, Construction,
    // Overlays, auras and hit markers
    BlueSphere, BloodlustAura, HealingAura, Stun, Armourbreak, Frozen, Net, FrenzyIcon, Redcross, Greencross,
    // Explosions, shouts and strikes
    Explosion1, Explosion2, FrostExplosion1, ArcaneExplosion1,
    TauntingShout, BattleShout, CarnageShout, AggressionAura, Lightning,
    // The countdown ring and the weapon looks
    Progressring, FieryAxe, GoldenAxe, GoldenHammer1, GoldenHammer2, DesertMace, ShadowMace,
};
// clang-format on

inline constexpr int kSpriteKindCount = static_cast<int>(SpriteKind::ShadowMace) + 1;

}  // namespace drunvald
