/*
 * Dresses the guardian's figure in the images it has before any item is worn. bareLook builds the
 * set of file names in layers: gender and the showcase flag give a base, then the path overwrites
 * single entries, so the later assignment wins. dressBareFigure keeps the parts in standard and
 * hands each one to replaceParts, paired with a fixed image name. A head left empty means that no
 * head replacement is asked for.
 */
#include "guardian/guardian.h"

namespace drunvald {
namespace {

/// The bare figure's parts and head, by gender and path, before any item is worn.
struct BareLook {
    StandardParts parts;
    std::string_view head;  ///< Empty keeps the file's own head.
};

// Example: a male Magician without showcase starts from body_male.png and ends with
// body_copper_cloth_male.png, the cloth legs and his own head, but keeps mace.png and helmet.png.
// A female one differs from the base only in her head.
BareLook bareLook(Gender gender, std::optional<GuardianPath> path, bool showcase) {
    const bool male = gender == Gender::Male;
    BareLook look;
    StandardParts& parts = look.parts;
    if (showcase) {
        parts.body = male ? "body_mithril_male.png" : "body_mithril.png";
        parts.shoulder = male ? "shoulder_mithril_male.png" : "shoulder_mithril.png";
        parts.forearm = male ? "forearm_mithril_male.png" : "forearm_mithril.png";
        parts.weapon = "axe.png";
        parts.helmet = "helmet.png";
    } else {
        parts.body = male ? "body_male.png" : "body.png";
        parts.shoulder = male ? "shoulder_male.png" : "shoulder.png";
        parts.forearm = male ? "forearm_male.png" : "forearm.png";
        parts.weapon = "mace.png";
        parts.helmet = "helmet.png";
    }
    parts.leftLeg = "left_pant.png";
    parts.rightLeg = "right_leg.png";
    // Without a path the head stays empty and the base set is final.
    if (!path) return look;

    switch (*path) {
        case GuardianPath::Builder:
            look.head = male ? "head_builder_male.png" : "head_builder.png";
            // The comma joins both assignments into one statement, so the condition governs the
            // two legs together; a semicolon there would give the right leg to both genders.
            if (male) parts.leftLeg = "left_pant_male.png", parts.rightLeg = "right_leg_male.png";
            if (showcase) parts.weapon = "hammer_mithril.png", parts.helmet = "helmet_mithril.png";
            break;
        case GuardianPath::Magician:
            look.head = male ? "head_magician_male.png" : "head_magician.png";
            if (male) parts.leftLeg = "left_pant_cloth.png", parts.rightLeg = "right_leg_cloth.png";
            if (showcase) {
                parts.body = male ? "body_mithril_cloth_male.png" : "body_mithril_cloth.png";
                parts.shoulder = "shoulder_mithril_cloth.png";
                parts.forearm = male ? "forearm_mithril_cloth_male.png" : "forearm_mithril_cloth.png";
                parts.weapon = "wand.png";
                parts.helmet = "helmet_mithril_cloth.png";
            } else if (male) {
                parts.body = "body_copper_cloth_male.png";
            }
            break;
        case GuardianPath::Fighter:
            // The female Fighter sets no head, so dressBareFigure leaves head.png as it is.
            if (male) look.head = "head_male.png";
            if (male) parts.leftLeg = "left_pant_male.png", parts.rightLeg = "right_leg_male.png";
            if (showcase) {
                parts.body = male ? "body_hardened_steel_male.png" : "body_hardened_steel.png";
                parts.shoulder = male ? "shoulder_hardened_steel_male.png" : "shoulder_hardened_steel.png";
                parts.forearm = male ? "forearm_hardened_steel_male.png" : "forearm_hardened_steel.png";
                parts.weapon = "mace_hardened_steel.png";
                parts.helmet = "helmet_hardened_steel.png";
            }
            break;
    }
    return look;
}

}  // namespace

void Guardian::dressBareFigure(bool showcase) {
    const BareLook look = bareLook(gender, guardianPath, showcase);
    // Must come before the replacements below, which read their new names from standard.
    standard = look.parts;
    if (gender == Gender::Male) {
        replaceParts("fingers.png", "fingers_male.png", {});
        replaceParts("left_hand.png", "left_hand_male.png", {});
        replaceParts("right_hand.png", "right_hand_male.png", {});
        // The male face has no eyelid animation.
        replaceParts("eyes closed.png", "placeholder.png", {});
        replaceParts("wink.png", "placeholder.png", {});
    }
    if (!look.head.empty()) replaceParts("head.png", look.head, {});
    // The first name is fixed whatever weapon was chosen: a plain figure asks for axe.png to
    // become mace.png, while a showcase without a path passes axe.png for both.
    replaceParts("axe.png", standard.weapon, {});
    replaceParts("helmet.png", standard.helmet, {});
    replaceParts("body.png", standard.body, {});
    replaceParts("shoulder.png", standard.shoulder, {});
    replaceParts("forearm.png", standard.forearm, {});
    replaceParts("left_pant.png", standard.leftLeg, {});
    replaceParts("right_leg.png", standard.rightLeg, {});
}

}  // namespace drunvald
