#pragma once

namespace drunvald {

/// The class of a guardian, which decides the gear it may wear.
enum class GuardianPath { Fighter, Magician, Builder };

}  // namespace drunvald
