/*
 * Runs the navigation column inside small test scenes and checks which buttons it shows, where its
 * buttons lead and how it is laid out. The fixture defines one scene class under four place names
 * and fills two adventure slots; a test then enters a place with a slot, taps a button and looks
 * at the scene that is current afterwards. Scene changes, sounds and bag openings are read from
 * the engine, the fakes and the bag double. A scene change takes effect only when the engine
 * ticks, and a column goes away with its scene, so references to one must not be kept across a
 * change.
 */
#include "online/ui/navigation_overlay.h"

#include "frame/ui/game_scene.h"
#include "frame/ui/loading_scene.h"
#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

namespace places = navigation_places;
using Place = NavigationOverlay::Place;

/// Stands in for the bag's screens and notes each opening.
class BagDouble final : public BagOpener {
public:
    // The pointers are kept for comparison only: they own nothing, and the group they name may be
    // gone once the scene has changed.
    struct Opening {
        Group* g;
        Statusbar* statusbar;
        AdventureId adventureID;
        TextField* linkfield;
    };

    void openBag(const Params& params) override {
        // The group arrives by reference and is noted by its address, which lets a test check that
        // the bag was opened over one particular scene object.
        openings.push_back({&params.g, params.statusbar, params.adventureID, params.linkfield});
    }

    std::vector<Opening> openings;
};

/// A place of the adventure: it only shows a background and the column, for the slot it was entered with.
class PlaceScene final : public GameScene {
public:
    PlaceScene(Group& parent, Frame& frame, BagOpener& bag) : GameScene(parent, frame), bag_(bag) {}

    // Null until create() has run. The column belongs to the scene, so this pointer is good only
    // as long as the scene is.
    NavigationOverlay* column = nullptr;

protected:
    void create() override {
        GameScene::create();
        add<Image>("images/background/Drunvald_Screen.png", frame.screen.size(), frame.screen.centre());
        // Null when the scene was entered without a slot; the column then works for slot 1.
        const AdventureId* slot = params<AdventureId>();
        column = &newNavigationOverlay(
            frame, {.g = *this, .adventureID = slot ? *slot : 1, .parentScene = name(), .bag = &bag_});
    }

private:
    BagOpener& bag_;
};

// Slot 1 is a male Fighter and slot 2 a Magician without a gender, so a test that enters with slot
// 2 can tell the passed slot from the default of 1.
class NavigationOverlayTest : public FrameTest {
protected:
    NavigationOverlayTest() {
        // The four names share one scene class, so any difference between their columns comes from
        // the scene name given as parentScene.
        for (std::string_view place : {places::kWorldMap, places::kTown, places::kChat, places::kGuardianMenu}) {
            engine.scenes.define(std::string(place),
                                 [this](Group& parent) -> Scene& { return parent.add<PlaceScene>(frame, bag); });
        }
        // The loading scene only notes what it was asked to build.
        engine.scenes.define(LoadingScene::kName, [](Group& parent) -> Scene& { return parent.add<Scene>(); });
        fillSlot(1, "Fighter", "male");
        fillSlot(2, "Magician", std::nullopt);
    }

    void fillSlot(AdventureId slot, std::string_view path, std::optional<std::string> gender) {
        StorageBox& box = state.advbox.slot(slot);
        box.set("guardianPath", std::string(path));
        // A missing gender is written as an empty optional rather than skipped, so it also
        // replaces a gender that the slot held before.
        box.set("gender", gender);
    }

    // The place must be one of the four that the constructor defines, because the current scene is
    // taken to be a PlaceScene. The ticks let the requested change happen and create() fill in the
    // column before it is returned.
    NavigationOverlay& enter(std::string_view place, AdventureId slot = 1) {
        engine.scenes.gotoScene(place, {.params = slot});
        tick(30);
        auto* scene = dynamic_cast<PlaceScene*>(engine.scenes.current());
        EXPECT_NE(scene, nullptr) << place;
        return *scene->column;
    }

    std::string_view currentScene() const { return engine.scenes.currentName(); }
    std::optional<AdventureId> currentSlot() const {
        // Empty when the scene was entered with something other than a slot, such as the Value
        // that the loading scene receives.
        const auto* slot = engine.scenes.current()->params<AdventureId>();
        return slot ? std::optional(*slot) : std::nullopt;
    }
    /// Clicks a button and lets the scene change, if one was asked for, take place.
    void tap(const Button& button) {
        click(button);
        tick(30);
    }
    static std::string imageOf(const Button& button) {
        // A face that is no image, or an image without a file, gives an empty path, so the
        // comparison in the test fails with a readable message.
        const auto* image = dynamic_cast<const Image*>(&button.defaultButton());
        return image && image->file() ? image->file()->path : "";
    }

    BagDouble bag;
};

// Each row has two buttons of which exactly one may show. In the guardian menu no row is selected,
// and the guardian button is toggled instead.
TEST_F(NavigationOverlayTest, EachPlaceShowsItsOwnRowSelected) {
    struct Case {
        std::string_view scene;
        std::optional<Place> selected;
    };
    for (const Case& c : {Case{places::kWorldMap, Place::Map}, Case{places::kTown, Place::Town},
                          Case{places::kChat, Place::Chat}, Case{places::kGuardianMenu, std::nullopt}}) {
        const NavigationOverlay& column = enter(c.scene);
        for (Place place : NavigationOverlay::kPlaces) {
            // An empty optional equals no place, so for the guardian menu this is false for each
            // row and the deselected buttons are expected.
            const bool isSelected = c.selected == place;
            EXPECT_EQ(column.selectedButton(place).isShown(), isSelected) << c.scene << " row " << int(place);
            EXPECT_EQ(column.deselectedButton(place).isShown(), !isSelected) << c.scene << " row " << int(place);
        }
        EXPECT_EQ(column.guardianButton().isToggled(), c.scene == places::kGuardianMenu) << c.scene;
        EXPECT_TRUE(column.bagButton().isShown());
    }
}

TEST_F(NavigationOverlayTest, OnTheWorldMapTheMapOnlyRefreshesAndTheTownGoesThroughTheLoadingScene) {
    NavigationOverlay& column = enter(places::kWorldMap, 2);
    Scene* map = engine.scenes.current();
    // Something has spoilt the rows: the tap on the map repairs them and stays.
    column.selectedButton(Place::Chat).isVisible = true;
    column.deselectedButton(Place::Chat).isVisible = false;
    // Drops the sounds noted so far, so that the count below covers this one tap.
    fakes.audio.played.clear();
    tap(column.selectedButton(Place::Map));
    // The same scene object must still be current; a reload of the world map would put a new one
    // in its place.
    EXPECT_EQ(engine.scenes.current(), map);
    EXPECT_FALSE(column.selectedButton(Place::Chat).isShown());
    EXPECT_TRUE(column.deselectedButton(Place::Chat).isShown());
    EXPECT_EQ(fakes.audio.played.size(), 1U) << "the tap sound";

    tap(column.deselectedButton(Place::Town));
    ASSERT_EQ(currentScene(), LoadingScene::kName);
    // The loading scene gets a whole description of what to load instead of a bare slot. Its
    // adventureID must be the 2 that this map was entered with, and the town flag must be set.
    const Value* town = engine.scenes.current()->params<Value>();
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(*town, Value::object(
                         {{"levelID", 0}, {"adventureID", 2}, {"difficulty", 0}, {"town", true}, {"checkpointID", 0}}));
}

TEST_F(NavigationOverlayTest, TheOtherPlacesAreEnteredWithTheSlot) {
    struct Case {
        std::string_view from;
        std::string_view to;
        std::function<const Button&(const NavigationOverlay&)> button;
    };
    const std::vector<Case> cases{
        {places::kTown, places::kWorldMap, [](auto& c) -> auto& {return c.deselectedButton(Place::Map);
}
}  // namespace
, {places::kWorldMap, places::kChat, [](auto& c) -> auto& {return c.deselectedButton(Place::Chat);
}  // namespace drunvald
}
, {places::kChat, places::kGuardianMenu, [](auto& c) -> auto& {return c.guardianButton();
}
}
, {places::kGuardianMenu, places::kWorldMap, [](auto& c) -> auto& {return c.deselectedButton(Place::Map);
}
}
,
}
;
for (const Case& c : cases) {
    const NavigationOverlay& column = enter(c.from, 2);
    tap(c.button(column));
    EXPECT_EQ(currentScene(), c.to) << c.from;
    EXPECT_EQ(currentSlot(), 2) << c.from;
}
}

TEST_F(NavigationOverlayTest, TheGuardianButtonShowsToggledAndStaysInTheGuardianMenu) {
    NavigationOverlay& column = enter(places::kGuardianMenu);
    Scene* menu = engine.scenes.current();
    tap(column.guardianButton());
    EXPECT_EQ(engine.scenes.current(), menu);
    EXPECT_TRUE(column.guardianButton().isToggled());

    NavigationOverlay& chat = enter(places::kChat);
    // The scene changes at the end of the frame, which takes the chat's column with it.
    chat.guardianButton().trigger();
    // trigger() is used in place of tap() because tap() ticks afterwards: the chat scene would be
    // replaced and this reference would point to a column that no longer exists.
    EXPECT_TRUE(chat.guardianButton().isToggled()) << "toggled on the way to the guardian menu";
}

// The picture's file name is built as path, underscore, gender: Fighter and male give
// Fighter_male.png.
TEST_F(NavigationOverlayTest, TheGuardianButtonShowsThePathAndGender) {
    EXPECT_EQ(imageOf(enter(places::kWorldMap, 1).guardianButton()), "images/buttons/Fighter_male.png");
    EXPECT_EQ(imageOf(enter(places::kWorldMap, 2).guardianButton()), "images/buttons/Magician_female.png")
        << "a guardian without a gender shows the female picture";
    // Both values are unknown here, and each falls back by itself: the path to Fighter, the gender
    // to female. The directory steps in the name must not reach the image path.
    fillSlot(3, "../../Warrior", "none");
    EXPECT_EQ(imageOf(enter(places::kWorldMap, 3).guardianButton()), "images/buttons/Fighter_female.png")
        << "unknown names fall back to the defaults";
}

TEST_F(NavigationOverlayTest, TheColumnMakesItsSlotTheCurrentAdventure) {
    // Slot 1 is made active first, so the 2 found below can only come from entering the chat.
    state.advbox.setAdvbox(1);
    enter(places::kChat, 2);
    EXPECT_EQ(state.advbox.getActiveID(), 2);
    EXPECT_EQ(state.advbox["guardianPath"].asString(), "Magician") << "later readers see slot 2";
}

/// The column fills the right sixth of the screen as it is now, with five rows of buttons measured by its height.
void expectRightSixthWithFiveRows(const NavigationOverlay& column, Size screen, const std::string& where) {
    // With a screen of 1280 by 720 the column is 213.33 wide and reaches from 1066.67 to 1280.
    const Bounds bounds = column.contentBounds();
    EXPECT_NEAR(column.columnWidth(), screen.width / 6, 1e-9) << where;
    EXPECT_NEAR(bounds.xMin, screen.width * 5 / 6, 1e-6) << where;
    EXPECT_NEAR(bounds.xMax, screen.width, 1e-6) << where;
    EXPECT_NEAR(bounds.yMin, 0, 1e-6) << where;
    EXPECT_NEAR(bounds.yMax, screen.height, 1e-6) << where;

    // One button stands for each row, from top to bottom. The choice mixes selected and deselected
    // buttons, so on the world map two hidden ones are measured too: both buttons of a row must
    // have the same place.
    const std::vector<const Button*> rows{&column.guardianButton(), &column.deselectedButton(Place::Map),
                                          &column.selectedButton(Place::Town), &column.deselectedButton(Place::Chat),
                                          &column.bagButton()};
    // The rows share the middle eight tenths of the height, with a tenth left free above and
    // below. At a height of 720 a row is 115.2 high, the first centre lies at 72 + 57.6 = 129.6,
    // the last at 72 + 518.4 = 590.4, and a button is 102.86 on each side.
    const double rowHeight = screen.height * 0.8 / 5;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Bounds button = rows[i]->defaultButton().contentBounds();
        EXPECT_NEAR(button.centre().y, screen.height * 0.1 + (i + 0.5) * rowHeight, 1e-6) << where << ", row " << i + 1;
        EXPECT_NEAR(button.centre().x, screen.width - column.columnWidth() / 2, 1e-6) << where << ", row " << i + 1;
        EXPECT_NEAR(button.width(), screen.height / 7, 1e-6) << where << ", row " << i + 1;
        EXPECT_NEAR(button.height(), screen.height / 7, 1e-6) << where << ", row " << i + 1;
    }
}

TEST_F(NavigationOverlayTest, TheColumnFillsTheRightSixthWithFiveRows) {
    expectRightSixthWithFiveRows(enter(places::kWorldMap), frame.screen.size(), "as built");
}

// The world map and the town stay when the window changes its shape, and so does their column: a 4:3 window must not
// keep the wider column of 16:9 over the map.
TEST_F(NavigationOverlayTest, AfterAResizeTheColumnTakesItsSharesOfTheNewScreen) {
    struct Case {
        const char* name;
        std::vector<Size> windows;
    };
    // The last case ends at the size it started from, which would show an error that adds up from
    // one resize to the next.
    const Case cases[] = {
        {.name = "4:3", .windows = {{1024, 768}}},
        {.name = "a larger 16:9", .windows = {{1920, 1080}}},
        {.name = "wider than 16:9", .windows = {{2560, 1080}}},
        {.name = "4:3 and back", .windows = {{1024, 768}, {1920, 1080}, {1280, 720}}},
    };
    for (const Case& each : cases) {
        // Goes back to the starting size before the scene is built, so each case really resizes an
        // existing column and does not depend on the case before it.
        engine.window.reportChange({1280, 720}, WindowMode::Normal);
        const NavigationOverlay& column = enter(places::kTown);
        for (const Size window : each.windows) {
            engine.window.reportChange(window, WindowMode::Normal);
            tick();
        }
        // Compares with the frame's screen size instead of the window size, as the column is laid
        // out in the frame's own measure.
        expectRightSixthWithFiveRows(column, frame.screen.size(), each.name);
    }
}

TEST_F(NavigationOverlayTest, TheBagOpensOverTheSceneWithItsSlot) {
    NavigationOverlay& column = enter(places::kChat, 2);
    Scene* chat = engine.scenes.current();
    tap(column.bagButton());
    ASSERT_EQ(bag.openings.size(), 1U);
    const BagDouble::Opening& opening = bag.openings.front();
    // The group handed to the bag is the scene itself, and that scene must still be current after
    // the tap: the bag opens on top and replaces nothing.
    EXPECT_EQ(opening.g, chat);
    EXPECT_EQ(opening.adventureID, 2);
    EXPECT_EQ(opening.statusbar, nullptr);
    EXPECT_EQ(engine.scenes.current(), chat);
}

TEST_F(NavigationOverlayTest, WithoutABagTheBagButtonSaysSo) {
    // This column gets neither a bag nor a slot. Its parentScene is the name that the error
    // message must repeat.
    engine.scenes.define("bagless", [this](Group& parent) -> Scene& {
        auto& scene = parent.add<GameScene>(frame);
        newNavigationOverlay(frame, {.g = scene, .parentScene = "bagless"});
        return scene;
    });
    engine.scenes.gotoScene("bagless");
    tick();
    NavigationOverlay* column = nullptr;
    // The scene keeps no pointer to its column, so the first child of that type is taken.
    for (DisplayObject& child : *engine.scenes.current()) {
        if (!column) column = dynamic_cast<NavigationOverlay*>(&child);
    }
    ASSERT_NE(column, nullptr);
    tap(column->bagButton());
    // The whole list is compared, so the tap must log this one error and no other.
    EXPECT_EQ(engine.system.log.takeErrors(), std::vector<std::string>{"The bag cannot be opened from bagless"});
}

// Checks nothing about the look: it saves pictures for a person to compare. The language is set
// before the first scene is built, and the last two scenes are built after the change to the
// larger window.
TEST_F(NavigationOverlayTest, Screenshots) {
    state.databox.set("language", "german");
    enter(places::kWorldMap);
    saveScreenshot(*this, "navigation_map_1280");
    enter(places::kGuardianMenu, 2);
    saveScreenshot(*this, "navigation_guardian_1280");
    engine.window.reportChange({1920, 1080}, WindowMode::Normal);
    enter(places::kTown);
    saveScreenshot(*this, "navigation_town_1920");
    enter(places::kChat, 2);
    saveScreenshot(*this, "navigation_chat_1920");
}

}  // namespace
}  // namespace drunvald
