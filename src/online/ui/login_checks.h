#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/system/platform.h"
#include "frame/state/texts.h"

namespace drunvald {

enum class FieldKind { Name, Password };

/// What is wrong with a typed account name or password, as the alert that says so; nothing when it may be sent. A name
/// is 3 to 20 bytes of letters, digits and characters beyond ASCII, with at most one "#"; a password 6 to 20 bytes
/// without blanks. Both travel in bodies whose fields are separated by blanks.
std::optional<std::string> fieldProblem(FieldKind kind, std::string_view text, const Texts& texts);

/// Whether the text holds an address of the form name@host.xx somewhere. One with white space is refused, since it
/// would add fields to the registration's body.
bool isEmailAccepted(std::string_view text);

/// The ticket as the Steam requests carry it: the values of its parts in the order of their indices, each but the
/// first part's after a ";". A part without a value adds nothing.
std::string ticketText(const SessionTicket& ticket);

}  // namespace drunvald
