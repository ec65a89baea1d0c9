#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/grid/board_plan.h"
#include "content/conversation_table.h"

namespace drunvald {

class TableNode;

/// A place that the guardian walks to in a cut-scene, by board column and row.
struct CutscenePoint {
    GridPos cell;
    /// -1 faces left and 1 right on arrival.
    std::optional<int> dir;
    /// The conversation of the cut-scene that opens on arrival.
    std::optional<std::string> conversationID;
};

/// The NPC state under which a walk is chosen.
struct CutsceneRequirement {
    std::string id;
    std::vector<int> states;
};

struct CutsceneWalk {
    std::vector<CutscenePoint> points;
    std::optional<CutsceneRequirement> req;  ///< Every walk after the first has one.
};

/// The walks of a level's cut-scene and the conversations that its points open.
struct CutsceneTable {
    std::vector<CutsceneWalk> guardianPath;
    /// The steps that its conversations share.
    ConversationSteps commonTexts;
    /// By the names that the points open them by; every other key of the file is one.
    std::map<std::string, Conversation, std::less<>> conversations;
};

/// Throws a `ContentError` at a walk without points, a later walk without a requirement, a point off the board's
/// numbering, a direction other than -1 and 1, or a conversation that does not read.
CutsceneTable readCutscene(const TableNode& table);

/// "cutscenes/<id>.table"; the id is checked as a level id is.
std::string cutsceneFileName(std::string_view levelId);

}  // namespace drunvald
