/*
 * Draws the upgrade ring, the info bar and the pause menu, checks through bounding boxes that
 * their parts fit, and saves a picture of each. The ring stands on a real board from the content
 * library, for which its fixture sets up a battlefield of its own; the other two stand on a plain
 * backdrop. Each test runs once per language, as translated texts differ in width. A failed ASSERT
 * ends a test before its picture is saved, whereas a failed EXPECT still leaves one to look at.
 */
#include "board/stage/tower.h"
#include "content/content_library.h"
#include "content/ui/tiled_map.h"
#include "hud/pause_sidebar.h"
#include "hud/statusbar.h"
#include "tests/hud/overlay_fixture.h"
#include "tests/support/battlefield_backdrop.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

constexpr int kCheckpoint = 1;
constexpr ElementId kArcher = 1001;
constexpr ElementId kSupport = 1007;

/// Everything lies inside the other.
void expectInside(const DisplayObject& inner, const Bounds& outer, std::string_view what) {
    // Two opposite corners are enough, because both boxes are parallel to the axes.
    const Bounds box = inner.contentBounds();
    EXPECT_TRUE(outer.contains({box.xMin, box.yMin}) && outer.contains({box.xMax, box.yMax})) << what;
}

/// The ring on the first checkpoint's own board and map, drawn as the battle draws it, in a language of the players.
class RingScreenshotTest : public OverlayTest, public testing::WithParamInterface<std::string_view> {
protected:
    RingScreenshotTest() { state.databox.set("language", GetParam()); }
    /// The board goes before the battlefield that it plays on.
    ~RingScreenshotTest() override { board.reset(); }

    // Must run before spots() or any selection, since the board and the overlay are null until
    // then.
    void makeBattle() {
        const LevelTable level = library.levelAt(kCheckpoint, library.checkpoint(kCheckpoint).levels.at(0).id);
        plan = level.board.value();
        const Size extent{plan.width * kBlock, plan.height * kBlock};
        const Size screen = frame.screen.size();
        // The smaller ratio lets the whole board fit. A board of 12 by 8 cells is 960 by 640; on a
        // screen of 1280 by 720 the ratios are 1.33 and 1.125, so 1.125 is taken and the board
        // covers 1080 by 720.
        zoom.setScale(std::min(screen.width / extent.width, screen.height / extent.height));
        // The overlay asks the scene for the zoom, so the fake has to report the scale that is
        // really drawn.
        scene.zoom = zoom.xScale;
        TiledMap& tiles = zoom.add<TiledMap>(library.tileMap(level.map.value()), relayout);
        tiles.draw(extent);
        tiles.moveCamera({0, 0}, true);
        Group& physics = tiles.physicsGroup;
        // This battlefield puts its layers into the map's physics group; the base fixture's field
        // lies in another group and is not used here.
        Battlefield& battle =
            battlefield.emplace(Battlefield::Services{engine, sprites, state.sounds, state.random, multipliers},
                                Board::addLayers(physics), Battlefield::Params{.blockSize = kBlock, .host = &host});
        // The board takes the grid by reference and the plan by pointer, so both have to be in
        // place before it is made.
        grid = std::make_unique<Grid>(plan, kBlock);
        board = std::make_unique<Board>(
            Board::Services{battle, *grid, boardHost, owner, relay, counters, serial},
            Board::Params{.plan = &plan, .physicsGroup = &physics, .hasWon = [](const std::string& key) {
                              return key == "spidercaves1d0";
                          }});
        overlay = &physics.add<UpgradeOverlay>(
            UpgradeOverlay::Services{.frame = frame, .board = *board, .scene = scene, .guardian = guardian},
            UpgradeOverlay::Params{.sceneGroup = &engine.root});
        // The board is built with the relay and the overlay is built with the board, so the two
        // can be joined only once both exist.
        relay.attach(*overlay, *overlay);
    }
    /// The building spots of the board, left to right and top to bottom.
    std::vector<BoardElement*> spots() const {
        // The pointers belong to the board. Do not keep one across an upgrade; look the element up
        // again by its cell.
        std::vector<BoardElement*> found;
        for (const Ref<BoardElement>& element : board->blocks()) {
            if (element && element->id == kBuildingSpotId) found.push_back(element.get());
        }
        return found;
    }
    void selectTouched(BoardElement& element) { board->selectElement(element, element.contentBounds().centre()); }
    std::string shotName(std::string_view what) const { return std::string(what) + "_" + std::string(GetParam()); }

    const DiskFolder content{DRUNVALD_CONTENT_FOLDER};
    ContentLibrary library{content};
    Listeners<void()> relayout;
    Group& zoom = engine.root.add<Group>();
    // As a member of the derived class this would be destroyed before the base's board, which was
    // given a reference to it. That is why the destructor resets the board itself.
    std::optional<Battlefield> battlefield;
};

TEST_P(RingScreenshotTest, ABuildingSpotWithItsChoicesAndADescription) {
    makeBattle();
    const std::vector<BoardElement*> free = spots();
    ASSERT_GE(free.size(), 3u);
    // A third of the way through the list: with 12 spots this is index 4.
    BoardElement& spot = *free[free.size() / 3];
    selectTouched(spot);
    click(*choice(kArcher).button);
    tick(3);
    const Bounds screen{0, 0, frame.screen.width(), frame.screen.height()};
    const DescriptionBox& box = overlay->descriptionBox();
    ASSERT_TRUE(box.group->isVisible);
    expectInside(*box.background, screen, "the description box");
    // The texts are held to the box's own background, a tighter limit than the screen.
    for (const Text* text : {box.title, box.names, box.values, box.text})
        expectInside(*text, box.background->contentBounds(), text->text());
    saveScreenshot(*this, shotName("ring_spot"));
}

TEST_P(RingScreenshotTest, ASupportTowerWithRageAndAmmunition) {
    state.databox.set("tut_rage_shown", true);
    makeBattle();
    const std::vector<BoardElement*> free = spots();
    ASSERT_GE(free.size(), 3u);
    BoardElement& spot = *free[free.size() / 2];
    // Copied because the upgrade may put another element in the cell; spot is not touched after
    // it, and the tower is fetched anew by these coordinates.
    const GridPos cell = spot.cell;
    board->selectElement(spot);
    board->upgradeCurrentElement(kSupport);
    wait(4000);
    BoardElement& built = *board->getElementByCoordinates(cell);
    ASSERT_EQ(built.id, kSupport);
    // The tower has 35 of 100 and the guardian 60 of 100, so neither is empty or full. With 120
    // energy the guardian can also pay the fake's refresh cost of 75. All of it is set before the
    // selection that opens the ring.
    built.asTower()->rage = 35;
    built.asTower()->maxRage = 100;
    built.accumulatedCosts = 50;
    guardian.rageCap = 100;
    guardian.rageValue = 60;
    guardian.energyValue = 120;
    guardian.ammunition = true;
    guardian.at = built.position() + Vec2{kBlock, 0};
    selectTouched(built);
    tick(3);
    EXPECT_TRUE(overlay->rageButton().isEnabled());
    EXPECT_TRUE(overlay->ammunitionButton().isEnabled());
    const Bounds rage = overlay->rageButton().contentBounds();
    // The y axis points down, so the rage button must end where the ammunition button begins, with
    // an overlap of at most 1 allowed.
    EXPECT_LE(rage.yMax, overlay->ammunitionButton().contentBounds().yMin + 1) << "one above the other";
    saveScreenshot(*this, shotName("ring_support"));
}

// The last argument turns the language into the test's name suffix, which must consist of
// characters that GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Languages, RingScreenshotTest, testing::Values("english", "german"),
                         [](const auto& info) { return std::string(info.param); });

/// The info bar under the status bar and the pause menu over a stretch of battlefield.
class HudScreenshotTest : public testing::TestWithParam<std::string_view>, public TestDriver, public PauseState {
protected:
    HudScreenshotTest() { state.databox.set("language", GetParam()); }
    ~HudScreenshotTest() override { engine.shutDown(); }

    // The fixture itself is handed to the info bar as its pause state; while paused, the bar would
    // not come to the front.
    bool isPaused() const override { return false; }
    Statusbar& addStatusbar() {
        return engine.root.add<Statusbar>(
            frame,
            {.statusbar = {{.id = CounterId::Health, .value = 20, .fileName = "icons/health"},
                           {.id = CounterId::Money, .value = 480, .fileName = "icons/coin"},
                           {.id = CounterId::Wave, .value = 3, .fileName = "buttons/spawnbutton", .maximum = 10}}});
    }
    std::string shotName(std::string_view what) const { return std::string(what) + "_" + std::string(GetParam()); }

    // Declared before the frame, which takes a reference to it as it is constructed.
    GameState state{fakes.system};
    Frame frame{engine, state};
};

struct ShownFigure final : InfobarSubject {
    bool isFocused() const override { return true; }
    InfobarFigures infobarFigures() const override { return {.minDamage = 12, .maxDamage = 23, .attackInterval = 0.8}; }
    Lifetime life;
};

TEST_P(HudScreenshotTest, TheInfoBarHangsUnderTheStatusBar) {
    layBattlefield(engine.root, frame.screen.size());
    Statusbar& statusbar = addStatusbar();
    const double height = 0.6 * statusbar.barHeight();
    Infobar& infobar = engine.root.add<Infobar>(
        frame, *this, Infobar::Params{.y = statusbar.barHeight() + 1 + height / 2, .height = height});
    ShownFigure figure;
    infobar.update(figure, figure.life);
    tick();
    EXPECT_EQ(infobar.attack().text->text(), "12.0-23.0");
    // An interval of 0.8 seconds gives 1 / 0.8 = 1.25 attacks per second.
    EXPECT_EQ(infobar.attackSpeed().text->text(), "1.25");
    // Read from left to right: the damage text ends before the speed icon, and the speed text ends
    // within the bar.
    EXPECT_LE(infobar.attack().text->contentBounds().xMax, infobar.attackSpeed().icon->contentBounds().xMin);
    EXPECT_LE(infobar.attackSpeed().text->contentBounds().xMax, infobar.contentBounds().xMax);
    EXPECT_NEAR(infobar.contentBounds().yMin, statusbar.contentBounds().yMax + 1, 1);
    saveScreenshot(*this, shotName("infobar"));
}

struct ShownHost final : SidebarHost {
    bool isAlive() const override { return true; }
    std::optional<int> currentMonsterLevel() const override { return 12; }
    void openEncyclopaedia() override {}
};

TEST_P(HudScreenshotTest, ThePauseMenuSlidesInOverTheBattle) {
    layBattlefield(engine.root, frame.screen.size());
    addStatusbar();
    ShownHost host;
    PauseSidebar& sidebar = engine.root.add<PauseSidebar>(
        frame, &host, PauseSidebar::Params{.levelId = "spidercaves1", .difficulty = 2, .adventureID = 1});
    sidebar.show();
    // The panel starts beyond the left edge, so the check below would fail before the slide is
    // over.
    wait(400);
    const Bounds screen{0, 0, frame.screen.width(), frame.screen.height()};
    expectInside(sidebar, screen, "the panel");
    const Text& label = *sidebar.targetingModeButton().label();
    // The label is the part most exposed to translation, so it is measured against the button's
    // own face.
    expectInside(label, sidebar.targetingModeButton().defaultButton().contentBounds(), label.text());
    saveScreenshot(*this, shotName("pause_sidebar"));
}

INSTANTIATE_TEST_SUITE_P(Languages, HudScreenshotTest, testing::Values("english", "russian"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace drunvald
