#pragma once

#include <numbers>
#include <string_view>

namespace drunvald::bake {

class Scope;

/// In radians. Every angle of a source is given in degrees.
inline constexpr double kDegree = std::numbers::pi / 180;

/// The length of the variable name with which `text` starts; 0 if it starts with none.
std::size_t nameLength(std::string_view text);

/// The value of a formula such as `10 + 4*sin(t*360)`. Comparisons give 1 or 0.
double calculateExpression(std::string_view expression, const Scope& scope);

}  // namespace drunvald::bake
