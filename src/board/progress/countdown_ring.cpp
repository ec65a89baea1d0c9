#include "board/progress/countdown_ring.h"

namespace drunvald {
namespace {

constexpr int kFrames = 48;

}  // namespace

CountdownRing::CountdownRing(Group& parent, SpriteCatalogue& sprites, double radius)
    : Group(parent), sprite_(sprites.make(SpriteKind::Progressring, *this, {.size = 2 * radius})) {}

void CountdownRing::goTo(double /*fraction*/, double ms) {
    if (ms <= 0) {
        sprite_.setFrame(kFrames);
        sprite_.pause();
        return;
    }
    sprite_.timeScale = kSheetTime / ms;
    sprite_.setFrame(1);
    sprite_.play();
}

void CountdownRing::setVisible(bool shown) {
    if (shown) {
        toFront();
    } else {
        toBack();
    }
    isVisible = shown;
}

}  // namespace drunvald
