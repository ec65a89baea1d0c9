#pragma once

#include "frame/state/game_state.h"

namespace drunvald {

/// The level result waiting for the server and the private messages belong to the account that wrote them, though
/// they outlast a logout. When another account logs in on the device, they are set aside under the name of the one
/// that wrote them, and that account's own are brought back. Does nothing before a login.
void claimAccountJournals(GameState& state);

/// The account name of the session's credential; empty before a login.
std::string loggedInAccount(const GameState& state);

}  // namespace drunvald
