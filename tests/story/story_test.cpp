#include <gtest/gtest.h>

#include "frame/state/storage_box.h"
#include "story/town_npcs.h"
#include "tests/fakes/fake_system.h"

namespace drunvald {
namespace {

class StoryTest : public testing::Test {
protected:
    void talk(const TownNpc& npc, const Conversation& conversation, std::initializer_list<std::size_t> choices) {
        Dialogue dialogue(conversation, npc.commonTexts, npcTable);
        for (const std::size_t choice : choices) {
            ASSERT_FALSE(dialogue.isOver());
            dialogue.choose(choice);
        }
        EXPECT_TRUE(dialogue.isOver());
    }

    FakeSystem outside;
    StorageBox npcTable{outside.system, "npc_table"};
    StorageBox adventure{outside.system, "advbox1"};
};

TEST_F(StoryTest, OwnStepsComeBeforeSharedOnesAndAStepWithoutAnswersCloses) {
    const ConversationSteps shared{{"Who2", {{{"Shared1"}}}}, {"End2", {}}};
    const Conversation conversation{.conversationID = "stranger1",
                                    .start = {{{"Who1", "Who2", 9}}},
                                    .steps = {{"Who2", {{{"End1", "End2", 3}}, "unmasked.png"}}}};
    Dialogue dialogue(conversation, shared, npcTable);

    dialogue.choose(0);
    EXPECT_EQ(dialogue.textKey(), "Who2");
    EXPECT_EQ(dialogue.partnerImage(), "unmasked.png");
    EXPECT_TRUE(npcTable["stranger1"].isNull());

    dialogue.choose(0);
    dialogue.choose(0);
    EXPECT_EQ(npcTable["stranger1"].asInt(), 3);
    EXPECT_EQ(npcTable["update"].asString(), "stranger1");
}

TEST_F(StoryTest, TheTownsfolkIntroduceThemselvesInTurnAndTheWizardCanBeHiredLater) {
    const TownNpc& elder = elderTrabarg();
    const TownNpc& wizard = disenchanterIfarihm();
    EXPECT_FALSE(elder.states[0].req.holds(npcTable, adventure));
    ASSERT_EQ(npcToIntroduce(npcTable, adventure), &elder);
    talk(elder, elder.introduction, {0, 0, 1});
    EXPECT_EQ(npcToIntroduce(npcTable, adventure), nullptr);

    adventure.set("spidercavesBossd0", 1);
    ASSERT_EQ(npcToIntroduce(npcTable, adventure), &wizard);
    talk(wizard, wizard.introduction, {1});
    EXPECT_EQ(npcToIntroduce(npcTable, adventure), nullptr);

    ASSERT_TRUE(wizard.conversations[0].req.holds(npcTable, adventure));
    talk(wizard, wizard.conversations[0].conversation, {0});
    talk(wizard, wizard.conversations[1].conversation, {0});
    EXPECT_EQ(npcTable["d_wizard1"].asInt(), 2);
    EXPECT_EQ(npcTable["update"].asString(), "elder1,d_wizard1,d_wizard1");
}

}  // namespace
}  // namespace drunvald
