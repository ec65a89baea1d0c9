/*
 * Shows a number beside an up and a down arrow that change a `Counter` owned elsewhere. A press
 * computes the new count within the limits and hands it to `change`, which writes the counter,
 * redraws the label and calls `updateGroup`. The counter is held by reference, so it must outlive
 * this object, and a change made to it from outside shows only after the next `update`.
 */
#include "frame/ui/up_down_counter.h"

#include <algorithm>

#include "engine/core/numbers.h"
#include "engine/stage/shape.h"

namespace drunvald {
namespace {

constexpr double kDefaultShareOfScreen = 1.0 / 12;
/// Of the counter's height.
constexpr double kButtonShare = 0.48;
/// Of the button's size.
constexpr double kNumberFontShare = 0.6;

}  // namespace

// The two arrows and the gap between them fill the height, and the number gets the width that is
// left. A height of 100 and a width of 200 give arrows of 48, a gap of 4 and 148 for the number. A
// side that is not given is a twelfth of the screen's height.
UpDownCounter::Layout UpDownCounter::layoutOf(const Frame& frame, const Params& params) {
    const double fallback = kDefaultShareOfScreen * frame.screen.height();
    const double height = params.height.value_or(fallback);
    const double width = params.width.value_or(fallback);
    const double button = kButtonShare * height;
    const double gap = height - 2 * button;
    return {.button = button, .gap = gap, .number = width - button - gap, .buttonX = -width / 2 + button};
}

// The initialisers build on each other: the layout reads `params_`, the arrows need both, and the
// label takes its position from `numberBG_`. Members are initialised in the order of their
// declaration, so the class must declare them in this order. The arrows stop at the limits: from 9
// with a step of 5 and a maximum of 10, up gives 10, and down then gives 5, not 9.
UpDownCounter::UpDownCounter(Group& parent, Frame& frame, Params params, Counter& counter)
    : Group(parent, params.position),
      counter_(counter),
      params_(std::move(params)),
      layout_(layoutOf(frame, params_)),
      upButton_(addArrow(frame, "up", -(layout_.button + layout_.gap) / 2,
                         [this] { change(std::min(counter_.count + counter_.step, counter_.max)); })),
      downButton_(addArrow(frame, "down", (layout_.button + layout_.gap) / 2,
                           [this] { change(std::max(counter_.count - counter_.step, counter_.min)); })),
      numberBG_(add<Image>("images/buttons/tab.png", Size{layout_.number, layout_.button},
                           Vec2{layout_.buttonX + (layout_.button + layout_.number) / 2 + layout_.gap, 0})),
      label_(add<Text>({.position = numberBG_.position(),
                        .font = kButtonFont,
                        .fontSize = kNumberFontShare * layout_.button,
                        .color = kFontColor,
                        .align = TextAlign::Center})) {
    update();
}

Button& UpDownCounter::addArrow(Frame& frame, std::string_view direction, double y, std::function<void()> onRelease) {
    const std::string file = "images/buttons/button_" + std::string(direction);
    auto& button = add<Button>(frame, {.position = {layout_.buttonX, y},
                                       .size = square(layout_.button),
                                       .defaultFile = file + ".png",
                                       .overFile = file + "-over.png",
                                       .label = "",
                                       .onRelease = std::move(onRelease)});
    // The list belongs to the caller and is optional.
    if (params_.visualButtons) params_.visualButtons->emplace_back(button);
    return button;
}

// Expects a count already held within the limits. The counter and the label are changed first, so
// `updateGroup` finds both up to date. It is also called when a press at a limit leaves the count
// as it was.
void UpDownCounter::change(double count) {
    counter_.count = count;
    update();
    if (params_.updateGroup) params_.updateGroup();
}

void UpDownCounter::update() {
    label_.setText(numberText(counter_.count));
}

// Without a counter nothing is added to the parent, and the caller gets null.
UpDownCounter* newUpDownButtonGroup(Group& parent, Frame& frame, UpDownCounter::Params params, Counter* counter) {
    if (!counter) return nullptr;
    return &parent.add<UpDownCounter>(frame, std::move(params), *counter);
}

}  // namespace drunvald
