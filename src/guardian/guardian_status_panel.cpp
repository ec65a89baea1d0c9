#include "guardian/guardian_status_panel.h"

#include <fmt/format.h>

#include "engine/core/numbers.h"
#include "engine/stage/image.h"
#include "engine/stage/shape.h"
#include "engine/stage/text.h"
#include "frame/ui/button.h"
#include "frame/ui/frame.h"
#include "guardian/guardian.h"
#include "guardian/guardian_casting.h"

namespace drunvald {
namespace {

constexpr double kHeightShare = 0.1;  ///< Of the screen: the portrait's side.
constexpr double kWidthShare = 0.2;   ///< Of the screen: the life tube's length.
constexpr double kMargin = 5;
constexpr double kLifeTubeHeight = 0.65;  ///< Of the portrait's side.
constexpr double kResourceTubeHeight = 0.35;
constexpr double kResourceTubeLength = 0.9;  ///< Of the life tube's.
constexpr double kTubeGap = 2;
constexpr double kLifeFontShare = 0.35;
constexpr double kResourceFontShare = 0.6;
constexpr Color kTubeBackground{0.1, 0.1, 0.1};
constexpr std::string_view kFont = "duality.ttf";

std::string portraitFile(const Guardian& guardian, bool selected) {
    // The portrait follows the adventure alone; texts that name no path or gender take the defaults.
    const StorageBox& box = guardian.adventure();
    const std::string stored = box["guardianPath"].stringOr("");
    const std::string_view path = parseGuardianPath(stored) ? std::string_view(stored) : "Fighter";
    const std::string gender = box["gender"].stringOr("");
    const std::string_view shown = gender == "female" ? "female" : "male";
    return fmt::format("images/guardian/{}_portrait_{}{}", path, shown, selected ? "_selected.png" : ".png");
}

std::string oneDecimal(double value) {
    return fmt::format("{:.1f}", value);
}

}  // namespace

void GuardianStatusPanel::build(Group& view) {
    view_ = &view;
    Group& panel = view.add<Group>();
    statusLifeBarGroup = panel;
    const Size screen = guardian_.frame.screen.size();
    const double h = kHeightShare * screen.height;
    const double w = kWidthShare * screen.width;
    lifeWidth_ = w;

    for (bool selected : {false, true}) {
        Button& button =
            panel.add<Button>(guardian_.frame, Button::Params{.position = {kMargin + h / 2, kMargin + h / 2},
                                                              .size = square(h),
                                                              .defaultFile = portraitFile(guardian_, selected),
                                                              .onRelease = [this] { guardian_.select(true); }});
        (selected ? portrait_selected : portrait) = &button;
    }
    portrait_selected->isVisible = false;

    const Vec2 centre{h + 2 * kMargin + w / 2, kMargin + kLifeTubeHeight * h / 2};
    const Size tubeSize{w, kLifeTubeHeight * h};
    statusLifeBarBG = &panel.add<Rect>(centre, tubeSize, kTubeBackground);
    statusLifeBarBG->alpha = 0;
    statusLifeBar =
        &panel.add<Image>("images/background/statusBarLifeTube.png", tubeSize, Vec2{h + 2 * kMargin, centre.y});
    statusLifeBar->setAnchor(0, 0.5);
    statusLifeBarFrame = &panel.add<Image>("images/background/statusBarBox.png", tubeSize, centre);
    lifeTubeHeight_ = tubeSize.height;
    lowestBottom_ = centre.y + tubeSize.height / 2;
    const double fontSize = kLifeFontShare * tubeSize.height;
    statusLifebarTextShadow = &panel.add<Text>(Text::Params{
        .text = "0/100", .position = centre + Vec2{1, 2}, .font = kFont, .fontSize = fontSize, .color = kBlack});
    statusLifebarText = &panel.add<Text>(
        Text::Params{.text = "0/100", .position = centre + Vec2{0, 1}, .font = kFont, .fontSize = fontSize});

    if (const std::optional<std::string_view> resource = guardian_.resource) {
        if (*resource == "Rage") tube(rageBar, "images/background/statusBarRageTube.png");
        if (*resource == "Mana") tube(manaBar, "images/background/statusBarManaTube.png");
        if (*resource == "Energy") tube(energyBar, "images/background/progressBarTube.png");
    }
}

ResourceTube& GuardianStatusPanel::tube(std::optional<ResourceTube>& slot, std::string_view fill) {
    if (slot) return *slot;
    const Size screen = guardian_.frame.screen.size();
    const double h = kHeightShare * screen.height;
    const double w = kWidthShare * screen.width;
    const Size tubeSize{kResourceTubeLength * w, kResourceTubeHeight * h};
    const Vec2 centre{h + 2 * kMargin + tubeSize.width / 2,
                      kMargin + kLifeTubeHeight * h + (tubeSize.height + kTubeGap) * (resourceBarCount + 0.5)};
    ResourceTube& made = slot.emplace();
    Group& group = statusLifeBarGroup->add<Group>();
    made.group = &group;
    made.BG = &group.add<Rect>(centre, tubeSize, kTubeBackground);
    made.BG->alpha = 0;
    made.fullWidth = kMaxWidthPercent * tubeSize.width;
    made.Bar =
        &group.add<Image>(fill, Size{made.fullWidth, tubeSize.height}, Vec2{centre.x - made.fullWidth / 2, centre.y});
    made.Bar->setAnchor(0, 0.5);
    made.Frame = &group.add<Image>("images/background/resourceTube.png", tubeSize, centre);
    const double fontSize = kResourceFontShare * tubeSize.height;
    made.statusResourceTextShadow = &group.add<Text>(Text::Params{
        .text = "0/100", .position = centre + Vec2{1, 1}, .font = kFont, .fontSize = fontSize, .color = kBlack});
    made.statusResourceText =
        &group.add<Text>(Text::Params{.text = "0/100", .position = centre, .font = kFont, .fontSize = fontSize});
    ++resourceBarCount;
    lowestResourceBar = &made;
    lowestBottom_ = centre.y + tubeSize.height / 2;
    return made;
}

void GuardianStatusPanel::fillTube(ResourceTube& made, double share, const std::string& text) {
    made.Bar->isVisible = share > 0;
    made.Bar->setWidth(std::max(share, 0.0) * made.fullWidth);
    made.statusResourceText->setText(text);
    made.statusResourceTextShadow->setText(text);
}

void GuardianStatusPanel::drawLife(double hp, double maxHp) {
    if (!statusLifeBar) return;
    const double share = maxHp > 0 ? std::clamp(hp / maxHp, 0.0, 1.0) : 0;
    statusLifeBar->isVisible = share > 0;
    statusLifeBar->setWidth(lifeWidth_ * share);
    const std::string text = numberText(roundHalfUp(hp)) + "/" + numberText(roundHalfUp(maxHp));
    statusLifebarText->setText(text);
    statusLifebarTextShadow->setText(text);
}

void GuardianStatusPanel::drawResources() {
    if (!statusLifeBarGroup) return;
    Guardian& g = guardian_;
    const GuardianStats& stats = g.stats;
    if (g.resource == "Mana" || g.mana != lastManaUpdate.value_or(stats.maxMana)) {
        g.mana = std::max(g.mana, 0.0);
        lastManaUpdate = g.mana;
        const double regen = g.startedManaRegen ? stats.manaRegen : stats.inFightManaRegen;
        fillTube(
            tube(manaBar, "images/background/statusBarManaTube.png"), g.mana / stats.maxMana,
            fmt::format("{}/{} (+{})", numberText(roundHalfUp(g.mana)), numberText(stats.maxMana), oneDecimal(regen)));
    }
    if (stats.maxRage > 0) {
        g.rage = std::max(g.rage, 0.0);
        fillTube(tube(rageBar, "images/background/statusBarRageTube.png"), g.rage / stats.maxRage,
                 numberText(roundHalfUp(g.rage)) + "/" + numberText(stats.maxRage));
    }
    if (g.resource == "Energy" || g.energy != lastEnergyUpdate.value_or(stats.maxEnergy)) {
        g.energy = std::max(g.energy, 0.0);
        lastEnergyUpdate = g.energy;
        fillTube(tube(energyBar, "images/background/progressBarTube.png"), g.energy / stats.maxEnergy,
                 fmt::format("{}/{} (+{})", numberText(roundHalfUp(g.energy)), numberText(stats.maxEnergy),
                             oneDecimal(stats.energyRegen)));
    }
}

void GuardianStatusPanel::showSelected(bool selected) {
    if (!portrait) return;
    portrait->isVisible = !selected;
    portrait_selected->isVisible = selected;
}

BuffBarAnchor GuardianStatusPanel::buffBarAnchor() const {
    return {.group = statusLifeBarGroup.get(), .h = lifeTubeHeight_, .left = kMargin, .top = lowestBottom_};
}

void GuardianStatusPanel::setVisible(bool visible) {
    if (statusLifeBarGroup) statusLifeBarGroup->isVisible = visible;
}

}  // namespace drunvald
