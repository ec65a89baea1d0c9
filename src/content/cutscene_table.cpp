/*
 * Reads a level's cut-scene: its walks, the steps its conversations share, and the conversations
 * themselves. `readCutscene` takes the walks first, each through `readWalk` and `readPoint`, and
 * then treats the remaining named entries as shared steps or conversations.
 */
#include "content/cutscene_table.h"

#include "content/level_table.h"
#include "content/table.h"

namespace drunvald {
namespace {

CutscenePoint readPoint(const TableNode& node) {
    node.allowOnly({"x", "y", "dir", "conversationID"});
    CutscenePoint point{.cell = {node.at("x").as<int>(), node.at("y").as<int>()}};
    // Cells count from 1, so column 0 or row 0 is refused.
    if (point.cell.i < 1 || point.cell.j < 1) node.fail("a point lies on cells from 1 on");
    node.read("dir", point.dir);
    if (point.dir && *point.dir != -1 && *point.dir != 1) node.at("dir").fail("a direction is -1 or 1");
    node.read("conversationID", point.conversationID);
    return point;
}

CutsceneWalk readWalk(const TableNode& node, bool first) {
    CutsceneWalk walk;
    for (const TableNode& entry : node.list()) walk.points.push_back(readPoint(entry));
    if (walk.points.empty()) node.fail("a walk has points");
    for (const TableNode& field : node.fields()) {
        if (field.key() != "req") field.fail("a walk holds its points and a 'req'");
        field.allowOnly({"id", "states"});
        walk.req = CutsceneRequirement{field.at("id").as<std::string>(), field.at("states").as<std::vector<int>>()};
    }
    // Only the first walk may go without a requirement.
    if (!first && !walk.req) node.fail("every walk after the first names the state it needs");
    return walk;
}

}  // namespace

CutsceneTable readCutscene(const TableNode& table) {
    if (!table.list().empty()) table.fail("a cut-scene holds its walks, steps and conversations by name");
    CutsceneTable cutscene;
    // The path is still empty when the first walk is read and no longer so afterwards, which tells
    // `readWalk` which one is first.
    for (const TableNode& entry : table.at("guardianPath").list())
        cutscene.guardianPath.push_back(readWalk(entry, cutscene.guardianPath.empty()));
    for (const TableNode& field : table.fields()) {
        if (field.key() == "guardianPath") continue;
        if (field.key() == "commonTexts") {
            cutscene.commonTexts = readSteps(field);
        } else {
            // A misspelt "commonTexts" ends up here too and is read as a conversation, which fails
            // for want of a `start`.
            cutscene.conversations.emplace(field.key(), readConversation(field));
        }
    }
    return cutscene;
}

std::string cutsceneFileName(std::string_view levelId) {
    const std::string levelFile = levelFileName(levelId);  // refuses what could leave the folder
    // Swaps the folder by keeping what follows the first slash: in "levels/7.table" that is at
    // index 6, so "7.table" remains. Without a slash, `find` gives `npos`, adding 1 wraps to 0,
    // and the whole name is kept.
    return "cutscenes/" + levelFile.substr(levelFile.find('/') + 1);
}

}  // namespace drunvald
