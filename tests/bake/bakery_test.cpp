/*
 * Bakes small SVG sources in a folder of the test's own and checks the pictures, the counts in the
 * report and the faults it names. Sources, outputs and cache stay until the test ends, so a later
 * bake() meets what an earlier one left, and the counts rest on that.
 */
#include "bake/bakery.h"

#include <cstring>
#include <filesystem>

#include <cairo.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include "bake/text.h"

namespace drunvald::bake {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

// Cairo's 32-bit pixels hold alpha in the top byte, then red, green and blue; a clear pixel is 0.
constexpr std::uint32_t kRed = 0xffff0000;
constexpr std::uint32_t kBlue = 0xff0000ff;

class Bakery : public testing::Test {
protected:
    void SetUp() override { source("library/ink.svg", R"(<palette ink="#000000"/>)"); }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void source(const std::string& name, const std::string& body) {
        writeFile(root_ + "/sources/" + name, "<svg>" + body + "</svg>");
    }

    BakeReport bake(const std::string& output = "out") {
        return bakeAll({root_ + "/sources", root_ + "/" + output, root_ + "/cache"});
    }

    std::uint32_t pixel(const std::string& file, int x, int y) {
        cairo_surface_t* image = cairo_image_surface_create_from_png((root_ + "/" + file).c_str());
        // This value stays when the picture cannot be read, as its width is then 0, or when the
        // point lies outside. It equals no colour the tests expect.
        std::uint32_t value = 1;
        if (x < cairo_image_surface_get_width(image) && y < cairo_image_surface_get_height(image)) {
            const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
            std::memcpy(&value, row + x * sizeof value, sizeof value);
        }
        cairo_surface_destroy(image);
        return value;
    }

    const std::string root_ = testing::TempDir() + "bakery" + std::to_string(getpid());
};

// Cells of 10 in two columns put frame 2 at x 10 to 19 and frame 3 at y 10 to 19. The rectangle is
// far larger than a cell, so without clipping it would spill into frame 4, which no take draws.
TEST_F(Bakery, LaysFramesOutInRowsAndKeepsEachInItsCell) {
    source("a.svg", R"(<sheet path="a.png" size="10" frames="4" columns="2">
        <take frames="1-2" tint="#ff0000"/><take frames="3-3" tint="#0000ff"/>
        <rect box="-50 -50 100 100" fill="$tint"/></sheet>)");
    ASSERT_THAT(bake().errors, ElementsAre());
    EXPECT_EQ(pixel("out/a.png", 19, 9), kRed);
    EXPECT_EQ(pixel("out/a.png", 9, 10), kBlue);
    EXPECT_EQ(pixel("out/a.png", 10, 10), 0U);
}

TEST_F(Bakery, RedoesOnlyWhatChangedAndRemovesWhatIsGone) {
    source("library/p.svg", R"(<palette dye="#ff0000"/>)");
    source("a.svg", R"(<picture path="a.png" size="4"><rect box="0 0 4 4" fill="dye"/></picture>)");
    source("b.svg", R"(<picture path="b.png" size="4"/>)");
    EXPECT_EQ(bake().made, 2);
    EXPECT_EQ(bake().made, 0);
    EXPECT_EQ(bake("second").fromCache, 2);

    source("library/p.svg", R"(<palette dye="#0000ff"/>)");
    EXPECT_EQ(bake().made, 1);
    EXPECT_EQ(pixel("out/a.png", 0, 0), kBlue);

    // The source stays but asks for no picture any more, so b.png has to go.
    source("b.svg", "");
    EXPECT_EQ(bake().removed, 1);
}

TEST_F(Bakery, NamesTheSourceOfAFaultEveryTime) {
    source("a.svg", R"(<picture path="a.png" size="4"><circle r="2" paint="nosuchdye"/></picture>)");
    // The first report is passed over: a source that failed must be tried and named again, not
    // taken as done.
    bake();
    EXPECT_THAT(bake().errors, ElementsAre(AllOf(HasSubstr("a.svg"), HasSubstr("nosuchdye"))));

    source("a.svg", R"(<picture path="../a.png" size="4"/>)");
    EXPECT_THROW(bake(), BakeError);
}

}  // namespace
}  // namespace drunvald::bake
