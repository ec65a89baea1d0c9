/*
 * Finds the picture that a guardian shows for an item when the player has chosen a look. The
 * tables nest in three steps: a key named after an item's subtype or type, the skin codes under
 * that key, and the looks under each code. A choice is kept as text such as "UA;3", a code and a
 * position counted from 1, which is parsed and then followed through those steps. Any step that
 * fails gives null, meaning that no chosen look applies. The results point into constant tables
 * and need no freeing.
 */
#include "items/cosmetics.h"

#include <array>
#include <charconv>

#include "items/item_keys.h"

namespace drunvald {
namespace {

// The standard looks of the alloys Copper to Mithril, cloth first, so that any alloy's part can be worn over any
// other.
constexpr auto kHelmetLooks = std::to_array<SkinLook>({
    {.file = "helmet_copper_cloth.png"},
    {.file = "helmet_bronze_cloth.png"},
    {.file = "helmet_iron_cloth.png"},
    {.file = "helmet_steel_cloth.png"},
    {.file = "helmet_hardened_steel_cloth.png"},
    {.file = "helmet_mithril_cloth.png"},
    {.file = "helmet_copper.png"},
    {.file = "helmet_bronze.png"},
    {.file = "helmet_iron.png"},
    {.file = "helmet_steel.png"},
    {.file = "helmet_hardened_steel.png"},
    {.file = "helmet_mithril.png"},
});
// A look's number is its position: 1 to 6 are female cloth, 7 to 12 female metal, 13 to 18 male
// cloth and 19 to 24 male metal. So "UA;16" is the male steel cloth shoulder. New rows belong at
// the end, since one in the middle would change what already chosen numbers show.
constexpr auto kShoulderLooks = std::to_array<SkinLook>({
    {.file = "shoulder_copper_cloth.png", .gender = Gender::Female},
    {.file = "shoulder_bronze_cloth.png", .gender = Gender::Female},
    {.file = "shoulder_iron_cloth.png", .gender = Gender::Female},
    {.file = "shoulder_steel_cloth.png", .gender = Gender::Female},
    {.file = "shoulder_hardened_steel_cloth.png", .gender = Gender::Female},
    {.file = "shoulder_mithril_cloth.png", .gender = Gender::Female},
    {.file = "shoulder_copper.png", .gender = Gender::Female},
    {.file = "shoulder_bronze.png", .gender = Gender::Female},
    {.file = "shoulder_iron.png", .gender = Gender::Female},
    {.file = "shoulder_steel.png", .gender = Gender::Female},
    {.file = "shoulder_hardened_steel.png", .gender = Gender::Female},
    {.file = "shoulder_mithril.png", .gender = Gender::Female},
    {.file = "shoulder_copper_cloth_male.png", .gender = Gender::Male},
    {.file = "shoulder_bronze_cloth_male.png", .gender = Gender::Male},
    {.file = "shoulder_iron_cloth_male.png", .gender = Gender::Male},
    {.file = "shoulder_steel_cloth_male.png", .gender = Gender::Male},
    {.file = "shoulder_hardened_steel_cloth_male.png", .gender = Gender::Male},
    {.file = "shoulder_mithril_cloth_male.png", .gender = Gender::Male},
    {.file = "shoulder_copper_male.png", .gender = Gender::Male},
    {.file = "shoulder_bronze_male.png", .gender = Gender::Male},
    {.file = "shoulder_iron_male.png", .gender = Gender::Male},
    {.file = "shoulder_steel_male.png", .gender = Gender::Male},
    {.file = "shoulder_hardened_steel_male.png", .gender = Gender::Male},
    {.file = "shoulder_mithril_male.png", .gender = Gender::Male},
});
// A male cloth robe reaches to the feet, so the figure takes the cloth legs with it.
constexpr auto kBodyLooks = std::to_array<SkinLook>({
    {.file = "body_copper_cloth.png", .gender = Gender::Female},
    {.file = "body_bronze_cloth.png", .gender = Gender::Female},
    {.file = "body_iron_cloth.png", .gender = Gender::Female},
    {.file = "body_steel_cloth.png", .gender = Gender::Female},
    {.file = "body_hardened_steel_cloth.png", .gender = Gender::Female},
    {.file = "body_mithril_cloth.png", .gender = Gender::Female},
    {.file = "body_copper.png", .gender = Gender::Female},
    {.file = "body_bronze.png", .gender = Gender::Female},
    {.file = "body_iron.png", .gender = Gender::Female},
    {.file = "body_steel.png", .gender = Gender::Female},
    {.file = "body_hardened_steel.png", .gender = Gender::Female},
    {.file = "body_mithril.png", .gender = Gender::Female},
    {.file = "body_copper_cloth_male.png", .gender = Gender::Male, .cloth = true},
    {.file = "body_bronze_cloth_male.png", .gender = Gender::Male, .cloth = true},
    {.file = "body_iron_cloth_male.png", .gender = Gender::Male, .cloth = true},
    {.file = "body_steel_cloth_male.png", .gender = Gender::Male, .cloth = true},
    {.file = "body_hardened_steel_cloth_male.png", .gender = Gender::Male, .cloth = true},
    {.file = "body_mithril_cloth_male.png", .gender = Gender::Male, .cloth = true},
    {.file = "body_copper_male.png", .gender = Gender::Male},
    {.file = "body_bronze_male.png", .gender = Gender::Male},
    {.file = "body_iron_male.png", .gender = Gender::Male},
    {.file = "body_steel_male.png", .gender = Gender::Male},
    {.file = "body_hardened_steel_male.png", .gender = Gender::Male},
    {.file = "body_mithril_male.png", .gender = Gender::Male},
});
// Same order as the shoulders, so a number means the same alloy, material and gender in both. The
// files are named after the forearm, but the key in kCosmetics is "Bracers". No `cloth` flag is
// set here, as it is the robe that takes the legs with it.
constexpr auto kBracerLooks = std::to_array<SkinLook>({
    {.file = "forearm_copper_cloth.png", .gender = Gender::Female},
    {.file = "forearm_bronze_cloth.png", .gender = Gender::Female},
    {.file = "forearm_iron_cloth.png", .gender = Gender::Female},
    {.file = "forearm_steel_cloth.png", .gender = Gender::Female},
    {.file = "forearm_hardened_steel_cloth.png", .gender = Gender::Female},
    {.file = "forearm_mithril_cloth.png", .gender = Gender::Female},
    {.file = "forearm_copper.png", .gender = Gender::Female},
    {.file = "forearm_bronze.png", .gender = Gender::Female},
    {.file = "forearm_iron.png", .gender = Gender::Female},
    {.file = "forearm_steel.png", .gender = Gender::Female},
    {.file = "forearm_hardened_steel.png", .gender = Gender::Female},
    {.file = "forearm_mithril.png", .gender = Gender::Female},
    {.file = "forearm_copper_cloth_male.png", .gender = Gender::Male},
    {.file = "forearm_bronze_cloth_male.png", .gender = Gender::Male},
    {.file = "forearm_iron_cloth_male.png", .gender = Gender::Male},
    {.file = "forearm_steel_cloth_male.png", .gender = Gender::Male},
    {.file = "forearm_hardened_steel_cloth_male.png", .gender = Gender::Male},
    {.file = "forearm_mithril_cloth_male.png", .gender = Gender::Male},
    {.file = "forearm_copper_male.png", .gender = Gender::Male},
    {.file = "forearm_bronze_male.png", .gender = Gender::Male},
    {.file = "forearm_iron_male.png", .gender = Gender::Male},
    {.file = "forearm_steel_male.png", .gender = Gender::Male},
    {.file = "forearm_hardened_steel_male.png", .gender = Gender::Male},
    {.file = "forearm_mithril_male.png", .gender = Gender::Male},
});
// Weapons have no gender and no cloth variants, which leaves six looks from Copper to Mithril. The
// axes, hammers and wands keep the same order, so "UA;3" is the iron look of all four. There is
// none for the Forgotten alloy, and "UA;7" finds nothing.
constexpr auto kMaceLooks = std::to_array<SkinLook>({
    {.file = "mace_copper.png"},
    {.file = "mace_bronze.png"},
    {.file = "mace_iron.png"},
    {.file = "mace_steel.png"},
    {.file = "mace_hardened_steel.png"},
    {.file = "mace_mithril.png"},
});
constexpr auto kHammerLooks = std::to_array<SkinLook>({
    {.file = "hammer_copper.png"},
    {.file = "hammer_bronze.png"},
    {.file = "hammer_iron.png"},
    {.file = "hammer_steel.png"},
    {.file = "hammer_hardened_steel.png"},
    {.file = "hammer_mithril.png"},
});
constexpr auto kAxeLooks = std::to_array<SkinLook>({
    {.file = "axe_copper.png"},
    {.file = "axe_bronze.png"},
    {.file = "axe_iron.png"},
    {.file = "axe_steel.png"},
    {.file = "axe_hardened_steel.png"},
    {.file = "axe_mithril.png"},
});
constexpr auto kWandLooks = std::to_array<SkinLook>({
    {.file = "wand_copper.png"},
    {.file = "wand_bronze.png"},
    {.file = "wand_iron.png"},
    {.file = "wand_steel.png"},
    {.file = "wand_hardened_steel.png"},
    {.file = "wand_mithril.png"},
});

// A list of one, so 1 is the sole valid number, as in "RR;1". The look is marked female, so
// lookSuits turns it down for a male guardian.
constexpr std::array kRedHelmet{SkinLook{.file = "cosmetics/red_helmet.png", .gender = Gender::Female}};
constexpr std::array kGreenHelmet{SkinLook{.file = "cosmetics/green_helmet.png", .gender = Gender::Female}};
constexpr std::array kBlueHelmet{SkinLook{.file = "cosmetics/blue_helmet.png", .gender = Gender::Female}};
// One picture stands behind three codes of the shoulder list, so it goes with the red, the green
// and the blue helmet.
constexpr std::array kRoyalShoulder{SkinLook{.file = "cosmetics/royal_shoulder.png", .gender = Gender::Female}};

// Weapons that burn or shine: the figure plays the animation over the part picture.
constexpr std::array kFieryAxe{SkinLook{.file = "cosmetics/fiery_axe.png", .sprite = "newFieryAxeSprite"}};
constexpr std::array kGoldenAxe{SkinLook{.file = "cosmetics/golden_axe.png", .sprite = "newGoldenAxeSprite"}};
// Two looks under one code: "GH;1" and "GH;2" each have their own picture and animation, and
// owning the code covers both.
constexpr std::array kGoldenHammers{
    SkinLook{.file = "cosmetics/golden_hammer.png", .sprite = "newGoldenHammer1Sprite"},
    SkinLook{.file = "cosmetics/golden_hammer_2.png", .sprite = "newGoldenHammer2Sprite"},
};
constexpr std::array kDesertMace{SkinLook{.file = "cosmetics/desert_mace.png", .sprite = "newDesertMaceSprite"}};
constexpr std::array kShadowMace{SkinLook{.file = "cosmetics/shadow_mace.png", .sprite = "newShadowMaceSprite"}};

// A code has a meaning only together with its key: "RR" is the red helmet here and the royal
// shoulder in the next list. Within one list a code must stand once, because the search stops at
// the first match.
constexpr std::array kHelmetCodes{SkinCode{"UA", kHelmetLooks}, SkinCode{"RR", kRedHelmet},
                                  SkinCode{"RG", kGreenHelmet}, SkinCode{"RB", kBlueHelmet}};
constexpr std::array kShoulderCodes{SkinCode{"UA", kShoulderLooks}, SkinCode{"RR", kRoyalShoulder},
                                    SkinCode{"RG", kRoyalShoulder}, SkinCode{"RB", kRoyalShoulder}};
constexpr std::array kBodyCodes{SkinCode{"UA", kBodyLooks}};
constexpr std::array kBracerCodes{SkinCode{"UA", kBracerLooks}};
// The spans point at the look arrays above, which must therefore be declared before these lists.
constexpr std::array kMaceCodes{SkinCode{"UA", kMaceLooks}, SkinCode{"DM", kDesertMace}, SkinCode{"SM", kShadowMace}};
constexpr std::array kHammerCodes{SkinCode{"UA", kHammerLooks}, SkinCode{"GH", kGoldenHammers}};
constexpr std::array kAxeCodes{SkinCode{"UA", kAxeLooks}, SkinCode{"FA", kFieryAxe}, SkinCode{"GA", kGoldenAxe}};
constexpr std::array kWandCodes{SkinCode{"UA", kWandLooks}};

// Armour is listed by its type name and weapons by their subtype name, as all weapons share the
// type "Weapon". Items without a row here, such as rings or boots, have no looks to choose. The
// names must match those of the item tables to the letter.
constexpr std::array kCosmetics{
    SkinKey{"Helmet", kHelmetCodes},    SkinKey{"Shoulder Pads", kShoulderCodes},
    SkinKey{"Body Armour", kBodyCodes}, SkinKey{"Bracers", kBracerCodes},
    SkinKey{"Mace", kMaceCodes},        SkinKey{"Hammer", kHammerCodes},
    SkinKey{"Axe", kAxeCodes},          SkinKey{"Wand", kWandCodes},
};

const SkinKey* keyNamed(std::string_view name) {
    // Loops by reference, since the address returned has to be that of the table's row and not of
    // a copy.
    for (const SkinKey& key : kCosmetics) {
        if (key.key == name) return &key;
    }
    return nullptr;
}

}  // namespace

std::span<const SkinKey> cosmetics() {
    return kCosmetics;
}

// The subtype is tried first: a mace finds "Mace" at once. A heavy helmet has the subtype "Heavy",
// which is no key, and falls back to its type "Helmet". An item without a subtype goes straight to
// the type, and null means that nothing can be chosen for it.
const SkinKey* skinKeyFor(const Item& item) {
    const ItemSubTypeRow* subType = item.subType();
    if (const SkinKey* key = subType ? keyNamed(subType->name) : nullptr) return key;
    return keyNamed(item.type().name);
}

const SkinCode* SkinKey::find(std::string_view code) const {
    for (const SkinCode& each : codes) {
        if (each.code == code) return &each;
    }
    return nullptr;
}

// Splits at the first semicolon, so "UA;16" gives the code "UA" and look 16. It checks the form
// alone: an unknown code or a look such as -1 gets through and is turned down in chooseSkinLook.
std::optional<SkinChoice> parseSkinChoice(std::string_view chosen) {
    const size_t separator = chosen.find(';');
    if (separator == std::string_view::npos) return std::nullopt;
    const std::string_view number = chosen.substr(separator + 1);
    int look = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), look);
    // Both tests are needed. The error covers a missing number, as in "UA;", and one too big for
    // an int; the end position covers trailing text, as in "UA;16x", where from_chars stops after
    // 16 without an error.
    if (error != std::errc{} || end != number.data() + number.size()) return std::nullopt;
    return SkinChoice{std::string(chosen.substr(0, separator)), look};
}

// Does not look at gender, so a caller has to ask lookSuits before showing the result.
const SkinLook* chooseSkinLook(const Item& item, std::string_view chosen) {
    const std::optional<SkinChoice> choice = parseSkinChoice(chosen);
    const SkinKey* key = skinKeyFor(item);
    const SkinCode* code = choice && key ? key->find(choice->code) : nullptr;
    // A code is found only if the text was parsed, so `choice` may be read once `code` is known to
    // be set. The bounds keep the index within the list: with six mace looks, 6 reads index 5,
    // while 0 and 7 give null.
    if (!code || choice->look < 1 || choice->look > std::ssize(code->items)) return nullptr;
    return &code->items[static_cast<size_t>(choice->look - 1)];
}

// A look without a gender, such as the standard helmets, suits everyone.
bool lookSuits(const SkinLook& look, Gender gender) {
    return !look.gender || *look.gender == gender;
}

// Keeps the order and any duplicates, and drops empty parts: "UA;;RR" gives "UA" and "RR".
std::vector<std::string> ownedSkinCodes(std::string_view owned) {
    std::vector<std::string> codes;
    while (!owned.empty()) {
        // Without a further semicolon, find returns npos, and the minimum turns it into the
        // length, so the last code is taken whole.
        const size_t separator = std::min(owned.find(';'), owned.size());
        if (separator > 0) codes.emplace_back(owned.substr(0, separator));
        // Skips the separator too. After the last code there is none, and the minimum stops the
        // view from being cut beyond its end, which would be undefined.
        owned.remove_prefix(std::min(separator + 1, owned.size()));
    }
    return codes;
}

// The choice is asked for by type name, so maces and axes both use the one for "Weapon". With
// "UA;3" chosen, either shows its iron look; with "SM;1" a mace shows the shadow mace, while an
// axe has no such code and gets null.
const SkinLook* chosenSkinLook(const StorageBox& adventure, const Item& item) {
    return chooseSkinLook(item, chosenLook(adventure, item.type().name));
}

// The reverse of parseSkinChoice: code "GH" with look 2 gives "GH;2". A code must not contain a
// semicolon, or reading the text back would split it in the wrong place.
std::string skinChoiceText(const SkinChoice& choice) {
    return choice.code + ";" + std::to_string(choice.look);
}

}  // namespace drunvald
