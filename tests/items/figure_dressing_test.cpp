/*
 * Runs dressFigure against a fake figure that holds only a map from part to shown file. Each test
 * changes the worn items, the look or the chosen skin and, in most cases, dresses the same figure
 * again, so what one call puts on is what the next has to take off. The remembered parts live in
 * the fixture for that reason and carry over from call to call.
 */
#include "items/figure_dressing.h"

#include <gtest/gtest.h>

#include "frame/state/game_state.h"
#include "items/item_keys.h"
#include "tests/fakes/fake_system.h"

namespace drunvald {
namespace {

/// A figure whose parts are named by what they show; the builder of an animated part is noted beside its file.
struct FakeFigure final : PartSwapper {
    std::map<std::string, std::string> parts;

    // A part is matched by the file it shows, not by its name, and the builder after '@' is cut
    // off first: "cosmetics/fiery_axe.png@newFieryAxeSprite" is found as
    // "cosmetics/fiery_axe.png". Without the cut an animated part could not be swapped again.
    void replaceParts(std::string_view file, std::string_view newFile, std::string_view builder) override {
        for (auto& [part, shown] : parts) {
            if (shown.substr(0, shown.find('@')) != file) continue;
            shown = std::string(newFile) + (builder.empty() ? "" : "@" + std::string(builder));
        }
    }
};

const std::map<std::string, std::string> kUndressed{
    {"helmet", "helmet.png"},        {"body", "body_male.png"}, {"shoulder", "shoulder_male.png"},
    {"forearm", "forearm_male.png"}, {"weapon", "mace.png"},    {"left", "left_pant_male.png"},
    {"right", "right_leg_male.png"}};

struct Dressing : testing::Test {
    // The order of these members matters: state is built from outside, and adventure refers into
    // state.
    FakeSystem outside;
    GameState state{outside.system};
    StorageBox& adventure = state.advbox.active();
    FakeFigure figure;
    RememberedParts remembered;
    FigureLook look{.standardHelmet = "helmet.png",
                    .standardBody = "body_male.png",
                    .standardShoulder = "shoulder_male.png",
                    .standardForearm = "forearm_male.png",
                    .standardWeapon = "mace.png",
                    .standardLeftLeg = "left_pant_male.png",
                    .standardRightLeg = "right_leg_male.png",
                    .genderExtension = "_male"};

    Dressing() { figure.parts = kUndressed; }

    void dress(std::initializer_list<Item> worn) { dressFigure(figure, remembered, look, adventure, worn); }
};

TEST_F(Dressing, WornItemsShowTheirAlloyAndTakenOffTheyGiveTheStandardBack) {
    const Item helmet = craftNewItem(1, 1, 3, 3);
    const Item body = craftNewItem(4, 1, 3, 7);
    const Item axe = craftNewItem(11, 3, 3, 2);
    dress({helmet, body, axe, craftNewItem(6, 1, 3, 3)});
    EXPECT_EQ(figure.parts["helmet"], "helmet_iron.png");
    EXPECT_EQ(figure.parts["body"], "body_forgotten_male.png");
    EXPECT_EQ(figure.parts["weapon"], "axe_bronze.png");
    EXPECT_EQ(figure.parts["left"], "left_pant_forgotten_male.png") << "forgotten armour brings its legs";
    // The whole map is compared, so the shoulder and the forearm, which are not looked at above,
    // must show their standard files too.
    dress({});
    EXPECT_EQ(figure.parts, kUndressed);
}

TEST_F(Dressing, ForgottenLegsGoByPathAndGender) {
    const Item body = craftNewItem(4, 3, 3, 7);
    look.path = GuardianPath::Magician;
    look.itemFileExtension = "_cloth";
    dress({body});
    EXPECT_EQ(figure.parts["body"], "body_forgotten_cloth_male.png");
    EXPECT_EQ(figure.parts["right"], "right_leg_forgotten_cloth_male.png");
    // The figure still wears the male cloth legs of the first call, so the second call has to find
    // and swap those before the new standard leg can show.
    look.gender = Gender::Female;
    look.genderExtension = "";
    look.standardLeftLeg = "left_pant.png";
    dress({body});
    EXPECT_EQ(figure.parts["left"], "left_pant.png");
}

TEST_F(Dressing, ASkinReplacesTheFileAndGoesOffWithItsItem) {
    const Item helmet = craftNewItem(1, 1, 3, 3);
    const Item axe = craftNewItem(11, 3, 3, 2);
    setChosenLook(adventure, "Helmet", "RR;1");
    setChosenLook(adventure, "Weapon", "FA;1");
    dress({helmet, axe});
    EXPECT_EQ(figure.parts["helmet"], "cosmetics/red_helmet.png");
    EXPECT_EQ(figure.parts["weapon"], "cosmetics/fiery_axe.png@newFieryAxeSprite");
    setChosenLook(adventure, "Helmet", "RB;1");
    // The weapon goes back because no axe is worn any more, although its chosen skin is still
    // stored.
    dress({helmet});
    EXPECT_EQ(figure.parts["helmet"], "cosmetics/blue_helmet.png");
    EXPECT_EQ(figure.parts["weapon"], "mace.png");
    dress({});
    EXPECT_EQ(figure.parts["helmet"], "helmet.png");
}

TEST_F(Dressing, AMaleBodySkinChoosesClothOrPlainLegs) {
    const Item body = craftNewItem(4, 1, 3, 3);
    setChosenLook(adventure, "Body Armour", "UA;13");  // a male cloth robe
    dress({body});
    EXPECT_EQ(figure.parts["body"], "body_copper_cloth_male.png");
    EXPECT_EQ(figure.parts["left"], "left_pant_cloth.png");
    setChosenLook(adventure, "Body Armour", "UA;19");
    dress({body});
    EXPECT_EQ(figure.parts["right"], "right_leg_male.png");
    // Alloy 7 brings forgotten legs when no look is chosen, as the first test shows; here the
    // choice alone holds them back.
    setChosenLook(adventure, "Body Armour", "UA;99");
    dress({craftNewItem(4, 1, 3, 7)});
    EXPECT_EQ(figure.parts["left"], "left_pant_male.png") << "a chosen look that is not found keeps the legs";
}

}  // namespace
}  // namespace drunvald
