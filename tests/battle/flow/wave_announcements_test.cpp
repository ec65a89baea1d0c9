/*
 * Shows hordes and the demon warning on a view and checks that the banner fades by itself while
 * the demon sign stays, and that a new horde reuses the banner with a fresh set of monster
 * buttons.
 */
#include "battle/flow/wave_announcements.h"

#include <gtest/gtest.h>

#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

class WaveAnnouncementsTest : public FrameTest {
protected:
    Group& view = engine.root.add<Group>();
    SpriteCatalogue sprites;
    WaveAnnouncements announcements{{frame, view, sprites}, Bounds{220, 0, 1060, 120}};
};

TEST_F(WaveAnnouncementsTest, TheHordeIsListedOnceEachAndFadesAndTheDemonIsSignalledOnce) {
    announcements.announceHorde({2041, 2003, 2041});
    announcements.warnOfDemon();
    announcements.warnOfDemon();
    tick();
    saveScreenshot(*this, "wave_announcements");

    ASSERT_TRUE(announcements.banner());
    EXPECT_TRUE(announcements.banner()->isVisible);
    EXPECT_EQ(announcements.hordeButtons().size(), 2U);
    // The banner and the demon sign are the only two children: the second warning adds none, and
    // the monster buttons, two for three ids as 2041 comes twice, are not direct children of the
    // view.
    EXPECT_EQ(view.childCount(), 2);
    wait(WaveAnnouncements::kBannerShown + WaveAnnouncements::kBannerFade + 100);
    EXPECT_FALSE(announcements.banner()->isVisible);
    ASSERT_TRUE(announcements.demonSign());
    EXPECT_TRUE(announcements.demonSign()->isVisible);

    // The next horde takes the same banner, with only its own monsters.
    announcements.announceHorde({2003});
    EXPECT_TRUE(announcements.banner()->isVisible);
    EXPECT_EQ(announcements.hordeButtons().size(), 1U);
}

}  // namespace
}  // namespace drunvald
