#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace drunvald {

/// The class of a guardian, which decides its talents and the gear it may wear.
enum class GuardianPath { Fighter, Magician, Builder };

/// The name under which a path is stored and sent.
constexpr std::string_view guardianPathName(GuardianPath path) {
    constexpr std::array kNames{"Fighter", "Magician", "Builder"};
    return kNames[static_cast<size_t>(path)];
}

enum class Gender { Female, Male };

constexpr std::string_view genderName(Gender gender) {
    return gender == Gender::Female ? "female" : "male";
}

constexpr std::optional<GuardianPath> parseGuardianPath(std::string_view name) {
    for (GuardianPath path : {GuardianPath::Fighter, GuardianPath::Magician, GuardianPath::Builder}) {
        if (guardianPathName(path) == name) return path;
    }
    return std::nullopt;
}

}  // namespace drunvald
