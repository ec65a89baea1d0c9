#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/system/platform.h"
#include "items/item.h"

namespace drunvald {

/// One piece of a message text: plain text, or a link to an item that a tap opens.
struct ChatTextPiece {
    std::string text;
    /// Set for a readable link; `text` then holds the item string.
    std::optional<Item> item;
};

/// A message line of the server, taken apart: "date hh:mm&&name_colour_shadow_display&&text&&userid".
struct ChatLine {
    int hour = 0;
    int minute = 0;
    std::string accountName;
    /// The display name when the sender has one, else the account name.
    std::string shownName;
    int colour = 1;
    std::optional<int> shadow;
    /// Ready to show: the own address removed and the escapes decoded.
    std::string text;
    /// -1 for the server's own lines.
    int userId = -1;
};

/// The colours of names and time stamps by index; nothing for an index without one.
std::optional<Color> chatColour(int index);

/// Nothing for a line without a time ("date hh:mm") and a sender: such a line is not drawn. Lines come from other
/// players, so every field is read defensively.
std::optional<ChatLine> parseChatLine(std::string_view line, std::string_view ownName);

/// "[hh:mm] " with the hour moved by the chat's offset and kept within the day.
std::string chatTimeStamp(int hour, int minute, int offset);

/// The German letters that older clients sent as byte escapes ("\xc3\xbc"), given back as letters.
std::string replaceUmlautEscapes(std::string text);

/// The text as a reader sees it: "@<own name> " taken out, and "@U8" texts decoded.
std::string readableChatText(std::string text, std::string_view ownName);

/// Cuts the text at its "IT<item string>" links. A link whose item string does not read as an item stays text, as
/// does an opening without its ">".
std::vector<ChatTextPiece> splitItemLinks(std::string_view text);

/// Whole hours between the server's clock, read from a reference line, and the device's.
int chatTimeOffset(std::string_view referenceLine, TimeOfDay local);

}  // namespace drunvald
