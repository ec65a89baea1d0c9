/*
 * Holds the guardian's real Spriter file and its pictures against what the game asks of them:
 * sequences, swapped parts, dressings and skins. The looks in kLooks feed most of the tests,
 * either as file names to check or through putOn, which swaps them onto the bare figure. Dressing
 * goes through dressFigure with one of two swappers, one that only notes the file names and one
 * that changes a factory. The last two tests place figures in the driver's engine and judge them
 * by their bounds and by the rendered pixels.
 */
#include <cstdlib>
#include <set>

#include <gtest/gtest.h>

#include "engine/render/bitmap.h"
#include "engine/skeleton/spriter.h"
#include "frame/state/game_state.h"
#include "items/cosmetics.h"
#include "items/figure_dressing.h"
#include "tests/support/screenshots.h"
#include "tests/support/test_driver.h"

namespace drunvald {
namespace {

constexpr std::string_view kFigureFile = "spriter/guardian/guardian.scml";
// Ends in a slash because picture names are appended to it as they stand.
constexpr std::string_view kFigureFolder = "spriter/guardian/";

/// What the battle, the menus and the class selection play, and whether each goes round.
const std::vector<std::pair<std::string_view, bool>> kSequences{
    {"_WALK", true},      {"_IDLE", false}, {"_ATTACK", false}, {"_THROW", false},
    {"_WHIRLWIND", true}, {"_WINK", false}, {"_CAST", false},   {"_DEATH", false}};

/// Looks of the figure by path and gender, some of them bare and some as the showcase dresses them.
struct Look {
    GuardianPath path;
    Gender gender;
    std::string_view head, helmet, body, shoulder, forearm, weapon, leftLeg, rightLeg;
};

// Tests pick looks by index, such as 1 for the male Fighter and 5 for the male Magician, so a row
// put in the middle would change what they dress. The values follow the member order of Look.
const std::vector<Look> kLooks{
    {GuardianPath::Fighter, Gender::Female, "head.png", "helmet.png", "body.png", "shoulder.png", "forearm.png",
     "mace.png", "left_pant.png", "right_leg.png"},
    {GuardianPath::Fighter, Gender::Male, "head_male.png", "helmet_hardened_steel.png", "body_hardened_steel_male.png",
     "shoulder_hardened_steel_male.png", "forearm_hardened_steel_male.png", "mace_hardened_steel.png",
     "left_pant_male.png", "right_leg_male.png"},
    {GuardianPath::Builder, Gender::Female, "head_builder.png", "helmet_mithril.png", "body_mithril.png",
     "shoulder_mithril.png", "forearm_mithril.png", "hammer_mithril.png", "left_pant.png", "right_leg.png"},
    {GuardianPath::Builder, Gender::Male, "head_builder_male.png", "helmet.png", "body_male.png", "shoulder_male.png",
     "forearm_male.png", "mace.png", "left_pant_male.png", "right_leg_male.png"},
    {GuardianPath::Magician, Gender::Female, "head_magician.png", "helmet_mithril_cloth.png", "body_mithril_cloth.png",
     "shoulder_mithril_cloth.png", "forearm_mithril_cloth.png", "wand.png", "left_pant.png", "right_leg.png"},
    {GuardianPath::Magician, Gender::Male, "head_magician_male.png", "helmet.png", "body_copper_cloth_male.png",
     "shoulder_male.png", "forearm_male.png", "mace.png", "left_pant_cloth.png", "right_leg_cloth.png"},
};

/// Notes every file that the dressing puts on.
struct RecordingFigure final : PartSwapper {
    std::set<std::string> files;

    // It never asks whether the file to be replaced is shown, so a name is noted on every call,
    // and the set keeps each name once.
    void replaceParts(std::string_view, std::string_view newFile, std::string_view) override { files.emplace(newFile); }
};

/// Dresses the factory of one figure, as the guardian does with its own.
struct FactoryFigure final : PartSwapper {
    SpriterFactory& factory;

    explicit FactoryFigure(SpriterFactory& figureFactory) : factory(figureFactory) {}

    // The builder is dropped, so a part swapped through here gets the plain picture even where an
    // animated one is named.
    void replaceParts(std::string_view file, std::string_view newFile, std::string_view) override {
        factory.replaceParts(file, newFile);
    }
};

// Both file name endings follow from path and gender: kLooks[5], the male Magician, gets "_cloth"
// and "_male", the same endings as in its body_copper_cloth_male.png.
FigureLook figureLook(const Look& look) {
    const bool isMale = look.gender == Gender::Male;
    return {.standardHelmet = look.helmet,
            .standardBody = look.body,
            .standardShoulder = look.shoulder,
            .standardForearm = look.forearm,
            .standardWeapon = look.weapon,
            .standardLeftLeg = look.leftLeg,
            .standardRightLeg = look.rightLeg,
            .itemFileExtension = look.path == GuardianPath::Magician ? "_cloth" : "",
            .genderExtension = isMale ? "_male" : "",
            .path = look.path,
            .gender = look.gender};
}

/// Every armour piece and weapon that the figure can wear, in every alloy.
std::vector<Item> everyWornItem() {
    std::vector<Item> items;
    // Alloys, types and weapon subtypes are each counted from 1 until the lookup finds nothing.
    // The numbers therefore have to be without gaps, or the loop ends early and the later items
    // are left out without a failure here.
    for (int alloy = 1; findAlloy(alloy); ++alloy) {
        for (int type = 1; const ItemTypeRow* row = findItemType(type); ++type) {
            if (row->itemClass == ItemClass::Armour) items.push_back(craftNewItem(type, std::nullopt, 1, alloy));
            if (row->itemClass != ItemClass::Weapon) continue;
            for (int subType = 1; getSubTypeByClass(ItemClass::Weapon, subType); ++subType) {
                items.push_back(craftNewItem(type, subType, 1, alloy));
            }
        }
    }
    return items;
}

struct GuardianFigure : testing::Test {
    std::shared_ptr<SpriterFactory> load() {
        return SpriterFactory::load(driver.assets, kFigureFile, driver.fakes.log);
    }
    bool isBaked(std::string_view file) const {
        return driver.assets.exists(std::string(kFigureFolder) + std::string(file));
    }

    /// Puts the look on the bare figure, as the guardian's construction does.
    void putOn(SpriterFactory& factory, const Look& look) const {
        // Each swap names the file of a bare part, so this belongs on a factory that has not been
        // dressed yet. The bare weapon is axe.png, which is why even a mace goes on in place of an
        // axe.
        factory.replaceParts("head.png", look.head);
        // The female figure is the bare one and needs none of this. For a male, "fingers.png"
        // becomes "fingers_male.png" and so on, while the closed eyes and the wink give way to a
        // placeholder, so that their parts stay in the figure.
        if (look.gender == Gender::Male) {
            for (std::string_view part : {"fingers", "left_hand", "right_hand"}) {
                factory.replaceParts(std::string(part) + ".png", std::string(part) + "_male.png");
            }
            factory.replaceParts("eyes closed.png", "placeholder.png");
            factory.replaceParts("wink.png", "placeholder.png");
        }
        factory.replaceParts("axe.png", look.weapon);
        factory.replaceParts("helmet.png", look.helmet);
        factory.replaceParts("body.png", look.body);
        factory.replaceParts("shoulder.png", look.shoulder);
        factory.replaceParts("forearm.png", look.forearm);
        factory.replaceParts("left_pant.png", look.leftLeg);
        factory.replaceParts("right_leg.png", look.rightLeg);
    }

    TestDriver driver;
};

TEST_F(GuardianFigure, EverySequenceTheGamePlaysIsThereAndKeysEveryPart) {
    const auto factory = load();
    // This animation is the yardstick: the others must have as many timelines as it has.
    const SkeletalAnimation& first = factory->animation("");
    for (const auto& [name, looping] : kSequences) {
        const SkeletalAnimation& animation = factory->animation(name);
        // The lookup returns a reference and so cannot say that it found nothing; comparing the
        // name shows that the animation is the one asked for.
        ASSERT_EQ(animation.name, name);
        EXPECT_EQ(animation.looping, looping) << name;
        EXPECT_GT(animation.length, 0) << name;
        ASSERT_FALSE(animation.mainline.empty()) << name;
        // A part missing from a sequence would vanish while it plays, and one missing from the first could not be
        // swapped at all.
        EXPECT_EQ(animation.timelines.size(), first.timelines.size()) << name;
        // The right number of timelines is not enough, as a key could still leave some out, so the
        // references of each key are counted too.
        for (const SkeletalAnimation::MainlineKey& key : animation.mainline) {
            EXPECT_EQ(key.references.size(), first.timelines.size()) << name << " at " << key.time;
        }
    }
}

TEST_F(GuardianFigure, EveryPictureTheFileNamesIsBakedAndItsVariantsShareItsSize) {
    const auto factory = load();
    std::map<std::string, std::pair<int, int>> sizes;
    // A picture that does not decode counts as 0 by 0, so a missing variant fails the comparison
    // of sizes below instead of stopping the test.
    const auto sizeOf = [&](const std::string& file) {
        const std::optional<Bitmap> bitmap =
            decodeBitmap(driver.assets.read(std::string(kFigureFolder) + file).value_or(""));
        return bitmap ? std::pair{bitmap->width, bitmap->height} : std::pair{0, 0};
    };
    for (const SkeletalAnimation::Timeline& timeline : factory->animation("").timelines) {
        // A timeline that is no sprite is passed over before its image is dereferenced.
        if (!timeline.isSprite) continue;
        const std::string& file = factory->image(*timeline.keys.front().pose.image).name;
        ASSERT_TRUE(isBaked(file)) << file;
        sizes[file] = sizeOf(file);
    }
    // A variant of another size would hang off its joint, since it keeps the pivot of the bare part.
    for (const Look& look : kLooks) {
        for (const auto& [bare, worn] : {std::pair{"head.png", look.head},
                                         {"helmet.png", look.helmet},
                                         {"body.png", look.body},
                                         {"shoulder.png", look.shoulder},
                                         {"forearm.png", look.forearm},
                                         {"axe.png", look.weapon},
                                         {"left_pant.png", look.leftLeg},
                                         {"right_leg.png", look.rightLeg}}) {
            // A bare name that no sprite of the first animation shows gets a new 0 by 0 entry from
            // sizes[bare], so a real picture worn in its place fails here.
            EXPECT_EQ(sizeOf(std::string(worn)), sizes[bare]) << worn << " in place of " << bare;
        }
    }
}

TEST_F(GuardianFigure, EveryFileTheDressingCanPutOnIsBaked) {
    FakeSystem outside;
    GameState state{outside.system};
    const std::vector<Item> worn = everyWornItem();
    RecordingFigure figure;
    for (const Look& look : kLooks) {
        // Begins anew with each look, since what was remembered of one look's parts does not fit
        // the standard files of the next.
        RememberedParts remembered;
        // Each item is worn alone, as a span of one, so that every alloy of a part gets its turn.
        for (const Item& item : worn)
            dressFigure(figure, remembered, figureLook(look), state.advbox.active(), {&item, 1});
        for (std::string_view file : {look.head, look.helmet, look.body, look.shoulder, look.forearm, look.weapon}) {
            figure.files.emplace(file);
        }
    }
    // Skins are read straight from their table, for either gender and any item, so none has to be
    // chosen in the state first.
    for (const SkinKey& key : cosmetics()) {
        for (const SkinCode& code : key.codes) {
            for (const SkinLook& skin : code.items) figure.files.emplace(skin.file);
        }
    }
    // These names do not come from the dressings above: the hands and the placeholder are put on
    // by putOn, and the cloth legs go with a male cloth body skin, which no look here has chosen.
    for (std::string_view file : {"fingers_male.png", "left_hand_male.png", "right_hand_male.png", "placeholder.png",
                                  "left_pant_cloth.png", "right_leg_cloth.png"}) {
        figure.files.emplace(file);
    }
    // Guards the loop below, which would pass just as well over a handful of names if the item or
    // skin tables came out short.
    EXPECT_GT(figure.files.size(), 150U) << "every alloy, cloth and gender";
    for (const std::string& file : figure.files) EXPECT_TRUE(isBaked(file)) << file;
}

/// How much of the picture the figure covers.
int coveredPixels(const Bitmap& picture, Pixel background) {
    int covered = 0;
    // A pixel counts as soon as it differs from the background at all, so the background has to be
    // one flat colour. The comparison adds 1 or 0.
    for (const Pixel& pixel : picture.pixels) covered += pixel != background;
    return covered;
}

TEST_F(GuardianFigure, StandsOnItsFeetAndEverySequenceMovesIt) {
    const auto factory = load();
    putOn(*factory, kLooks[1]);
    Spriter& figure = driver.engine.root.add<Spriter>(factory, 1);
    const Bounds standing = figure.contentBounds();
    // Y grows downwards, so yMax is the lower edge. With a height between 220 and 300 the top of
    // the figure lies somewhere from 204 to 316 above its origin.
    EXPECT_NEAR(standing.yMax, 0, 16) << "the feet and their shadow are on the figure's origin";
    EXPECT_GT(standing.height(), 220);
    EXPECT_LT(standing.height(), 300);
    for (const auto& [name, looping] : kSequences) {
        figure.setSequence(name, {.looping = false});
        // Read after setSequence and before play, because one figure runs through all the
        // sequences and would otherwise be compared with a pose of the one before.
        const Bounds start = figure.contentBounds();
        figure.play();
        // A third of the length is well inside the sequence, before it can end or come round: a
        // length of 900 is looked at after 300.
        driver.wait(factory->animation(name).length / 3);
        const Bounds moved = figure.contentBounds();
        // One changed edge out of three is enough. The lower edge is not among them, so a change
        // there alone does not count as moving.
        EXPECT_FALSE(moved.xMin == start.xMin && moved.yMin == start.yMin && moved.xMax == start.xMax)
            << name << " stands still";
    }
}

/// A look worn in one alloy from helmet to weapon.
struct Outfit {
    // An index into kLooks, used without a range check.
    std::size_t look;
    int alloy;
    int weapon;  ///< Its weapon subtype.
};

std::vector<Item> outfitItems(const Outfit& outfit) {
    constexpr int kWeaponType = 11;
    // The outfit {0, 7, 3} becomes five items of alloy 7: a weapon of subtype 3, which is an axe,
    // and one piece for each of the four armour types.
    std::vector<Item> items{craftNewItem(kWeaponType, outfit.weapon, 1, outfit.alloy)};
    for (const int armour : {1, 3, 4, 8}) items.push_back(craftNewItem(armour, std::nullopt, 1, outfit.alloy));
    return items;
}

/// Poses and dressings side by side, written where DRUNVALD_SCREENSHOTS names a folder.
TEST_F(GuardianFigure, ShowsEveryLookInItsPoses) {
    // Each sequence is paired with the time, in milliseconds, at which it is to be seen.
    const std::vector<std::pair<std::string_view, double>> poses{
        {"_WALK", 0},    {"_WALK", 300},     {"_IDLE", 1000}, {"_ATTACK", 200}, {"_ATTACK", 330},
        {"_THROW", 150}, {"_WHIRLWIND", 40}, {"_WINK", 400},  {"_CAST", 330},   {"_DEATH", 1200}};
    const std::vector<Outfit> outfits{{.look = 0, .alloy = 7, .weapon = 3},
                                      {.look = 3, .alloy = 2, .weapon = 2},
                                      {.look = 5, .alloy = 4, .weapon = 4}};
    constexpr double kCell = 170;
    constexpr double kRow = 97;
    constexpr double kScale = 0.35;
    FakeSystem outside;
    GameState state{outside.system};
    // Rendered before any figure is added, so that its corner pixel gives the plain background.
    const Bitmap empty = driver.render();
    const Pixel background = empty.at(0, 0);
    std::vector<std::shared_ptr<SpriterFactory>> factories;
    for (std::size_t row = 0; row < kLooks.size() + outfits.size(); ++row) {
        // Every row has a factory of its own, because parts are swapped on the factory and all ten
        // figures of a row are built from it.
        factories.push_back(load());
        if (row < kLooks.size()) {
            putOn(*factories.back(), kLooks[row]);
        } else {
            const Outfit& outfit = outfits[row - kLooks.size()];
            putOn(*factories.back(), kLooks[outfit.look]);
            FactoryFigure figure(*factories.back());
            RememberedParts remembered;
            // Comes after putOn, since dressing replaces the standard files that the look has just
            // put on. The remembered parts may go with this block, as the outfit is never taken
            // off.
            dressFigure(figure, remembered, figureLook(kLooks[outfit.look]), state.advbox.active(),
                        outfitItems(outfit));
        }
        for (std::size_t column = 0; column < poses.size(); ++column) {
            Spriter& figure = driver.engine.root.add<Spriter>(factories.back(), 1);
            // The columns stand at x = 85 to 1615 and the rows at y = 94 to 870. A figure 220 to
            // 300 high is 77 to 105 high at this scale and reaches upwards from its position, so
            // neighbouring rows may touch.
            figure.setPosition({kCell * (static_cast<double>(column) + 0.5), 94 + kRow * static_cast<double>(row)});
            figure.setScale(kScale);
            figure.setSequence(poses[column].first, {.looping = false});
            // One wait serves all poses because each figure runs at its own speed: a pose at 300
            // gets 0.3 and has reached 300 after the 1000 below, and a pose at 0 does not move at
            // all.
            figure.timeScale = poses[column].second / 1000;
            figure.play();
        }
    }
    driver.wait(1000);
    const Bitmap picture = driver.render();
    // Nine rows of ten poses make 90 figures, which have to cover more than 1000 pixels each on
    // average. The 90 has to follow when a look, an outfit or a pose is added.
    EXPECT_GT(coveredPixels(picture, background), 90 * 1000) << "every figure shows";
    saveScreenshot(driver, "poses");
}

}  // namespace
}  // namespace drunvald
