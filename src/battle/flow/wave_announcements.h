#pragma once

#include "combat/sprites/sprite_catalogue.h"
#include "engine/stage/scroll_view.h"
#include "frame/ui/button.h"

namespace drunvald {

/// What the battle announces over the map as the waves come: the banner of the coming horde under the status bar,
/// and the sign at the top right that the treasure demon is near. The battle scene's wave display hands both here.
class WaveAnnouncements {
public:
    static constexpr double kBannerShown = 5000;
    static constexpr double kBannerFade = 2000;

    struct Services {
        Frame& frame;
        /// The scene's view.
        Group& view;
        SpriteCatalogue& sprites;
    };

    /// `statusbar` is where the status bar lies on the screen: the banner hangs just below it, as wide.
    WaveAnnouncements(Services services, Bounds statusbar) : services_(services), statusbar_(statusbar) {}

    /// Lists each of these monsters once, sounds the horn, and fades away after a while.
    void announceHorde(const std::vector<int>& monsterIds);
    /// Shown once; it stays until the scene ends.
    void warnOfDemon();

    const Group* banner() const { return banner_.get(); }
    const std::vector<Ref<Button>>& hordeButtons() const { return hordeButtons_; }
    const Button* demonSign() const { return demonSign_.get(); }

private:
    void makeBanner();

    Services services_;
    Bounds statusbar_;
    Ref<Group> banner_;
    ScrollView* horde_ = nullptr;
    std::vector<Ref<Button>> hordeButtons_;
    Ref<Button> demonSign_;
};

}  // namespace drunvald
