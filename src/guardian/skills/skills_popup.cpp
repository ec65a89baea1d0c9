#include "guardian/skills/skills_popup.h"

#include <algorithm>

#include "frame/ui/frame.h"
#include "guardian/guardian.h"

namespace drunvald {

bool checkForType(const Ability* ability, std::string_view typeName) {
    if (!ability) return false;
    return std::ranges::any_of(ability->types, [&](AbilityType type) { return abilityTypeWord(type) == typeName; });
}

std::string_view runeElementWord(const Ability& ability) {
    if (!ability.damageElement) return {};
    switch (*ability.damageElement) {
        case DamageElement::Fire: return "fire";
        case DamageElement::Frost: return "frost";
        case DamageElement::Arcane: return "arcane";
        default: return {};
    }
}

int runeHintSubtype(const Ability& ability) {
    const std::string_view element = runeElementWord(ability);
    return element == "frost" ? 2 : element == "arcane" ? 3 : 1;
}

std::string runeSocketKey(std::string_view abilityName, int socket) {
    return std::string(abilityName) + "_rune" + std::to_string(socket);
}

std::vector<AbilityValueLine> abilityValueLines(const Ability&) {
    return {};
}

SocketTapAction socketTapAction(bool usable, bool holdsRune, bool otherPlayerStats) {
    if (!usable) return SocketTapAction::Nothing;
    if (holdsRune) return SocketTapAction::OpenRuneItem;
    return otherPlayerStats ? SocketTapAction::Nothing : SocketTapAction::ChooseRune;
}

Vec2 runeSocketOffset(int socket, double d) {
    constexpr std::array<Vec2, kRuneSocketsPerSpell> kPlaces{
        {{0, -0.8}, {-0.7, -0.4}, {0.7, -0.4}, {-0.7, 0.4}, {0.7, 0.4}, {0, 0.8}}};
    const Vec2 place = kPlaces.at(static_cast<size_t>(socket - 1));
    return {place.x * d, place.y * d};
}

SkillsFrame::SkillsFrame(Group& parent, ItemSelectionServices services, const SkillsPopupParams& params)
    : Group(parent, {params.x, 0}),
      services_(services),
      g_(params.g),
      guardian_(params.guardian),
      adventureID_(params.adventureID),
      update_(params.update),
      close_(params.close),
      otherPlayerStats_(params.otherPlayerStats) {}

void SkillsFrame::showOverShade() {
    isVisible = true;
    toFront();
}

void SkillsFrame::exitPopup() {
    if (isClosed_) return;
    isClosed_ = true;
    isVisible = false;
}

AbilitySelectionPopup::AbilitySelectionPopup(Group& parent, ItemSelectionServices services, SkillsPopupParams params)
    : SkillsFrame(parent, services, params) {
    update();
}

void AbilitySelectionPopup::update() {
    rows_.clear();
    for (const Ability& ability : guardian_.abilityList) {
        if (ability.available) rows_.push_back({nullptr, std::string(ability.name)});
    }
}

bool AbilitySelectionPopup::show() {
    update();
    if (rows_.empty()) {
        exitPopup();
        return false;
    }
    showOverShade();
    return true;
}

void AbilitySelectionPopup::openAbility(const Ability&) {}

AbilitySelectionPopup& newAbilityselectionPopup(ItemSelectionServices services, SkillsPopupParams params) {
    Group& parent = params.g;
    return parent.add<AbilitySelectionPopup>(services, std::move(params));
}

AbilityPopup::AbilityPopup(Group& parent, ItemSelectionServices services, AbilityPopupParams params)
    : SkillsFrame(parent, services, params.base), item_(std::move(params.item)) {
    isVisible = false;
    update();
}

void AbilityPopup::update() {}

bool AbilityPopup::show() {
    showOverShade();
    return true;
}

void AbilityPopup::tapSocket(int) {}

AbilityPopup& newAbilityPopup(ItemSelectionServices services, AbilityPopupParams params) {
    Group& parent = params.base.g;
    return parent.add<AbilityPopup>(services, std::move(params));
}

}  // namespace drunvald
