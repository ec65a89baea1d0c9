/*
 * Sends the popup's requests to the server and carries out the answers. A call to one of the
 * senders becomes a text command; the reply is told apart by its first word and ends in a scene
 * change, a change to the adventure box, a hook or an alert. Box changes come before the hooks,
 * which read the box. When the sender no longer exists, region and cooldown answers are still
 * written, while level starts and scores are dropped. The cooldown's arithmetic and the parameters
 * for the loading scene are here too.
 */
#include "campaign/ui/level_requests.h"

#include <cmath>

#include <fmt/format.h>

#include "battle/rules/battle_level.h"
#include "campaign/campaign_progress.h"
#include "content/table.h"
#include "engine/core/json.h"
#include "engine/core/numbers.h"
#include "frame/state/string_operations.h"
#include "frame/ui/kit_utilities.h"
#include "frame/ui/loading_scene.h"

namespace drunvald {
namespace {

// None of these words begins with another one, so the order in which a reply is tested against
// them does not matter.
constexpr std::string_view kWavesStart = "WAVES_START";
constexpr std::string_view kScores = "SCORES";
constexpr std::string_view kReduced = "REDUCED";
constexpr std::string_view kIncreased = "INCREASED";
constexpr std::string_view kCooldown = "RED_RM_CD";
constexpr std::string_view kNoScores = "NO_SCORES";

// `text` must begin with `word`; the callers test that with `starts_with` first.
std::string_view rest(std::string_view text, std::string_view word) {
    return text.substr(word.size());
}

/// A region's new Dark Orb value, and the treasure family, written into the adventure box. The box is that of the
/// adventure that asked, whichever is active by now. Says whether a region changed.
bool applyRegion(StorageBox& adventure, std::string_view fields) {
    const auto region = findKeyInteger(fields, "GRP");
    const auto value = findKeyInteger(fields, "PRG");
    // The treasure family is independent of the region: it is written even when the reply names no
    // region and the result is false. A box without a "levelCompletion" object is left without
    // one.
    if (const auto treasure = findKeyString(fields, "TRM"); treasure && adventure["levelCompletion"].isObject()) {
        adventure.returnData().edit("levelCompletion").set("treasure_map", treasure->value);
    }
    if (!region || !value) return false;
    // The value is stored whole, stages and percent together: GRP 3 with PRG 230 puts 230 under
    // "group3", which reads back as stage 2 and 30 percent.
    adventure.set(DarkOrb::key(toInt(*region)), *value);
    return true;
}

void startCooldown(StorageBox& adventure, std::string_view seconds, double now) {
    // Start and length belong together, so both are put in without saving and then saved at once.
    adventure.addToBoxNoSaving("dstr_crstl_stime", now);
    // Reads up to the first semicolon, or the whole text if there is none: "3600;x" gives 3600.
    // Text that is no number gives a length of 0, which means no cooldown.
    adventure.addToBoxNoSaving("dstr_crstl_ttime", parseNumber(seconds.substr(0, seconds.find(';'))).value_or(0));
    adventure.saveBox();
}

}  // namespace

double CrystalCooldown::remaining(const StorageBox& adventure, double now) {
    const auto length = adventure["dstr_crstl_ttime"].asNumber();
    const auto start = adventure["dstr_crstl_stime"].asNumber();
    if (!length || !start) return 0;
    // With a length of 3600 and a start at 1000, 3000 seconds are left at 1600. After the end the
    // result is negative, so callers test for zero or less.
    return *length - (now - *start);
}

std::string CrystalCooldown::clockText(double seconds) {
    // Parts of a second are dropped and negative times become zero, so 3661.9 shows as 01:01:01.
    const ClockTime left = secondsToTime(std::max(0.0, std::floor(seconds)));
    return fmt::format("{:02}:{:02}:{:02}", toInt(left.hours), toInt(left.minutes), toInt(left.seconds));
}

LevelRequests::LevelRequests(Services services, AdventureId adventureID, LevelRequestHooks hooks)
    : services_(services), adventureID_(adventureID), hooks_(std::move(hooks)) {}

std::string LevelRequests::speedText(double speed) {
    return numberText(speed);
}

void LevelRequests::sendLevelStartRequest(std::string levelID, int checkpointID, int difficulty) {
    // Level and checkpoint are kept because `startLevel` needs them to find the level and to fill
    // the scene's parameters when the reply comes.
    levelID_ = std::move(levelID), checkpointID_ = checkpointID, difficulty_ = difficulty;
    send("startLevel", fmt::format("START {};{};{};{}", levelID_, checkpointID_, difficulty_,
                                   speedText(services_.state.globalData.speedMode)));
}

void LevelRequests::sendLevelReduceRequest(std::string levelID, int checkpointID, int difficulty) {
    levelID_ = std::move(levelID), checkpointID_ = checkpointID, difficulty_ = difficulty;
    send("reduceCrystal", fmt::format("REDUCE {};{};{}", levelID_, checkpointID_, difficulty_));
}

void LevelRequests::sendLevelIncreaseRequest(std::string levelID, int checkpointID, int targetStage) {
    // The last argument is the stage to reach, not a difficulty, so `difficulty_` keeps its value.
    levelID_ = std::move(levelID), checkpointID_ = checkpointID;
    send("increaseCrystal", fmt::format("INCREASE {};{};{}", levelID_, checkpointID_, targetStage));
}

void LevelRequests::sendScoresRequest(std::string_view levelID) {
    send("getScores", fmt::format("SCORES {}|All|-1|-1", levelID));
}

void LevelRequests::send(std::string key, std::string_view command) {
    // The listener may outlive this object, so it takes the state's address and the adventure's id
    // as values of its own and does not reach them through `this`.
    GameState* state = &services_.state;
    const AdventureId adventure = adventureID_;
    services_.requests.createRequest({
        .key = std::move(key),
        .path = kPath,
        .body = services_.requests.envelope(command),
        // The box changes are booked even when the popup is gone by the time the answer comes.
        .listener =
            [self = Ref<LevelRequests>(this), state, adventure](const HttpReply& reply) {
                // While this object lives, `onReply` does the whole work; the lines below are for
                // when it is gone and leave out the hooks.
                if (self) return self->onReply(reply);
                if (reply.status != HttpReply::kOk) return;
                StorageBox& box = state->advbox.slot(adventure);
                if (reply.text.starts_with(kReduced)) applyRegion(box, rest(reply.text, kReduced));
                if (reply.text.starts_with(kIncreased)) applyRegion(box, rest(reply.text, kIncreased));
                if (reply.text.starts_with(kCooldown)) {
                    startCooldown(box, rest(reply.text, kCooldown), state->system.wallClock.seconds());
                }
            },
        .force = true,
    });
}

void LevelRequests::onReply(const HttpReply& reply) {
    if (reply.status != HttpReply::kOk) return;
    const std::string_view text = reply.text;
    StorageBox& adventure = services_.state.advbox.slot(adventureID_);
    if (text.starts_with(kWavesStart)) {
        startLevel(rest(text, kWavesStart));
    } else if (text.starts_with(kScores)) {
        if (hooks_.onScores) hooks_.onScores(rest(text, kScores));
    } else if (text.starts_with(kReduced) || text.starts_with(kIncreased)) {
        const bool changed = applyRegion(adventure, rest(text, text.starts_with(kReduced) ? kReduced : kIncreased));
        // The hook redraws from the adventure box, so it has to follow `applyRegion`. It is left
        // out when no region changed.
        if (changed && hooks_.onRegionChanged) hooks_.onRegionChanged();
    } else if (text.starts_with(kCooldown)) {
        // Written before the hook, which reads the remaining time from the box and would find no
        // cooldown otherwise.
        startCooldown(adventure, rest(text, kCooldown), services_.state.system.wallClock.seconds());
        if (hooks_.onCooldown) hooks_.onCooldown();
    } else if (text.starts_with(kNoScores)) {
        services_.requests.alert("The requested scoreboard does not exist yet.");
    }
}

/// The table is decoded and checked against the level before anything changes, so a broken reply leaves the popup
/// and the boxes as they were and only says so.
void LevelRequests::startLevel(std::string_view json) {
    // The table may start on a line of its own after the reply's first word; that one line break
    // is taken off before parsing.
    if (!json.empty() && json.front() == '\n') json.remove_prefix(1);
    std::optional<Value> table = parseJson(json);
    bool isPlayable = false;
    if (table && table->isObject()) {
        try {
            // A trial run: the result is dropped and only its success counts.
            isPlayable = applyStartData(services_.library.levelAt(checkpointID_, levelID_), *table).has_value();
        } catch (const ContentError& error) {
            services_.state.system.log.error("The level {} cannot be read: {}", levelID_, error.what());
        }
    }
    // One alert covers text that can't be parsed, a table that is no object, a level that can't be
    // read and a table that does not fit the level.
    if (!isPlayable) {
        services_.requests.alert(services_.state.texts.translate("LevelStartUnreadable"));
        return;
    }
    // The server decides the difficulty; what was asked for does not count.
    difficulty_ = (*table)["diff"].intOr(0);
    Value params = levelSceneParams(levelID_, checkpointID_, adventureID_, difficulty_);
    params.set("level_table", std::move(*table));
    services_.scenes.gotoScene(LoadingScene::kName, {.params = std::move(params)});
}

Value levelSceneParams(std::string_view levelID, int checkpointID, AdventureId adventureID, int difficulty) {
    // The id "0" is passed on as a number, every other id as text.
    return Value::object({
        {"levelID", levelID == "0" ? Value(0) : Value(levelID)},
        {"checkpointID", checkpointID},
        {"adventureID", adventureID},
        {"difficulty", difficulty},
    });
}

}  // namespace drunvald
