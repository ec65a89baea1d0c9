#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace drunvald {

/// Which of the monsters in reach a tower shoots at.
enum class TargetingMode { Random, Lowest, Strongest, Furthest };

/// The modes as the settings store them; also their translation keys.
inline constexpr std::array<std::string_view, 4> kTargetingModes = {"Random", "Lowest", "Strongest", "Furthest"};

constexpr std::string_view targetingModeName(TargetingMode mode) {
    return kTargetingModes[static_cast<std::size_t>(mode)];
}

constexpr std::optional<TargetingMode> parseTargetingMode(std::string_view name) {
    const auto found = std::ranges::find(kTargetingModes, name);
    if (found == kTargetingModes.end()) return std::nullopt;
    return static_cast<TargetingMode>(found - kTargetingModes.begin());
}

constexpr TargetingMode nextTargetingMode(TargetingMode mode) {
    return static_cast<TargetingMode>((static_cast<std::size_t>(mode) + 1) % kTargetingModes.size());
}

}  // namespace drunvald
