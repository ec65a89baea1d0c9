/*
 * Shows the numbers that rise from a unit when it is hurt. `show` gets a floater, which is a group
 * with a text and its shadow, lets `place` reset it, and starts a transition that lifts and fades
 * it. Ordinary hits go round a limited set of floaters, while poison has one of its own that each
 * new poison number restarts. `count_` tracks the load and shortens the rise as it grows.
 */
#include "combat/world/damage_numbers.h"

#include "engine/core/numbers.h"
#include "engine/stage/text.h"
#include "frame/state/global_data.h"

namespace drunvald {
namespace {

constexpr double kFontSize = 18;
constexpr Color kDamageColor{1, 0, 0};
constexpr Color kPoisonColor{0.3, 0.9, 0.2};
constexpr std::string_view kRiseTag = "moveMonster";
constexpr double kSlowestRise = 650;
constexpr double kFastestRise = 100;
constexpr double kRiseStep = 25;
constexpr double kPoisonRise = 400;
constexpr double kFadedAlpha = 0.4;

}  // namespace

DamageNumbers::Floater& DamageNumbers::makeFloater(Color color) {
    // The slot is chosen by `made_`, so the caller raises `made_` only after this returns.
    Floater& floater = made_ < kMostGroups && color == kDamageColor ? floaters_[made_] : poison_;
    Group& group = unit_.add<Group>();
    floater.group = group;
    // Added before the coloured text, so that it lies beneath it.
    floater.shadow =
        &group.add<Text>({.position = {1, 1}, .font = kButtonFont, .fontSize = kFontSize, .color = {0, 0, 0}});
    floater.text = &group.add<Text>({.font = kButtonFont, .fontSize = kFontSize, .color = color});
    return floater;
}

// A group is made only while few numbers are under way; each one made counts twice, so a third quick hit on a fresh
// unit finds no group to show in.
DamageNumbers::Floater* DamageNumbers::nextFloater() {
    if (count_ < kMostGroups && made_ < kMostGroups) {
        ++count_;
        index_ = made_ + 1;
        Floater& floater = makeFloater(kDamageColor);
        ++made_;
        return &floater;
    }
    // `index_` counts from 1 and wraps: with three groups it would go 1, 2, 3, 1.
    index_ = index_ % kMostGroups + 1;
    Floater& floater = floaters_[index_ - 1];
    // The slot's group has not been made yet or is gone, and the hit then shows no number.
    if (!floater.group) return nullptr;
    floater.rise.cancel();
    return &floater;
}

void DamageNumbers::place(Battlefield& field, Floater& floater, std::string_view text, double scale, double unitSize) {
    for (Text* line : {floater.text, floater.shadow}) {
        line->setText(text);
        line->setFontSize(kFontSize * scale);
    }
    Group& group = *floater.group;
    // For a `unitSize` of 80 the number starts at y -24, with x between -16 and 16, so that quick
    // hits do not cover one another exactly.
    group.setPosition(
        {static_cast<double>(field.services.random.whole(-0.2 * unitSize, 0.2 * unitSize)), -0.3 * unitSize});
    group.alpha = 1;
    group.isVisible = true;
    group.toFront();
}

void DamageNumbers::show(Battlefield& field, const DamageNumber& number, double unitSize) {
    // Returns before anything is counted, so an unseen hit takes no floater.
    if (field.display.fps_mode || (field.host && !field.host->isOnScreen(unit_.position()))) return;
    if (number.poison) {
        if (!poison_.group) makeFloater(kPoisonColor);
        // The old rise must end before `place` resets the group, or it would go on moving and
        // fading the new number.
        poison_.rise.cancel();
        place(field, poison_, number.damage > 0 ? numberText(number.damage) : "", 1, unitSize);
        poison_.rise = field.transitions().to(
            *poison_.group,
            {.time = kPoisonRise, .y = -40, .alpha = kFadedAlpha, .tag = kRiseTag, .onComplete = [this] {
                 poison_.group->isVisible = false;
             }});
        return;
    }
    Floater* floater = nextFloater();
    if (!floater) return;
    std::string text = number.damage > 0 ? numberText(number.damage) : "";
    text += number.mark;
    if (number.critical) text += "!";
    place(field, *floater, text, number.scale, unitSize);
    ++count_;
    // A `count_` of 10 gives 100 + 25 * 14 = 450. From 24 upwards the time stays at 100, and at 2
    // or below it is held to 650.
    const double time = std::max(kFastestRise, kFastestRise + kRiseStep * std::max(0, 24 - count_));
    floater->rise = field.transitions().to(*floater->group, {.time = std::min(time, kSlowestRise),
                                                             .y = -0.4 * unitSize,
                                                             .alpha = kFadedAlpha,
                                                             .tag = kRiseTag,
                                                             .onComplete = [this, floater] {
                                                                 // The callback keeps `this` and a pointer to the
                                                                 // floater, so this object must stay at its address
                                                                 // while a rise runs.
                                                                 floater->group->isVisible = false;
                                                                 --count_;
                                                             }});
}

}  // namespace drunvald
