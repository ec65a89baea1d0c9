/*
 * Runs the level popup from opening to level start. `show` sets the checkpoint, builds the window
 * and refreshes it; a tap on a level then goes through `select` and `update`, and a second tap on
 * the same level leads to the start checks. Starts, crystal changes and scores go out through
 * `requests_`, whose hooks refresh the map, show a cooldown or open the scores. The selection is
 * kept as an index, an id and a level record, which are set and cleared together. Progress is read
 * from the adventure box at each use.
 */
#include "campaign/ui/level_popup.h"

#include <algorithm>

#include <fmt/format.h>

#include "board/grid/element_ids.h"
#include "board/grid/progression.h"
#include "campaign/ui/world_map_scene.h"
#include "combat/rows/monster_items.h"
#include "combat/ui/monster_pictures.h"
#include "engine/core/numbers.h"
#include "frame/ui/description_popup.h"
#include "frame/ui/loading_scene.h"

namespace drunvald {
namespace {

constexpr double kNormalSpeed = 1;
constexpr double kSpeedStep = 0.25;
constexpr double kFastestSpeed = 1.5;
constexpr double kFastestTestSpeed = 6;
constexpr double kNoticeShown = 1000;
constexpr double kNoticeFade = 1000;
constexpr double kCooldownTick = 1000;
/// Of the enemies' view's height, before each monster's own size.
constexpr double kEnemySize = 1.4;
constexpr double kScrollDelay = 100;
constexpr double kEnemyScrollDelay = 50;

}  // namespace

LevelPopup::LevelPopup(Group& parent, Params params)
    : Group(parent),
      frame_(params.frame),
      library_(params.library),
      sprites_(params.sprites),
      menus_(params.menus),
      scene_(params.scene),
      adventureID_(params.adventureID),
      requests_({params.frame.state, params.requests, params.frame.engine.scenes, params.library}, params.adventureID,
                {.onRegionChanged =
                     [this] {
                         // The new region value is in the adventure box by the time this hook
                         // runs, so the map and the crystal buttons can both read it from there.
                         // Without a window there are no buttons to refresh.
                         if (scene_) scene_->update();
                         if (window_) showSoulCrystalButtons();
                     },
                 .onCooldown = [this] { checkCrystalCooldown(); },
                 .onScores = [this](std::string_view fields) { menus_.showScores(fields, adventure()); }}) {
    isVisible = false;
    findUnlockedTowers();
    frame_.eachframe.add(*this, [this] { fitWindowToScreen(); });
}

/// Once, when the popup is made: the towers' unlocks are shared rows, and the level that is started lays its own
/// locks over them.
void LevelPopup::findUnlockedTowers() {
    Progression progression;
    const Value& box = adventure().returnData();
    // The wins go into a progression of this function's own, which is dropped once the towers are
    // picked out.
    progression.updateForProgression(Progression::winsIn(box));
    for (const ElementRow& row : advancedItems()) {
        // Keeps pointers to the shared rows, in the order of the table.
        if (isTowerId(row.id) && progression.unlocked(row.id)) towers_.push_back(&row);
    }
}

void LevelPopup::show(int checkpointID, int difficulty) {
    if (!isAlive_) return;
    // A second `show` replaces the window instead of laying another over it.
    if (window_) window_->hide();
    checkpointID_ = checkpointID;
    difficulty_ = difficulty;
    region_ = checkpoint().group.value_or(0);
    // The old selection belongs to the previous checkpoint, where the same index could mean
    // another level.
    selectedLevel_.reset(), selectedLevelInfo_.reset(), selectedIndex_.reset();
    buildWindow();

    const CheckpointTable& table = checkpoint();
    // The crystal requests need a level id even when none is selected; they fall back on this one.
    lastLevel_ = table.levels.empty() ? "" : table.levels.back().id;
    if (const CheckpointLevel* level = progress().preselectedLevel(checkpointID_)) {
        // The pointer leads into this same table's levels, so its distance from the first one is
        // the index: the third level gives 2.
        select(static_cast<size_t>(level - table.levels.data()));
    }
    update();
    // The tutorial comes up at checkpoint 1 as long as the first level has no win at difficulty 0;
    // a missing counter reads as 0.
    if (adventure()["spidercaves1d0"].numberOr(0) == 0 && checkpointID_ == 1) {
        Popup& tutorial = window_->add<DescriptionPopup>(
            frame_, DescriptionPopup::Params{.imagefile = "images/icons/first_level.png",
                                             .alertText = frame_.translate("Tutorial_checkpoint_menu")});
        tutorial.show();
    }
}

/// The window is laid out in shares of the screen's width and of its height, so a screen of another shape gets it
/// built again, with the same level selected; scaled, it would keep the old shape with the map showing beside it. A
/// question or hint over it is answered first, so that nothing goes away under the pointer; the frame after, the
/// window follows.
void LevelPopup::fitWindowToScreen() {
    Popup* window = window_.get();
    // Runs each frame, so it leaves at once unless the window is the topmost popup and the
    // screen's size differs from the one it was built for.
    if (!window || frame_.popups.top() != window || windowBuiltFor_ == frame_.screen.size()) return;
    // Copied before the old window is hidden, so that the selection can be put back on the new
    // buttons whatever the hiding clears.
    const std::optional<size_t> selected = selectedIndex_;
    window->hide();
    buildWindow();
    if (selected) select(*selected);
    update();
}

void LevelPopup::exitPopup() {
    if (Popup* window = window_.get()) {
        // Emptied before the hide, so that a call coming back here while the window hides finds
        // none and does not hide it twice.
        window_ = nullptr;
        window->hide();
    }
    buttons_.clear();
    checks_.clear();
    selectedLevel_.reset(), selectedLevelInfo_.reset(), selectedIndex_.reset();
}

void LevelPopup::destroy() {
    if (!isAlive_) return;
    // Set first, so that a repeated call ends above and `show` opens nothing from here on.
    isAlive_ = false;
    exitPopup();
    remove();
}

void LevelPopup::update() {
    if (!window_) return;
    const std::vector<LevelChoice> choices = progress().levelChoices(checkpointID_, frame_.state.globalData.testMode);
    // Buttons, check marks and choices share one order, the boss run last, so one index serves all
    // three. The shorter list sets the end.
    for (size_t i = 0; i < buttons_.size() && i < choices.size(); ++i) {
        if (Button* button = buttons_[i].get()) button->isVisible = choices[i].isShown;
        if (Image* check = checks_[i].get()) check->isVisible = choices[i].isShown && choices[i].isChecked;
    }
    fillEnemies();
    const bool isScoreboard = checkpoint().scoreboard;
    if (Group* strip = enemiesStrip_.get()) strip->isVisible = !isScoreboard;
    if (start_) start_->isVisible = selectedLevel_.has_value();
    if (ScrollView* view = descriptionView_.get(); view && start_ && selectedLevel_) {
        // Brings the Start button into sight under a long description.
        const double overhang = start_->y + start_->height() - view->height();
        // The view is held through a Ref and tested again after the delay, since the window may be
        // gone by then.
        after(kScrollDelay, [view = Ref<ScrollView>(view), overhang] {
            if (view && overhang > 0) view->scrollToPosition({0, -overhang});
        });
    }
    if (scoreboard_) scoreboard_->isVisible = selectedLevel_.has_value() && isScoreboard;
}

void LevelPopup::fillEnemies() {
    // Emptied before the selection is looked at, so that with no level selected the last level's
    // monsters do not linger.
    enemies_.clear();
    enemyButtons_.clear();
    ScrollView* view = enemiesView_.get();
    if (view) view->content().removeChildren();
    if (!selectedLevel_) return;
    const std::vector<std::vector<int>>& types = library_.level(*selectedLevel_).types;
    for (const std::vector<int>& group : types) {
        for (const int id : group) {
            // Keeps the order of first appearance: groups {3, 5} and {5, 2} give 3, 5, 2. This
            // list is filled even when there is no view to draw in.
            if (std::ranges::find(enemies_, id) == enemies_.end()) enemies_.push_back(id);
        }
    }
    if (!view || types.empty()) return;
    fillEnemiesScrollview(types, *view, frame_, sprites_, kEnemySize * view->height(), enemyButtons_);
    after(kEnemyScrollDelay, [view = Ref<ScrollView>(view)] {
        if (view) view->scrollToPosition({});
    });
}

void LevelPopup::select(size_t index) {
    const CheckpointTable& table = checkpoint();
    selectedIndex_ = index;
    // The boss button follows the level buttons, so with three levels index 3 means the boss run.
    // It has no level record, and so no level range is checked for it.
    if (index < table.levels.size()) {
        selectedLevel_ = table.levels[index].id;
        selectedLevelInfo_ = table.levels[index];
    } else {
        selectedLevel_ = table.bossrun;
        selectedLevelInfo_.reset();
    }
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (Button* button = buttons_[i].get()) button->setToggle(i == index);
    }
}

/// The button has played the tap already.
void LevelPopup::onLevelButton(size_t index) {
    // The first tap selects and the second one starts. With nothing selected the comparison is
    // false, so a tap can't start a level straight away.
    if (selectedIndex_ == index) {
        // `startSelectedLevel` checks the level range again, because it can also be called
        // directly. A refusal here ends the tap, so its alert comes up once.
        if (checkRequirements(selectedLevelInfo_ ? &*selectedLevelInfo_ : nullptr, false)) startSelectedLevel();
        return;
    }
    select(index);
    update();
}

bool LevelPopup::checkRequirements(const CheckpointLevel* record, bool quiet) {
    if (!record) return true;
    const auto refusal = progress().levelRangeRefusal(*record);
    // `quiet` holds back the alert only; the answer is the same either way.
    if (refusal && !quiet && scene_) scene_->alert(*refusal, {});
    return !refusal;
}

void LevelPopup::startSelectedLevel() {
    if (!selectedLevel_ || !scene_) return;
    const StorageBox& settings = frame_.state.databox;
    const CheckpointLevel* record = selectedLevelInfo_ ? &*selectedLevelInfo_ : nullptr;
    // The checks run from here in a fixed order, and the first that fails ends the start with its
    // own alert: bag space, level range, an unsynced level success, then unsynced items.
    if (frame_.state.localStorage.bagTab(1)["overfilledBagSpace"].numberOr(0) > 0) {
        return scene_->alert("Your bag is overflowing!\nSell some items first.", {});
    }
    if (!checkRequirements(record, false)) return;
    Group& alerts = window_ ? static_cast<Group&>(*window_) : static_cast<Group&>(*scene_);
    // A success that is still stored is handed to the menus for sending, and this start is given
    // up. The player has to start again afterwards.
    if (!settings["msg_lvlSuccess"].isNull()) {
        menus_.sendLevelSuccessMessage(alerts, false, {});
        return scene_->alert("Your last level completion is not yet synced with the server.", {});
    }
    if (!settings["use_items_string"].isNull()) {
        menus_.itemRequestAllowed(alerts, false, {});
        return scene_->alert("Your consumable item state is not synced with the server.", {});
    }
    // The editor goes straight to the loading scene, without a request to the server and without
    // the question about the level gap. Its parameters therefore carry no level table.
    if (frame_.state.globalData.editorMode) {
        frame_.engine.scenes.gotoScene(LoadingScene::kName, {.params = levelSceneParams(*selectedLevel_, checkpointID_,
                                                                                        adventureID_, difficulty_)});
        return;
    }
    // Takes a copy of the level id, because the question below may be answered after the selection
    // has changed.
    const auto send = [this, level = *selectedLevel_] {
        requests_.sendLevelStartRequest(level, checkpointID_, difficulty_);
    };
    const int guardianLevel = adventure()["guardianLevel"].intOr(1);
    // With a maximum of 30, a guardian of level 21 is 9 below and gets the question; at level 22
    // the gap is 8 and the level starts without it.
    if (record && record->max_lvl && *record->max_lvl - guardianLevel > kLevelGapForQuestion) {
        return scene_->confirm(fmt::format("This level is intended for higher level characters (up to lvl {}). If "
                                           "you enter it with a lower level, your results won't be the best.\nDo you "
                                           "want to continue?",
                                           *record->max_lvl),
                               send);
    }
    send();
}

void LevelPopup::onSoulCrystal() {
    // A running cooldown shows its own alert, so the question is not asked on top of it.
    if (checkCrystalCooldown() || !scene_) return;
    scene_->confirm(frame_.translate("pop_destroySoulCr"), [this] {
        requests_.sendLevelReduceRequest(selectedLevel_.value_or(lastLevel_), checkpointID_, difficulty_);
    });
}

void LevelPopup::onMaxButton() {
    // The target lies one stage below the best region, so it has to be above this region's own
    // stage. From stage 2, a best of 4 gives target 3, while a best of 3 offers nothing to gain.
    if (region_ == 0 || maxGroupProgress_ <= thisRegionProgress_ + 1 || !scene_) return;
    const int target = maxGroupProgress_ - 1;
    scene_->confirm(frame_.translate("pop_maxSoulCr", {.val = target}), [this, target] {
        requests_.sendLevelIncreaseRequest(selectedLevel_.value_or(lastLevel_), checkpointID_, target);
    });
}

void LevelPopup::onSpeedSwitch() {
    GlobalData& global = frame_.state.globalData;
    const double fastest = global.testMode ? kFastestTestSpeed : kFastestSpeed;
    double speed = global.speedMode + kSpeedStep;
    // Goes 1, 1.25, 1.5 and back to 1; in test mode the steps run on up to 6.
    if (speed > fastest) speed = kNormalSpeed;
    global.speedMode = speed;
    frame_.state.databox.set("speedMode", speed);
    if (Text* label = speedText_.get()) label->setText(speedLabel());
    if (Group* notice = speedNotice_.get()) {
        speedNoticeText_->setText(fmt::format("{} {}", frame_.translate("GameSpeed"), speedLabel()));
        // Ends the fade of an earlier tap, which would otherwise go on dimming the notice that is
        // shown afresh here.
        notice->cancelTransitions();
        notice->toFront();
        notice->isVisible = true;
        notice->alpha = 1;
        notice->transitionTo({.time = kNoticeFade, .delay = kNoticeShown, .alpha = 0});
    }
}

std::string LevelPopup::speedLabel() const {
    return LevelRequests::speedText(frame_.state.globalData.speedMode) + "x";
}

void LevelPopup::onScoreboard() {
    if (selectedLevel_) requests_.sendScoresRequest(*selectedLevel_);
}

bool LevelPopup::checkCrystalCooldown() {
    const auto now = [this] { return frame_.engine.system.wallClock.seconds(); };
    if (CrystalCooldown::remaining(adventure(), now()) <= 0) return false;
    // The alert goes on the window if there is one, otherwise on the popup's own parent, as the
    // popup itself may be hidden.
    Group& parent = window_ ? static_cast<Group&>(*window_) : static_cast<Group&>(*this->parent());
    AlertPopup& alert = parent.add<AlertPopup>(frame_, AlertPopup::Params{});
    // Fills in the text before the alert appears; the first tick comes later.
    showCooldown(alert);
    alert.show();
    // The timer is set on the alert whose reference it holds, not on the popup.
    alert.every(kCooldownTick, [this, &alert] { showCooldown(alert); });
    return true;
}

void LevelPopup::showCooldown(AlertPopup& alert) {
    const double left = CrystalCooldown::remaining(adventure(), frame_.engine.system.wallClock.seconds());
    // The time left drops below zero if the alert stays open past the end; `clockText` then shows
    // zeros.
    alert.updateText("Remaining cooldown until you are able to destroy another soul crystal:\n\n" +
                     CrystalCooldown::clockText(left));
}

void LevelPopup::showSoulCrystalButtons() {
    const CampaignProgress campaign = progress();
    // Region 0 stands for a checkpoint without a group. It has no orb, and both buttons stay
    // hidden for it.
    thisRegionProgress_ = region_ == 0 ? 0 : campaign.darkOrb(region_).stage;
    maxGroupProgress_ = 0;
    for (int region = 1; region <= GlobalData::kRegions; ++region) {
        maxGroupProgress_ = std::max(maxGroupProgress_, campaign.darkOrb(region).stage);
    }
    if (soulCrystal_) soulCrystal_->isVisible = region_ != 0 && thisRegionProgress_ > 0;
    // The same condition as in `onMaxButton`: the best region has to be at least two stages ahead.
    if (max_) max_->isVisible = region_ != 0 && maxGroupProgress_ > thisRegionProgress_ + 1;
}

}  // namespace drunvald
