/*
 * Builds a popup that shows a header text on a dark backdrop, inside a scroll view that moves only
 * vertically. The popup keeps a plain pointer to that view, through which callers can reach its
 * content, and releasing the X button removes the popup.
 */
#include "items/ui/print_out_popup.h"

#include "engine/stage/shape.h"
#include "engine/stage/text.h"
#include "frame/ui/button.h"
#include "frame/ui/frame.h"
#include "frame/ui/wheel_scroll_view.h"

namespace drunvald {
namespace {

constexpr double kWidthShare = 0.9;  ///< Of the screen.
constexpr double kHeaderSize = 24;
constexpr double kMargin = 20;
constexpr double kCloseSize = 50;
constexpr double kBackdropAlpha = 0.85;

}  // namespace

PrintOutPopup::PrintOutPopup(Group& parent, Frame& frame, std::string header) : Group(parent) {
    const Size size{kWidthShare * frame.screen.width(), kWidthShare * frame.screen.height()};
    const Vec2 centre = frame.screen.centre();
    swallowTouches();
    add<Rect>(centre, size, kBlack).alpha = kBackdropAlpha;
    view_ =
        &add<WheelScrollView>(ScrollView::Params{.position = centre, .size = size, .horizontalScrollDisabled = true});
    view_->content()
        .add<Text>({.text = std::move(header),
                    .position = {kMargin, kMargin},
                    .font = kButtonFont,
                    .fontSize = kHeaderSize,
                    .color = kFontColor,
                    .width = size.width - 2 * kMargin})
        .setAnchor(0, 0);
    // The button is added to the popup and not to the scrolled content, so it stays put while the
    // text moves. Its centre lies one button size in from both edges: a view 900 wide puts it 450
    // - 50 = 400 right of the centre.
    const Vec2 corner{centre.x + size.width / 2 - kCloseSize, centre.y - size.height / 2 + kCloseSize};
    add<Button>(frame, {.position = corner,
                        .size = square(kCloseSize),
                        .textButton = "X",
                        .fontSize = kHeaderSize,
                        .onRelease = [this] { remove(); }});
}

PrintOutPopup& newPrintOutPopup(Frame& frame, Group& g, std::string header) {
    return g.add<PrintOutPopup>(frame, std::move(header));
}

}  // namespace drunvald
