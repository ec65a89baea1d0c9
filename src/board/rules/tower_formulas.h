#pragma once

namespace drunvald {

/// What the guardian's level, talents and equipment lend to every tower.
struct TowerBonuses {
    int level = 1;
    double towerQuality = 1;
    double towerDamage = 1;
    double towerAttkSpeed = 1;
    double towerCrit = 0;
    double towerRootChance = 0;  ///< In percent.
    double projTowerBaseDamage = 0;
    double accuracy = 0;
    double crit = 0;
    double critMultiplier = 150;  ///< In percent.
    double ragemodifier = 0.01;
    int clockworkTalent = 0;
    int carnageTalent = 0;
};

/// Quality as it counts for reach and speed: it grows ever more slowly, so that no tower covers the whole board.
double calculateDiminishedTQuality(double quality);
/// From the tower's centre to a target's centre, in the unit of `blocksize`.
double calculateTowerRange(double range, double blocksize, double quality);
/// The mean shot. Quality counts in full here.
double calculateTowerDamage(double damage, const TowerBonuses& guardian);
/// Seconds between actions.
double calculateTowerAttSpeed(double speed, double quality);

}  // namespace drunvald
