/*
 * Draws small scenes through a TestDriver and judges the renderer by pixels, by quad and call
 * counts, and by whether a frame was drawn at all. Tests on the Rendering fixture put encoded
 * pictures into the driver's fake files, build objects under root and read frames back. Since at()
 * renders anew, a property changed between two expectations shows in the second. The bad-file test
 * stands outside the fixture and gives each case a driver of its own, because there a logged error
 * is the expected result.
 */
#include "engine/render/renderer.h"

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include "engine/stage/image.h"
#include "engine/stage/shape.h"
#include "tests/support/test_driver.h"

namespace drunvald {
namespace {

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Vec2 kCentre{100, 100};

// Allows a difference of 2 per channel, so that rounding in blending does not matter, and ignores
// alpha.
MATCHER_P3(IsColor, r, g, b, "") {
    return std::abs(arg.r - r) <= 2 && std::abs(arg.g - g) <= 2 && std::abs(arg.b - b) <= 2;
}

/// The window has one pixel to a unit.
struct Rendering : testing::Test {
    TestDriver driver{{640, 960}};
    Group& root = driver.engine.root;

    void store(const std::string& path, const Bitmap& bitmap) {
        driver.fakes.resources.files[path] = encodePng(bitmap);
    }
    // The file name is fixed, so a second call with another fill overwrites the bytes of the
    // first. A test that needs two colours at once stores the other under its own name, as with
    // "blue.png". The 4x4 bitmap is stretched to 100 units, so a picture at kCentre covers 50 to
    // 150 both ways.
    Image& picture(Group& parent, Pixel fill, Vec2 position = kCentre) {
        store("plain.png", Bitmap(4, 4, fill));
        return parent.add<Image>("plain.png", square(100), position);
    }
    Pixel at(int x, int y) { return driver.render().at(x, y); }
};

TEST_F(Rendering, EffectsOfGroupsAndChildrenCombine) {
    Group& group = root.add<Group>();
    Image& image = picture(group, {100, 40, 0, 255});
    EXPECT_THAT(at(100, 100), IsColor(100, 40, 0));
    image.bloom = true;
    EXPECT_GT(at(100, 100).r, 150);
    image.bloom = false;
    // Exposures add up along the tree and count in powers of two: 0.5 + 0.5 = 1 doubles (100, 40,
    // 0) to (200, 80, 0).
    group.exposure = image.exposure = 0.5;
    EXPECT_THAT(at(100, 100), IsColor(200, 80, 0));
    // A third of the colour circle moves red to green and green to blue, giving (0, 200, 80).
    image.hue = 120;
    EXPECT_THAT(at(100, 100), IsColor(0, 200, 80));
    // The group's fill multiplies the result, so yellow removes the blue: (0, 200, 0). Half alpha
    // over the black background then leaves (0, 100, 0).
    group.alpha = 0.5;
    group.fillColor = {1, 1, 0};
    EXPECT_THAT(at(100, 100), IsColor(0, 100, 0));
}

TEST_F(Rendering, ATurnedContainerClipsAlongItsOwnEdges) {
    auto& container = root.add<Container>(kCentre, square(50));
    container.rotation = 45;
    picture(container, kRed, {});
    // The corners of the turned square lie 35 units from its centre along the axes, its edges 25
    // units along the diagonals. So (130, 100), 30 units to the right, is inside, and (122, 122),
    // 31 units along a diagonal, is outside. A clip that ignored the rotation, from 75 to 125,
    // would give the opposite for both.
    EXPECT_THAT(at(130, 100), IsColor(255, 0, 0));
    EXPECT_THAT(at(122, 122), IsColor(0, 0, 0));
}

TEST_F(Rendering, ASnapshotFadesAndTurnsItsChildrenAsOnePicture) {
    // Red, and blue over its right half, both larger than the snapshot, which cuts them off.
    auto& snapshot = root.add<Snapshot>(kCentre, Size{100, 60});
    picture(snapshot, kRed, {});
    store("blue.png", Bitmap(4, 4, {0, 0, 255, 255}));
    snapshot.add<Image>("blue.png", Size{100, 100}, Vec2{50, 0});
    snapshot.alpha = 0.5;
    // The snapshot covers x 50 to 150 and y 70 to 130, so (75, 60) and (160, 100) test the cut on
    // two sides. The second round makes sure that later frames look like the first.
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_THAT(at(75, 100), IsColor(128, 0, 0));
        EXPECT_THAT(at(125, 100), IsColor(0, 0, 128));  // Blue covers red: a group would let red show through.
        EXPECT_THAT(at(75, 60), IsColor(0, 0, 0));
        EXPECT_THAT(at(160, 100), IsColor(0, 0, 0));
    }

    snapshot.alpha = 1;
    // A quarter turn takes the snapshot's right to the bottom of the screen, so blue is now below
    // the centre and red above it. Exposure -1 halves the colours, 255 to 128.
    snapshot.rotation = 90;
    snapshot.exposure = -1;
    // The inner snapshot spans -35 to -15 along the outer one's x, which is 65 to 85 down the
    // screen after the turn. Its green square would reach y 55 if the inner snapshot did not cut
    // it, so red at 62 proves the nested clip. At (140, 100) the outer snapshot, now 60 wide, has
    // already ended.
    snapshot.add<Snapshot>(Vec2{-25, 0}, Size{20, 20}).add<Rect>(Vec2{}, square(40), Color{0, 1, 0});
    EXPECT_THAT(at(100, 125), IsColor(0, 0, 128));
    EXPECT_THAT(at(100, 85), IsColor(128, 0, 0));
    EXPECT_THAT(at(100, 75), IsColor(0, 128, 0));
    EXPECT_THAT(at(100, 62), IsColor(128, 0, 0));
    EXPECT_THAT(at(140, 100), IsColor(0, 0, 0));
}

TEST_F(Rendering, ATextInASnapshotIsAsSharpAsOutside) {
    const Text::Params words{.text = "Жук 42", .fontSize = 23};
    Text& outside = root.add<Text>(Text::Params(words));
    outside.setPosition(kCentre);
    const Bitmap plain = driver.render();
    // The first text must go before the second frame, or it would be drawn there too and the
    // comparison would prove nothing about the snapshot.
    outside.remove();
    root.add<Snapshot>(kCentre, Size{150, 60}).add<Text>(Text::Params(words));
    const Bitmap snapped = driver.render();
    int lit = 0;
    // The loop covers exactly the snapshot's area, 150x60 around the centre.
    for (int y = 70; y < 130; ++y) {
        for (int x = 25; x < 175; ++x) {
            ASSERT_THAT(snapped.at(x, y), IsColor(plain.at(x, y).r, plain.at(x, y).g, plain.at(x, y).b))
                << x << "," << y;
            lit += plain.at(x, y).r > 128;
        }
    }
    // Two blank frames would also be equal, so enough bright pixels are required.
    EXPECT_GT(lit, 100);
}

TEST_F(Rendering, AMaskShowsOnlyWhereItIsWhite) {
    Bitmap mask(2, 1, {255, 255, 255, 255});
    mask.at(1, 0) = {0, 0, 0, 255};
    store("mask.png", mask);
    // The mask spans x 70 to 130, white on the left and black on the right. At 75 it is white and
    // at 125 black. At 60 the picture is present but the mask has ended, and outside its bounds
    // nothing shows.
    picture(root, kRed).setMask("mask.png", Bounds::around({}, square(60)));
    EXPECT_THAT(at(75, 100), IsColor(255, 0, 0));
    EXPECT_THAT(at(125, 100), IsColor(0, 0, 0));
    EXPECT_THAT(at(60, 100), IsColor(0, 0, 0));
}

TEST_F(Rendering, ShapesFillTheirOutlinesOnly) {
    // (141, 100) is 41 units from the centre, within the stroke around radius 40. (135, 135) is
    // inside the circle's bounding square but 49 units out, so it stays black.
    root.add<Circle>(kCentre, 40, Color{0, 0, 1}).setStroke(6, kWhite);
    // A concave outline: a square with a notch cut from its top edge down to 80. The middle of its
    // bounds is placed at (300, 100), so the notch ends at y 130. Its mouth at y 90 must stay
    // empty, while y 140 is filled.
    root.add<Polygon>(Vec2{300, 100}, std::vector<Vec2>{{0, 0}, {50, 80}, {100, 0}, {100, 100}, {0, 100}});
    EXPECT_THAT(at(100, 100), IsColor(0, 0, 255));
    EXPECT_THAT(at(141, 100), IsColor(255, 255, 255));
    EXPECT_THAT(at(135, 135), IsColor(0, 0, 0));
    EXPECT_THAT(at(300, 140), IsColor(255, 255, 255));
    EXPECT_THAT(at(300, 90), IsColor(0, 0, 0));
}

TEST_F(Rendering, AGradientRunsDownARectWithRoundedCorners) {
    Rect& rect = root.add<Rect>(kCentre, square(100), Color{1, 0, 0});
    rect.bottomColor = Color{0, 0, 1};
    rect.cornerRadius = 20;
    EXPECT_THAT(at(100, 100), IsColor(128, 0, 128));
    EXPECT_GT(at(100, 52).r, 240);
    EXPECT_GT(at(100, 148).b, 240);
    // The corner's arc is centred on (70, 70) with radius 20. (52, 52) lies about 25 units from
    // there and is cut off; (60, 60) lies about 14 away and is filled, still mostly red near the
    // top.
    EXPECT_THAT(at(52, 52), IsColor(0, 0, 0));
    EXPECT_GT(at(60, 60).r, 200);
}

TEST_F(Rendering, ALargeWindowUsesTheDoubleSizePicture) {
    picture(root, kRed);
    store("plain@2x.png", Bitmap(8, 8, {0, 255, 0, 255}));
    EXPECT_THAT(at(100, 100), IsColor(255, 0, 0));
    // The window grows by 1.5, so the unit position (100, 100) is now at pixel (150, 150). The two
    // files differ in colour to show which one was used; at the first size the larger file is
    // already there and must be left alone.
    driver.engine.window.reportChange({960, 1440}, WindowMode::Normal);
    EXPECT_THAT(at(150, 150), IsColor(0, 255, 0));
}

TEST_F(Rendering, EqualPicturesShareOneCallAndHiddenOnesCostNothing) {
    // Picture i covers 100i - 50 to 100i + 50. In a window 640 wide, numbers 0 to 6 are at least
    // partly visible, the last from 550 to 650, and number 7 starts at 650, which makes 7 quads.
    // Their exposures differ, so a different effect value must not split the draw call.
    for (int i = 0; i < 20; ++i) picture(root, kRed, {i * 100.0, 100}).exposure = i / 20.0;
    driver.render();
    EXPECT_EQ(driver.renderer().quadCount(), 7U);
    EXPECT_EQ(driver.renderer().callCount(), 1U);
}

TEST_F(Rendering, TextIsDrawnWithinItsBoundsAndCanBeClicked) {
    auto& text = root.add<Text>({.text = "Größe Жук", .position = {300, 100}, .font = "duality.ttf", .fontSize = 40});
    const Bitmap shot = driver.render();
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            // The test point is the pixel's middle, hence the 0.5. A few bright pixels may fall
            // outside, since glyphs can reach slightly beyond their bounds.
            if (shot.at(x, y).r > 128) ++(text.contentBounds().contains({x + 0.5, y + 0.5}) ? inside : outside);
        }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_LT(outside, 20);

    bool wasTapped = false;
    text.onTap([&](const TapEvent&) { return wasTapped = true; });
    // The driver finds the target by its text, so this also ties the drawn words to an object that
    // can be hit.
    driver.click("Größe Жук");
    EXPECT_TRUE(wasTapped);
}

TEST_F(Rendering, InvalidTextDrawsTheReplacementCharacter) {
    // Takes the text away again before returning, so each shot holds one text and whole frames can
    // be compared.
    const auto shot = [&](std::string_view content) {
        Text& text = root.add<Text>({.text = std::string(content), .position = kCentre, .fontSize = 40});
        const Bitmap bitmap = driver.render();
        text.remove();
        return bitmap.pixels;
    };
    const auto replaced = shot("a\uFFFDb");
    // The literal is split because a hex escape takes in all hex digits that follow, and "b" is
    // one.
    EXPECT_TRUE(shot("a\xFF"
                     "b") == replaced);
    EXPECT_TRUE(shot("a\x80"
                     "b") == replaced);
    EXPECT_TRUE(shot("a\xC0\xAF"
                     "b") == shot("a\uFFFD\uFFFDb"));  // An overlong slash stays no slash.
    // Guards against a renderer that simply drops bad bytes, which would make "ab" look the same.
    EXPECT_FALSE(shot("ab") == replaced);
}

TEST_F(Rendering, AFrameIsDrawnOnlyWhenSomePixelOfItWouldChange) {
    Renderer& renderer = driver.renderer();
    Image& image = picture(root, kRed);
    Text& text = root.add<Text>({.text = "a", .position = {300, 100}, .fontSize = 40});
    auto& snapshot = root.add<Snapshot>(Vec2{100, 300}, square(100));
    Rect& inSnapshot = snapshot.add<Rect>(Vec2{}, square(20), Color{0, 1, 0});
    Rect& offScreen = root.add<Rect>(Vec2{-500, 100}, square(20));
    EXPECT_TRUE(renderer.drawIfChanged()) << "the first frame";
    EXPECT_FALSE(renderer.drawIfChanged());

    // The cases run in order on one scene and build on each other: "a new text" shows again what
    // "a blink" hid, and the fade is still there for the last check, where half of red gives 128.
    // The move inside the snapshot changes none of the quads on the screen, so a comparison of
    // those alone would miss it.
    const struct {
        const char* change;
        std::function<void()> make;
        bool draws;
    } cases[] = {
        {"a fade", [&] { image.alpha = 0.5; }, true},
        {"a blink", [&] { text.isVisible = false; }, true},
        {"a new text", [&] { text.isVisible = true, text.setText("b"); }, true},
        {"a move inside a snapshot, whose own quad stays", [&] { inSnapshot.x = 10; }, true},
        {"a move of what stays off the screen", [&] { offScreen.x = -600; }, false},
        {"a new window size",
         [&] {
             driver.engine.window.reportChange({700, 960}, WindowMode::Normal);
         },
         true},
        {"a window that lost its picture", [&] { renderer.redrawNext(); }, true},
    };
    for (const auto& [change, make, draws] : cases) {
        make();
        EXPECT_EQ(renderer.drawIfChanged(), draws) << change;
        // Asking a second time shows that the frame just handled became the new basis for
        // comparison, even where nothing was drawn.
        EXPECT_FALSE(renderer.drawIfChanged()) << "after " << change;
    }
    EXPECT_THAT(at(100, 100), IsColor(128, 0, 0));
}

TEST_F(Rendering, AFrameDrawnOnlyWhereItChangedLooksLikeOneDrawnWhole) {
    // The local variable already hides the method of the same name inside its own initializer,
    // hence this->.
    Image& picture = this->picture(root, kRed);
    store("blue.png", Bitmap(4, 4, {0, 0, 255, 255}));
    Image& over = root.add<Image>("blue.png", square(60), Vec2{150, 120});
    Text& text = root.add<Text>({.text = "Жук", .position = {400, 300}, .fontSize = 30});
    auto& container = root.add<Container>(Vec2{300, 500}, square(80));
    Rect& clipped = container.add<Rect>(Vec2{30, 0}, square(60), Color{0, 1, 0});
    // One pixel that changes colour before each case, so that the case starts from a frame drawn onto the canvas.
    Rect& nudge = root.add<Rect>(Vec2{620, 940}, square(1));

    // Changes pile up from case to case, so each starts from the scene the last one left. The
    // moved picture covers x 90 to 190 and lies under the blue one at 120 to 180, so fading it
    // must also redraw what is above. The clipped square sticks out of its container on the right
    // before its move and on the left after it.
    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"a move, which must clear where it was", [&] { picture.x += 40; }},
        {"a fade under another picture", [&] { picture.alpha = 0.4; }},
        {"a picture hidden", [&] { over.isVisible = false; }},
        {"a new text of as many letters", [&] { text.setText("Жаб"); }},
        {"a move within a clip", [&] { clipped.x = -30; }},
    };
    for (const auto& [change, make] : cases) {
        nudge.fillColor = nudge.fillColor == kWhite ? Color{1, 0, 0} : kWhite;
        driver.renderChanges();
        make();
        // The partial frame has to come first: the whole one draws everything and would hide
        // leftovers of the old picture.
        const Bitmap part = driver.renderChanges();
        const Bitmap whole = driver.render();
        EXPECT_TRUE(part.pixels == whole.pixels) << change;
    }
}

// The driver lives and dies inside this call, so errors it reports at its end still count as
// failures of the statement under test. No bytes means that the file does not exist.
void drawFrom(const std::string& path, const std::optional<std::string>& bytes) {
    TestDriver driver{{320, 240}};
    if (bytes) driver.fakes.resources.files[path] = *bytes;
    if (path.ends_with(".png")) {
        driver.engine.root.add<Image>(path, square(50), kCentre);
    } else {
        driver.engine.root.add<Text>({.text = "Жук", .position = kCentre, .font = path});
    }
    // Several frames are drawn because a file that was tried and logged again on each one would
    // give more than one error.
    for (int frame = 0; frame < 3; ++frame) driver.render(), driver.tick();
}

/// A file that cannot be used shows nothing, and the driver's log check fails the test with one error that names it.
TEST(BadFiles, AreLoggedOnceByNameAndFailTheTest) {
    std::string png = encodePng(Bitmap(64, 64, kRed));
    // Half of a valid PNG starts like a picture but ends early, unlike the noise, which is wrong
    // from its first byte.
    png.resize(png.size() / 2);
    const struct {
        std::string path;
        std::optional<std::string> bytes;
    } cases[] = {
        {"gone.png", std::nullopt},
        {"torn.png", png},
        {"noise.png", "not a picture"},
        {"gone.ttf", std::nullopt},
        {"noise.ttf", std::string(4000, 'x')},
    };
    for (const auto& [path, bytes] : cases) {
        // The macro accepts exactly one failure, and its message must contain the path.
        EXPECT_NONFATAL_FAILURE(drawFrom(path, bytes), path);
    }
}

}  // namespace
}  // namespace drunvald
