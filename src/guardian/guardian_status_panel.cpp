/*
 * Builds and redraws the guardian's portrait, life tube and resource tubes. build() makes the
 * tubes with zero size, and layOut() and placeTube() alone give them their place and size, so a
 * change of the window's shape goes through the same code as the first build. drawLife() and
 * drawResources() then set fill, text and visibility, and the filled share is remembered so that a
 * new layout can restore it. Until build() has run, drawing, selecting and laying out return
 * without effect.
 */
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
    // Kept in a named string because path may be a view into it, which must stay valid until the
    // file name is formatted.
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
    const double side = kHeightShare * guardian_.frame.screen.height();
    // Both portraits lie on the same spot and do the same when released; showSelected() later
    // swaps which one is visible.
    for (bool selected : {false, true}) {
        Button& button =
            panel.add<Button>(guardian_.frame, Button::Params{.size = square(side),
                                                              .defaultFile = portraitFile(guardian_, selected),
                                                              .onRelease = [this] { guardian_.select(true); }});
        (selected ? portrait_selected : portrait) = &button;
    }
    portrait_selected->isVisible = false;

    statusLifeBarBG = &panel.add<Rect>(Vec2{}, Size{}, kTubeBackground);
    statusLifeBarBG->alpha = 0;
    statusLifeBar = &panel.add<Image>("images/background/statusBarLifeTube.png", Size{});
    // Anchored at the left edge, so that a change of width in drawLife() moves only the right end
    // of the tube.
    statusLifeBar->setAnchor(0, 0.5);
    statusLifeBarFrame = &panel.add<Image>("images/background/statusBarBox.png", Size{});
    statusLifebarTextShadow =
        &panel.add<Text>(Text::Params{.text = "0/100", .font = kFont, .fontSize = 1, .color = kBlack});
    statusLifebarText = &panel.add<Text>(Text::Params{.text = "0/100", .font = kFont, .fontSize = 1});
    // Must run before a resource tube is made, because placeTube() derives the tube's width from
    // lifeWidth_, which is set here.
    layOut();

    // Making the path's own tube now gives it index 0, right below the life tube, whichever other
    // resource comes into use later.
    if (const std::optional<std::string_view> resource = guardian_.resource) {
        if (*resource == "Rage") tube(rageBar, "images/background/statusBarRageTube.png");
        if (*resource == "Mana") tube(manaBar, "images/background/statusBarManaTube.png");
        if (*resource == "Energy") tube(energyBar, "images/background/progressBarTube.png");
    }
}

// Measured in shares of the screen's width and height, as a panel built for the screen as it is now would be.
void GuardianStatusPanel::layOut() {
    if (!statusLifeBarGroup) return;
    const Size screen = guardian_.frame.screen.size();
    const double h = kHeightShare * screen.height;
    lifeWidth_ = kWidthShare * screen.width;
    for (Button* button : {portrait, portrait_selected}) {
        button->setPosition({kMargin + h / 2, kMargin + h / 2});
        button->setSize(square(h));
    }
    // On a screen of 1000 by 600, h is 60 and the life tube measures 200 by 39, so its centre is
    // at (170, 24.5) and its lower edge at 44.
    const Vec2 centre{h + 2 * kMargin + lifeWidth_ / 2, kMargin + kLifeTubeHeight * h / 2};
    const Size tubeSize{lifeWidth_, kLifeTubeHeight * h};
    statusLifeBarBG->setPosition(centre);
    statusLifeBarBG->setSize(tubeSize);
    statusLifeBar->setPosition({h + 2 * kMargin, centre.y});
    // The width comes from the remembered share, so a relaid panel shows the same life without
    // waiting for the next drawLife().
    statusLifeBar->setSize({lifeWidth_ * lifeShare_, tubeSize.height});
    statusLifeBarFrame->setPosition(centre);
    statusLifeBarFrame->setSize(tubeSize);
    lifeTubeHeight_ = tubeSize.height;
    // Set afresh before the resource tubes are placed: placeTube() only raises this value, so
    // after the screen shrinks the old edge would otherwise remain.
    lowestBottom_ = centre.y + tubeSize.height / 2;
    const double fontSize = kLifeFontShare * tubeSize.height;
    statusLifebarTextShadow->setPosition(centre + Vec2{1, 2});
    statusLifebarText->setPosition(centre + Vec2{0, 1});
    for (Text* text : {statusLifebarTextShadow, statusLifebarText}) text->setFontSize(fontSize);
    for (std::optional<ResourceTube>* slot : {&rageBar, &manaBar, &energyBar}) {
        if (*slot) placeTube(**slot);
    }
}

// Returns the slot's tube and makes it on the first call; the fill picture matters on that call
// alone.
ResourceTube& GuardianStatusPanel::tube(std::optional<ResourceTube>& slot, std::string_view fill) {
    if (slot) return *slot;
    ResourceTube& made = slot.emplace();
    Group& group = statusLifeBarGroup->add<Group>();
    made.group = &group;
    // The index is fixed here and never reassigned, so the tubes keep their order through each new
    // layout.
    made.index = resourceBarCount++;
    made.BG = &group.add<Rect>(Vec2{}, Size{}, kTubeBackground);
    made.BG->alpha = 0;
    made.Bar = &group.add<Image>(fill, Size{});
    made.Bar->setAnchor(0, 0.5);
    made.Frame = &group.add<Image>("images/background/resourceTube.png", Size{});
    made.statusResourceTextShadow =
        &group.add<Text>(Text::Params{.text = "0/100", .font = kFont, .fontSize = 1, .color = kBlack});
    made.statusResourceText = &group.add<Text>(Text::Params{.text = "0/100", .font = kFont, .fontSize = 1});
    placeTube(made);
    lowestResourceBar = &made;
    return made;
}

/// The tubes stack downwards in the order in which they were first needed.
void GuardianStatusPanel::placeTube(ResourceTube& made) {
    const Size screen = guardian_.frame.screen.size();
    const double h = kHeightShare * screen.height;
    const Size tubeSize{kResourceTubeLength * lifeWidth_, kResourceTubeHeight * h};
    // On a screen of 1000 by 600 a tube is 180 by 21. Index 0 has its centre at y = 5 + 39 + 23 *
    // 0.5 = 55.5, and index 1 lies 23 further down, at 78.5.
    const Vec2 centre{h + 2 * kMargin + tubeSize.width / 2,
                      kMargin + kLifeTubeHeight * h + (tubeSize.height + kTubeGap) * (made.index + 0.5)};
    made.BG->setPosition(centre);
    made.BG->setSize(tubeSize);
    made.fullWidth = kMaxWidthPercent * tubeSize.width;
    // The fill is 97% of the frame's width and centred in it: for a frame 180 wide it is 174.6 at
    // most and starts 2.7 inside the left edge.
    made.Bar->setPosition({centre.x - made.fullWidth / 2, centre.y});
    made.Bar->setSize({made.fullWidth * made.share, tubeSize.height});
    made.Frame->setPosition(centre);
    made.Frame->setSize(tubeSize);
    const double fontSize = kResourceFontShare * tubeSize.height;
    made.statusResourceTextShadow->setPosition(centre + Vec2{1, 1});
    made.statusResourceText->setPosition(centre);
    for (Text* text : {made.statusResourceTextShadow, made.statusResourceText}) text->setFontSize(fontSize);
    lowestBottom_ = std::max(lowestBottom_, centre.y + tubeSize.height / 2);
}

// The share is stored as well as drawn, because placeTube() needs it to size the fill again. A
// share of 0.25 on a full width of 174.6 gives a fill 43.65 wide; at zero or below the fill is
// hidden.
void GuardianStatusPanel::fillTube(ResourceTube& made, double share, const std::string& text) {
    made.share = std::max(share, 0.0);
    made.Bar->isVisible = share > 0;
    made.Bar->setWidth(made.share * made.fullWidth);
    made.statusResourceText->setText(text);
    made.statusResourceTextShadow->setText(text);
}

void GuardianStatusPanel::drawLife(double hp, double maxHp) {
    if (!statusLifeBar) return;
    // Life of 45.5 out of 130 gives a share of 0.35, so a tube of 200 is filled to 70 and the text
    // reads 46/130. A maximum of zero counts as an empty tube, which avoids the division.
    lifeShare_ = maxHp > 0 ? std::clamp(hp / maxHp, 0.0, 1.0) : 0;
    statusLifeBar->isVisible = lifeShare_ > 0;
    statusLifeBar->setWidth(lifeWidth_ * lifeShare_);
    const std::string text = numberText(roundHalfUp(hp)) + "/" + numberText(roundHalfUp(maxHp));
    statusLifebarText->setText(text);
    statusLifebarTextShadow->setText(text);
}

void GuardianStatusPanel::drawResources() {
    if (!statusLifeBarGroup) return;
    Guardian& g = guardian_;
    const GuardianStats& stats = g.stats;
    // A guardian of another path gets a mana tube only once its mana differs from the maximum.
    // After that the tube is redrawn when the mana differs from the last value drawn; energy below
    // follows the same rule.
    if (g.resource == "Mana" || g.mana != lastManaUpdate.value_or(stats.maxMana)) {
        // This writes to the guardian itself, not just to the display: mana below zero is raised
        // to zero here, as rage and energy are below.
        g.mana = std::max(g.mana, 0.0);
        lastManaUpdate = g.mana;
        // The text names the regeneration rate that applies at the moment, so it switches between
        // the two rates with startedManaRegen.
        const double regen = g.startedManaRegen ? stats.manaRegen : stats.inFightManaRegen;
        fillTube(
            tube(manaBar, "images/background/statusBarManaTube.png"), g.mana / stats.maxMana,
            fmt::format("{}/{} (+{})", numberText(roundHalfUp(g.mana)), numberText(stats.maxMana), oneDecimal(regen)));
    }
    // Rage depends on the maximum alone and keeps no last value, so its tube is filled again on
    // each call.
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
    // Computed from the last layout, so an anchor taken earlier is out of date once a further tube
    // is made or the window changes its shape.
    return {.group = statusLifeBarGroup.get(), .h = lifeTubeHeight_, .left = kMargin, .top = lowestBottom_};
}

void GuardianStatusPanel::setVisible(bool visible) {
    if (statusLifeBarGroup) statusLifeBarGroup->isVisible = visible;
}

}  // namespace drunvald
