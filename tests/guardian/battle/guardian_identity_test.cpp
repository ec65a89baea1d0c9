#include <gtest/gtest.h>

#include "frame/ui/button.h"
#include "tests/guardian/battle/guardian_fixture.h"

namespace drunvald {
namespace {

class GuardianIdentityTest : public GuardianTest {
protected:
    GuardianIdentityTest() { makeBoard({"S....E"}); }

    /// A figure of the equipment screen: no board, no touch.
    Guardian& makeFigure(GuardianParams params) {
        params.host = &host;
        params.view = &view;
        params.noTouch = true;
        guardian = &view.add<Guardian>(frame, params);
        return *guardian;
    }
};

TEST_F(GuardianIdentityTest, PathGenderAndPortraitComeFromTheAdventureAndTheParameters) {
    struct Case {
        const char* storedPath;
        const char* storedGender;
        std::optional<std::string> pathParam, genderParam;
        std::optional<GuardianPath> path;
        Gender gender;
        std::optional<std::string_view> resource;
        const char* portrait;
        int tubes = 1;
    };
    const Case cases[] = {
        // Without a gender anywhere the figure is female, yet the portrait is the male one.
        {"Fighter",
         "",
         {},
         {},
         GuardianPath::Fighter,
         Gender::Female,
         "Rage",
         "images/guardian/Fighter_portrait_male.png"},
        // The Builder wins over the Fighter, whoever names it; the portrait follows the adventure alone, and so does
        // the rage, which the stored Fighter keeps in a tube of its own.
        {"Fighter",
         "male",
         "Builder",
         {},
         GuardianPath::Builder,
         Gender::Male,
         "Energy",
         "images/guardian/Fighter_portrait_male.png",
         2},
        {"Magician",
         "female",
         {},
         "male",
         GuardianPath::Magician,
         Gender::Male,
         "Mana",
         "images/guardian/Magician_portrait_female.png"},
        {"", "", {}, {}, std::nullopt, Gender::Female, std::nullopt, "images/guardian/Fighter_portrait_male.png", 0},
        // Another player's snapshot may hold anything: only the three paths and two genders reach a file name.
        {"../../secret", "../x", "Wizard/..", "males", std::nullopt, Gender::Female, std::nullopt,
         "images/guardian/Fighter_portrait_male.png", 0},
    };
    for (const Case& c : cases) {
        adventure().set("guardianPath", c.storedPath);
        adventure().set("gender", c.storedGender);
        Guardian& g = makeFigure({.gender = c.genderParam, .guardianPath = c.pathParam});
        EXPECT_EQ(g.guardianPath, c.path) << c.storedPath;
        EXPECT_EQ(g.gender, c.gender) << c.storedPath;
        EXPECT_EQ(g.resource, c.resource) << c.storedPath;
        EXPECT_EQ(g.gender_sounds.cantMoveThere,
                  c.gender == Gender::Male ? "guardian_cannot_move_there" : "guardian_cannot_move_there_female");
        EXPECT_EQ(g.statusPanel.resourceBarCount, c.tubes) << c.storedPath;
        const auto* look = dynamic_cast<const Image*>(&g.statusPanel.portrait->defaultButton());
        ASSERT_TRUE(look);
        EXPECT_EQ(look->file()->path, c.portrait) << c.storedPath;
        g.destroy();
    }
}

// The battle and the town stay when the window changes its shape: at 4:3 the panel must not keep the life tube of 16:9,
// a quarter of the screen long, nor the lower tubes and the buff icons where the old portrait's height put them.
TEST_F(GuardianIdentityTest, AfterAResizeThePanelIsTheOneThatTheNewScreenWouldBuild) {
    const auto near = [](Bounds a, Bounds b) {
        return std::abs(a.xMin - b.xMin) < 1e-6 && std::abs(a.xMax - b.xMax) < 1e-6 &&
               std::abs(a.yMin - b.yMin) < 1e-6 && std::abs(a.yMax - b.yMax) < 1e-6;
    };
    const auto pieces = [](const GuardianStatusPanel& panel) {
        return std::vector<const DisplayObject*>{
            panel.portrait,         panel.statusLifeBarFrame, panel.statusLifeBar,  panel.statusLifebarText,
            panel.energyBar->Frame, panel.energyBar->Bar,     panel.rageBar->Frame, panel.rageBar->statusResourceText};
    };
    adventure().set("guardianPath", "Fighter");
    const auto make = [this] {
        Guardian& made = makeFigure({.guardianPath = "Builder"});
        made.hp = 0.5 * made.maxHp;
        made.updateLifebar();
        return &made;
    };
    Guardian* resized = make();
    for (const Size window : {Size{1024, 768}, Size{2560, 1080}}) {
        engine.window.reportChange(window, WindowMode::Normal);
        tick();
        Guardian* fresh = make();
        const std::vector<const DisplayObject*> shown = pieces(resized->statusPanel);
        const std::vector<const DisplayObject*> expected = pieces(fresh->statusPanel);
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(near(shown[i]->contentBounds(), expected[i]->contentBounds()))
                << window.width << "x" << window.height << ", piece " << i;
        }
        EXPECT_NEAR(resized->statusPanel.buffBarAnchor().top, fresh->statusPanel.buffBarAnchor().top, 1e-6);
        EXPECT_NEAR(resized->statusPanel.buffBarAnchor().h, fresh->statusPanel.buffBarAnchor().h, 1e-6);
        fresh->destroy();
    }
}

TEST_F(GuardianIdentityTest, AFigureWithoutABoardNeitherTakesFocusNorActs) {
    Guardian& g = makeFigure({.position = {300, 200}, .blocksize = 100});
    EXPECT_EQ(g.size, 60);
    EXPECT_FALSE(g.isFocused);
    EXPECT_FALSE(g.spells());
    EXPECT_FALSE(g.moveTo({400, 200}));
    g.select(true);
    EXPECT_FALSE(g.isFocused);
    EXPECT_TRUE(g.movement.path.empty());
}

// The guardian creation's figure keeps its own look: it holds no weapon, though its totals count the worn one.
TEST_F(GuardianIdentityTest, AShowcaseFigureHoldsNoWeaponButCountsItsGear) {
    adventure().set("guardianSlot13", "YD41;YT11;YS1;YR3;YA2;YU0;DM12;");
    for (const bool showcase : {false, true}) {
        Guardian& g = makeFigure({.showcaseItems = showcase});
        g.calculateItemStats(kGearSlotCount);
        EXPECT_EQ(g.itemStats.equippedWeapon, showcase ? "None" : "Mace") << showcase;
        EXPECT_GT(g.itemStats["Damage"], 0) << showcase;
        EXPECT_EQ(g.itemCount, kGearSlotCount) << "the slots looked at, not the items found";
        g.remove();
        tick();
    }
}

TEST_F(GuardianIdentityTest, ATouchOnTheFigureSelectsAnUnfocusedGuardian) {
    Guardian& g = makeGuardian(cellCentre(3, 1));
    g.deselect();
    ASSERT_FALSE(g.isFocused);
    click(g.localToContent({}));
    EXPECT_TRUE(g.isFocused);
    EXPECT_TRUE(wheel.shown);
    EXPECT_TRUE(consumableBar.shown);
}

TEST_F(GuardianIdentityTest, TheLevelsExperienceIsOneLevelsWorth) {
    adventure().set("guardianLevel", 10);
    Guardian& g = makeGuardian(cellCentre(3, 1));
    EXPECT_EQ(g.level, 10);
    EXPECT_EQ(g.nextLvlExp, 550);
}

}  // namespace
}  // namespace drunvald
