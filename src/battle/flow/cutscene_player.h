#pragma once

#include "battle/flow/camera_tour.h"
#include "battle/flow/conversation_window.h"
#include "board/grid/grid.h"
#include "content/cutscene_table.h"

namespace drunvald {

/// Plays a won level's cut-scene: the screen passes through black onto the first point of the walk that the NPC
/// states choose, the guardian walks from point to point and holds the conversations on the way, and the level is won
/// at the end. Whatever stops the walk (a requirement that no walk meets, a walk that cannot start or never arrives,
/// an error) wins the level as well, so a cut-scene never holds a won level up.
class CutscenePlayer {
public:
    static constexpr double kFadeTime = 400;
    /// Far more than any leg of a cut-scene takes; a walk that has not arrived by then never will.
    static constexpr double kWalkTimeout = 20000;

    struct Services {
        FlowScene& scene;
        FlowCamera& camera;
        MovementShade& shade;
        Frame& frame;
        /// The scene's view, over which the conversations open.
        Group& view;
        const Grid& grid;
        StorageBox& npcTable;
        std::function<void()> endLevelWin;
    };

    explicit CutscenePlayer(Services services) : services_(std::move(services)) {}

    bool isPlaying() const { return isPlaying_; }
    /// The table must outlive the cut-scene.
    void playCutScene(const CutsceneTable& table);

private:
    const CutsceneWalk* chooseWalk(const CutsceneTable& table) const;
    bool holds(const CutsceneRequirement& requirement) const;
    void enterWalk();
    void pathStep(std::size_t index);
    void walkStep(std::size_t index);
    void arrived(std::size_t index);
    void fail(std::string_view what);
    void finish();

    Services services_;
    Lifetime lifetime_;
    Timer walkTimeout_;
    const CutsceneWalk* walk_ = nullptr;
    const CutsceneTable* table_ = nullptr;
    bool isPlaying_ = false;
};

}  // namespace drunvald
