/*
 * Reads the story file into a StoryTable: the introductions go into a map by key, the town's
 * people into a vector that keeps the order of the file. readStory walks the two groups, and the
 * small readers above it build each person from conditions, portraits and topics, leaving the
 * conversations themselves to readConversation and readSteps. Required fields are fetched with at,
 * which throws when they are missing.
 */
#include "content/story_table.h"

#include "content/table.h"

namespace drunvald {
namespace {

// Does not check for unknown keys, because the table it gets may hold more than the condition: a
// portrait keeps its image in the same table. The callers therefore call allowOnly themselves.
NpcCondition readCondition(const TableNode& node) {
    NpcCondition condition{.id = node.at("id").as<std::string>(), .req = node.at("req").as<std::vector<int>>()};
    node.read("map_req", condition.mapReq);
    return condition;
}

TownNpc::Portrait readPortrait(const TableNode& node) {
    node.allowOnly({"id", "req", "map_req", "image"});
    return {.req = readCondition(node), .image = node.at("image").as<std::string>()};
}

TownNpc::Topic readTopic(const TableNode& node) {
    // The outer "req" is a table that in turn holds the condition's own "req" list, unlike a
    // portrait, where the condition's fields lie beside the image.
    const TableNode& req = node.at("req");
    req.allowOnly({"id", "req", "map_req"});
    return {.req = readCondition(req),
            .description = node.at("description").as<std::string>(),
            .conversation = readConversation(node, {"req", "description", "name"}),
            .name = node.get<std::string>("name")};
}

TownNpc readTownNpc(const TableNode& node) {
    node.allowOnly({"name", "states", "conversations", "commonTexts"});
    TownNpc npc{.key = node.key(),
                .name = node.at("name").as<std::string>(),
                .states = node.each("states", readPortrait),
                .conversations = node.each("conversations", readTopic)};
    if (const TableNode* steps = node.find("commonTexts")) npc.commonTexts = readSteps(*steps);
    return npc;
}

StartingConversation readStarting(const TableNode& node) {
    node.allowOnly({"name", "conversations", "commonTexts", "map_req"});
    StartingConversation starting{
        .name = node.at("name").as<std::string>(),
        .conversations = node.each("conversations", [](const TableNode& entry) { return readConversation(entry); })};
    // The town holds the first conversation, so an empty list must not get past this point.
    if (starting.conversations.empty()) node.fail("an introduction holds a conversation");
    if (const TableNode* steps = node.find("commonTexts")) starting.commonTexts = readSteps(*steps);
    node.read("map_req", starting.mapReq);
    return starting;
}

}  // namespace

const StartingConversation* StoryTable::startingConversation(std::string_view key) const {
    // The map compares with std::less<>, so the view is looked up without building a string. The
    // pointer returned leads into the map and lives no longer than the StoryTable.
    const auto found = startingConv.find(key);
    return found == startingConv.end() ? nullptr : &found->second;
}

StoryTable readStory(const TableNode& table) {
    table.allowOnly({"latestCutscene", "startingConv", "npcs_in_town"});
    StoryTable story{.latestCutscene = table.at("latestCutscene").as<std::string>()};
    if (const TableNode* starting = table.find("startingConv")) {
        // The parser refuses a name given twice in one table, so emplace never meets a key that is
        // already taken.
        for (const TableNode& entry : starting->fields()) story.startingConv.emplace(entry.key(), readStarting(entry));
    }
    if (const TableNode* npcs = table.find("npcs_in_town")) {
        for (const TableNode& entry : npcs->fields()) story.npcs_in_town.push_back(readTownNpc(entry));
    }
    return story;
}

}  // namespace drunvald
