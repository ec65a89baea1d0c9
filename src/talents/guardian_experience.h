#pragma once

namespace drunvald {

/// The experience that a guardian of this level needs to reach the next one.
constexpr double calculateGuardianExp(int level) {
    constexpr double kExperiencePerLevel = 50;
    return kExperiencePerLevel * (level + 1);
}

}  // namespace drunvald
