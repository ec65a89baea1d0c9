/*
 * Drives the campaign's progress rules through one adventure Value. The fixture builds progress
 * once from the content library and that Value. The tests then write counters and flags into it
 * and ask progress again, without any call to refresh it in between, so answers must follow the
 * stored data as it stands.
 */
#include "campaign/campaign_progress.h"

#include <gtest/gtest.h>

#include "engine/system/folder.h"

namespace drunvald {
namespace {

class CampaignProgressTest : public testing::Test {
protected:
    std::vector<int> shown() const {
        std::vector<int> numbers;
        for (int number = 0; number <= kLastMapCheckpoint; ++number) {
            if (progress.isShown(number)) numbers.push_back(number);
        }
        return numbers;
    }

    DiskFolder folder{DRUNVALD_CONTENT_FOLDER};
    ContentLibrary library{folder};
    Value adventure = Value::object();
    // Built from the two members before it, as library is from folder, so the order of these
    // declarations must stay.
    CampaignProgress progress{library, adventure};
};

TEST_F(CampaignProgressTest, WinsOpenTheMap) {
    EXPECT_EQ(shown(), (std::vector{0, 1, 13}));
    for (const CheckpointLevel& level : library.checkpoint(1).levels) adventure.set(level.id + "d0", 1);
    // A boss win at difficulty 4 opens checkpoint 7 but leaves 2 closed.
    adventure.set("spidercavesBossd4", 1);
    EXPECT_EQ(shown(), (std::vector{0, 1, 7, 13}));
    adventure.set("spidercavesBossd3", 1);
    adventure.set("checkpoint8", true);
    EXPECT_EQ(shown(), (std::vector{0, 1, 2, 7, 9, 13}));
    EXPECT_EQ(progress.flagImage(1), "images/buttons/greenflag.png");
    EXPECT_EQ(progress.flagImage(9), "images/buttons/redflag.png");
}

TEST_F(CampaignProgressTest, ACounterOfZeroOpensTheNextLevelButNotTheMap) {
    // Having a counter is enough to open index 3, whatever its value.
    adventure.set("spidercaves3d0", 0);
    const std::vector<LevelChoice> choices = progress.levelChoices(1, false);
    EXPECT_TRUE(choices.at(3).isShown);
    EXPECT_FALSE(choices.at(4).isShown);
    EXPECT_FALSE(choices.at(5).isShown);
    EXPECT_FALSE(progress.isShown(7));
}

TEST_F(CampaignProgressTest, TheMaelstromPreselectsTheLevelThatFits) {
    adventure.set("guardianLevel", 35);
    ASSERT_TRUE(progress.preselectedLevel(13));
    EXPECT_EQ(progress.preselectedLevel(13)->id, "maelstrom40");
    adventure.set("guardianLevel", 55);
    EXPECT_FALSE(progress.preselectedLevel(13));
}

TEST_F(CampaignProgressTest, ReadsTheOrbAndTheTreasure) {
    // 237 reads as stage 2 with 37 left over, which picks picture 3.
    adventure.set("group2", 237);
    adventure.edit("levelCompletion").set("treasure_map", "icypath");
    EXPECT_EQ(progress.darkOrb(2).stage, 2);
    EXPECT_EQ(progress.darkOrb(2).pictureIndex(), 3);
    EXPECT_TRUE(progress.holdsTreasure(7));
    EXPECT_FALSE(progress.holdsTreasure(1));
}

}  // namespace
}  // namespace drunvald
