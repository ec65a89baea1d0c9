#include "story/cutscene_stories.h"

namespace drunvald {
namespace {

/// Where the beacon's marble is: 0 still with the mountaineer, 1 in the guardian's bag, and from 2 on its fate.
constexpr std::string_view kMarble = "marble1";
constexpr int kMarbleCarried = 1;
constexpr int kMarbleKept = 2;
constexpr int kMarbleSet = 3;
constexpr int kMarbleGivenBack = 4;

constexpr std::string_view kMountaineerImage = "images/npc/mountaineer.png";
constexpr std::string_view kKeeperImage = "images/npc/beacon_keeper.png";

/// On the mountain's peak: the mountaineer at the west bend hands over the marble of the dark beacon; on the next win
/// the guardian carries it up to the gate, where the beacon's old keeper waits, and decides what becomes of it.
const CutsceneStory& mountainPeak() {
    static const ConversationAnswer whoAreYou{"WhoAreYou1", "WhoAreYou2"};
    static const ConversationAnswer whatMarble{"Marble_What1", "Marble_What2"};
    static const ConversationAnswer takeMarble{"Marble_Take1", "", kMarbleCarried};
    static const ConversationAnswer notYet{"Marble_NotYet1"};
    static const ConversationAnswer askKeeper{"Keeper_Who1", "Keeper_Who2"};
    static const ConversationAnswer askLight{"Finally1", "Finally2"};
    static const ConversationAnswer setMarble{"SetMarble1", "", kMarbleSet};
    static const ConversationAnswer giveBack{"GiveMarbleBack1", "", kMarbleGivenBack};
    static const ConversationAnswer leaveWithMarble{"LeaveWithMarble1", "", kMarbleKept};
    static const CutsceneStory story{
        .conversations = {{"conversation1",
                           {.conversationID = kMarble,
                            .partnerImage = kMountaineerImage,
                            .startText = "Marble_Greeting",
                            .start = {{whoAreYou, whatMarble}},
                            .steps = {{"WhoAreYou2", {{whatMarble, notYet}}},
                                      {"Marble_What2", {{takeMarble, notYet}}}}}},
                          {"conversation2",
                           {.conversationID = kMarble,
                            .partnerImage = "images/npc/unknown.png",
                            .startText = "Keeper_Gate",
                            .start = {{askKeeper, askLight}},
                            .steps = {{"Keeper_Who2", {{askLight}, kKeeperImage}}}}}},
        .commonTexts = {{"Finally2", {{setMarble, giveBack, leaveWithMarble}, kKeeperImage}}},
    };
    return story;
}

}  // namespace

const CutsceneStory* cutsceneStory(std::string_view levelId) {
    if (levelId == "mountainpeak4") return &mountainPeak();
    return nullptr;
}

}  // namespace drunvald
