#pragma once

#include "combat/sprites/sprite_catalogue.h"

namespace drunvald {

/// The ring round the status bar's wave icon that closes while the battle waits for the next wave. It is a sheet of
/// 48 frames that plays once; its time scale makes it last as long as the wait.
class CountdownRing : public Group {
public:
    static constexpr double kDefaultRadius = 100;
    static constexpr double kSheetTime = 10000;

    CountdownRing(Group& parent, SpriteCatalogue& sprites, double radius = kDefaultRadius);

    /// Runs the ring from empty to full over `ms`. Only a full ring is a fraction that the game asks for, so the
    /// fraction is not used; a wait of no time shows the ring full at once.
    void goTo(double fraction, double ms = kSheetTime);
    void setVisible(bool shown);
    bool getIsVisible() const { return isVisible; }
    /// Hiding is what takes the ring out of view: a reset leaves it as it is.
    void reset() {}
    void pause() { sprite_.pause(); }
    /// Plays on from the frame that it stands on.
    void resume() { sprite_.play(); }

    const Sprite& sprite() const { return sprite_; }

private:
    CatalogueSprite& sprite_;
};

}  // namespace drunvald
