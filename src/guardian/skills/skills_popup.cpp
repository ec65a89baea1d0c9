/*
 * Provides the frame that the skills list and the rune popup share, the list itself, and the small
 * rules for sockets and rune elements. The frame's constructor selects the adventure and builds a
 * hidden panel, whose `content_` the derived popup fills. Showing lays a shade into the opener's
 * group and lifts the popup above it; closing hides both at once but removes the popup only after
 * a delay. In the list, a tap looks the ability up again by name and opens its rune popup as a
 * child of the list, and rune changes travel back through the `update` callbacks.
 */
#include "guardian/skills/skills_popup.h"

#include <algorithm>

#include "engine/stage/image.h"
#include "engine/stage/text.h"
#include "frame/ui/button.h"
#include "frame/ui/frame.h"
#include "frame/ui/shade.h"
#include "frame/ui/wheel_scroll_view.h"
#include "guardian/guardian.h"
#include "items/ui/tap_or_scroll.h"

namespace drunvald {
namespace {

constexpr double kWidthShare = 0.5;   ///< Of the screen's width.
constexpr double kHeightShare = 0.8;  ///< Of the screen's height.
constexpr double kListShortening = 40;
constexpr double kListRaise = 20;
constexpr double kContentShare = 1.2;  ///< Of the panel's height, before the content sets its own.
constexpr double kBarHeight = 80;
constexpr double kBarFromBottom = 45;
constexpr double kCloseSize = 50;
constexpr double kCloseFromRight = 45;
constexpr double kRemoveDelay = 1000;

}  // namespace

// The word must match exactly, including case. An ability without types gives false for any word.
bool checkForType(const Ability* ability, std::string_view typeName) {
    if (!ability) return false;
    return std::ranges::any_of(ability->types, [&](AbilityType type) { return abilityTypeWord(type) == typeName; });
}

// The views point to string literals, so they stay valid after the ability is gone. Both a missing
// element and one without runes of its own give the empty word.
std::string_view runeElementWord(const Ability& ability) {
    if (!ability.damageElement) return {};
    switch (*ability.damageElement) {
        case DamageElement::Fire: return "fire";
        case DamageElement::Frost: return "frost";
        case DamageElement::Arcane: return "arcane";
        default: return {};
    }
}

// Works from the element word, so an ability whose word is empty falls through to 1.
int runeHintSubtype(const Ability& ability) {
    constexpr int kFireRune = 1, kFrostRune = 2, kArcaneRune = 3;
    const std::string_view element = runeElementWord(ability);
    return element == "frost" ? kFrostRune : element == "arcane" ? kArcaneRune : kFireRune;
}

// Runes are looked up in the adventure box under this key, so a change to its form would no longer
// find those stored under the old one. It takes the ability's untranslated name, which keeps it
// independent of the language.
std::string runeSocketKey(std::string_view abilityName, int socket) {
    return std::string(abilityName) + "_rune" + std::to_string(socket);
}

// The order decides: a locked socket does nothing even if it holds a rune, and a held rune opens
// for any player's guardian. Only an empty usable socket depends on whose guardian it is.
SocketTapAction socketTapAction(bool usable, bool holdsRune, bool otherPlayerStats) {
    if (!usable) return SocketTapAction::Nothing;
    if (holdsRune) return SocketTapAction::OpenRuneItem;
    return otherPlayerStats ? SocketTapAction::Nothing : SocketTapAction::ChooseRune;
}

Vec2 runeSocketOffset(int socket, double d) {
    // The corners of a hexagon around the picture: top, the two upper, the two lower, bottom.
    constexpr std::array<Vec2, kRuneSocketsPerSpell> kPlaces{
        {{0, -0.8}, {-0.7, -0.4}, {0.7, -0.4}, {-0.7, 0.4}, {0.7, 0.4}, {0, 0.8}}};
    // For an edge of 98, socket 1 lies at (0, -78.4) and socket 3 at (68.6, -39.2). `at` throws
    // for a number outside 1 to 6; 0 turns into a huge index and throws as well.
    const Vec2 place = kPlaces.at(static_cast<size_t>(socket - 1));
    return {place.x * d, place.y * d};
}

SkillsFrame::SkillsFrame(Group& parent, ItemSelectionServices services, const SkillsPopupParams& params)
    : Group(parent, {params.x, 0}),
      services_(std::move(services)),
      g_(params.g),
      guardian_(params.guardian),
      adventureID_(params.adventureID),
      update_(params.update),
      close_(params.close),
      otherPlayerStats_(params.otherPlayerStats) {
    // Done in the base constructor, so the adventure is selected before a derived constructor
    // reads from it.
    services_.frame.state.advbox.setAdvbox(adventureID_);
    isVisible = false;
    swallowTouches();
    buildFrame();
}

StorageBox& SkillsFrame::adventure() const {
    return services_.frame.state.advbox.slot(adventureID_);
}

// On a screen of 1000 by 600 the panel is 500 by 480 with its centre at y 280, so it spans 40 to
// 520. The scroll view is 440 high, its content starts at 576, and the bar covers 515 to 595 over
// the panel's lower edge.
void SkillsFrame::buildFrame() {
    const Screen& screen = services_.frame.screen;
    panel_ = {kWidthShare * screen.width(), kHeightShare * screen.height()};
    const Vec2 centre = screen.centre() - Vec2{0, kListRaise};
    add<Image>("images/background/bagBackground.png", panel_, centre);
    scroll_ = &add<WheelScrollView>(ScrollView::Params{.position = centre,
                                                       .size = {panel_.width, panel_.height - kListShortening},
                                                       .scrollHeight = kContentShare * panel_.height,
                                                       .horizontalScrollDisabled = true});
    content_ = &scroll_->content();

    const Vec2 bar{screen.centre().x, screen.height() - kBarFromBottom};
    add<Image>("images/background/talentPopupBottomBox.png", Size{panel_.width, kBarHeight}, bar);
    closeButton_ =
        Ref<Button>(add<Button>(services_.frame, {.position = {bar.x + panel_.width / 2 - kCloseFromRight, bar.y},
                                                  .size = square(kCloseSize),
                                                  .defaultFile = "images/buttons/close.png",
                                                  .overFile = "images/buttons/close-over.png",
                                                  .onRelease = [this] {
                                                      // The opener's callback runs while the popup is
                                                      // still visible. It belongs to the button alone: a
                                                      // direct call of `exitPopup` does not run it.
                                                      if (close_) close_();
                                                      exitPopup();
                                                  }}));
}

// The shade is made once and reused on later calls. The popup must be inserted after it, or the
// shade would lie on top.
void SkillsFrame::showOverShade() {
    if (!shade_) shade_ = Ref<Shade>(g_.add<Shade>(services_.frame.screen, Shade::Params{.popup = this}));
    isVisible = true;
    g_.insert(*this);
}

// Runs once; later calls return at once, and the flag is never reset, so a closed popup is not
// meant to be shown again.
void SkillsFrame::exitPopup() {
    if (isClosed_) return;
    isClosed_ = true;
    // There is no shade if the popup was never shown, as with an empty list.
    if (Shade* shade = shade_.get()) shade->hide();
    isVisible = false;
    toBack();
    // The call can come from the close button's own handler, and the button is a child of this
    // popup. The delay keeps both alive until that handler has returned.
    after(kRemoveDelay, [this] { remove(); });
}

AbilitySelectionPopup::AbilitySelectionPopup(Group& parent, ItemSelectionServices services, SkillsPopupParams params)
    : SkillsFrame(parent, std::move(services), params) {
    update();
}

void AbilitySelectionPopup::update() {
    constexpr double kRowHeight = 100, kRowLeft = 70, kListTop = 20, kNameAbove = 40, kFontSize = 20;
    // The groups have to be removed one by one: clearing `rows_` alone would drop the handles and
    // leave the old rows in the scroll content.
    for (Row& row : rows_) {
        if (Group* group = row.group.get()) group->remove();
    }
    rows_.clear();
    for (const Ability& ability : guardian_.abilityList) {
        if (!ability.available) continue;
        // Counts the rows made so far, not the position in the list, so unavailable abilities
        // leave no gap. The first row is centred at 20 + 50 = 70, the second at 170.
        const double y = kListTop + (static_cast<double>(rows_.size()) + 0.5) * kRowHeight;
        Group& row = content_->add<Group>(Vec2{0, y});
        Image& picture = row.add<Image>(abilityImagePath(ability), square(kRowHeight), Vec2{kRowLeft, 0});
        Text& name = row.add<Text>({.text = services_.frame.translate(ability.name),
                                    .position = {panel_.width / 2, -kNameAbove},
                                    .font = kButtonFont,
                                    .fontSize = kFontSize,
                                    .color = kFontColor,
                                    .align = TextAlign::Center});
        name.setAnchor(0.5, 0);
        // The handler keeps its own copy of the name, since the guardian's list may change while
        // the row exists.
        tapOrScroll(picture, [this, name = std::string(ability.name)] { openAbility(name); });
        rows_.push_back({.group = Ref<Group>(row), .name = std::string(ability.name), .picture = Ref<Image>(picture)});
    }
}

// Fills the rows again, as the abilities may have changed since construction. Without any row the
// popup closes itself before a shade is laid.
bool AbilitySelectionPopup::show() {
    update();
    if (rows_.empty()) {
        exitPopup();
        return false;
    }
    showOverShade();
    return true;
}

// Searches the current list, so an ability that has become unavailable since the row was drawn
// also gives null. The rune popup receives a copy of the record and has this list as its parent.
AbilityPopup* AbilitySelectionPopup::openAbility(std::string_view name) {
    const auto found = std::ranges::find(guardian_.abilityList, name, &Ability::name);
    if (found == guardian_.abilityList.end() || !found->available) return nullptr;
    AbilityPopup& popup = newAbilityPopup(services_, {.base = {.g = *this,
                                                               .adventureID = adventureID_,
                                                               .guardian = guardian_,
                                                               .update =
                                                                   [this] {
                                                                       // The opener's refresh may put its own content in
                                                                       // front, so afterwards the list is inserted again,
                                                                       // which brings it and the rune popup inside it
                                                                       // forward.
                                                                       if (update_) update_();
                                                                       g_.insert(*this);
                                                                   },
                                                               .otherPlayerStats = otherPlayerStats_},
                                                      .item = *found});
    popup.show();
    return &popup;
}

// Also null when the row exists but its picture has been removed from the stage.
Image* AbilitySelectionPopup::picture(std::string_view name) const {
    const auto row = std::ranges::find(rows_, name, &Row::name);
    return row == rows_.end() ? nullptr : row->picture.get();
}

// The parent is taken out before `params` is moved from.
AbilitySelectionPopup& newAbilityselectionPopup(ItemSelectionServices services, SkillsPopupParams params) {
    Group& parent = params.g;
    return parent.add<AbilitySelectionPopup>(std::move(services), std::move(params));
}

}  // namespace drunvald
