/*
 * Lets the player choose the path, gender and name of a new guardian, beside a live figure that is
 * rebuilt after each choice of path or gender. create() reads the entry parameters and the kept
 * input, builds the controls and calls update(), which makes the figure, its animation timer and
 * the button highlights from path_ and gender_. onStart() checks the name and sendCreation() sends
 * the command; only an OK reply fills the slot, through storeNewGuardian(), and leads on to the
 * level selection.
 */
#include "online/ui/guardian_creation_scene.h"

#include <algorithm>

#include "frame/state/string_operations.h"
#include "frame/ui/standard_buttons.h"
#include "items/item_keys.h"
#include "talents/talent_trees.h"

namespace drunvald {
namespace {

// Width over height: 16:9, about 1.78, counts as wide, while 4:3, about 1.33, does not.
constexpr double kWideScreen = 1.5;
/// The screen height for which the guardian has its cell of `GuardianPreview::kBlockSize`.
constexpr double kDesignHeight = 720;
constexpr int kWeaponSlot = 13;
// Both limits are inclusive, so 3 and 12 pass while 2 and 13 fail.
constexpr size_t kLongestName = 12;
constexpr size_t kShortestName = 3;
/// Shares of the screen's height.
constexpr double kColumnX = 0.32;
// With three paths the rows lie at 0.32, 0.43 and 0.54, and the gender boxes one step further at
// 0.65. A fourth path would push those boxes to 0.76, onto the name field.
constexpr double kFirstChoiceY = 0.32;
constexpr double kChoiceStep = 0.11;
constexpr double kCheckBoxSize = 0.1;
constexpr double kFieldY = 0.76;
constexpr double kStartY = 0.9;
constexpr Size kFieldShare{0.5, 0.07};
constexpr double kStandRise = 0.05;
constexpr double kStandGap = 0.03;
/// Of the screen's width.
constexpr Size kTitleShare{0.32, 0.064};

}  // namespace

// The order of the checks decides which message the player sees: a lone "!" is reported as
// punctuation, not as too short, and "a b" passes both length limits before it fails on its space.
// The ban on punctuation also keeps out the semicolon, which separates the fields of the command
// in sendCreation().
std::optional<std::string> guardianNameProblem(std::string_view name, const Texts& texts) {
    if (std::ranges::any_of(name, isAsciiPunctuation)) return "Punctuation not allowed!";
    if (name.empty()) return texts.translate("ChooseName");
    if (name.size() > kLongestName) return texts.translate("NameTooLong");
    if (name.size() < kShortestName) return texts.translate("NameTooShort");
    if (name.find(' ') != std::string_view::npos) return texts.translate("NoSpaceAllwd");
    return std::nullopt;
}

// Without talent previews talents_ stays null: addBottom() then makes no talents button and
// openTalents() does nothing.
GuardianCreationScene::GuardianCreationScene(Group& parent, Frame& gameFrame, Requests& serverRequests)
    : OnlineScene(parent, gameFrame, serverRequests) {}

GuardianCreationScene::GuardianCreationScene(Group& parent, Frame& gameFrame, Requests& serverRequests,
                                             TalentPreviews& talents)
    : OnlineScene(parent, gameFrame, serverRequests), talents_(&talents) {}

// The order matters. takeEntry() settles the slot before the box is selected, and also the path
// and gender that the first update() shows. That update() needs the stand and the choice buttons
// to exist already.
void GuardianCreationScene::create() {
    GameScene::create();
    takeEntry();
    frame.state.advbox.setAdvbox(adventureId_);
    // update() returns at once while this is false, so it must be set before the first figure is
    // built.
    isAlive_ = true;
    addBackground();
    stand_ = &add<Group>();
    addChoices();
    addBottom();
    nameField_->restoreInput(keptInputOnEntry()["name"]);
    update();
    // Comes after update() because the position depends on the figure's width. Later figures are
    // added to the same stand and so appear at this place.
    placeStand();
}

// The slots hand over the slot alone; the scene built again in this one's place hands over a table, with the choice.
void GuardianCreationScene::takeEntry() {
    if (const auto* slot = params<AdventureId>()) adventureId_ = *slot;
    // A table without the id leaves the slot as it was.
    if (const Value* table = params<Value>()) adventureId_ = (*table)["adventureID"].intOr(adventureId_);
    const Value& kept = keptInputOnEntry();
    const std::string path = kept["path"].stringOr("");
    // A missing or unknown name matches nothing, so the default path stays; the gender below works
    // the same way.
    for (const GuardianPath each : kPaths) {
        if (guardianPathName(each) == path) path_ = each;
    }
    for (const Gender each : {Gender::Female, Gender::Male}) {
        if (genderName(each) == kept["gender"].stringOr("")) gender_ = each;
    }
}

Value GuardianCreationScene::keptInput() const {
    // The field is null until addBottom() has run; until then the name is kept as an empty value.
    return Value::object({{"path", std::string(guardianPathName(path_))},
                          {"gender", std::string(genderName(gender_))},
                          {"name", nameField_ ? nameField_->keptInput() : Value()}});
}

/// Above the centre; on a narrow screen such as 4:3 it moves right, out of the column of choices.
void GuardianCreationScene::placeStand() {
    const Size screen = frame.screen.size();
    const Button& column = *pathButtons_.front();
    const double columnRight = column.x + column.width() / 2;
    // At 960 by 720 the column is centred at 230.4 and, with buttons 288 wide, ends at 374.4.
    // Adding the gap of 21.6 gives 396, so the figure leaves the centre at 480 once half its width
    // exceeds 84.
    const double leastX = columnRight + kStandGap * screen.height + guardian_->width() / 2;
    stand_->setPosition({std::max(screen.width / 2, leastX), (0.5 - kStandRise) * screen.height});
}

void GuardianCreationScene::addBackground() {
    const Size screen = frame.screen.size();
    const bool isWide = screen.width / screen.height >= kWideScreen;
    add<Image>(isWide ? "images/background/bb_mobile.png" : "images/background/bb.png", screen, frame.screen.centre());
    // Both sides are taken from the screen's width, which keeps the box at 5 to 1 on any screen
    // shape.
    const Size box{kTitleShare.width * screen.width, kTitleShare.height * screen.width};
    const Vec2 at{screen.width / 2, 0.1 * screen.height};
    add<Image>("images/background/classSelectionTitleBox.png", box, at);
    add<Text>({.text = frame.translate("NewAdventure"),
               .position = at,
               .font = kHeadingFont,
               .fontSize = 0.45 * box.height,
               .color = kFontColor,
               .align = TextAlign::Center})
        .shrinkToFit({0.85 * box.width, 0});
}

void GuardianCreationScene::addChoices() {
    const double h = frame.screen.height();
    const double x = kColumnX * h;
    add<Text>({.text = frame.translate("ChoosePath"),
               .position = {x, (kFirstChoiceY - kChoiceStep) * h},
               .font = kHeadingFont,
               .fontSize = 0.05 * h,
               .color = kFontColor,
               .align = TextAlign::Center})
        .shrinkToFit({0.5 * h, 0});
    for (size_t i = 0; i < kPaths.size(); ++i) {
        const GuardianPath path = kPaths.at(i);
        pathButtons_.at(i) = &add<Button>(frame, {.position = {x, (kFirstChoiceY + kChoiceStep * i) * h},
                                                  .size = {0.4 * h, 0.09 * h},
                                                  .defaultFile = "images/buttons/play2.png",
                                                  .overFile = "images/buttons/play2-over.png",
                                                  .toggleFile = "images/buttons/play2-selected.png",
                                                  .label = frame.translate(guardianPathName(path)),
                                                  .fontSize = 0.04 * h,
                                                  .onRelease = [this, path] { choosePath(path); }});
    }
    // The row after the last path: its place follows the number of paths.
    const double genderY = (kFirstChoiceY + kChoiceStep * kPaths.size()) * h;
    const auto genderBox = [&](Gender gender, const char* file, double dx) {
        return &add<Button>(frame, {.position = {x + dx * h, genderY},
                                    .size = square(kCheckBoxSize * h),
                                    .defaultFile = file,
                                    .overIntensity = 0.3,
                                    .toggleIntensity = 0.4,
                                    .toggleSizeMulti = 1.2,
                                    .onRelease = [this, gender] { chooseGender(gender); }});
    };
    female_ = genderBox(Gender::Female, "images/buttons/checkbox_female.png", -0.07);
    male_ = genderBox(Gender::Male, "images/buttons/checkbox_male.png", 0.07);
}

void GuardianCreationScene::addBottom() {
    const Size screen = frame.screen.size();
    const double h = screen.height;
    const Size field{kFieldShare.width * h, kFieldShare.height * h};
    const Vec2 fieldAt{screen.width / 2, kFieldY * h};
    nameField_ = &add<TextField>(frame, {.position = fieldAt,
                                         .size = field,
                                         .placeholder = frame.translate("Name"),
                                         .onInput = [this](InputPhase phase) {
                                             // Other phases, such as typing, must not start the
                                             // creation.
                                             if (phase != InputPhase::Submitted) return;
                                             frame.state.sounds.play("tap");  // the Start button taps by itself
                                             onStart();
                                         }});
    if (talents_) {
        talentsButton_ = &newDefaultButton(frame, {.group = *this, .screenHeight = h}, "Talents",
                                           fieldAt + Vec2{field.width / 2 + 0.13 * h, 0}, [this] { openTalents(); });
    }
    add<Button>(frame, {.position = {screen.width / 2, kStartY * h},
                        .size = {0.3 * h, 0.1 * h},
                        .defaultFile = "images/buttons/play2.png",
                        .overFile = "images/buttons/play2-over.png",
                        .label = frame.translate("Start"),
                        .fontSize = 0.045 * h,
                        .onRelease = [this] { onStart(); }});
    newBackButton(frame, {.group = *this, .screenHeight = h},
                  [this] { frame.engine.scenes.gotoScene(kNameOfSlots, {.effect = SceneEffect::SlideRight}); });
}

Button& GuardianCreationScene::pathButton(GuardianPath path) const {
    // The buttons lie in the order of kPaths, so the index found there fits both arrays. A path
    // missing from kPaths would give the index 3, for which at() throws.
    const auto at = std::ranges::find(kPaths, path) - kPaths.begin();
    return *pathButtons_.at(static_cast<size_t>(at));
}

void GuardianCreationScene::willHide() {
    // Cleared first, so that an update() arriving late from a request or a closed alert builds no
    // new figure in a scene that is going away.
    isAlive_ = false;
    removeGuardian();
    if (nameField_->isActive()) nameField_->deactivate();
}

// May be called when there is no figure, as the first update() does. The timer is cancelled before
// the figure goes, and the pointer is cleared because switchAnimation() and openTalents() test it.
void GuardianCreationScene::removeGuardian() {
    animationTimer_.cancel();
    if (!guardian_) return;
    guardian_->pauseAnimation();
    guardian_->remove();
    guardian_ = nullptr;
}

void GuardianCreationScene::update() {
    if (!isAlive_) return;
    removeGuardian();
    // The figure grows with the screen: a height of 720 gives a cell of 400, a height of 1080 one
    // of 600.
    const double blockSize = GuardianPreview::kBlockSize * frame.screen.height() / kDesignHeight;
    guardian_ = stand_->add<GuardianPreview>(
        frame, {.path = path_, .gender = gender_, .blockSize = blockSize, .adventureID = adventureId_});
    // Plays at once, since the timer fires only after its first period. That period of 3000 ms
    // outlasts the longest sequence, 2000 ms, so each can finish.
    switchAnimation();
    animationTimer_ = frame.engine.timers.every(*guardian_, kAnimationPeriod, [this] { switchAnimation(); });
    showChoice();
}

void GuardianCreationScene::showChoice() {
    for (const GuardianPath path : kPaths) pathButton(path).setToggle(path == path_);
    female_->setToggle(gender_ == Gender::Female);
    male_->setToggle(gender_ == Gender::Male);
}

void GuardianCreationScene::switchAnimation() {
    if (!guardian_) return;
    // Hands out the address of an entry in kSequences, so comparing two pointers tells whether the
    // same sequence was drawn.
    const auto pick = [this] { return &frame.state.random.pick(GuardianPreview::kSequences); };
    const GuardianPreview::Sequence* next = pick();
    // Draws again only once, so a repeat is rarer but still possible: with three equally likely
    // sequences it falls from 1 in 3 to 1 in 9. lastSequence_ belongs to the scene and therefore
    // carries over to a rebuilt figure.
    if (next == lastSequence_) next = pick();
    lastSequence_ = next;
    guardian_->play(*next);
}

void GuardianCreationScene::choosePath(GuardianPath path) {
    path_ = path;
    update();
}

void GuardianCreationScene::chooseGender(Gender gender) {
    gender_ = gender;
    update();
}

void GuardianCreationScene::openTalents() {
    // The view needs the current figure as well, which is absent once the scene is hiding.
    if (talents_ && guardian_) talents_->showReadOnly(*this, adventureId_, path_, *guardian_);
}

void GuardianCreationScene::onStart() {
    if (DeviceSettings* device = frame.engine.system.device) device->setImmersiveSticky();
    const std::string name = nameField_->text();
    // The name is checked as typed and encoded only afterwards, so the length limits do not count
    // escapes. A failed check shows its message and sends nothing.
    if (auto problem = guardianNameProblem(name, frame.state.texts)) return alert(*problem, {});
    sendCreation({.name = utf8Encode(name), .path = path_, .gender = gender_});
}

void GuardianCreationScene::sendCreation(GuardianChoice choice) {
    // Built before the listener takes the choice by move. The fields are path, name and gender,
    // separated by semicolons.
    const std::string command = "GPATH " + std::string(guardianPathName(choice.path)) + ";" + choice.name + ";" +
                                std::string(genderName(choice.gender));
    // The guardian is booked even when the scene has gone meanwhile: the server has made it all the same.
    requests.createRequest({.key = "setGuardianPath",
                            .path = "/accounts/adventure/",
                            .body = requests.envelope(command),
                            .listener =
                                [scene = self(*this), &state = frame.state, slot = adventureId_,
                                 choice = std::move(choice)](const HttpReply& reply) {
                                    const bool isCreated =
                                        reply.status == HttpReply::kOk && reply.text.starts_with("OK");
                                    // Runs before onCreated(), so the slot is already filled when
                                    // the level selection opens. Whatever follows the two letters
                                    // "OK" is the weapon.
                                    if (isCreated)
                                        storeNewGuardian(state, slot, choice, std::string_view(reply.text).substr(2));
                                    if (scene) scene->onCreated(reply);
                                },
                            .update =
                                [scene = self(*this)] {
                                    if (scene) scene->update();
                                },
                            .force = true});
}

void GuardianCreationScene::onCreated(const HttpReply& reply) {
    // A failed transfer shows no message here. A refusal, which arrives with a good status but
    // without "OK", shows the server's own text and rebuilds the preview when the alert closes.
    if (reply.status != HttpReply::kOk) return;
    if (!reply.text.starts_with("OK")) return alert(reply.text, [this] { update(); });
    frame.engine.scenes.gotoScene("level_select", {.params = AdventureId{adventureId_}});
}

// Everything is collected with the variants that do not save and written by the single saveBox()
// near the end, so no half-made guardian is saved on the way.
void storeNewGuardian(GameState& state, AdventureId slot, const GuardianChoice& choice, std::string_view weapon) {
    StorageBox& adventure = state.advbox.slot(slot);
    const std::string pathName(guardianPathName(choice.path));
    adventure.addToBoxNoSaving("name", choice.name);
    adventure.addToBoxNoSaving("guardianPath", pathName);
    adventure.addToBoxNoSaving("guardianPathTL", state.texts.translate(pathName));
    adventure.addToBoxNoSaving("gender", std::string(genderName(choice.gender)));
    const auto tree = talentTree(choice.path);
    for (const TalentSubPath& subPath : tree) {
        for (const TalentCell& cell : subPath.cells) {
            // Empty cells are gaps in the tree and get no entry.
            if (!cell.isEmpty()) adventure.addToBoxNoSaving(cell.name, 0);
        }
        // Only the first sub-path starts as the specialization. The test compares addresses, so
        // the loop has to go over references; a copy would never match.
        adventure.addToBoxNoSaving(std::string(subPath.name) + " Specialization", &subPath == &tree.front());
    }
    adventure.addToBoxNoSaving("usedTalentPoints", 0);
    // The new guardian's record of levels is as empty as the server's: what a first win books into it, a treasure
    // say, has a place before the next fetch of the adventures.
    if (!adventure["levelCompletion"].isObject()) adventure.addToBoxNoSaving("levelCompletion", Value::object());
    // A missing count reads as 0 and becomes 1, and an existing 2 becomes 3.
    adventure.addToBoxNoSaving("talentResets", adventure["talentResets"].intOr(0) + 1);
    setWornItem(adventure, kWeaponSlot, weapon);
    adventure.saveBox();
    // For slot 1 the key is "a1g13". A weapon text without this key leaves the lookup table as it
    // was.
    if (const auto uid = findKeyString(weapon, "YD")) {
        state.lookupTable.set("a" + std::to_string(slot) + "g" + std::to_string(kWeaponSlot), uid->value);
    }
}

}  // namespace drunvald
