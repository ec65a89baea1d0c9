#include "board/rules/targeting.h"

namespace drunvald {
namespace {

constexpr std::size_t kCandidatesWithoutMode = 5;
constexpr double kEqualStrengthSwapChance = 0.25;

bool canBeShot(const TargetSighting& monster, const TowerAim& aim) {
    const Vec2 gap = monster.position - aim.position;
    return gap.x * gap.x + gap.y * gap.y < aim.range_p * aim.range_p && monster.isAlive && monster.hp > 0 &&
           !monster.stealth;
}

bool replaces(const TargetSighting& rival, const TargetSighting& champion, TargetingMode mode, Random& random) {
    if (mode == TargetingMode::Lowest) return rival.hp < champion.hp;
    if (mode == TargetingMode::Furthest) return rival.remainingPath < champion.remainingPath;
    if (rival.difficulty == champion.difficulty) return random.chance(kEqualStrengthSwapChance);
    return rival.difficulty > champion.difficulty;
}

}  // namespace

std::vector<std::size_t> chooseTargets(const TowerAim& aim, std::span<const TargetSighting> monsters, Random& random) {
    std::vector<std::size_t> candidates;
    for (std::size_t index = 0; index < monsters.size(); ++index) {
        if (canBeShot(monsters[index], aim)) candidates.push_back(index);
        if (!aim.mode && candidates.size() == kCandidatesWithoutMode) break;
    }
    if (candidates.empty()) return {};

    std::vector<std::size_t> targets;
    if (!aim.mode || aim.mode == TargetingMode::Random) {
        for (int shot = 0; shot < aim.shots; ++shot) targets.push_back(random.pick(candidates));
        return targets;
    }
    std::size_t champion = candidates.front();
    for (const std::size_t rival : std::span(candidates).subspan(1)) {
        if (replaces(monsters[rival], monsters[champion], *aim.mode, random)) champion = rival;
    }
    targets.assign(static_cast<std::size_t>(aim.shots), champion);
    return targets;
}

}  // namespace drunvald
