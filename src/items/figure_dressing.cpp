/*
 * Dresses the figure by swapping picture files: a part is found through the file it shows, not
 * through a handle. A file name is built from part, alloy, cloth and gender, and
 * replaceSpriteParts tries the names a part could be showing. Skins may use other names, so the
 * last file put on for an item type is kept in the remembered map. dressFigure goes back to the
 * standard files first, using that map, and only then applies the worn items, which fill the map
 * again.
 */
#include "items/figure_dressing.h"

#include <array>
#include <vector>

#include "items/cosmetics.h"
#include "items/item_keys.h"

namespace drunvald {
namespace {

constexpr std::string_view kBodyArmour = "Body Armour";
constexpr std::string_view kForgotten = "_forgotten";
constexpr std::array kWeaponParts{"axe", "hammer", "mace", "wand"};

std::string join(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (std::string_view piece : pieces) text += piece;
    return text;
}

/// The body parts that an item type dresses and its file without a skin; no parts for types that show nothing.
struct Dress {
    std::vector<std::string_view> parts;
    std::string file;
};

Dress dressOf(const Item& item, const FigureLook& look) {
    const std::string_view type = item.type().name;
    const std::string_view alloy = item.alloy().fileExtension;
    const auto armour = [&](std::string_view part, bool byGender) {
        // A male Magician's body in the alloy "_forgotten" becomes
        // "body_forgotten_cloth_male.png". The order of the pieces must match the names that
        // replaceSpriteParts tries, or the file is not found by name later.
        return Dress{{part}, join({part, alloy, look.itemFileExtension, byGender ? look.genderExtension : "", ".png"})};
    };
    if (item.type().itemClass == ItemClass::Weapon) {
        const ItemSubTypeRow* subType = item.subType();
        if (!subType || subType->filename.empty()) return {};
        return {{kWeaponParts.begin(), kWeaponParts.end()}, join({subType->filename, alloy, ".png"})};
    }
    if (type == "Helmet") return armour("helmet", false);
    if (type == "Shoulder Pads") return armour("shoulder", true);
    if (type == kBodyArmour) return armour("body", true);
    if (type == "Bracers") return armour("forearm", true);
    return {};
}

std::string_view standardFileOf(std::string_view type, const FigureLook& look) {
    if (type == "Helmet") return look.standardHelmet;
    if (type == "Shoulder Pads") return look.standardShoulder;
    if (type == kBodyArmour) return look.standardBody;
    if (type == "Bracers") return look.standardForearm;
    // What remains is a weapon, since dressOf gives parts only to the four types above and to
    // weapons. A further type dressed there needs its own line here.
    return look.standardWeapon;
}

void dressLegs(PartSwapper& figure, const FigureLook& look, const StorageBox& adventure, const Item& item) {
    // A chosen body look takes the decision away from the alloy, even when it names no skin for
    // this item; the legs then stay as they are.
    if (!chosenLook(adventure, kBodyArmour).empty()) {
        const SkinLook* skin = chosenSkinLook(adventure, item);
        // A look without a gender also differs from Male, so only looks marked as male change the
        // legs.
        if (!skin || skin->gender != Gender::Male) return;
        // Only a leg showing exactly this file is swapped, so legs that already match the look are
        // left alone.
        const std::string_view from = skin->cloth ? "_male.png" : "_cloth.png";
        const std::string_view to = skin->cloth ? "_cloth.png" : "_male.png";
        for (std::string_view leg : {"left_pant", "right_leg"})
            figure.replaceParts(join({leg, from}), join({leg, to}), {});
        return;
    }
    if (item.alloy().fileExtension != kForgotten) return;
    if (look.path == GuardianPath::Magician) {
        if (look.gender == Gender::Female) return;
        replaceSpriteParts(figure, "left_pant", "left_pant_forgotten_cloth_male.png");
        replaceSpriteParts(figure, "right_leg", "right_leg_forgotten_cloth_male.png");
        return;
    }
    replaceSpriteParts(figure, "left_pant", "left_pant_forgotten_male.png");
    replaceSpriteParts(figure, "right_leg", "right_leg_forgotten_male.png");
}

void dressItem(PartSwapper& figure, RememberedParts& remembered, const FigureLook& look, const StorageBox& adventure,
               const Item& item) {
    Dress dress = dressOf(item, look);
    if (dress.parts.empty()) return;
    const std::string_view type = item.type().name;
    const bool isWeapon = item.type().itemClass == ItemClass::Weapon;
    std::string_view builder;
    if (const SkinLook* skin = chosenSkinLook(adventure, item)) {
        dress.file = skin->file;
        // Only weapons pass on the look's animation; for armour the `sprite` is ignored.
        if (isWeapon) builder = skin->sprite;
    }
    if (type == kBodyArmour) dressLegs(figure, look, adventure, item);
    // dressFigure empties the map before dressing, so an entry here comes from an earlier item of
    // the same type in the same pass. Its skin file may lie outside the naming, where the loop
    // below would miss it.
    if (const auto last = remembered.find(type); last != remembered.end()) {
        figure.replaceParts(last->second, dress.file, builder);
    }
    for (std::string_view part : dress.parts) replaceSpriteParts(figure, part, dress.file, builder);
    remembered.insert_or_assign(std::string(type), dress.file);
}

}  // namespace

void replaceSpriteParts(PartSwapper& figure, std::string_view partName, std::string_view file,
                        std::string_view builder) {
    for (std::string_view variant : {".png", "_male.png", "_cloth.png"}) {
        figure.replaceParts(join({partName, variant}), file, builder);
    }
    // Alloy ids must run from 1 without a gap, as the first missing id ends the loop. The longer
    // list of variants includes "_cloth_male.png", which dressOf builds for a male Magician's
    // armour.
    for (int alloyID = 1; const AlloyRow* alloy = findAlloy(alloyID); ++alloyID) {
        for (std::string_view variant : {".png", "_male.png", "_cloth.png", "_cloth_male.png"}) {
            figure.replaceParts(join({partName, alloy->fileExtension, variant}), file, builder);
        }
    }
}

void dressFigure(PartSwapper& figure, RememberedParts& remembered, const FigureLook& look, const StorageBox& adventure,
                 std::span<const Item> worn) {
    // The legs are reset here too. dressLegs does not enter its files in the map, so they must
    // keep to names that replaceSpriteParts tries.
    for (auto [part, file] : {std::pair{"helmet", look.standardHelmet},
                              {"body", look.standardBody},
                              {"shoulder", look.standardShoulder},
                              {"forearm", look.standardForearm},
                              {"right_leg", look.standardRightLeg},
                              {"left_pant", look.standardLeftLeg}}) {
        replaceSpriteParts(figure, part, file);
    }
    for (std::string_view part : kWeaponParts) replaceSpriteParts(figure, part, look.standardWeapon);
    // A skin whose file is outside the naming would otherwise stay on after its item is taken off.
    for (const auto& [type, file] : remembered) figure.replaceParts(file, standardFileOf(type, look), {});
    // Cleared only after the loop above has used the old files; from here on the map describes the
    // new outfit alone.
    remembered.clear();
    for (const Item& item : worn) dressItem(figure, remembered, look, adventure, item);
}

}  // namespace drunvald
