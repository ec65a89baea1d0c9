/*
 * Ends a level by polling: a repeating timer looks at the field, the waves, the lives and the
 * guardian, and the check that finds an outcome stops it. A win and a loss both pass through
 * `freeze`, then lead to `endLevelWin` or the defeat popup. `endLevelWin` is also entered from
 * outside, when a cut-scene or conversation finishes, so `outcomeShown_` keeps it from booking
 * twice. Errors while freezing, releasing treasure monsters or opening a popup are caught and
 * logged, and the level moves on to its next stage, with the world map as the last resort.
 */
#include "battle/flow/end_of_level.h"

#include <exception>

#include "combat/rows/monster_items.h"
#include "combat/world/monster.h"
#include "engine/core/numbers.h"
#include "items/item_keys.h"
#include "online/level_success_message.h"

namespace drunvald {
namespace {

/// The longest way on the board, and the spawn point that owns it; the first of equal length wins.
std::optional<std::pair<const SpawnPoint*, const PixelPath*>> longestWay(const std::vector<SpawnPoint>& points) {
    std::optional<std::pair<const SpawnPoint*, const PixelPath*>> longest;
    for (const SpawnPoint& point : points) {
        for (const std::optional<PixelPath>& path : point.paths) {
            // Spawn points without a usable path are skipped. With sizes 12, 20 and 20 the second
            // path is kept. The result points into `points`, so it holds only while that vector is
            // unchanged.
            if (path && (!longest || path->size() > longest->second->size())) longest = {{&point, &*path}};
        }
    }
    return longest;
}

}  // namespace

EndOfLevel::EndOfLevel(Services services, Params params) : services_(std::move(services)), params_(std::move(params)) {}

void EndOfLevel::start() {
    checkTimer_ = services_.timers.every(lifetime_, kCheckInterval, [this] { endLevelCheck(); });
}

void EndOfLevel::endLevelCheck() {
    // Comes before the pause test, so a waiting system message is logged in a paused battle too.
    // The exchange empties it, so that the next check does not log it again.
    if (std::string& message = services_.state.globalData.lastSystemMessage; !message.empty()) {
        services_.scene.writeLog(std::exchange(message, {}));
    }
    if (services_.scene.isPaused() || services_.scene.isEditorMode() || hasEnded_) return;
    // The win is asked first: if the field is cleared with lives left, the level is won even when
    // the guardian is dead.
    if (isWinCandidate()) {
        if (!releaseTreasure()) win();
    } else if (isLossCandidate()) {
        lose();
    }
}

// The field is also empty between two waves, so the wave cursor must report that it has finished
// as well.
bool EndOfLevel::isWinCandidate() const {
    return services_.field.monsters.empty() && services_.spawning.currentWave().finished &&
           services_.scene.remainingLives() > 0;
}

bool EndOfLevel::isLossCandidate() {
    const FlowGuardian* guardian = services_.scene.guardian();
    return services_.scene.remainingLives() <= 0 || !guardian || !guardian->isAlive();
}

bool EndOfLevel::releaseTreasure() {
    if (!params_.level.TMs) return false;
    // Set before the spawning is tried and kept if that fails, so the win that follows at once
    // still waits for `kTreasureWinDelay`.
    immunity_ = true;
    // Taking the records out of the level lets this phase happen only once: the next check that
    // finds the field empty sees no records and goes on to `win`.
    const std::vector<TreasureMonster> records = std::exchange(params_.level.TMs, std::nullopt).value();
    try {
        const auto way = longestWay(services_.grid.pathing().spawnPoints);
        if (!way) throw std::runtime_error("no spawn point has a way to an exit");
        for (const TreasureMonster& record : records) spawnTreasureMonster(record, *way->first, *way->second);
        // Also true when no record named a known monster. The field is then still empty, and the
        // next check wins the level.
        return true;
    } catch (const std::exception& error) {
        services_.log.error("The treasure monsters could not come: {}", error.what());
        return false;
    }
}

void EndOfLevel::spawnTreasureMonster(const TreasureMonster& record, const SpawnPoint& point, const PixelPath& path) {
    const MonsterItem* item = findMonsterByID(record.id);
    if (!item) return;
    // The treasure monsters are as strong as the end of the last main wave. With base difficulty 3
    // and wave difficulty 2 they get 5; with wave robustness 1 and a last entry of 2 they get 3. A
    // level without waves adds 0 to both.
    const MainWave* last = params_.level.waves.empty() ? nullptr : &params_.level.waves.back();
    const int waveDifficulty = last ? last->waveDifficulty.value_or(0) : 0;
    const int robustness =
        last ? last->waveRobustness.value_or(0) + (last->entries.empty() ? 0 : last->entries.back().robustness) : 0;
    Battlefield& field = services_.field;
    const MonsterParams params{
        .position = point.centre,
        .item = item,
        .path = path,
        .spawn = {.difficulty = static_cast<int>(services_.spawning.baseDifficulty()) + waveDifficulty,
                  .robusteness = robustness,
                  .hpModifier = record.hp,
                  .damageModifier = record.dmg},
        .drop_ids = itemsOfUids(params_.level.items, record.it),
        .cdModifier = record.cdm};
    if (Monster* monster = Monster::make(field.layers.units, field, params)) field.monsters.emplace_back(*monster);
}

void EndOfLevel::freeze(bool stopMusic) {
    // Set first, so that an error in a later step still leaves the level marked as ended and
    // further checks do nothing.
    hasEnded_ = true;
    checkTimer_.cancel();
    services_.shade.put();
    if (stopMusic) services_.state.sounds.endStream();
    services_.scene.setIsPaused(true, true, PauseHolder::LevelEnd);
    services_.scene.hideInfobar();
}

void EndOfLevel::win() {
    try {
        // The music plays on, since a cut-scene may follow; `endLevelWin` stops it.
        freeze(false);
        // A cut-scene that has started calls `endLevelWin` itself when it ends, so nothing more
        // may be done here.
        if (services_.playCutscene && services_.playCutscene()) return;
        if (immunity_) {
            endlevelWinOrdered_ = true;
            services_.timers.after(lifetime_, kTreasureWinDelay, [this] { endLevelWin(); });
            return;
        }
    } catch (const std::exception& error) {
        services_.log.error("The level's win went wrong: {}", error.what());
    }
    // Reached without a cut-scene or treasure phase, and after an error, so that a frozen level
    // still gets its outcome.
    endLevelWin();
}

void EndOfLevel::lose() {
    try {
        freeze(true);
    } catch (const std::exception& error) {
        services_.log.error("The level's end went wrong: {}", error.what());
    }
    if (params_.level.infinityMode || immunity_) {
        if (endlevelWinOrdered_) return;
        if (!services_.playCutscene || !services_.playCutscene()) endLevelWin();
        return;
    }
    services_.state.sounds.play("lose");
    try {
        services_.popup.show({.isWin = false, .saveLevelText = saveLevelText()});
        outcomeShown_ = true;
    } catch (const std::exception& error) {
        services_.log.error("The defeat popup failed: {}", error.what());
        services_.scene.goToWorldMap(params_.adventureID);
    }
}

void EndOfLevel::endLevelWin() {
    // A conversation or cut-scene may end after its scene: the next scene and its music are none of its business.
    if (!services_.scene.isAlive() || outcomeShown_) return;
    hasEnded_ = true;
    // Lives outside the try block because the fallback message needs whatever was read before the
    // popup failed.
    GuardianRecord guardian;
    try {
        services_.state.sounds.endStream();
        services_.state.sounds.play("win");
        if (const FlowGuardian* standing = services_.scene.guardian()) guardian = standing->record();
        StorageBox& adventure = services_.state.advbox.slot(params_.adventureID);
        adventure.set("guardianLevel", guardian.level);
        adventure.set("guardianExperience", guardian.experience);
        services_.popup.show(winOutcome(guardian));
        outcomeShown_ = true;  // a later call, from a late conversation, would book the level again
        return;
    } catch (const std::exception& error) {
        services_.log.error("The victory popup failed: {}", error.what());
    }
    // A message still waiting for the server goes first and is left as it is; this win then waits for the sync.
    if (services_.state.databox[kLevelResultJournalKey].stringOr("").empty()) storeFallbackMessage(guardian);
    services_.scene.goToWorldMap(params_.adventureID);
}

BattleOutcome EndOfLevel::winOutcome(const GuardianRecord& guardian) const {
    return {.isWin = true,
            .infinityStructure = endlessProgress(),
            .startLvl = guardian.startLvl,
            .startExpProgress = guardian.startLvlProgress,
            .drops = guardian.drops,
            .receivedExp = roundHalfUp(guardian.expReceivedThisLvl),
            .saveLevelText = saveLevelText(),
            .progression = services_.progression};
}

std::optional<EndlessProgress> EndOfLevel::endlessProgress() const {
    if (!params_.level.infinityMode) return std::nullopt;
    const WaveCursor& cursor = services_.spawning.currentWave();
    return EndlessProgress{.index = cursor.index, .subIndex = cursor.subIndex, .tmse = services_.scene.moneyEarned()};
}

// Level "7" at difficulty 2 gives "7d2".
std::string EndOfLevel::saveLevelText() const {
    return params_.levelId + "d" + std::to_string(params_.difficulty);
}

void EndOfLevel::storeFallbackMessage(const GuardianRecord& guardian) {
    GameState& state = services_.state;
    LevelSuccessFields fields{.updateID = state.lookupTable["updateID"].numberOr(0),
                              .experience = roundHalfUp(guardian.expReceivedThisLvl),
                              .levelId = params_.levelId,
                              .npcPart = npcChanges(state),
                              .endless = endlessProgress()};
    for (const Item& drop : guardian.drops) fields.dropUids.push_back(drop.uid.value_or(""));
    state.databox.set(kLevelResultJournalKey, levelSuccessMessage(fields));
    // Only after the message that carries the NPC changes is stored may they be forgotten; the
    // other way round, an error in between would lose them.
    forgetNpcChanges(state);
}

}  // namespace drunvald
