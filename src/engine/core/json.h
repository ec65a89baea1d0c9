#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/value.h"

namespace drunvald {

/// Gives nothing for a text that is malformed or nested absurdly deep. A member whose value is null is left out.
std::optional<Value> parseJson(std::string_view text);

/// Writes compact JSON that always reads back: invalid UTF-8 is replaced, and NaN and the infinities become null.
std::string toJson(const Value& value);

std::ostream& operator<<(std::ostream& stream, const Value& value);

}  // namespace drunvald
