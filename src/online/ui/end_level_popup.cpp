/*
 * Shows the outcome of a finished level and books it in the player's data. The constructor builds
 * the parts for both outcomes and hides the popup; show() then picks one set and runs showWin() or
 * showLoss(). A win is first stored as a report, then counted, its loot put into the bag, and the
 * report sent. The reward counters stay at "?" until the reply reaches confirm(), which fills them
 * in and starts the level bar; levelUp() carries the bar through further levels. The drops on show
 * are kept in dropSlots_, which update() compares with the bag after the player has used it.
 */
#include "online/ui/end_level_popup.h"

#include <set>

#include "engine/core/numbers.h"
#include "engine/stage/image.h"
#include "frame/ui/alert_popup.h"
#include "frame/ui/description_popup.h"
#include "frame/ui/wheel_scroll_view.h"
#include "items/bag.h"
#include "items/catalogue.h"
#include "items/item_string.h"
#include "items/pictures/item_picture.h"

namespace drunvald {
namespace {

constexpr double kIconShare = 0.1;  ///< Of the screen height.
constexpr double kIconGap = 1.5;    ///< Between the icons' centres, in icon sizes.
constexpr double kIconRowY = -0.1;  ///< Of the screen height, from the centre.
constexpr double kTitleY = -0.32;
constexpr double kTitleShare = 0.5;    ///< Its width, of the background's.
constexpr Size kTitleWord{0.3, 0.05};  ///< Room for the word on the crest's ribbon.
constexpr double kTitleWordY = 0.072;  ///< Below the crest's centre: the middle of its ribbon.
constexpr double kTitleWordFont = 0.042;
constexpr double kDefeatY = -0.12;
constexpr Size kDefeatShare{0.8, 0.4};
constexpr Size kDefeatWord{0.48, 0.13};  ///< Room for the word on the banner.
constexpr double kDefeatWordY = 0.04;    ///< Below the banner picture's centre: the middle of the cloth.
constexpr double kDefeatWordFont = 0.08;
// Added on each side of the drop view, so the tray is 24 larger than the view in both directions.
constexpr double kLootTrayMargin = 12;
constexpr double kTitleStartScale = 0.25;
constexpr double kTitleGrowMs = 1000;
constexpr double kButtonY = 0.4;
constexpr double kButtonShare = 0.09;  ///< Height, of the screen height.
constexpr double kCounterFont = 0.04;  ///< Of the screen height.

constexpr double kDropViewWidth = 0.4;  ///< Of the screen width.
constexpr double kDropViewHeight = 0.29;
// Kept free at the left and right of the slots, and above the first row.
constexpr double kDropMargin = 20;
constexpr double kDropSpacing = 8;

// Also the size of the offsets array in addFireworks(). Raising it without adding an offset there
// would put the extra fireworks at {0, 0}, right on the level icon.
constexpr int kFireworks = 4;
// Used by both the sheet and the sequence, so the animation can't run past the sheet's last frame.
constexpr int kFireworkFrames = 24;
constexpr double kFireworkMs = 800;
constexpr double kFireworkMaxDelay = 500;
// Time for a whole bar. Shorter stretches take their share of it: filling the last 0.6 takes 1800
// ms.
constexpr double kBarFillMs = 3000;

constexpr std::string_view kUnknown = "?";
// Compared with saveLevelText itself, not with the loss key that has an "L" at its end.
constexpr std::string_view kFirstLevelLoss = "spidercaves1d0";

const ImageSheet kFireworkSheet{
    .path = "images/animations/red_firework_sprite.png", .frameSize = {256, 256}, .frameCount = kFireworkFrames};

// A missing or non-numeric counter counts as 0, so the first win or loss of a level books 1.
double counterValue(const Value& value) {
    return value.asNumber().value_or(0);
}

}  // namespace

// Makes the level's adventure the active one before anything is built, then hides the finished
// popup until show() has an outcome for it.
EndLevelPopup::EndLevelPopup(Group& parent, Frame& frame, EndLevelServices services, EndLevelParams params)
    : Group(parent), frame_(frame), services_(services), creationParams_(std::move(params)) {
    frame_.state.advbox.setAdvbox(creationParams_.adventureID);
    build();
    isVisible = false;
}

// All positions are measured from the popup's centre, with negative y above it, because show()
// later moves the whole group to the middle of the screen. Sizes follow the screen's height alone,
// which keeps the square background's layout the same on wide and narrow screens.
void EndLevelPopup::build() {
    screenSize_ = frame_.screen.size();
    const double side = screenSize_.height;
    background_ = &add<Image>("images/background/end_level_victory.png", square(side));
    title_ = &add<Group>(Vec2{0, kTitleY * side});
    title_->add<Image>("images/victory_final.png", Size{kTitleShare * side, 0.25 * side});
    addWord(*title_, "EndLevel_victory",
            {.y = kTitleWordY * side, .fontSize = kTitleWordFont * side, .room = kTitleWord * side});
    const double iconSize = kIconShare * side;
    addIconRow(iconSize);
    defeatTag_ = &add<Group>(Vec2{0, kDefeatY * side});
    defeatTag_->add<Image>("images/background/defeat_tag.png", kDefeatShare * side);
    addWord(*defeatTag_, "EndLevel_defeat",
            {.y = kDefeatWordY * side, .fontSize = kDefeatWordFont * side, .room = kDefeatWord * side});
    addButtons();
}

// The pictures leave the word to the texts, so that it reads in the player's language.
void EndLevelPopup::addWord(Group& picture, std::string_view key, WordPlace place) {
    picture
        .add<Text>({.text = frame_.translate(std::string(key)),
                    .position = {0, place.y},
                    .font = kHeadingFont,
                    .fontSize = place.fontSize,
                    .color = kFontColor,
                    .align = TextAlign::Center})
        .shrinkToFit(place.room);
}

// Everything added here except the fireworks goes into winParts_, so that setWinPartsVisible() can
// hide it after a loss. A new part of the win display has to be added to that list too, or it
// would show behind the defeat banner.
void EndLevelPopup::addIconRow(double iconSize) {
    const double y = kIconRowY * screenSize_.height;
    const double gap = kIconGap * iconSize;
    // Places a counter above its icon. On a 1000-pixel-high screen the icons are 100 wide at y
    // -100, so the counters lie at y -175.
    const auto counter = [&](double x) {
        auto& text = add<Text>({.text = std::string(kUnknown),
                                .position = {x, y - 0.75 * iconSize},
                                .font = kButtonFont,
                                .fontSize = kCounterFont * screenSize_.height,
                                .color = kFontColor,
                                .align = TextAlign::Center});
        winParts_.push_back(&text);
        return &text;
    };
    winParts_.push_back(&add<Image>("images/icons/experience.png", square(iconSize), Vec2{-gap, y}));
    winParts_.push_back(&add<Image>("images/icons/level.png", square(iconSize), Vec2{0, y}));
    winParts_.push_back(&add<Image>("images/icons/diamond.png", square(iconSize), Vec2{gap, y}));
    experienceCounter_ = counter(-gap);
    diamondCounter_ = counter(gap);

    // The level icon gets the bar above it in place of a counter: at y -160 in the same example.
    const double barY = y - 0.6 * iconSize;
    progressBar_ = &add<ProgressBar>(ProgressBar::Params{.width = iconSize,
                                                         .height = iconSize / 15,
                                                         .fgColor = Color{0.95, 0.75, 0.2},
                                                         .bgColor = Color{0.15, 0.1, 0.05},
                                                         .startPosition = 0,
                                                         .tag = "levelprogress"});
    progressBar_->setPosition({0, barY - iconSize / 2});  // the bar hangs half its width below its position
    winParts_.push_back(progressBar_);
    const auto number = [&](double x, TextAlign align) {
        auto& text = add<Text>({.text = std::string(kUnknown),
                                .position = {x, barY},
                                .font = kButtonFont,
                                .fontSize = 0.6 * kCounterFont * screenSize_.height,
                                .color = kFontColor,
                                .align = align});
        winParts_.push_back(&text);
        return &text;
    };
    // The two level numbers flank the bar. Right and left alignment make them grow away from it,
    // so longer numbers don't cover it.
    numberStartLvl_ = number(-0.55 * iconSize, TextAlign::Right);
    numberEndLvl_ = number(0.55 * iconSize, TextAlign::Left);
    addFireworks({0, y}, iconSize);
}

// The sprites wait invisibly around the level icon until levelUp() plays them, and hide again when
// their single run ends.
void EndLevelPopup::addFireworks(Vec2 centre, double iconSize) {
    const std::vector<SpriteSequence> sequences{
        {.name = "starExplosion", .count = kFireworkFrames, .time = kFireworkMs, .loopCount = 1}};
    const std::array<Vec2, kFireworks> offsets{{{-1, -1}, {1, -1}, {-1, 0.6}, {1, 0.6}}};
    for (const Vec2 offset : offsets) {
        auto& sprite = add<Sprite>(kFireworkSheet, sequences, square(2 * iconSize),
                                   Vec2{centre.x + offset.x * iconSize, centre.y + offset.y * iconSize});
        sprite.isVisible = false;
        // The captured reference is bound to the sprite itself and not to the loop's variable, so
        // it stays valid after this method returns. The sprite is also named as the handler's
        // owner.
        sprite.ended.add(sprite, [&sprite] { sprite.isVisible = false; });
        fireworks_.emplace_back(sprite);
    }
}

void EndLevelPopup::addButtons() {
    const double height = kButtonShare * screenSize_.height;
    const double y = kButtonY * screenSize_.height;
    // The text buttons' centres lie this far to either side of the bag button. They are 0.216 of
    // the screen's height wide, which leaves 0.138 free between each of them and the bag button.
    const double across = 0.3 * screenSize_.height;
    const auto textButton = [&](std::string label, double x, Button::Callback onRelease) {
        add<Button>(frame_, {.position = {x, y},
                             .size = {2.4 * height, height},
                             .defaultFile = "images/buttons/play2.png",
                             .overFile = "images/buttons/play2-over.png",
                             .label = std::move(label),
                             .fontSize = 0.4 * height,
                             .onRelease = std::move(onRelease)});
    };
    textButton("OK", -across, [this] { services_.host.goToWorldMap(creationParams_.adventureID); });
    textButton("Restart", across, [this] { restart(); });
    add<Button>(frame_, {.position = {0, y},
                         .size = square(1.2 * height),
                         .defaultFile = "images/buttons/bag.png",
                         .overFile = "images/buttons/bag-over.png",
                         .onRelease = [this] {
                             // The bag may report back after the popup has gone, so the callback
                             // holds it by Ref and tests it before calling update().
                             services_.host.openBag(creationParams_.adventureID, [self = Ref<EndLevelPopup>(*this)] {
                                 if (self) self->update();
                             });
                         }});
}

// Takes the outcome over for good: confirm() reads the starting level and progress from outcome_
// when the server's reply arrives, long after the caller's copy may be gone.
void EndLevelPopup::show(BattleOutcome outcome) {
    shade_ = Ref<DisplayObject>(parent()->add<Shade>(frame_.screen, Shade::Params{.popup = this}));
    // The shade has just been added to the same parent, so the popup must move in front of it
    // again.
    toFront();
    background_->setImage(outcome.isWin ? "images/background/end_level_victory.png"
                                        : "images/background/end_level_defeat.png");
    isVisible = true;
    StorageBox& settings = frame_.state.databox;
    // Items used up in the level are reported after a win and after a loss alike, and before a
    // win's own report is sent.
    if (settings["lastUsedItemsString"].isSet()) services_.itemRequests.sendUsedConsumables();
    outcome_ = std::move(outcome);
    if (outcome_->isWin) {
        // From here on outcome_ must be used, since the parameter has been moved from.
        showWin(*outcome_);
    } else {
        showLoss(*outcome_);
    }
    setPosition(frame_.screen.centre());
    services_.host.sendMonsterAchievements();
}

// Exactly one of the two sets is on show: the title, icons and bar, or the defeat banner. The
// fireworks belong to neither and are left alone.
void EndLevelPopup::setWinPartsVisible(bool shown) {
    title_->isVisible = shown;
    for (DisplayObject* part : winParts_) part->isVisible = shown;
    progressBar_->setVisible(shown);
    defeatTag_->isVisible = !shown;
}

// Wins are kept under the level's text and losses under the same text with "L" added, both in the
// box of the level's adventure.
void EndLevelPopup::bookCounter(const std::string& key) {
    StorageBox& adventure = frame_.state.advbox.slot(creationParams_.adventureID);
    adventure.set(key, counterValue(adventure[key]) + 1);
}

void EndLevelPopup::showWin(const BattleOutcome& outcome) {
    setWinPartsVisible(true);
    // The title starts at a quarter of its size and grows to full size within a second.
    title_->setScale(kTitleStartScale);
    frame_.engine.transitions.to(*title_, {.time = kTitleGrowMs, .xScale = 1, .yScale = 1});
    // A game killed at any moment from here on either finds the report at its next start or shows nothing of the
    // win: the win counter and the drops only come once the report is on disk.
    storeResult(outcome);
    // Must come before unlockedTowers(), which reads the wins from the adventure's box and would
    // otherwise miss this one.
    bookCounter(outcome.saveLevelText);
    // Kept in the popup until confirm() celebrates it, so it has to be filled before sendResult().
    unlocked_ = unlockedTowers(outcome);
    if (!outcome.drops.empty()) {
        placeDrops(outcome.drops);
        showDrops(outcome.drops);
    }
    sendResult();
}

// Books the loss locally and sends no level report. Drops aren't looked at here, so a loss brings
// no loot.
void EndLevelPopup::showLoss(const BattleOutcome& outcome) {
    setWinPartsVisible(false);
    const std::string lossKey = outcome.saveLevelText + "L";
    bookCounter(lossKey);
    StorageBox& adventure = frame_.state.advbox.slot(creationParams_.adventureID);
    const bool neverWon = counterValue(adventure[outcome.saveLevelText]) == 0;
    // The loss has already been booked, so the hint first appears at the second loss: the counter
    // then holds 2. A single win of the level ends the hints for it, and the level in
    // kFirstLevelLoss never gives one.
    if (neverWon && counterValue(adventure[lossKey]) > 1 && outcome.saveLevelText != kFirstLevelLoss) {
        auto& hint = parent()->add<DescriptionPopup>(frame_, DescriptionPopup::Params{
                                                                 .imagefile = "images/npc/elder_trabarg.png",
                                                                 .noFinger = true,
                                                                 .alertText = frame_.translate("Tutorial_Loss"),
                                                             });
        hint.show();
    }
}

// Hands the wins, this one included, to the progression and turns the rows it returns into icons
// for the celebration. Without a progression there is nothing to unlock and the list stays empty.
std::vector<CelebrationIcon> EndLevelPopup::unlockedTowers(const BattleOutcome& outcome) {
    if (!outcome.progression) return {};
    const StorageBox& adventure = frame_.state.advbox.slot(creationParams_.adventureID);
    std::vector<CelebrationIcon> icons;
    for (const ElementRow* row : outcome.progression->unlockNewRows(Progression::winsIn(adventure.returnData()))) {
        icons.push_back({.fileName = row->file_name,
                         .imageSheet = services_.host.towerSheet(*row),
                         .defaultFrame = row->defaultFrame,
                         .name = row->name,
                         .description = row->description,
                         .additionalInfo = row->additionalInfo});
    }
    return icons;
}

/// Loot joins the stacks of the later tabs first, then goes into the first tab; each tab that took some is saved once.
void EndLevelPopup::placeDrops(const std::vector<Item>& drops) {
    GameState& state = frame_.state;
    Bag bag(state, state.globalData.bagTabCount);
    // A set, so a tab that took several drops is still saved once.
    std::set<int> touched;
    for (const Item& drop : drops) {
        // 1 means that no later tab has taken the drop so far. The loop below stops as soon as
        // this changes, which keeps a drop from being added twice.
        int tab = 1;
        // An item without a subtype, or with a stack size of 1 or none, skips the search through
        // the later tabs.
        const bool stacks = drop.subType() && drop.subType()->stack.value_or(0) > 1;
        for (int number = 2; stacks && number <= state.globalData.bagTabCount && tab == 1; ++number) {
            // onlyStack limits the later tabs to stacks that are already there. With four tabs, a
            // stackable drop is tried in 2, 3 and 4, and the first success ends the search.
            if (bag.addItemToBag(drop, {.tab = number, .save = false, .forbidOverfill = true, .onlyStack = true})) {
                tab = number;
            }
        }
        // The first tab is asked without forbidOverfill, unlike the others, and restart() later
        // checks its overfill. A drop that is refused here too marks no tab for saving.
        if (tab == 1 && !bag.addItemToBag(drop, {.tab = 1, .save = false})) continue;
        touched.insert(tab);
    }
    for (const int tab : touched) state.localStorage.bagTab(tab).saveBox();
    // Saved after the tabs, and not at all when no drop found a place.
    if (!touched.empty()) state.lookupTable.saveBox();
}

void EndLevelPopup::showDrops(const std::vector<Item>& drops) {
    const Size view{kDropViewWidth * screenSize_.width, kDropViewHeight * screenSize_.height};
    // Aims at three rows in view. On a 1600 by 1000 screen the view is 640 by 290, so this gives
    // about 88.7.
    const double wanted = view.height / 3 - kDropSpacing;
    // Rounded down to whole columns, here 600 / 88.7 to 6. At least one is kept, since the lines
    // below divide by it.
    const int columns = std::max(1, static_cast<int>((view.width - 2 * kDropMargin) / wanted));
    // The slots are then widened to fill the row exactly: 600 / 6 makes them 100 instead of 88.7.
    const double slot = (view.width - 2 * kDropMargin) / columns;
    // Rounds up, so a part-filled last row counts: 7 drops in 6 columns need (7 + 5) / 6 = 2 rows.
    const int rows = (static_cast<int>(drops.size()) + columns - 1) / columns;
    // The view starts a little below the icons, whose centres lie at kIconRowY and whose lower
    // edges are half an icon further down.
    const double top = kIconRowY * screenSize_.height + 0.6 * kIconShare * screenSize_.height;
    add<Image>("images/background/end_level_loot.png",
               Size{view.width + 2 * kLootTrayMargin, view.height + 2 * kLootTrayMargin},
               Vec2{0, top + view.height / 2});
    auto& scroll = add<WheelScrollView>(ScrollView::Params{.position = {0, top + view.height / 2},
                                                           .size = view,
                                                           .scrollHeight = std::max(view.height, slot * rows + 60),
                                                           .horizontalScrollDisabled = true});
    for (size_t i = 0; i < drops.size(); ++i) {
        const Item& item = drops[i];
        const size_t row = i / columns;
        // Filled row by row from the left. With slots of 100, the drop with index 7 lands in
        // column 1 of row 1, at {170, 170}.
        const Vec2 centre{kDropMargin + slot * (static_cast<double>(i % columns) + 0.5),
                          kDropMargin + slot * (static_cast<double>(row) + 0.5)};
        DropSlot entry{.item = item};
        // Rarities without a background leave the Ref empty, which is why update() tests it. The
        // background goes in first, then the picture, then the frame.
        if (const std::string_view rarity = item.rarity().itemBG; !rarity.empty()) {
            entry.background = Ref<Image>(scroll.content().add<Image>(rarity, square(slot), centre));
        }
        Group& picture = addItemPicture(scroll.content(), item, slot, centre);
        entry.picture = Ref<Group>(picture);
        entry.frame = Ref<Image>(scroll.content().add<Image>("images/items/itemBox.png", square(slot), centre));
        dropSlots_.push_back(std::move(entry));
    }
}

// Writes the report under the key that restart() checks, so a win that is not yet confirmed blocks
// a new start of the level.
void EndLevelPopup::storeResult(const BattleOutcome& outcome) {
    GameState& state = frame_.state;
    // Taken before placeDrops() saves the lookup table, so the report carries the version from
    // before the loot was added.
    LevelSuccessFields fields{.updateID = state.lookupTable["updateID"].numberOr(0),
                              .experience = outcome.receivedExp,
                              .levelId = creationParams_.levelId,
                              .npcPart = npcChanges(state),
                              .endless = outcome.infinityStructure};
    // A drop without a uid still gets an empty entry, so the list stays in step with the order of
    // the drops.
    for (const Item& drop : outcome.drops) fields.dropUids.push_back(drop.uid.value_or(""));
    state.databox.set("msg_lvlSuccess", levelSuccessMessage(fields));
    // The changes may be forgotten only now that the stored report holds them. In the opposite
    // order, a stop between the two steps would lose them.
    forgetNpcChanges(state);
}

void EndLevelPopup::sendResult() {
    // The reply can arrive after the player has left for the map, so the callback reaches the
    // popup through a Ref and does nothing once it is gone.
    services_.levelResults.sendLevelSuccessMessage(
        {.onDone = [self = Ref<EndLevelPopup>(*this)](const LevelReward& reward) {
            if (self) self->confirm(reward);
        }});
}

// Fills in what only the server knows, the gains and the new level, and lets the bar run from the
// starting values in outcome_ to the ones in the reward.
void EndLevelPopup::confirm(const LevelReward& reward) {
    const int endLevel = std::max(1, reward.level);
    const int startLevel = outcome_ ? outcome_->startLvl.value_or(1) : 1;
    const double startFraction = outcome_ ? outcome_->startExpProgress.value_or(0) : 0;
    // The reward's experience as a share of 50 * (level + 1), capped at a full bar. At level 3
    // with 100 experience this is 100 / 200 = 0.5.
    const double endFraction = std::min(1.0, reward.experience / (50.0 * (endLevel + 1)));
    numberStartLvl_->setText(numberText(startLevel));
    numberEndLvl_->setText(numberText(startLevel + 1));
    experienceCounter_->setText("+" + numberText(reward.experienceGained));
    diamondCounter_->setText("+" + numberText(reward.diamondsGained));
    // One millisecond puts the bar at its starting share almost at once. The visible filling is
    // started from the callback, so it begins from there.
    progressBar_->goTo(startFraction, 1, [this, startLevel, startFraction, endLevel, endFraction] {
        if (endLevel > startLevel) {
            // A new level was reached, so the bar first fills up completely and levelUp() takes
            // over. Starting at 0.4, this takes 0.6 * 3000 = 1800 ms.
            progressBar_->goTo(1, (1 - startFraction) * kBarFillMs, [this, startLevel, endLevel, endFraction] {
                levelUp(startLevel + 1, endLevel, endFraction);
            });
        } else {
            progressBar_->goTo(endFraction, endFraction * kBarFillMs);
        }
    });
    // Opened without waiting for the bar, and added to the parent so that it isn't a part of this
    // popup.
    if (!unlocked_.empty()) {
        parent()
            ->add<CelebrationPopup>(
                frame_,
                CelebrationPopup::Params{.alertText = frame_.translate("pop_congratzUnlocked"), .itemList = unlocked_})
            .show();
    }
}

// Shows the given level as reached and calls itself until it gets to endLevel. From level 3 to 5
// it runs for 4, where the bar fills completely, and then for 5, where it stops at endFraction.
void EndLevelPopup::levelUp(int level, int endLevel, double endFraction) {
    for (const Ref<Sprite>& firework : fireworks_) {
        // Each firework gets its own random delay of up to half a second, so they don't go off
        // together. The timer holds a Ref, tested when it fires.
        frame_.engine.timers.after(*this, frame_.state.random.whole(1, kFireworkMaxDelay), [firework] {
            if (!firework) return;
            firework->isVisible = true;
            firework->setSequence("starExplosion");
            firework->play();
        });
    }
    // Empties the bar before the numbers move on, so the new level's filling starts from nothing.
    progressBar_->reset();
    numberStartLvl_->setText(numberText(level));
    numberEndLvl_->setText(numberText(level + 1));
    if (level < endLevel) {
        progressBar_->goTo(1, kBarFillMs,
                           [this, level, endLevel, endFraction] { levelUp(level + 1, endLevel, endFraction); });
    } else {
        progressBar_->goTo(endFraction, endFraction * kBarFillMs);
    }
}

// Takes drops off the display once they have left the bag, for example after a sale. A drop taken
// off stays off, because its entry loses its item and is skipped from then on.
void EndLevelPopup::update() {
    Bag bag(frame_.state, frame_.state.globalData.bagTabCount);
    const auto inBag = [&](const Item& item) {
        // Without a uid the item can't be looked up, so it counts as still there and stays on
        // show.
        if (!item.uid) return true;
        // Goes through all tabs and compares uids rather than places, since the player may have
        // moved the item. Tabs and slots both count from 1.
        for (int number = 1; number <= frame_.state.globalData.bagTabCount; ++number) {
            const SlotRange tab = bag.tab(number);
            for (int slot = 1; slot <= tab.size(); ++slot) {
                if (const auto held = tab.itemAt(slot); held && held->uid == item.uid) return true;
            }
        }
        return false;
    };
    for (DropSlot& slot : dropSlots_) {
        if (!slot.item || inBag(*slot.item)) continue;
        // The entry itself remains in dropSlots_. Clearing its item is what takes it out of
        // shownDropCount().
        slot.item.reset();
        if (slot.background) slot.background->isVisible = false;
        if (slot.frame) slot.frame->isVisible = false;
        if (slot.picture) slot.picture->isVisible = false;
    }
}

int EndLevelPopup::shownDropCount() const {
    return static_cast<int>(
        std::ranges::count_if(dropSlots_, [](const DropSlot& slot) { return slot.item.has_value(); }));
}

// Goes through three conditions in turn and starts the level again only when none holds. The first
// one that applies shows its alert and ends the attempt, so the player never gets two alerts at
// once.
void EndLevelPopup::restart() {
    GameState& state = frame_.state;
    const auto alert = [this](std::string text) {
        parent()->add<AlertPopup>(frame_, AlertPopup::Params{.alertText = std::move(text)}).show();
    };
    // Only the first tab is checked, the one that placeDrops() lets overfill.
    if (state.localStorage.bagTab(1)["overfilledBagSpace"].numberOr(0) > 0) {
        return alert("Your bag is overflowing!\nSell some items first.");
    }
    // The report from storeResult() is still waiting. It is sent once more, and the player can
    // press the button again after it has been settled.
    if (state.databox["msg_lvlSuccess"].isSet()) {
        services_.levelResults.sendLevelSuccessMessage();
        return alert("Your last level completion is not yet synced with the server.");
    }
    if (state.databox["use_items_string"].isSet()) {
        services_.itemRequests.itemRequestAllowed(true);
        return alert("Your consumable item state is not synced with the server.");
    }
    // The same parameters that this popup was made with, so the same level starts in the same
    // adventure.
    services_.host.restartLevel(creationParams_);
}

}  // namespace drunvald
