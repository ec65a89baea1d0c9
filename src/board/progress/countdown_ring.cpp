#include "board/progress/countdown_ring.h"

namespace drunvald {
namespace {

constexpr double kFramePixels = 120;
constexpr int kFrames = 48;

}  // namespace

Sprite& newProgressring(Group& parent, Vec2 position, double size) {
    const ImageSheet sheet{.path = "images/animations/progressring_sprite.png",
                           .frameSize = {kFramePixels, kFramePixels},
                           .frameCount = kFrames};
    Sprite& ring = parent.add<Sprite>(
        sheet,
        std::vector<SpriteSequence>{
            {.name = "_PLAY", .start = 1, .count = kFrames, .time = CountdownRing::kSheetTime, .loopCount = 1}},
        Size{size, size}, position);
    ring.play();
    return ring;
}

CountdownRing::CountdownRing(Group& parent, double radius)
    : Group(parent), sprite_(newProgressring(*this, {}, 2 * radius)) {}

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
