/*
 * Shows one ability in a scrolling panel: title, picture, value lines, description and, for a
 * spell, a ring of rune sockets. The constructor lays out the fixed parts once, and `update` then
 * refreshes what can change: it recomputes the guardian, copies the ability's fresh record into
 * `skill_` and redraws values and sockets. A tap on a socket opens an item popup or a rune choice,
 * whose callback runs the opener's refresh and then `update` again. Two records of the ability are
 * kept apart: `item_`, taken at opening, fixes the layout and socket keys, while `skill_` supplies
 * the numbers.
 */
#include <fmt/format.h>

#include "engine/stage/image.h"
#include "engine/stage/text.h"
#include "frame/ui/description_popup.h"
#include "frame/ui/frame.h"
#include "frame/ui/wheel_scroll_view.h"
#include "guardian/guardian.h"
#include "guardian/skills/skills_popup.h"
#include "items/item_string.h"
#include "items/ui/item_slot.h"
#include "items/ui/tap_or_scroll.h"

namespace drunvald {
namespace {

constexpr double kPictureSize = 70;
// With a picture of 70 the edge is 98; that length, `d_`, is the unit for the vertical layout and
// the socket ring.
constexpr double kSocketScale = 1.4;  ///< A socket's edge, of the picture's.
constexpr double kTitleTop = 20;
constexpr double kTitleSize = 28;
constexpr double kTextSize = 24;
constexpr double kTextLeft = 20;
constexpr double kColumnGap = 20;
constexpr double kDescriptionShare = 0.7;  ///< Of the list's width.
constexpr double kContentTail = 50;
constexpr double kLockedStone = 0.3;

bool holdsRune(const std::string& text) {
    return isItemSlotText(text);
}

// The break goes in only once some text exists, so no break stands at either end and an empty list
// gives an empty text. The first line must not be empty, or the break after it is lost.
std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

}  // namespace

// `crit` is a fraction and is scaled here, so 0.12 shows as 12.0 %; `critMultiplier` is passed on
// unscaled because it is already in percent.
std::vector<AbilityValueLine> abilityValueLines(const Ability& skill) {
    using Unit = AbilityValueLine::Unit;
    if (!checkForType(&skill, "spell")) return {};
    std::vector<AbilityValueLine> lines{
        {"Basedamage:", skill.baseDamage.value_or(0)},
        {"Cooldown:", skill.cd.value_or(0), Unit::Seconds},
        {"Manacost:", skill.mana.value_or(0)},
        {"Crit:", skill.crit * 100, Unit::Percent},
        {"Crit-Multiplier:", skill.critMultiplier.value_or(0), Unit::Percent},
    };
    // A missing range counts as 0 and fails the test, so the optional is dereferenced only when it
    // holds a number. The area works alike.
    if (skill.range.value_or(0) > 0) lines.push_back({"Range:", *skill.range});
    if (skill.area.value_or(0) > 0) lines.push_back({"Area of Effect:", *skill.area});
    return lines;
}

// Only the word for seconds is translated. A value without a unit is the bare number, so 3 becomes
// "3.0".
std::string abilityValueText(const Frame& frame, const AbilityValueLine& line) {
    std::string text = fmt::format("{:.1f}", line.value);
    if (line.unit == AbilityValueLine::Unit::Seconds) text += " " + frame.translate("Seconds");
    if (line.unit == AbilityValueLine::Unit::Percent) text += " %";
    return text;
}

// The order matters: `buildSockets` reads `d_` and `usableSockets_`, and `update` writes into the
// texts that `buildContent` creates.
AbilityPopup::AbilityPopup(Group& parent, ItemSelectionServices services, AbilityPopupParams params)
    : SkillsFrame(parent, std::move(services), params.base), item_(std::move(params.item)) {
    d_ = kSocketScale * kPictureSize;
    // Counted once at opening, so which sockets are usable stays fixed while the popup lives.
    usableSockets_ = getRuneCountForAbility(item_, &adventure().returnData());
    buildContent();
    update();
}

void AbilityPopup::buildContent() {
    const double middle = panel_.width / 2;
    Text& title = content_->add<Text>({.text = std::string(item_.name),
                                       .position = {middle, kTitleTop},
                                       .font = kButtonFont,
                                       .fontSize = kTitleSize,
                                       .color = kFontColor,
                                       .align = TextAlign::Center});
    title.setAnchor(0.5, 0);
    const double titleBottom = kTitleTop + title.height();
    const bool isSpell = checkForType(&item_, "spell");
    // With `d_` at 98 a spell's picture sits 147 below the title and its texts 147 below that. The
    // ring reaches 0.8 * 98 + 49 = 127.4 from the centre, which leaves about 20 free on both
    // sides. Without sockets 73.5 and 49 are enough.
    const Vec2 picture{middle, titleBottom + (isSpell ? 1.5 : 0.75) * d_};
    content_->add<Image>(abilityImagePath(item_), square(kPictureSize), picture);
    const double textTop = picture.y + (isSpell ? 1.5 : 0.5) * d_;
    if (isSpell) buildSockets(picture);

    // The anchor's 0 makes `y` the top edge of each text, which `update` relies on when it stacks
    // them by height. All three start at the same height; only the description is moved down
    // later.
    const auto text = [&](double x, Color color, double width, TextAlign align) -> Text& {
        Text& made = content_->add<Text>({.position = {x, textTop},
                                          .font = kButtonFont,
                                          .fontSize = kTextSize,
                                          .color = color,
                                          .width = width,
                                          .align = align});
        made.setAnchor(align == TextAlign::Center ? 0.5 : 0, 0);
        return made;
    };
    guardianStatsNames_ = &text(kTextLeft, kFontColor, 0, TextAlign::Left);
    guardianStatsValues_ = &text(kTextLeft, kFontColor, 0, TextAlign::Left);
    abilityDesc_ = &text(middle, kItemInfoColor, kDescriptionShare * panel_.width, TextAlign::Center);
    abilityDesc_->setText(services_.frame.translate(abilityDescriptionKey(item_)));
}

// Sockets are numbered from 1 and pushed in that order, so socket k is `hexagons_[k - 1]`.
void AbilityPopup::buildSockets(Vec2 centre) {
    for (int number = 1; number <= kRuneSocketsPerSpell; ++number) {
        Group& group = content_->add<Group>(centre + runeSocketOffset(number, d_));
        Socket socket{.group = &group,
                      .border = &group.add<Image>("images/buttons/runeBox.png", square(d_)),
                      .runeStone = &group.add<Image>("images/buttons/runeStone.png", square(d_ / 2)),
                      .slot = runeSocketKey(item_.name, number),
                      .usable = number <= usableSockets_};
        // The handler captures the number and not the socket, since `hexagons_` may move its
        // elements while it grows. A locked socket gets no handler, only a dimmed stone.
        if (socket.usable)
            tapOrScroll(*socket.runeStone, [this, number] { tapSocket(number); });
        else
            socket.runeStone->fillColor = Color::grey(kLockedStone);
        hexagons_.push_back(std::move(socket));
    }
}

// The guardian must be recomputed before the lookup, or the copy would still hold the values from
// before a rune change.
void AbilityPopup::update() {
    guardian_.updateStats(true, true, kGearSlotCount);
    guardian_.updateAbilities();
    const auto found = std::ranges::find(guardian_.abilityList, item_.name, &Ability::name);
    // A copy is kept, not a pointer into the list, so later changes to the list can't leave it
    // dangling. If the ability is gone, the value columns turn blank.
    skill_ = found == guardian_.abilityList.end() ? std::nullopt : std::optional<Ability>(*found);
    refreshValues();
    // Locked sockets are skipped, so a rune stored under one is not drawn. For other abilities
    // than spells `hexagons_` is empty and the size test ends the loop at once.
    const int shown = std::min(kRuneSocketsPerSpell, usableSockets_);
    for (int index = 0; index < shown && index < static_cast<int>(hexagons_.size()); ++index)
        refreshSocket(hexagons_[static_cast<size_t>(index)]);

    // Needs the new texts from `refreshValues`, whose line count sets the height. Names at 300
    // with a height of 120 put the description at 420; if that is 200 high, the scroll height
    // becomes 670.
    abilityDesc_->y = guardianStatsNames_->y + guardianStatsNames_->height();
    scroll_->setScrollHeight(abilityDesc_->y + abilityDesc_->height() + kContentTail);
}

// Both lists are filled in step, so each value stands on the line of its label.
void AbilityPopup::refreshValues() {
    std::vector<std::string> names, values;
    if (skill_ && checkForType(&*skill_, "spell")) {
        for (const AbilityValueLine& line : abilityValueLines(*skill_)) {
            names.push_back(services_.frame.translate(line.label));
            values.push_back(abilityValueText(services_.frame, line));
        }
    }
    guardianStatsNames_->setText(joinedLines(names));
    guardianStatsValues_->setText(joinedLines(values));
    // Set after the names, because their width depends on the translated text.
    guardianStatsValues_->x = guardianStatsNames_->x + guardianStatsNames_->width() + kColumnGap;
}

// Redraws only when the stored text differs from what the socket shows. The new text is recorded
// before it is parsed, so a text that yields no item is not tried again on every update; the
// socket then shows its bare stone and counts as empty.
void AbilityPopup::refreshSocket(Socket& socket) {
    const std::string stored = adventure()[socket.slot].toText();
    if (stored == socket.itemString) return;
    socket.item.reset();
    if (Image* bg = socket.bg.get()) bg->remove();
    if (Group* image = socket.image.get()) image->remove();
    socket.itemString = stored;
    if (!holdsRune(stored)) return;
    socket.item = stringToItem(stored);
    if (!socket.item) return;
    Image& bg = socket.group->add<Image>(socket.item->rarity().itemBG, square(d_));
    bg.setMask("images/buttons/runeBox_Mask.png", Bounds::around({}, square(d_)));
    socket.bg = Ref<Image>(bg);
    socket.image = Ref<Group>(addItemPicture(*socket.group, *socket.item, d_ / 2, Vec2{}));
    // Inserting the border again lifts it above the background and icon, which were added after
    // it.
    socket.group->insert(*socket.border);
}

// Also covers abilities without sockets: there each number is out of range and nothing happens.
void AbilityPopup::tapSocket(int number) {
    if (number < 1 || number > static_cast<int>(hexagons_.size())) return;
    Socket& socket = hexagons_[static_cast<size_t>(number - 1)];
    // The opener refreshes first, then this popup rereads the box. The lambda captures only
    // `this`, so the popups below can keep copies of it after this function returns.
    const auto refresh = [this] {
        if (update_) update_();
        update();
    };
    const std::string element(runeElementWord(item_));
    switch (socketTapAction(socket.usable, socket.item.has_value(), otherPlayerStats_)) {
        case SocketTapAction::Nothing: return;
        // Chosen only when a rune is held, so `*socket.item` has a value. Another player's rune
        // can be opened too, but without a change type and not removable.
        case SocketTapAction::OpenRuneItem: {
            const bool ownGuardian = !otherPlayerStats_;
            newItemPopup(services_, {.g = *this,
                                     .item = *socket.item,
                                     .advbox = &adventure(),
                                     .guardian = &guardian_,
                                     .update = refresh,
                                     .slot = socket.slot,
                                     .slotbox = &adventure(),
                                     .changeType = ownGuardian ? std::optional<std::string>("Rune") : std::nullopt,
                                     .element = element,
                                     .removable = ownGuardian})
                .show();
            return;
        }
        // Reached only for an empty usable socket of the player's own guardian. The callback
        // ignores the choice it is given, because `update` reads the socket's content from the
        // box.
        case SocketTapAction::ChooseRune:
            newItemSelectionPopup(services_, {.g = *this,
                                              .advbox = &adventure(),
                                              .changeType = "Rune",
                                              .slot = socket.slot,
                                              .element = element,
                                              .update = [refresh](const std::optional<ItemChoice>&) { refresh(); },
                                              .guardian = &guardian_})
                .show();
            return;
    }
}

// The hint comes second, so it is added to the opener's group after the popup and lies in front of
// it.
bool AbilityPopup::show() {
    showOverShade();
    showRuneHint();
    return true;
}

// Appears once at most, and only after the first rune hint has been marked as shown.
void AbilityPopup::showRuneHint() {
    StorageBox& settings = services_.frame.state.databox;
    if (!settings["tutorialRunesShown"].isSet() || settings["tutorialRunes2Shown"].isSet()) return;
    if (!skill_ || !checkForType(&*skill_, "spell") || !skill_->damageElement) return;
    // This selection popup is made with `noShow` just to ask whether fitting runes are available.
    auto& probe = newItemSelectionPopup(services_, {.g = g_,
                                                    .advbox = &adventure(),
                                                    .changeType = "Rune",
                                                    .changeSubType = runeHintSubtype(*skill_),
                                                    .noShow = true});
    // Leaves before the flag is set, so the hint gets another chance the next time a spell is
    // opened.
    if (!probe.itemsAvailable(true)) return;
    settings.set("tutorialRunes2Shown", true);
    std::string text = services_.frame.translate("Tutorial_runes2");
    const std::string name = skill_->name.empty() ? "?" : std::string(skill_->name);
    // 9 is the length of the placeholder. Only its first occurrence is replaced, and a text
    // without it stays as it is.
    if (const size_t at = text.find("XXspellXX"); at != std::string::npos) text.replace(at, 9, name);
    g_.add<DescriptionPopup>(
          services_.frame,
          DescriptionPopup::Params{.imagefile = "images/buttons/runeStone.png", .noFinger = true, .alertText = text})
        .show();
}

AbilityPopup& newAbilityPopup(ItemSelectionServices services, AbilityPopupParams params) {
    Group& parent = params.base.g;
    return parent.add<AbilityPopup>(std::move(services), std::move(params));
}

}  // namespace drunvald
