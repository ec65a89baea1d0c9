/*
 * Plays a cut-scene as a chain of callbacks: a fade, then for each further point of the chosen
 * walk a guardian's walk, a turn and perhaps a conversation, whose closing answer leads to the
 * next point. `walk_` and `table_` point into the caller's table, which must therefore outlive the
 * playing. Every way out, whether the end of the walk, a timeout or an error, goes through
 * `finish`, which closes the level with the win.
 */
#include "battle/flow/cutscene_player.h"

#include <algorithm>
#include <exception>

#include "frame/ui/error_message.h"

namespace drunvald {

void CutscenePlayer::playCutScene(const CutsceneTable& table) {
    lifetime_.cancelAll();
    isPlaying_ = true;
    table_ = &table;
    services_.scene.setIsPaused(true, true, PauseHolder::CutScene);
    services_.scene.hideInfobar();
    services_.shade.put();
    services_.shade.stopFading();
    if (FlowGuardian* guardian = services_.scene.guardian()) guardian->deselectAbility();

    // Chosen before the fade, so that a table without a fitting walk goes straight to the win.
    walk_ = chooseWalk(table);
    if (!walk_) {
        finish();
        return;
    }
    services_.shade.fadeThroughBlack(kFadeTime, [this, alive = Ref<const Mortal>(lifetime_)] {
        if (alive) enterWalk();
    });
}

// Only the first walk may do without a requirement; later ones count only with one that holds. If
// the first fails, the second has none and the third holds, the third is taken.
const CutsceneWalk* CutscenePlayer::chooseWalk(const CutsceneTable& table) const {
    if (table.guardianPath.empty()) return nullptr;
    const CutsceneWalk& first = table.guardianPath.front();
    if (!first.req || holds(*first.req)) return &first;
    const auto found = std::find_if(table.guardianPath.begin() + 1, table.guardianPath.end(),
                                    [this](const CutsceneWalk& walk) { return walk.req && holds(*walk.req); });
    return found == table.guardianPath.end() ? nullptr : &*found;
}

// With states {0, 2}, an id that was never written fulfils the requirement; an empty list of
// states is never fulfilled.
bool CutscenePlayer::holds(const CutsceneRequirement& requirement) const {
    const int state = services_.npcTable[requirement.id].intOr(0);  // a state never written counts as 0
    return std::ranges::count(requirement.states, state) > 0;
}

void CutscenePlayer::enterWalk() {
    if (!services_.scene.isAlive()) return;
    try {
        const Vec2 start = services_.grid.gridToPixelCoords(walk_->points.front().cell);
        // The camera's position is the view's corner, so half a screen in map units is taken off:
        // a start at (1000, 500) with a screen centre of (400, 300) and zoom 2 gives (800, 350).
        services_.camera.moveTo(start - services_.frame.screen.centre() / services_.camera.zoomFactor());
        if (FlowGuardian* guardian = services_.scene.guardian()) guardian->placeAt(start);
        services_.camera.lockToGuardian(true);
    } catch (const std::exception& error) {
        fail(error.what());
        return;
    }
    // Point 0 is only the starting place, so its direction and conversation are not played. The
    // walk needs at least one point; with just one, `pathStep` finishes at once.
    pathStep(1);
}

void CutscenePlayer::pathStep(std::size_t index) {
    if (!services_.scene.isAlive() || index >= walk_->points.size()) {
        finish();
        return;
    }
    try {
        walkStep(index);
    } catch (const std::exception& error) {
        fail(error.what());
    }
}

void CutscenePlayer::walkStep(std::size_t index) {
    FlowGuardian* guardian = services_.scene.guardian();
    const Vec2 target = services_.grid.gridToPixelCoords(walk_->points[index].cell);
    const Ref<const Mortal> alive(lifetime_);
    const bool walking = guardian && guardian->walkTo(target, [this, alive, index] {
        // An arrival reported after the cut-scene has finished must not start another step.
        if (alive && isPlaying_) arrived(index);
    });
    if (!walking) {
        finish();
        return;
    }
    // Ends the cut-scene if the arrival does not come in time, so that a blocked guardian cannot
    // hold it open.
    walkTimeout_ = services_.frame.engine.timers.after(lifetime_, kWalkTimeout, [this] { finish(); });
}

void CutscenePlayer::arrived(std::size_t index) {
    // Cancelled before anything else, so that the time spent reading a conversation does not count
    // against the walk.
    walkTimeout_.cancel();
    const CutscenePoint& point = walk_->points[index];
    if (point.dir) {
        if (FlowGuardian* guardian = services_.scene.guardian()) guardian->face(*point.dir);
    }
    const Conversation* conversation = nullptr;
    if (point.conversationID && table_) {
        const auto found = table_->conversations.find(*point.conversationID);
        if (found != table_->conversations.end()) conversation = &found->second;
    }
    // A point without a conversation, or with an id that the table lacks, passes straight on to
    // the next point.
    if (!conversation) {
        pathStep(index + 1);
        return;
    }
    // The window falls back on `endLevelWin` only without an `onComplete`; the one given below
    // takes its place, so a closing answer continues the walk.
    const ConversationWindow::Services window{.frame = services_.frame,
                                              .shade = services_.shade,
                                              .npcTable = services_.npcTable,
                                              .endLevelWin = services_.endLevelWin};
    const Ref<const Mortal> alive(lifetime_);
    startNewConversation(
        services_.view, window,
        {.conversation = *conversation, .commonTexts = table_->commonTexts, .onComplete = [this, alive, index] {
             if (!alive) return;
             // The closing answer lifted the shade; the rest of the walk must not be redirected.
             services_.shade.put();
             services_.shade.stopFading();
             pathStep(index + 1);
         }});
}

void CutscenePlayer::fail(std::string_view what) {
    lifetime_.cancelAll();  // nothing of the broken walk may go on behind the alert
    services_.frame.engine.system.log.error("A cut-scene step failed: {}", what);
    // Shared by the alert's callback and its closing; if both run, the second finds `isPlaying_`
    // cleared and does nothing.
    const auto win = [this, alive = Ref<const Mortal>(lifetime_)] {
        if (alive) finish();
    };
    AlertPopup* alert = showErrorMsg(services_.frame, "G006", win);
    if (!alert) {
        finish();
        return;
    }
    // Leaving or staying, the level has been won: a cancelled question ends the cut-scene with the win as well.
    alert->onClose = win;
}

void CutscenePlayer::finish() {
    if (!isPlaying_) return;
    // Cleared before `endLevelWin` runs, so that a timeout, an alert or a call back from there
    // cannot win the level a second time.
    isPlaying_ = false;
    lifetime_.cancelAll();
    services_.camera.lockToGuardian(false);
    if (services_.endLevelWin) services_.endLevelWin();
}

}  // namespace drunvald
