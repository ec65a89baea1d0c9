#pragma once

#include "battle/flow/cutscene_player.h"
#include "battle/flow/end_of_level.h"
#include "content/content_library.h"
#include "story/town_npcs.h"

namespace drunvald {

/// Where the start data says the treasure lies, written into the adventure's level record in memory; the box's next
/// save stores it. Nothing when the adventure has no such record.
void noteTreasureMap(const BattleLevel& level, StorageBox& adventure);

/// The course of one level, from the first wave to its end, with its cut-scene and conversations, wired together for
/// the battle scene, which owns it and calls `start` in its show phase and `monsterSpawn` on every spawn tick.
class LevelFlow {
public:
    struct Services {
        FlowScene& scene;
        FlowCamera& camera;
        WaveDisplay& display;
        EndLevelScreen& popup;
        Frame& frame;
        /// The scene's view: the movement shade and the conversations lie over it.
        Group& view;
        Battlefield& field;
        Board& board;
        const ContentLibrary& library;
        Log& log;
        Progression* progression = nullptr;
    };

    struct Params {
        BattleLevel& level;
        std::string levelId;
        int difficulty = 0;
        int adventureID = 1;
        std::optional<double> monsterSpeed;
    };

    /// Notes the start data's treasure map in the active adventure.
    LevelFlow(Services services, Params params);

    MovementShade movementShade;
    CameraTour tour;
    BattleSpawning spawning;
    CutscenePlayer cutscenes;
    EndOfLevel endOfLevel;

    void start();
    void monsterSpawn() { spawning.monsterSpawn(); }
    /// Plays the cut-scene of a level, or the latest one; false when that level has none.
    bool playCutScene(std::optional<std::string_view> levelId = {});
    /// Without its own completion, the conversation wins the level.
    ConversationWindow* startNewConversation(ConversationRequest request);
    /// The town's introduction of one of its folk, by its key ("elder_trabarg", "disenchanter_ifarihm"), over a
    /// movement shade when asked; false for a key that names nobody.
    bool startTownConversation(std::string_view key, std::function<void()> onComplete, bool withShade);

private:
    ConversationWindow::Services conversationServices();

    Services services_;
    std::string levelId_;
    std::optional<CutsceneTable> cutscene_;
};

}  // namespace drunvald
