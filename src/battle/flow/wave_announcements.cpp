/*
 * Shows the horde banner and the treasure demon's sign. The banner is built at the first horde and
 * then reused, with its monster buttons refilled each time, while the sign is made once and stays.
 */
#include "battle/flow/wave_announcements.h"

#include "combat/ui/monster_pictures.h"
#include "frame/ui/wheel_scroll_view.h"

namespace drunvald {
namespace {

/// Of the scroll under the banner's picture: the part that the list of monsters fills.
constexpr double kListWidth = 0.9;
constexpr double kListHeight = 0.82;
/// Of the list's height.
constexpr double kMonsterSize = 1.4;
/// Shares of the screen's height: the demon's sign, and how far it stands from the top right corner.
constexpr double kSignSize = 0.09;
constexpr double kSignFromRight = 0.25;
constexpr double kSignFromTop = 0.05;

}  // namespace

// The banner hangs from the middle of the status bar's lower edge. With a bar 100 high, the
// picture lies 50 below that edge and the scroll 150, so the two join; the list on the scroll is
// 82 high.
void WaveAnnouncements::makeBanner() {
    Group& banner = services_.view.add<Group>();
    banner_ = banner;
    const Size size = statusbar_.size();
    banner.setPosition({statusbar_.centre().x, statusbar_.yMax});
    banner.add<Image>("images/background/incoming_horde.png", size, Vec2{0, size.height / 2});
    banner.add<Image>("images/background/scroll_vertical.png", size, Vec2{0, size.height * 1.5});
    horde_ =
        &banner.add<WheelScrollView>(ScrollView::Params{.position = {0, size.height * 1.5},
                                                        .size = {kListWidth * size.width, kListHeight * size.height},
                                                        .verticalScrollDisabled = true});
}

void WaveAnnouncements::announceHorde(const std::vector<int>& monsterIds) {
    if (!banner_) makeBanner();
    Group& banner = *banner_;
    // The references may already be empty, so each is tested; the old buttons must go before the
    // list is filled again.
    for (const Ref<Button>& button : hordeButtons_) {
        if (button) button->remove();
    }
    hordeButtons_.clear();
    horde_->scrollToPosition({});
    const std::vector<std::vector<int>> lists{monsterIds};
    fillEnemiesScrollview(lists, *horde_, services_.frame, services_.sprites, kMonsterSize * horde_->height(),
                          hordeButtons_);

    // A horde may come while the last banner is still fading. Without the cancel, the old
    // transition would go on and hide the banner under the new list.
    banner.cancelTransitions();
    banner.toFront();
    banner.isVisible = true;
    banner.alpha = 1;
    services_.frame.state.sounds.play("war_horn");
    banner.transitionTo({.time = kBannerFade, .delay = kBannerShown, .alpha = 0, .onComplete = [&banner] {
                             banner.isVisible = false;
                         }});
}

void WaveAnnouncements::warnOfDemon() {
    if (demonSign_) return;
    services_.frame.state.sounds.play("war_horn");
    const Size screen = services_.frame.screen.size();
    // Both distances are shares of the height, so the sign keeps its corner at any screen shape.
    // On a 1600 by 1000 screen it is 90 wide and stands at x 1350, y 50.
    const double side = kSignSize * screen.height;
    Button& sign = services_.view.add<Button>(
        services_.frame,
        Button::Params{.position = {screen.width - kSignFromRight * screen.height, kSignFromTop * screen.height},
                       .size = square(side),
                       .sheet = &services_.sprites.sheet(SpriteKind::TreasureDemon),
                       .defaultFrame = 1});
    sign.setShine(true);
    services_.frame.screen.keepInPlace(sign);
    demonSign_ = sign;
}

}  // namespace drunvald
