/*
 * Builds the text that reports a finished level and collects the changed conversation states that
 * go into it. Both functions that build text leave the state as it is; only forgetNpcChanges
 * alters it.
 */
#include "online/level_success_message.h"

#include <fmt/format.h>

#include "engine/core/numbers.h"
#include "frame/state/game_state.h"
#include "frame/state/string_operations.h"

namespace drunvald {

std::string levelSuccessMessage(const LevelSuccessFields& fields) {
    std::string message;
    for (const std::string& uid : fields.dropUids) message += uid + ";";
    // Drops 12 and 15, version 7, experience 40.5 and level "3" without changed states give
    // "12;15;|7|41|3| E".
    message += fmt::format("|{}|{}|{}|{}", numberText(fields.updateID), numberText(roundHalfUp(fields.experience)),
                           fields.levelId, fields.npcPart);
    if (const auto& endless = fields.endless) {
        message += fmt::format(R"(|{{"WV":{},"sWV":{},"tMS":{}}})", endless->index, endless->subIndex,
                               numberText(endless->tmse));
    }
    return message + " E";
}

std::string npcChanges(const GameState& state) {
    const std::string changed = state.npcTable["update"].stringOr("");
    std::string part;
    if (changed.empty()) return part;
    for (const std::string& key : splitString(changed, ",")) {
        // A listed key without a value is left out: "a,b" with only a = 2 gives "a:2,".
        if (const Value& value = state.npcTable[key]; !value.isNull()) part += key + ":" + value.toText() + ",";
    }
    return part;
}

void forgetNpcChanges(GameState& state) {
    if (state.npcTable["update"].stringOr("").empty()) return;
    state.npcTable.set("update", {});
}

}  // namespace drunvald
