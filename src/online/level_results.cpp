/*
 * Sends the level message kept in the settings and books what the server grants for it. A reply
 * starting with "SUCCESS" goes through `book`, which writes the rewards to the first bag tab and
 * the adventure and then clears the message. A refusal leaves it stored unless the player agrees
 * to drop it. Calls made while a copy is under way are parked in `waiting_` and answered together
 * with that copy.
 */
#include "online/level_results.h"

#include <utility>

#include "engine/core/numbers.h"
#include "frame/state/string_operations.h"
#include "online/level_success_message.h"
#include "online/placement_keys.h"

namespace drunvald {
namespace {

constexpr const char* kJournal = "msg_lvlSuccess";
constexpr const char* kRequestKey = "lvlSuccess";

/// Matches a key only at the start of a field, because a leaderboard holds other players' names, which may spell one.
std::optional<std::string> fieldText(std::string_view fields, std::string_view key) {
    // Each round looks at the field up to the next ';', so a last field without one is not seen.
    // In "XG40;EXP900;" the key "EXP" fails on the first field, whose five characters are then cut
    // off, and yields "900" from the second.
    for (size_t end = fields.find(';'); end != fields.npos; end = fields.find(';')) {
        if (fields.starts_with(key)) return std::string(fields.substr(key.size(), end - key.size()));
        fields.remove_prefix(end + 1);
    }
    return std::nullopt;
}

std::optional<double> fieldNumber(std::string_view fields, std::string_view key) {
    return parseNumber(fieldText(fields, key).value_or(""));
}

}  // namespace

void LevelResults::sendLevelSuccessMessage(const LevelSuccessParams& params) {
    const auto message = state_.databox[kJournal].asString();
    if (!message) return;
    const Ref<RequestScreen> screen = requests_.currentScreen();
    if (requests_.isUnderWay(kRequestKey)) {
        waiting_.push_back({params, screen});
        return;
    }
    const std::string head = fmt::format("B {} SUCCESS ", state_.globalData.sconString);
    // The adventure's id is taken when the message is sent, so the reward is booked there even if
    // another adventure is active by the time the reply comes.
    const auto onReply = [this, params, screen, id = state_.advbox.getActiveID()](const HttpReply& reply) {
        if (reply.status != HttpReply::kOk) return answerWaiting(std::nullopt);
        if (!reply.text.starts_with("SUCCESS")) {
            offerToGiveUp(reply.text);
            return answerWaiting(std::nullopt);
        }
        const LevelReward reward = book(reply.text, state_.advbox.slot(id));
        if (params.fullRefresh) {
            adventures_.fetchAdvTable();
        } else {
            mirror_.updateLookUpTable();
        }
        if (params.onDone && screen) params.onDone(reward);
        answerWaiting(reward);
    };
    // A failed copy is dealt with once the player has seen why; those who waited for it hear that too.
    const auto update = [this, own = params.update] {
        if (own) own();
        // Where the listener ran, it has emptied the list already; this reaches those who waited
        // for a copy that failed before it.
        answerWaiting(std::nullopt);
    };
    // The version number follows the first '|': in a message starting "12;15;|7|" that bar is at
    // 6, so the number begins 7 characters after the head. `force` lets the request queue behind
    // an open one instead of being refused.
    requests_.createRequest({
        .key = kRequestKey,
        .path = "/game/level/",
        .body = head + *message,
        .listener = onReply,
        .update = update,
        .noTimeOut = true,
        .force = true,
        .versionAt = head.size() + message->find('|') + 1,
    });
}

void LevelResults::answerWaiting(const std::optional<LevelReward>& reward) {
    // The list is emptied before the callbacks run, because one of them may call
    // sendLevelSuccessMessage and add a new entry.
    for (const Waiting& waiting : std::exchange(waiting_, {})) {
        if (!waiting.screen) continue;
        if (reward && waiting.params.onDone) waiting.params.onDone(*reward);
        if (waiting.params.update) waiting.params.update();
    }
}

LevelReward LevelResults::book(std::string_view fields, StorageBox& adventure) {
    LevelReward reward{.experienceGained = fieldNumber(fields, "XG").value_or(0)};
    StorageBox& bag = state_.localStorage.bagTab(1);
    if (const auto diamonds = fieldNumber(fields, "DIA")) {
        // DIA is the new total, so the gain must be taken before the bag is overwritten: 120 in
        // the bag and DIA150 give 30.
        reward.diamondsGained = *diamonds - bag["diamonds"].numberOr(0);
        bag.set("diamonds", diamonds);
    }
    if (const auto experience = fieldNumber(fields, "EXP")) {
        reward.experience = *experience;
        adventure.addToBoxNoSaving("guardianExperience", experience);
    }
    if (const auto level = fieldNumber(fields, "LVL")) {
        reward.level = toInt(*level);
        adventure.addToBoxNoSaving("guardianLevel", level);
    }
    if (const auto region = fieldNumber(fields, "GRP"), progress = fieldNumber(fields, "PRG"); region && progress) {
        adventure.addToBoxNoSaving("group" + numberText(*region), progress);
    }
    if (const auto family = fieldText(fields, "TRM"); family && adventure.returnData().has("levelCompletion")) {
        adventure.returnData().edit("levelCompletion").set("treasure_map", family);
    }
    if (const auto space = fieldNumber(fields, "bagSpace"); space && *space >= 0 && *space <= kMostBagSlots) {
        bag.set("bagSpace", space);
    }
    if (const auto slots = fieldNumber(fields, "advSlots")) state_.databox.set("adventureSlots", slots);
    // The scores are only put into the box there, so this has to come before the one save that
    // covers all the changes.
    checkForLeaderBoard(fields, adventure);
    adventure.saveBox();
    state_.raiseLookupVersion();
    // Cleared last, so that a stop before this point leaves the message pending.
    state_.databox.set(kJournal, {});
    return reward;
}

void LevelResults::offerToGiveUp(const std::string& refusal) {
    RequestScreen* screen = requests_.currentScreen();
    if (!screen) return;
    // Cancel keeps the message, and a later call sends it again.
    screen->confirm(refusal + state_.texts.translate("LevelWillBeLost"), [this] { state_.databox.set(kJournal, {}); });
}

void LevelResults::checkForLeaderBoard(std::string_view fields, StorageBox& adventure) {
    const auto points = fieldNumber(fields, "PTS");
    if (const auto rank = fieldNumber(fields, "RNK")) {
        adventure.addToBoxNoSaving("ranking", rank);
        if (points) adventure.addToBoxNoSaving("highscore", points);
    }
    if (const auto board = fieldText(fields, "BRD")) {
        adventure.addToBoxNoSaving("leaderboard", replaceAll(*board, "\\", ""));
        if (const auto indices = fieldText(fields, "IDX")) {
            adventure.addToBoxNoSaving("leaderboard_indices", indices);
            mirror_.displayLeaderboard();
        }
    }
    if (const auto best = fieldNumber(fields, "OPT"); best && points) {
        requests_.alert(
            fmt::format("GAME OVER!\n\nScore: {}\nHighscore: {}\n\n", numberText(*points), numberText(*best)));
    }
}

void LevelResults::checkNpcTableUpdate() {
    if (state_.npcTable["update"].stringOr("").empty()) return;
    // A pending message is not overwritten; the list of changes then stays for a later call. With
    // version 7 and one changed state the stored text is like "|7|0|-1|talk:2, E".
    if (state_.databox[kJournal].isNull()) {
        state_.databox.set(kJournal, levelSuccessMessage({.updateID = state_.lookupTable["updateID"].numberOr(0),
                                                          .npcPart = npcChanges(state_)}));
        forgetNpcChanges(state_);
    }
    sendLevelSuccessMessage();
}

}  // namespace drunvald
