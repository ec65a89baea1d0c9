// What the world map draws for its checkpoints, and a tap on one of them.

#include <cmath>

#include <fmt/format.h>

#include "campaign/ui/level_popup.h"
#include "campaign/ui/level_requests.h"
#include "campaign/ui/world_map_scene.h"
#include "engine/core/numbers.h"
#include "engine/stage/shape.h"
#include "frame/ui/description_popup.h"
#include "frame/ui/loading_scene.h"
#include "frame/ui/standard_buttons.h"

namespace drunvald {
namespace {

// Distance and dot sizes are in map units, so paths look alike whatever the size of the flags they
// join.
constexpr double kDotSpacing = 8;
constexpr double kDotRadius = 2;
constexpr double kDotOutline = 0.5;
// Two flags whose horizontal distance is below this share of the flag size count as standing above
// each other.
constexpr double kUprightShare = 0.4;
// An exponent below 1 lets the bow swing out quickly near the flags and flatten towards its
// middle.
constexpr double kBowExponent = 0.4;
constexpr double kBowWidth = 2;
constexpr double kLabelSize = 0.3;
constexpr double kLabelDrop = 0.8;
constexpr double kTreasureOffset = 0.6;
// Width and height of one stone as shares of the flag size. Three rows of 0.4 make a column
// slightly taller than the flag.
constexpr Size kStoneShare{0.2, 0.4};
constexpr int kStonesPerColumn = 3;
constexpr double kStoneColumnStep = 1.1;
constexpr double kOrbShare = 0.6;
// Measured from the flag's centre to the orb's centre, in flag sizes.
constexpr double kOrbDistance = 0.85;
constexpr Color kDotColor{0.5, 0.5, 0.5, 0.6};
/// A shorter drag of a flag in the editor counts as a tap.
constexpr double kEditorDragDistance = 10;
constexpr Color kDotInk{0.1, 0.08, 0.06, 0.6};

}  // namespace

// The table holds positions as shares of the map, so x_p = 0.25 on a map 2000 wide gives 500.
// releaseFlag makes the reverse conversion.
WorldMapScene::CheckpointLook WorldMapScene::look(int checkpoint) {
    const CheckpointTable& table = library_.checkpoint(checkpoint);
    return {.position = {table.x_p * mapSize_.width, table.y_p * mapSize_.height},
            .flagSize = kFlagSize * table.flagSizeMulti};
}

// Draws all checkpoints anew instead of changing single ones. It can be called again at any time,
// because it first clears both groups and the marks in flags_ that refer to their contents.
void WorldMapScene::update() {
    for (auto& [number, drawn] : flags_) {
        if (drawn.flag) drawn.flag->remove();
    }
    flags_.clear();
    objectGroup_->removeChildren();
    dotsGroup_->removeChildren();

    const CampaignProgress campaign = progress();
    for (int checkpoint = 0; checkpoint <= kLastMapCheckpoint; ++checkpoint) {
        if (!showsEveryCheckpoint() && !campaign.isShown(checkpoint)) continue;
        const CheckpointTable& table = library_.checkpoint(checkpoint);
        const CheckpointLook here = look(checkpoint);
        // Comes before the label, treasure and orb: it stores the flag's marks, to which the
        // others add, and the later objects are drawn over the flag.
        addFlag(checkpoint, here);
        for (const int other : table.connections) {
            // Only the number is checked here, so a path can also lead to a checkpoint that is not
            // shown yet. Connections to numbers beyond the map are passed over.
            if (other >= 0 && other <= kLastMapCheckpoint) addPath({look(other).position, here.flagSize}, here);
        }
        addLabel(checkpoint, here);
        if (campaign.holdsTreasure(checkpoint)) addTreasure(here, flags_[checkpoint]);
        if (table.group) addDarkOrb(*table.group, here, flags_[checkpoint]);
    }
    // Without a remembered checkpoint, or with one outside the map, the camera goes to checkpoint
    // 0.
    const int remembered = adventure()["lastSelectedCheckpoint"].intOr(0);
    cameraTarget_ = look(remembered >= 0 && remembered <= kLastMapCheckpoint ? remembered : 0).position;
    addSyncButton();
    if (statusbar_) {
        statusbar_->update(
            {.id = CounterId::Diamonds, .value = frame.state.localStorage.bagTab(1)["diamonds"].numberOr(0)});
    }
}

void WorldMapScene::addFlag(int checkpoint, const CheckpointLook& look) {
    CheckpointMarks& marks = flags_[checkpoint];
    marks.flagImage = progress().flagImage(checkpoint);
    Button::Params params{.position = look.position,
                          .size = square(look.flagSize),
                          .defaultFile = marks.flagImage,
                          .overIntensity = 0.3,
                          .onRelease = [this, checkpoint] { onCheckpointTap(checkpoint); }};
    // In the editor the flag has to tell a drag from a tap, so the plain tap handler gives way to
    // releaseFlag, which decides by the distance moved.
    if (frame.state.globalData.editorMode) {
        // The flag keeps the touch while it follows the pointer off its old place.
        params.onPress = [this, checkpoint] {
            // Emptying the origins makes the next dragFlag take the present positions as its
            // starting point; old ones would make the flag jump.
            flagDragOrigins_.clear(), flagDragDistance_ = 0;
            if (Button* flag = this->flag(checkpoint)) frame.engine.input.setFocus(*flag);
        };
        params.onMoved = [this, checkpoint](const TouchEvent& touch) { dragFlag(checkpoint, touch); };
        params.onRelease = [this, checkpoint] { releaseFlag(checkpoint); };
    }
    marks.flag = objectGroup_->add<Button>(frame, std::move(params));
}

void WorldMapScene::addLabel(int checkpoint, const CheckpointLook& look) {
    const CheckpointTable& table = library_.checkpoint(checkpoint);
    const double size = kLabelSize * look.flagSize * table.fontSizeMulti;
    // The drop grows with the font factor too, so that a larger title does not climb into the
    // flag. At flag size 50 and factor 1 the title stands 40 below the centre, 15 below the flag's
    // edge.
    const Vec2 at = look.position + Vec2{0, kLabelDrop * look.flagSize * table.fontSizeMulti};
    const std::string title = frame.translate(table.title);
    CheckpointMarks& marks = flags_[checkpoint];
    for (const auto& [offset, colour] : {std::pair{Vec2{}, kBlack}, std::pair{Vec2{-1, -1}, kFontColor}}) {
        Text& label = objectGroup_->add<Text>(Text::Params{.text = title,
                                                           .position = at + offset,
                                                           .font = kHeadingFont,
                                                           .fontSize = size,
                                                           .color = colour,
                                                           .align = TextAlign::Center});
        // Entered in both lists: as a companion the text moves with a dragged flag, and as a label
        // it later shows the new coordinates.
        marks.companions.emplace_back(label);
        marks.labels.emplace_back(label);
    }
}

/// Dots about 8 units apart, between the bottoms of two flags. Flags that stand nearly above each other get a path that
/// bows out sideways, so that it does not run through the label.
void WorldMapScene::addPath(const CheckpointLook& from, const CheckpointLook& to) {
    // Both ends are lowered by half the size of the second flag; the size in `from` is not used.
    const Vec2 lowered{0, to.flagSize / 2};
    const Vec2 start = from.position + lowered;
    const Vec2 delta = to.position + lowered - start;
    // A distance of 96 gives 12 dots. Flags closer than about half a spacing give none, and the
    // loop with its divisions by dots is then skipped.
    const int dots = roundToInt(delta.length() / kDotSpacing);
    const bool bows = std::abs(delta.x) < kUprightShare * to.flagSize;
    // Starts at 1, so the first flag's end stays free, while the last dot falls exactly on the
    // second flag's end.
    for (int k = 1; k <= dots; ++k) {
        Vec2 at = start + delta * (static_cast<double>(k) / dots);
        if (bows) {
            // Counts the dots to the nearer end, so the bow is widest in the middle and gone at
            // the last dot. With 12 dots and flag size 60, dot 1 moves 10 to the right, dot 6
            // about 20 and dot 12 not at all.
            const double reach = k < dots / 2.0 ? k : dots - k;
            at.x += kBowWidth * to.flagSize / dots * std::pow(reach, kBowExponent);
        }
        Circle& dot = dotsGroup_->add<Circle>(at, kDotRadius, kDotColor);
        dot.setStroke(kDotOutline, kDotInk);
    }
}

void WorldMapScene::addTreasure(const CheckpointLook& look, CheckpointMarks& marks) {
    marks.treasure = true;
    // The marker is as large as the flag but sits 0.6 of it up and to the left, so it covers only
    // the flag's upper left corner.
    Button& marker = objectGroup_->add<Button>(
        frame, {.position = look.position - Vec2{kTreasureOffset, kTreasureOffset} * look.flagSize,
                .size = square(look.flagSize),
                .sheet = &sprites_.sheet(SpriteKind::TreasureDemon),
                .defaultFrame = 1});
    marker.setShine(true);
}

void WorldMapScene::addDarkOrb(int region, const CheckpointLook& look, CheckpointMarks& marks) {
    const DarkOrb orb = progress().darkOrb(region);
    // A region with neither a stage nor any percentage gets no orb, and its marks stay as they
    // were.
    if (orb.stage <= 0 && orb.percent <= 0) return;
    marks.stones = orb.stage;
    marks.orbPicture = orb.pictureIndex();
    const Size stone = kStoneShare * look.flagSize;
    // With more than one column, the columns start a stone further left so that they stay close to the flag.
    const double firstColumn = look.position.x + look.flagSize / 2 - (orb.stage > kStonesPerColumn ? stone.width : 0);
    for (int i = 0; i < orb.stage; ++i) {
        // Stones fill a column from top to bottom before the next begins. With flag size 100 and
        // stage 5, stone 4 has column 1 and row 1, which puts it 62 to the right of the flag's
        // centre and level with it.
        const int column = i / kStonesPerColumn;
        const int row = i % kStonesPerColumn;
        marks.companions.emplace_back(
            objectGroup_->add<Image>("images/icons/soulstone_7.png", stone,
                                     Vec2{firstColumn + stone.width * (0.5 + kStoneColumnStep * column),
                                          look.position.y + stone.height * (row - 1)}));
    }
    const std::string picture = fmt::format("images/icons/soulstone_{}.png", orb.pictureIndex());
    // The handler keeps its own copy of the orb, since the local one ends with this method. The
    // popup therefore tells the values that were current when the map was drawn.
    Button& orbButton =
        objectGroup_->add<Button>(frame, {.position = look.position - Vec2{kOrbDistance * look.flagSize, 0},
                                          .size = square(kOrbShare * look.flagSize),
                                          .defaultFile = picture,
                                          .overIntensity = 0.3,
                                          .onRelease = [this, orb] { showOrbDescription(orb); }});
    Image& base = objectGroup_->add<Image>("images/icons/crit.png", square(kOrbShare * look.flagSize),
                                           look.position - Vec2{kOrbDistance * look.flagSize, 0});
    // Added after the button, the base would cover it, so it is sent behind.
    base.toBack();
    marks.companions.emplace_back(orbButton);
    marks.companions.emplace_back(base);
}

// Takes its picture by the same index as addDarkOrb, so the popup shows the orb just as it looks
// on the map.
void WorldMapScene::showOrbDescription(const DarkOrb& orb) {
    add<DescriptionPopup>(
        frame,
        DescriptionPopup::Params{
            .imagefile = fmt::format("images/icons/soulstone_{}.png", orb.pictureIndex()),
            .noFinger = true,
            .alertText = fmt::format(
                "The soul power of the regional Dark Orb is currently at {}%.\n\nIf the orb is near 100% the "
                "Dark Orb will advance to the next power level if you complete the last level of the region.",
                numberText(orb.percent))})
        .show();
}

void WorldMapScene::addSyncButton() {
    const StorageBox& settings = frame.state.databox;
    // Every update() passes here, so an existing button is left alone. One is made only while at
    // least one of the two settings holds a value.
    if (syncButton_ || (settings["msg_lvlSuccess"].isNull() && settings["use_items_string"].isNull())) return;
    // The handler may run after the scene has gone, so it holds a reference to be checked and not
    // the scene itself.
    syncButton_ = newSyncButton(frame, *this, menus_, [self = self(*this)] {
        WorldMapScene* scene = self.get();
        if (!scene) return;
        if (scene->syncButton_) scene->syncButton_->remove();
        // Has to be cleared before update(), which calls addSyncButton again; that call would
        // otherwise take the old button for a present one and make no new one for what is still
        // waiting.
        scene->syncButton_ = nullptr;
        scene->update();
    });
}

void WorldMapScene::dragFlag(int checkpoint, const TouchEvent& touch) {
    CheckpointMarks& marks = flags_[checkpoint];
    Button* flag = marks.flag.get();
    if (!flag) return;
    // The first move of a drag notes where everything stood: the flag at index 0 and companion i
    // at i + 1. A companion that is gone still gets an entry, so that the indices keep matching.
    if (flagDragOrigins_.empty()) {
        flagDragOrigins_.push_back(flag->position());
        for (const Ref<DisplayObject>& companion : marks.companions) {
            flagDragOrigins_.push_back(companion ? companion->position() : Vec2{});
        }
    }
    // The touch is measured on the screen and the flag on the zoomed map: 30 units of finger
    // travel at zoom 1.5 move it by 20.
    const Vec2 shift = (touch.position - touch.start) / settings_.zoomFactor;
    // Keeps the farthest distance, not the present one, so a flag dragged out and back again still
    // does not count as tapped.
    flagDragDistance_ = std::max(flagDragDistance_, shift.length());
    // Reckoned from the noted origin and the whole shift, so repeated moves do not add up.
    flag->setPosition(flagDragOrigins_[0] + shift);
    for (size_t i = 0; i < marks.companions.size() && i + 1 < flagDragOrigins_.size(); ++i) {
        if (DisplayObject* companion = marks.companions[i].get())
            companion->setPosition(flagDragOrigins_[i + 1] + shift);
    }
}

void WorldMapScene::releaseFlag(int checkpoint) {
    // Gives back the focus taken in onPress, before either outcome, so that a tap does not leave
    // the flag holding it.
    frame.engine.input.releaseFocus();
    if (flagDragDistance_ <= kEditorDragDistance) return onCheckpointTap(checkpoint);
    const CheckpointMarks& marks = flags_[checkpoint];
    const Vec2 at = marks.flag->position();
    // Turns the position back into shares of the map, in the table's own terms: 500 on a map 2000
    // wide reads 0.25000. The result goes only into the label; the next update() places the flag
    // by the table again.
    const std::string text =
        fmt::format("{}\nx_p: {:.5f}\ny_p: {:.5f}", frame.translate(library_.checkpoint(checkpoint).title),
                    at.x / mapSize_.width, at.y / mapSize_.height);
    for (const Ref<Text>& label : marks.labels) {
        if (label) label->setText(text);
    }
    flagDragDistance_ = 0;
}

void WorldMapScene::onCheckpointTap(int checkpoint) {
    const CheckpointTable& table = library_.checkpoint(checkpoint);
    // Stored before the ways part, so update() can centre the camera here whether a level or the
    // popup was opened.
    adventure().set("lastSelectedCheckpoint", checkpoint);
    // With a single level there is nothing to choose, so the popup is skipped and the loading
    // scene gets that level directly, with difficulty 0.
    if (table.levels.size() == 1) {
        Value params = levelSceneParams(table.levels.front().id, checkpoint, adventureID_, 0);
        params.set("town", table.town);
        frame.engine.scenes.gotoScene(LoadingScene::kName, {.params = std::move(params)});
        return;
    }
    if (LevelPopup* popup = levelSelectionPopup_.get(); popup && popup->isAlive()) popup->show(checkpoint, difficulty_);
}

}  // namespace drunvald
