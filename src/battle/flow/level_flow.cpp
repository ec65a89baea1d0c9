/*
 * Builds the parts of a level's course and connects them. They share one movement shade, and the
 * spawning and the level's end work on the same field. Control comes back through callbacks: the
 * level's end asks for the cut-scene, and the cut-scenes and conversations report to
 * `endLevelWin`. The callbacks and references point into this object, so it has to stay at one
 * address for as long as its parts are in use.
 */
#include "battle/flow/level_flow.h"

namespace drunvald {

// Writes only into a completion record that already exists; it creates none.
void noteTreasureMap(const BattleLevel& level, StorageBox& adventure) {
    if (!level.treasure_map || !adventure["levelCompletion"].isObject()) return;
    adventure.returnData().edit("levelCompletion").set("treasure_map", *level.treasure_map);
}

// Members are built in the order of their declaration, so a part may take a reference only to
// those before it, as the spawning does with the tour. The lambdas may name later members because
// they run only once the level is under way.
LevelFlow::LevelFlow(Services services, Params params)
    : movementShade(services.view, services.frame.screen),
      tour({.scene = services.scene,
            .camera = services.camera,
            .shade = movementShade,
            .timers = services.frame.engine.timers,
            .screen = services.frame.screen,
            .settings = services.frame.state.databox}),
      spawning({.scene = services.scene,
                .display = services.display,
                .field = services.field,
                .board = services.board,
                .tour = tour,
                .random = services.frame.state.random,
                .log = services.log},
               {.level = params.level,
                .difficulty = params.difficulty,
                .levelIncPerDifficulty = services.frame.state.globalData.levelIncPerDifficulty,
                .speedMode = services.frame.state.globalData.speedMode,
                .monsterSpeed = params.monsterSpeed}),
      cutscenes({.scene = services.scene,
                 .camera = services.camera,
                 .shade = movementShade,
                 .frame = services.frame,
                 .view = services.view,
                 .grid = services.board.grid,
                 .npcTable = services.frame.state.npcTable,
                 .endLevelWin = [this] { levelEnd.endLevelWin(); }}),
      levelEnd({.scene = services.scene,
                .shade = movementShade,
                .popup = services.popup,
                .field = services.field,
                .grid = services.board.grid,
                .spawning = spawning,
                .state = services.frame.state,
                .timers = services.frame.engine.timers,
                .log = services.log,
                .playCutscene = [this] { return playCutScene(levelId_); },
                .progression = services.progression},
               {.level = params.level,
                .levelId = params.levelId,
                .difficulty = params.difficulty,
                .adventureID = params.adventureID}),
      services_(services),
      levelId_(params.levelId) {
    // The tour is built before the part that knows whether the level has ended, so it gets this
    // question afterwards.
    tour.levelOver = [this] { return levelEnd.hasEnded(); };
    noteTreasureMap(params.level, services.frame.state.advbox.slot(params.adventureID));
}

void LevelFlow::start() {
    spawning.start();
    levelEnd.start();
}

bool LevelFlow::playCutScene(std::optional<std::string_view> levelId) {
    const std::string id(levelId.value_or(services_.library.story().latestCutscene));
    // Kept in a member because the player goes on reading the table after this call returns. Each
    // call replaces it, even one that finds no cut-scene.
    cutscene_ = services_.library.cutscene(id);
    if (!cutscene_) return false;
    cutscenes.playCutScene(*cutscene_);
    return true;
}

ConversationWindow* LevelFlow::startNewConversation(ConversationRequest request) {
    // The qualified name is needed: inside the class the plain name finds this method and hides
    // the free function.
    return drunvald::startNewConversation(services_.view, conversationServices(), std::move(request));
}

bool LevelFlow::startTownConversation(std::string_view key, std::function<void()> onComplete, bool withShade) {
    // Looked up before the shade goes up, so that an unknown key does not leave the input blocked.
    const StartingConversation* npc = services_.library.story().startingConversation(key);
    if (!npc) return false;
    if (withShade) movementShade.put();
    return startNewConversation({.conversation = npc->conversations.front(),
                                 .commonTexts = npc->commonTexts,
                                 .name = npc->name,
                                 .onComplete = std::move(onComplete)}) != nullptr;
}

ConversationWindow::Services LevelFlow::conversationServices() {
    return {.frame = services_.frame,
            .shade = movementShade,
            .npcTable = services_.frame.state.npcTable,
            .endLevelWin = [this] { levelEnd.endLevelWin(); }};
}

}  // namespace drunvald
