#include "story/town_npcs.h"

#include <algorithm>
#include <array>

#include "frame/state/storage_box.h"

namespace drunvald {
namespace {

constexpr std::string_view kElder = "elder1";
constexpr std::string_view kElderImage = "images/npc/elder_trabarg.png";
constexpr int kElderMet = 2;

constexpr std::string_view kWizard = "d_wizard1";
constexpr std::string_view kWizardImage = "images/npc/disenchanter.png";
/// He arrives once the spiders' queen is dead.
constexpr std::string_view kWizardMapReq = "spidercavesBossd0";
constexpr int kWizardMet = 1;
/// From here on the disenchanter works at once, for diamonds.
constexpr int kWizardHired = 2;

}  // namespace

bool NpcCondition::holds(const StorageBox& npcTable, const StorageBox& adventure) const {
    const std::optional<int> state = npcTable[id].asInt();
    return state && std::ranges::count(req, *state) > 0 && (mapReq.empty() || adventure[mapReq].numberOr(0) >= 1);
}

const TownNpc& elderTrabarg() {
    static const NpcCondition met{kElder, {kElderMet}};
    static const ConversationAnswer askGuardian{"Elder_WhyMe1", "Elder_WhyMe2"};
    static const ConversationAnswer askMonsters{"Elder_Monsters1", "Elder_Monsters2"};
    static const ConversationAnswer promise{"Elder_Promise1", "", kElderMet};
    static const TownNpc npc{
        .name = "Trabarg",
        .states = {{met, kElderImage}},
        .conversations = {{met,
                           "Elder_TopicPast",
                           {kElder, kElderImage, "Elder_Again", {{askMonsters, askGuardian, promise}}}}},
        .commonTexts = {{"Elder_Monsters2", {{askGuardian, promise}}}, {"Elder_WhyMe2", {{askMonsters, promise}}}},
        .introduction = {kElder, kElderImage, "Elder_Welcome", {{askMonsters, askGuardian}}},
    };
    return npc;
}

const TownNpc& disenchanterIfarihm() {
    static const ConversationAnswer askTrade{"Wizard_Trade1", "Wizard_Trade2"};
    static const ConversationAnswer hire{"Wizard_Hire1", "", kWizardHired};
    static const ConversationAnswer later{"Wizard_Later1", "", kWizardMet};
    static const TownNpc npc{
        .name = "Ifarihm",
        .states = {{{kWizard, {kWizardMet, kWizardHired}}, kWizardImage}},
        .conversations = {{{kWizard, {kWizardMet}},
                           "Wizard_TopicOffer",
                           {kWizard, kWizardImage, "Wizard_Trade2", {{hire, later}}}},
                          {{kWizard, {kWizardHired}},
                           "Wizard_TopicWork",
                           {kWizard, kWizardImage, "Wizard_Work", {{{"Wizard_Bye1"}}}}}},
        .commonTexts = {{"Wizard_Trade2", {{hire, later}}}},
        .introduction = {kWizard, kWizardImage, "Wizard_Welcome", {{askTrade, later}}},
        .introductionMapReq = kWizardMapReq,
    };
    return npc;
}

const TownNpc* startingConversation(std::string_view key) {
    if (key == "elder_trabarg") return &elderTrabarg();
    if (key == "disenchanter_ifarihm") return &disenchanterIfarihm();
    return nullptr;
}

std::span<const TownNpc* const> townNpcs() {
    static const std::array<const TownNpc*, 2> all{&elderTrabarg(), &disenchanterIfarihm()};
    return all;
}

std::vector<ShownPortrait> shownPortraits(std::span<const TownNpc* const> npcs, const StorageBox& npcTable,
                                          const StorageBox& adventure) {
    std::vector<ShownPortrait> shown;
    for (const TownNpc* npc : npcs) {
        for (auto state = npc->states.rbegin(); state != npc->states.rend(); ++state) {
            if (!state->image.empty() && state->req.holds(npcTable, adventure)) shown.push_back({npc, state->image});
        }
    }
    return shown;
}

std::vector<const TownNpc::Topic*> availableTopics(const TownNpc& npc, const StorageBox& npcTable,
                                                   const StorageBox& adventure) {
    std::vector<const TownNpc::Topic*> topics;
    for (const TownNpc::Topic& topic : npc.conversations) {
        if (topic.req.holds(npcTable, adventure)) topics.push_back(&topic);
    }
    return topics;
}

const TownNpc* npcToIntroduce(const StorageBox& npcTable, const StorageBox& adventure) {
    if (npcTable[kElder].numberOr(0) < kElderMet) return &elderTrabarg();
    const TownNpc& wizard = disenchanterIfarihm();
    if (npcTable[kWizard].numberOr(0) < kWizardMet && adventure[wizard.introductionMapReq].numberOr(0) > 0) {
        return &wizard;
    }
    return nullptr;
}

}  // namespace drunvald
