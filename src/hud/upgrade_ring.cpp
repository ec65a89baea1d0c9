/*
 * Makes the controls of the ring and of the side column once, then places and fills them for the
 * element that is selected. Each choice, and the sale too, takes two steps: the first press
 * selects the element again and uncovers a check mark, and the check mark carries the order out.
 * The layout methods take the chosen row from `selection_` and the element from `element_`, and
 * they mostly switch controls on, so what an earlier selection left visible has to be hidden
 * before them. The ring comes before the side buttons, because placing the choices raises
 * `largestX_`, from which the side column takes its place.
 */
#include <array>
#include <cmath>

#include "board/grid/element_ids.h"
#include "board/stage/tower.h"
#include "combat/sprites/sprite_catalogue.h"
#include "engine/core/numbers.h"
#include "frame/ui/description_popup.h"
#include "hud/upgrade_overlay.h"

namespace drunvald {
namespace {

constexpr double kChoiceShare = 0.8;
constexpr double kBuildingChoiceShare = 0.6;
constexpr Size kBadgeShare{0.4, 0.25};
// Up and to the right of the centre, since y grows downwards.
constexpr Vec2 kBadgePlace{0.35, -0.35};
constexpr double kPriceFontShare = 0.2;
constexpr double kDisabledExposure = -0.9;

/// In cells from the element's centre: one choice straight above, up to four in the corners, up to eight also above,
/// left, right and below, further out.
constexpr Vec2 kOnlyPlace{0, -1.3};
constexpr double kCorner = 1.1;
constexpr double kFarSide = 1.65;
// The order matters: the upgrade at index i of a row takes place i, running upper left, upper
// right, lower left, lower right, then above, left, right and below.
constexpr std::array<Vec2, 8> kPlaces = {Vec2{-kCorner, -kCorner}, Vec2{kCorner, -kCorner}, Vec2{-kCorner, kCorner},
                                         Vec2{kCorner, kCorner},   Vec2{0, -kFarSide},      Vec2{-kFarSide, 0},
                                         Vec2{kFarSide, 0},        Vec2{0, kFarSide}};
constexpr std::size_t kCornerCount = 4;

constexpr double kNearRingOffset = 1.1;
constexpr double kFarRingOffset = 1.6;
constexpr double kDescriptionGap = 0.5;
// Added after the scaling by the cell size, so unlike the offsets above it does not grow with the
// cells.
constexpr double kDescriptionMargin = 3;

constexpr double kSellPlace = 1.3;
constexpr Size kSideButtonShare{1.5, 1.25};
// Counted from the centre of the rightmost choice, not from its edge. The backdrop reaches half a
// cell out, so a tenth of a cell stays free between the two.
constexpr double kSideButtonGap = 0.6;
constexpr double kTargetingFont = 0.2;
constexpr double kRageFont = 0.25;
constexpr double kAmmunitionFont = 0.18;
constexpr double kRageReach = 2.5;
/// Where a support tower has no reach of its own, in cells; the guardian may stand a little further out.
constexpr double kAmmunitionReach = 2;
// Added to either reach: a tower that reaches 3 cells serves a guardian closer than 3.25, and one
// without a reach serves a guardian closer than 2.25.
constexpr double kAmmunitionSlack = 0.25;

constexpr Size kRageBarShare{1, 0.25};
constexpr double kRageBarPlace = 0.65;
constexpr Color kRageBarBack{0.1, 0.1, 0.1, 0.6};
constexpr double kRageTextShare = 0.6;

constexpr const char* kLockedText = "Tower is not unlocked yet!";

}  // namespace

// layoutRing later finds a control by the address of its row, so the tables must hand out the same
// row objects here as findItemByID does there.
void UpgradeOverlay::makeChoices() {
    for (const ElementRow& row : advancedItems()) makeChoice(row);
    for (const ElementRow& row : basicItems()) {
        // A basic row without upgrades gets no control; layoutRing passes over a row that has
        // none.
        if (!row.upgrades.empty()) makeChoice(row);
    }
}

// The parts are added from back to front: backdrop, picture, check mark, badge, price. The row is
// kept by address and the callbacks keep the control by reference, so both must outlive the
// buttons.
void UpgradeOverlay::makeChoice(const ElementRow& row) {
    const double b = block();
    ChoiceControl& choice = choices_.emplace_back(ChoiceControl{.row = &row});
    Group& group = add<Group>();
    choice.group = &group;
    Image& background = group.add<Image>("images/icons/icon_background.png", square(b));
    // With cells of 100 a town building's picture is 60 wide and a tower's 80, on the same
    // backdrop of 100.
    const double side = (isTownBuildingId(row.id) ? kBuildingChoiceShare : kChoiceShare) * b;
    Button::Params look{.size = square(side),
                        .insensitiveIntensity = kDisabledExposure,
                        .alwaysPressable = true,
                        .onRelease = [this, &choice] { choose(choice); },
                        .onBlockedRelease =
                            [this, &choice] {
                                // A row held back by a special lock gets no padlock of its own
                                // from showLock, so the padlock's visibility decides whether there
                                // is a reason to tell.
                                if (choice.lock && choice.lock->isVisible) infoBox({.text = lockText(*choice.row)});
                            },
                        .onHover = [this, &choice] { choose(choice); }};
    // A picture file wins over a sprite sheet when a row names both.
    if (!row.file_name.empty()) {
        look.defaultFile = blockImagePath(row.file_name);
    } else if (row.sprite) {
        look.sheet = &board_.field.services.sprites.sheet(*row.sprite);
    }
    choice.button = &group.add<Button>(frame_, std::move(look));
    choice.toggle = &group.add<Button>(
        frame_, Button::Params{.size = square(kChoiceShare * b),
                               .defaultFile = "images/check.png",
                               .onRelease = [this, &choice] { confirmedAdvancedItem(*choice.row); }});
    // The badge lies over the check mark, so that the price stays readable while the choice waits for its confirmation.
    const Vec2 badge{kBadgePlace.x * b, kBadgePlace.y * b};
    choice.priceBadge = &group.add<Image>("images/talents/talentCountBG.png",
                                          Size{kBadgeShare.width * b, kBadgeShare.height * b}, badge);
    choice.priceText = &group.add<Text>(
        {.position = badge, .font = kButtonFont, .fontSize = kPriceFontShare * b, .color = kFontColor});
    for (DisplayObject* part : std::initializer_list<DisplayObject*>{&background, choice.priceBadge, choice.priceText})
        choice.button->addSensitivityElement(*part);
    // The whole group is entered, since it holds both the picture and the check mark that take
    // turns in choose, and the padlock that may join later.
    hitList_.push_back(&group);
}

Button& UpgradeOverlay::makeSideButton(std::string label, double fontSize, Button::Callback onRelease) {
    const double b = block();
    Button& button =
        add<Button>(frame_, Button::Params{.size = {kSideButtonShare.width * b, kSideButtonShare.height * b},
                                           .defaultFile = "images/icons/icon_background.png",
                                           .label = std::move(label),
                                           .labelShadow = kInkColor,
                                           .fontSize = fontSize * b,
                                           .onRelease = std::move(onRelease)});
    hitList_.push_back(&button);
    return button;
}

void UpgradeOverlay::makeSideControls() {
    targetingButton_ = &makeSideButton(frame_.translate("Targeting"), kTargetingFont, [this] { changeTargeting(); });
    rageButton_ = &makeSideButton(frame_.translate("Transfer_Rage"), kRageFont, [this] { transferRage(); });
    // The label stays empty until layoutSideButtons writes the current price into it.
    ammoButton_ = &makeSideButton("", kAmmunitionFont, [this] { refillAmmunition(); });
    makeRageBar();
}

// The icon only arms the sale; the check mark that armSale uncovers is what sells. The price shows
// a dash until layoutSellControl works out the refund.
void UpgradeOverlay::makeSellControl() {
    const double b = block();
    Group& group = add<Group>();
    sellGroup_ = &group;
    sellIcon_ = &group.add<Button>(frame_, Button::Params{.size = square(b),
                                                          .defaultFile = "images/icons/sell_icon.png",
                                                          .onRelease = [this] { armSale(); }});
    sellCheck_ = &group.add<Button>(frame_, Button::Params{.size = square(kChoiceShare * b),
                                                           .defaultFile = "images/check.png",
                                                           .onRelease = [this] { board_.sellCurrentElement(); }});
    const Vec2 badge{kBadgePlace.x * b, kBadgePlace.y * b};
    group.add<Image>("images/talents/talentCountBG.png", Size{kBadgeShare.width * b, kBadgeShare.height * b}, badge);
    sellPrice_ = &group.add<Text>(
        {.text = "-", .position = badge, .font = kButtonFont, .fontSize = kPriceFontShare * b, .color = kFontColor});
    hitList_.push_back(&group);
}

// The fill lies between the dark backing and the frame, with the numbers on top of all three.
void UpgradeOverlay::makeRageBar() {
    const double b = block();
    const Size size{kRageBarShare.width * b, kRageBarShare.height * b};
    Group& group = add<Group>(Vec2{0, kRageBarPlace * b});
    group.add<Rect>(Vec2{}, size, kRageBarBack);
    rageBar_ = {.group = &group,
                .fill = &group.add<Image>("images/background/statusBarRageTube.png", size, Vec2{-size.width / 2, 0}),
                .width = size.width};
    // Anchored at its left edge, the fill shrinks towards the left: a bar 100 wide at a share of
    // 0.4 covers -50 to -10. With a centred anchor it would start half a width too far left.
    rageBar_.fill->anchorX = 0;
    group.add<Image>("images/background/statusBarBox.png", size);
    rageBar_.text = &group.add<Text>({.font = kButtonFont,
                                      .fontSize = kRageTextShare * size.height,
                                      .color = kFontColor,
                                      .align = TextAlign::Center});
}

void UpgradeOverlay::layoutRing() {
    const ElementRow* row = selection_;
    if (!row || row->upgrades.empty() || scene_.editorMode()) return;
    // In the town a row opens a ring only if it is marked for it.
    if (scene_.isTown() && !row->upgradeInTown) return;
    const double b = block();
    const double ring = row->upgrades.size() > kCornerCount ? kFarRingOffset : kNearRingOffset;
    // With cells of 64, up to four upgrades give (1.1 + 0.5) * 64 + 3 = 105.4, and five or more
    // give (1.6 + 0.5) * 64 + 3 = 137.4.
    descriptionOffset_ = (ring + kDescriptionGap) * b + kDescriptionMargin;
    for (std::size_t i = 0; i < row->upgrades.size(); ++i) {
        const ElementRow* target = findItemByID(row->upgrades[i]);
        auto found = std::ranges::find(choices_, target, &ChoiceControl::row);
        // A skipped upgrade still counts and keeps its index, so its place stays empty and the
        // others do not move up. If one of two is skipped, the other stands in its corner, not
        // straight above.
        if (!target || found == choices_.end()) continue;
        placeChoice(*found, i, row->upgrades.size());
    }
}

void UpgradeOverlay::placeChoice(ChoiceControl& choice, std::size_t index, std::size_t count) {
    // No row has more than eight upgrades; a ninth would have no place.
    if (index >= kPlaces.size()) return;
    const double b = block();
    // With cells of 64 a lone choice stands at (0, -83), and the second of several at (70, -70).
    const Vec2 place = count == 1 ? kOnlyPlace : kPlaces[index];
    choice.group->setPosition({roundHalfUp(place.x * b), roundHalfUp(place.y * b)});
    // This only ever raises the value, so it has to be reset before a new ring is laid out. A lone
    // choice has x = 0 and adds nothing to a value of zero or more.
    largestX_ = std::max(largestX_, choice.group->x);
    // choose hides the button in favour of the check mark; a new layout brings it back.
    choice.button->isVisible = true;
    showPrice(choice);
    choice.group->isVisible = true;
    choice.group->toFront();
    showLock(choice);
}

// Scraps come before diamonds, and a scrap price of zero still counts as a price. The guardian's
// multiplier applies to scraps alone: 75 at 0.9 is 67.5 and shows as 68. A row without a cost, or
// with neither currency, keeps the text it had.
void UpgradeOverlay::showPrice(ChoiceControl& choice) {
    const CostRow* cost = findCostByID(choice.row->costID);
    if (!cost) return;
    if (cost->metalScraps) {
        choice.priceText->setText(numberText(roundHalfUp(*cost->metalScraps * board_.guardian.costMultiplier())));
    } else if (cost->diamonds) {
        const bool gift = choice.row->id == kMarketId && scene_.isMarketFree();
        choice.priceText->setText(numberText(gift ? 0 : roundHalfUp(*cost->diamonds)));
    }
}

// There are three outcomes: an unlocked row is enabled; one locked by progress is disabled and
// wears the padlock; one under a special lock is disabled without a padlock, even if progress has
// unlocked it.
void UpgradeOverlay::showLock(ChoiceControl& choice) {
    const ElementId id = choice.row->id;
    const bool special = board_.progression.specialLock(id);
    const bool unlocked = board_.progression.unlocked(id) && !special;
    choice.button->setEnabled(unlocked);
    if (!unlocked && !special && !choice.lock) {
        // Half the size of the group's backdrop.
        Image& lock = choice.group->add<Image>("images/buttons/padlock_locked.png", square(block() / 2),
                                               choice.priceBadge->position());
        lock.onTouch([this](const TouchEvent& touch) {
            // Only the start of a touch opens the box, so moving or lifting the finger does not
            // open it again.
            if (touch.phase == TouchPhase::Began) infoBox({.text = frame_.translate(kLockedText)});
            return true;
        });
        choice.lock = &lock;
    }
    // The padlock is kept once made and only shown or hidden, so it disappears at the next layout
    // after the row is unlocked.
    if (choice.lock) choice.lock->isVisible = !unlocked && !special;
}

std::string UpgradeOverlay::lockText(const ElementRow& row) const {
    std::string text = frame_.translate(kLockedText);
    // Only a requirement to win a level adds a second line that names it; other kinds get the
    // plain text.
    if (row.req.kind == Requirement::Kind::Win) {
        text += "\n" + frame_.translate("requires") + " " + frame_.state.texts.getReqLevelText(row.req.key);
    }
    return text;
}

// Null when the element has gone or is no tower; the callers here all test for it.
Tower* UpgradeOverlay::selectedTower() const {
    BoardElement* element = element_.get();
    return element ? element->asTower() : nullptr;
}

double UpgradeOverlay::guardianDistance() const {
    const BoardElement* element = element_.get();
    // Without an element the distance is infinite, so every test against a reach fails.
    return element ? distance(guardian_.position(), element->position()) : INFINITY;
}

// Needs the `largestX_` of the finished ring. Rage and ammunition are offered only at a tower
// whose row allows the rage dump; the target mode depends on the tower alone.
void UpgradeOverlay::layoutSideButtons() {
    Tower* tower = selectedTower();
    if (!tower || !targetingButton_) return;
    const double b = block();
    // The result is the centre of the column. With cells of 64 and a ring edge of 70, the rounded
    // part is 108 and half a button adds 48, which gives 156.
    const double x = roundHalfUp(largestX_ + kSideButtonGap * b) + kSideButtonShare.width * b / 2;
    const double d = guardianDistance();
    const bool rageDump = tower->columns.allowRageDump;

    const std::optional<double> rage = guardian_.rage();
    const bool showsRage = guardian_.maxRage() > 0 && rage && rageDump;
    if (showsRage) {
        updateRageBar();
        rageButton_->isVisible = true;
        // A guardian with no rage left, or too far away, still sees the button, but disabled.
        rageButton_->setEnabled(*rage > 0 && d < kRageReach * b);
        StorageBox& settings = frame_.state.databox;
        if (settings["tut_rage_shown"].isNull() && sceneGroup_) {
            // Noted before the popup opens, so that later layouts do not open it again. Without a
            // scene group nothing is noted and the hint stays due.
            settings.set("tut_rage_shown", true);
            sceneGroup_
                ->add<DescriptionPopup>(frame_,
                                        DescriptionPopup::Params{.imagefile = "images/icons/rage_button.png",
                                                                 .alertText = frame_.translate("Tutorial_rage")})
                .show();
        }
    }
    const std::optional<double> energy = guardian_.energy();
    const bool showsAmmunition = energy && rageDump && guardian_.hasAmmunitionSkills();
    if (showsAmmunition) {
        const double cost = guardian_.getAmmoRefreshingCost();
        ammoButton_->setLabel(frame_.translate("Refill_Ammunition", {.val = numberText(cost)}));
        ammoButton_->isVisible = true;
        const double reach = tower->range_p() > 0 ? tower->range_p() : kAmmunitionReach * b;
        // The price must lie strictly below the energy: at a cost of 50, an energy of 50 is not
        // enough.
        ammoButton_->setEnabled(cost < *energy && d < reach + kAmmunitionSlack * b);
    }
    // One alone stands on the element's centre line; both share it, one above the other.
    const double half = kSideButtonShare.height * b / 2;
    // With cells of 64 half a button is 40, so the two centres lie at -40 and 40 and the buttons
    // meet on the centre line.
    const bool both = showsRage && showsAmmunition;
    rageButton_->setPosition({x, both ? -half : 0});
    ammoButton_->setPosition({x, both ? half : 0});

    if (tower->targetingMode) {
        targetingButton_->setPosition({x, 0});
        targetingButton_->setLabel(frame_.translate("Targeting") + "\n" +
                                   frame_.translate(targetingModeName(*tower->targetingMode)));
        targetingButton_->isVisible = true;
    }
}

void UpgradeOverlay::layoutSellControl() {
    const ElementRow* row = selection_;
    const BoardElement* element = element_.get();
    if (!row || !row->costID || scene_.editorMode() || row->cannot_be_sold || isBuilding_ || !element) return;
    sellGroup_->setPosition({0, roundHalfUp(kSellPlace * block())});
    sellIcon_->isVisible = true;
    // Every layout takes the check mark away, which disarms a sale that was not confirmed.
    sellCheck_->isVisible = false;
    sellCheck_->setShine(false);
    // The refund is a share of all that was accumulated on the element: 150 at 0.75 is 112.5 and
    // shows as 113.
    sellPrice_->setText(numberText(roundHalfUp(element->accumulatedCosts * board_.guardian.refundMultiplier())));
    sellGroup_->isVisible = true;
    sellGroup_->toFront();
}

void UpgradeOverlay::choose(ChoiceControl& choice) {
    // Selecting again must come before the swap below, because placeChoice makes the picture
    // visible and would lay it beside the check mark.
    if (BoardElement* selected = selectedItem_.get()) elementSelected(*selected, std::nullopt);
    choice.button->isVisible = false;
    choice.toggle->isVisible = true;
    choice.toggle->setShine(true);
    selectedAdvancedItem(*choice.row);
}

// In the town the scene builds from the row itself; elsewhere the board takes only its id and
// upgrades the current element.
void UpgradeOverlay::confirmedAdvancedItem(const ElementRow& row) {
    if (scene_.isTown()) {
        scene_.buildBuilding(row);
    } else {
        board_.upgradeCurrentElement(row.id);
    }
}

void UpgradeOverlay::armSale() {
    // Must come first, since layoutSellControl hides the check mark that the next line shows.
    if (BoardElement* element = element_.get()) elementSelected(*element, std::nullopt);
    sellCheck_->isVisible = true;  // made over the icon and under the price
}

void UpgradeOverlay::changeTargeting() {
    Tower* tower = selectedTower();
    if (!tower || !tower->targetingMode) return;
    tower->changeTargetingMode();
    targetingButton_->setLabel(frame_.translate("Targeting") + "\n" +
                               frame_.translate(targetingModeName(*tower->targetingMode)));
}

// Moves as much rage as the tower has room for, and the sum stays the same. At 80 of 100 with a
// guardian holding 50, the tower fills up and the guardian keeps 30; a guardian holding 15 is
// emptied and the tower rises to 95.
void UpgradeOverlay::transferRage() {
    Tower* tower = selectedTower();
    const std::optional<double> rage = guardian_.rage();
    if (!tower || !(guardian_.maxRage() > 0) || !rage || !(*rage > 0)) return;
    const double room = tower->maxRage - tower->rage;
    if (room < *rage) {
        guardian_.setRage(*rage - room);
        tower->rage += room;
    } else {
        tower->rage += *rage;
        guardian_.setRage(0);
    }
    update();
    guardian_.updateStats();
}

void UpgradeOverlay::refillAmmunition() {
    if (!selectedTower() || !guardian_.isAlive()) return;
    // The display is refreshed only when the guardian reports that the refill took place.
    if (guardian_.refreshAmmunition()) update();
}

void UpgradeOverlay::updateRageBar() {
    Tower* tower = selectedTower();
    if (!tower) return;
    rageBar_.group->isVisible = true;
    // This writes to the tower itself, not only to the display, so a negative rage ends here.
    if (tower->rage <= 0) tower->rage = 0;
    // A tower that can hold no rage counts as empty, which avoids a division by zero.
    const double share = tower->maxRage > 0 ? std::clamp(tower->rage / tower->maxRage, 0.0, 1.0) : 0;
    rageBar_.fill->isVisible = share > 0;
    // Only the width follows the share: 30 of 120 on a bar 64 wide gives 16.
    rageBar_.fill->setSize({std::max(share * rageBar_.width, 0.0), rageBar_.fill->height()});
    rageBar_.text->setText(numberText(roundHalfUp(tower->rage)) + "/" + numberText(roundHalfUp(tower->maxRage)));
}

}  // namespace drunvald
