#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "items/item.h"

namespace drunvald {

class StorageBox;

/// A way a worn part can look. `file` lies in the guardian's figure folder; `sprite` names an animation builder of
/// the sprite catalogue that is played over it. `cloth` on a body armour look switches the figure to cloth legs.
struct SkinLook {
    std::string_view file;
    std::optional<Gender> gender{};  ///< Absent: for both.
    std::string_view sprite{};
    bool cloth = false;
};

/// A skin the player can own, by its two-letter code, with its looks numbered from 1.
struct SkinCode {
    std::string_view code;
    std::span<const SkinLook> items;
};

/// The skins of one item type, or of one weapon subtype.
struct SkinKey {
    std::string_view key;
    std::span<const SkinCode> codes;

    const SkinCode* find(std::string_view code) const;
};

/// A look chosen for a worn item type, stored as the code, ";" and the look number.
struct SkinChoice {
    std::string code;
    int look;
};

std::span<const SkinKey> cosmetics();

/// The skins for the item's subtype if it has any, else for its type; null when there are none.
const SkinKey* skinKeyFor(const Item& item);

std::optional<SkinChoice> parseSkinChoice(std::string_view chosen);
std::string skinChoiceText(const SkinChoice& choice);

/// The look the choice names for this item; null leaves the item's standard look. Owning the code is not checked.
const SkinLook* chooseSkinLook(const Item& item, std::string_view chosen);

bool lookSuits(const SkinLook& look, Gender gender);

/// The codes of the owned-skins list, which separates them by ";".
std::vector<std::string> ownedSkinCodes(std::string_view owned);

/// The look the adventure box holds for the item's type; weapons share the choice of the type "Weapon".
const SkinLook* chosenSkinLook(const StorageBox& adventure, const Item& item);

}  // namespace drunvald
