/*
 * Answers the overlay, the info bar and the pause menu from the scene's present state, and opens
 * the town's popups over its view. The overlay reaches the guardian through one Pouring object,
 * which lives as long as the bridge and checks for the guardian at each call. Topics chosen in the
 * NPC list come back to this object and go on to the level's flow. The last part works out which
 * area of the screen is free of controls and moves the camera until a given box lies in it.
 */
#include "battle/scene/hud_bridge.h"

#include <fmt/format.h>

#include "battle/battle_scene.h"
#include "battle/flow/level_flow.h"
#include "battle/input/battle_hud.h"
#include "battle/scene/town_work.h"
#include "content/ui/tiled_map.h"
#include "editor/level_editor.h"
#include "encyclopaedia/wiki_popup.h"
#include "guardian/guardian.h"
#include "guardian/guardian_casting.h"
#include "hud/statusbar.h"
#include "online/account_services.h"
#include "town/ui/hall_of_ancestors.h"

namespace drunvald {

/// The guardian as the element overlay sees it; before it stands and after it has gone it has nothing to give.
class HudBridge::Pouring final : public OverlayGuardian {
public:
    explicit Pouring(BattleScene& scene) : scene_(scene) {}

    bool isAlive() const override { return scene_.guardian() && scene_.guardian()->isAlive; }
    Vec2 position() const override { return scene_.guardian() ? scene_.guardian()->position() : Vec2{}; }
    std::optional<double> rage() const override {
        const Guardian* hero = scene_.guardian();
        // Empty means that this guardian doesn't use rage at all, which differs from a rage of 0.
        if (!hero || hero->resource != "Rage") return std::nullopt;
        return hero->rage;
    }
    void setRage(double rage) override {
        if (Guardian* hero = scene_.guardian()) hero->rage = rage;
    }
    double maxRage() const override { return scene_.guardian() ? scene_.guardian()->stats.maxRage : 0; }
    std::optional<double> energy() const override {
        const Guardian* hero = scene_.guardian();
        if (!hero || !hero->hasEnergy()) return std::nullopt;
        return hero->energy;
    }
    bool hasAmmunitionSkills() const override { return scene_.guardian() && scene_.guardian()->hasAmmunitionSkills; }
    double getAmmoRefreshingCost() const override {
        // The casting may be absent even when the guardian is there, so both are checked; the cost
        // is then 0.
        const GuardianCasting* casting = scene_.guardian() ? scene_.guardian()->spells() : nullptr;
        return casting ? casting->getAmmoRefreshingCost() : 0;
    }
    bool refreshAmmunition() override {
        GuardianCasting* casting = scene_.guardian() ? scene_.guardian()->spells() : nullptr;
        return casting && casting->refreshAmmunition();
    }
    void updateStats() override {
        if (Guardian* hero = scene_.guardian()) {
            hero->updateStats();
            // Follows updateStats(), so the bar is refreshed when the stats are already
            // recalculated.
            hero->updateResourcebar();
        }
    }

private:
    BattleScene& scene_;
};

HudBridge::HudBridge(BattleScene& scene) : scene_(scene), guardian_(std::make_unique<Pouring>(scene)) {}
// Defined where Pouring is complete, as unique_ptr needs for deleting it.
HudBridge::~HudBridge() = default;

OverlayGuardian& HudBridge::guardian() {
    return *guardian_;
}

double HudBridge::zoomFactor() const {
    return scene_.zoomFactor();
}

bool HudBridge::isTown() const {
    return scene_.isTown();
}

bool HudBridge::editorMode() const {
    return scene_.editorMode();
}

int HudBridge::currentWaveIndex() const {
    // The editor's wave counts only while editor mode is on; an editor that merely exists doesn't
    // override the battle's wave.
    if (const LevelEditor* editor = scene_.levelEditor(); editor && editorMode()) return editor->wave();
    return scene_.currentWave().index;
}

bool HudBridge::openNpcList(std::function<void()> onClose) {
    // Outside a town nothing opens and onClose is dropped uncalled, so the caller must act on the
    // false.
    if (!scene_.isTown()) return false;
    Frame& frame = scene_.frame;
    // A scene with no adventure of its own falls back on the active one.
    const AdventureId adventure = scene_.adventureID().value_or(frame.state.advbox.getActiveID());
    NpcList::openNpcList(
        scene_,
        {.frame = frame,
         .npcTable = frame.state.npcTable,
         .adventure = frame.state.advbox.slot(adventure),
         .conversations = *this,
         .sendNpcStates = [&account = scene_.account()] { account.levelResults.checkNpcTableUpdate(); },
         .npcs = scene_.library().story().npcs_in_town},
        std::move(onClose))
        .show();
    return true;
}

bool HudBridge::openHallOfAncestors(ElementId /*hall*/, std::function<void()> onClose) {
    if (!scene_.isTown()) return false;
    HallOfAncestors::openHallOfAncestors(
        scene_,
        {.frame = scene_.frame,
         .supporterTable = scene_.frame.state.supporterTable,
         .openAccount =
             [look = scene_.parts().lookAtAccount](double accountId, HallOfAncestors&) {
                 // The callback is optional; when it is empty, choosing an account does nothing.
                 if (look) look(accountId);
             }},
        std::move(onClose))
        .show();
    return true;
}

bool HudBridge::startNewConversation(const TownNpc& npc, const TownNpc::Topic& topic,
                                     std::function<void()> onComplete) {
    LevelFlow* flow = scene_.flow();
    // Without a flow no conversation can start, and onComplete is dropped uncalled.
    if (!flow) return false;
    // A topic's own name goes before the NPC's. The result is true only if the flow returned a
    // conversation.
    return flow->startNewConversation({.conversation = topic.conversation,
                                       .commonTexts = npc.commonTexts,
                                       .name = topic.name.value_or(npc.name),
                                       .onComplete = std::move(onComplete)}) != nullptr;
}

void HudBridge::buildBuilding(const ElementRow& row) {
    if (TownWork* town = scene_.townWork()) town->buildBuilding(row);
}

void HudBridge::setChatVisible(bool visible) {
    if (ChatPanel* chat = scene_.chat()) chat->setPanelVisible(visible);
}

namespace {

/// Pixels between the bars and buttons over the map and what is kept in view beside them.
constexpr double kClearOfHud = 4;

/// What a box must move on screen to lie within the free room, each axis on its own; a box too big keeps its top left.
Vec2 shiftInto(const Bounds& box, const Bounds& room) {
    const auto axis = [](double low, double high, double roomLow, double roomHigh) {
        // The low edge is tested first, so a box that sticks out on both sides is aligned to the
        // top or left.
        if (low < roomLow) return roomLow - low;
        // In a room from 0 to 100, a box from 40 to 130 moves by -30. One from 40 to 160 is too
        // big: -60 would push its start out of the room, so the larger value, -40, puts it at 0.
        if (high > roomHigh) return std::max(roomHigh - high, roomLow - low);
        return 0.0;
    };
    return {axis(box.xMin, box.xMax, room.xMin, room.xMax), axis(box.yMin, box.yMax, room.yMin, room.yMax)};
}

}  // namespace

/// The screen but the status bar, the town's navigation column and the buttons down its left side.
Bounds HudBridge::freeRoom() const {
    const Size screen = scene_.gameFrame().screen.size();
    Bounds room{.xMin = 0,
                .yMin = scene_.statusbar().contentBounds().yMax + kClearOfHud,
                .xMax = screen.width,
                .yMax = screen.height};
    // Without a navigation column the room reaches to the screen's right edge.
    if (const Group* column = scene_.navigationColumn()) room.xMax = column->contentBounds().xMin - kClearOfHud;
    if (const BattleHud* hud = scene_.hud()) {
        for (const Button* button : {hud->zoomInButton(), hud->zoomOutButton(), hud->settingsButton()}) {
            if (!button || !button->isVisible) continue;
            const Bounds at = button->contentBounds();
            // Only buttons that end in the left half narrow the room. On a screen 1000 wide, one
            // ending at 60 moves the left edge to 64, while one ending at 980 is ignored.
            if (at.xMax < screen.width / 2) room.xMin = std::max(room.xMin, at.xMax + kClearOfHud);
        }
    }
    return room;
}

Vec2 HudBridge::bringIntoView(Bounds onScreen) {
    const Bounds room = freeRoom();
    const Vec2 wanted = shiftInto(onScreen, room);
    // A box that already fits leaves the camera alone.
    if (wanted == Vec2{}) return {};
    TiledMap& map = scene_.map();
    // The screen position of the map's origin, taken before and after, shows how far the map
    // really moved, whatever moveCamera() made of the request.
    const Vec2 before = map.physicsGroup.localToContent({});
    // The map moves on screen against the camera, hence the minus, and pixels become map lengths
    // through the zoom: a wish of 50 pixels at zoom 2 moves the camera by -25.
    map.moveCamera(map.camera.position - wanted / scene_.zoomFactor(), true);
    const Vec2 moved = map.physicsGroup.localToContent({}) - before;
    // What the camera could not provide is left to the caller: 50 wanted and 30 moved returns 20,
    // and a full move returns zero.
    return wanted - moved;
}

bool HudBridge::isMarketFree() const {
    return scene_.isTown() && scene_.showMarketTutorial();
}

bool HudBridge::isPaused() const {
    return scene_.isPaused();
}

bool HudBridge::isAlive() const {
    return scene_.isAlive();
}

std::optional<int> HudBridge::currentMonsterLevel() const {
    return scene_.scores().cur_monster_lvl;
}

void HudBridge::openEncyclopaedia() {
    newWikiPopup({.frame = scene_.frame, .multipliers = scene_.services().account.multipliers}, {.g = &scene_});
}

}  // namespace drunvald
