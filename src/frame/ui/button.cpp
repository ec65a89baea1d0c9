/*
 * Builds a button's pictures and label from its parameters and keeps them in step with its state.
 * The setters store a flag and go through `showState`, which decides what is visible and how
 * strongly it is lit. Exposure and scale then spread over the sensitivity list, whose references
 * are checked before use because an element may have gone. While the shine is pending it owns the
 * exposure, and switching it off hands that back to `showState`. Label sizes end in
 * `adjustLabelSize`, which may also change the labels of joined buttons.
 */
#include "frame/ui/button.h"

#include <algorithm>

namespace drunvald {
namespace {

constexpr double kHoverExposure = 0.4;
constexpr double kShineTime = 800;
constexpr double kInfoBoxFadeTime = 1000;

}  // namespace

Image& newSheetImg(Group& parent, const ImageSheet& sheet, int frame, Size size) {
    if (const Size cell = sheet.frameSize; cell.width > 0 && cell.height > 0) {
        // The shape of the cell decides which side grows. With a `size` of 50 by 50, a cell of 100
        // by 50 has the ratio 2 and gives 100 by 50, while a cell of 50 by 100 has 0.5 and gives
        // 50 by 100. A sheet without a frame size leaves `size` as it is.
        const double ratio = cell.width / cell.height;
        size = ratio > 1 ? Size{size.width * ratio, size.height} : Size{size.width, size.height / ratio};
    }
    return parent.add<Image>(sheet, frame, size);
}

Button::Button(Group& parent, Frame& frame, Params params)
    : Group(parent, params.position), frame_(frame), params_(std::move(params)) {
    // Must come before `showState`, which uses the normal look without a null check.
    defaultButton_ = &makeDefaultLook();
    if (params_.fillColor) defaultButton_->fillColor = *params_.fillColor;
    addSensitivityElement(*defaultButton_);
    // The pressed and toggled pictures stay out of the sensitivity list, so `setExposure` cannot
    // overwrite the `overIntensity` that was put on the pressed one.
    overButton_ = makePressedLook();
    if (!params_.toggleFile.empty()) toggleButton_ = &add<Image>(params_.toggleFile, params_.size);

    if (params_.label) {
        if (params_.labelShadow) {
            labelShadow_ = &makeText(*params_.label, *params_.labelShadow, {1, 1});
            addSensitivityElement(*labelShadow_);
        }
        label_ = &makeText(*params_.label, params_.labelColor, {});
        addSensitivityElement(*label_);
        adjustLabelSize();
    }
    showState();

    onTouch([this](const TouchEvent& touch) { return handleTouch(touch); });
    onMouse([this](const MouseEvent& mouse) {
        if (mouse.action == MouseAction::Move) beginHover(mouse.position);
        return false;
    });
}

DisplayObject& Button::makeDefaultLook() {
    if (!params_.defaultFile.empty()) {
        // A named file that the engine cannot find leads straight to the box at the end. The sheet
        // and the text get their turn only when no file was named.
        if (engine().images.find(params_.defaultFile)) return add<Image>(params_.defaultFile, params_.size);
    } else if (params_.sheet) {
        return newSheetImg(*this, *params_.sheet, params_.defaultFrame, params_.size);
    } else if (!params_.textButton.empty()) {
        return makeText(params_.textButton, params_.labelColor, {});
    }
    auto& box = add<Rect>(Vec2{}, params_.size, params_.defaultFill);
    box.setStroke(1, {1, 0, 0});
    return box;
}

// Null means that there is no separate pressed picture, and a press then leaves the visible
// picture as it was. `overIntensity` counts only for a button made from a default file.
DisplayObject* Button::makePressedLook() {
    const Size size = params_.size * params_.overSizeMulti;
    if (!params_.overFile.empty()) return &add<Image>(params_.overFile, size);
    if (params_.sheet && params_.overFrame) return &newSheetImg(*this, *params_.sheet, *params_.overFrame, size);
    if (params_.defaultFile.empty() || !params_.overIntensity) return nullptr;
    auto& image = add<Image>(params_.defaultFile, size);
    image.exposure = *params_.overIntensity;
    return &image;
}

Text& Button::makeText(const std::string& text, Color color, Vec2 offset) {
    return add<Text>({.text = text,
                      .position = params_.labelOffset + offset,
                      .font = params_.font,
                      .fontSize = params_.fontSize,
                      .color = color,
                      .align = params_.textAlignment});
}

void Button::setEnabled(bool enabled) {
    isEnabled_ = enabled;
    showState();
}

void Button::setToggle(bool toggled) {
    isToggled_ = toggled;
    // A toggle picture takes the place of the change in size, so the scale is touched only without
    // one.
    if (!toggleButton_ && params_.toggleSizeMulti) resize(toggled ? *params_.toggleSizeMulti : 1);
    showState();
}

void Button::showState() {
    const bool showsPressed = isPressed_ && overButton_;
    const bool showsToggled = isToggled_ && toggleButton_;
    defaultButton_->isVisible = !showsPressed && !showsToggled;
    if (overButton_) overButton_->isVisible = showsPressed;
    if (toggleButton_) toggleButton_->isVisible = showsToggled;

    // The pictures above follow the state even during a shine, but the exposure belongs to the
    // running ramp.
    if (shine_.isPending()) return;
    // Disabled goes before toggled, and toggled before hovered: with the default values a
    // disabled, toggled button gets -0.5 and not 0.8. An `insensitiveIntensity` of 0 gives
    // disabled buttons no look of their own, so the later cases decide.
    if (!isEnabled_ && params_.insensitiveIntensity != 0) return setExposure(params_.insensitiveIntensity);
    if (isToggled_) return setExposure(toggleButton_ ? 0 : params_.toggleIntensity);
    setExposure(isHovered_ ? kHoverExposure : 0);
}

void Button::setExposure(double value) {
    for (const auto& element : sensitivityList_) {
        if (element) element->exposure = value;
    }
}

void Button::resize(double scale) {
    // Remembered so that `stopPulse` can bring the elements back to this scale.
    scale_ = scale;
    for (const auto& element : sensitivityList_) {
        if (element) element->setScale(scale);
    }
}

void Button::setShine(bool shining) {
    if (shining == shine_.isPending()) return;
    if (shining) return rampShine(0, 1);
    // Cancelled first, because `showState` leaves the exposure alone while the shine is pending.
    shine_.cancel();
    showState();
}

// Each ramp starts its own reverse when it completes, so the exposure swings between 0 and 1 until
// `setShine(false)` cancels it. A quarter of the way down it is 1 + (0 - 1) * 0.25 = 0.75.
void Button::rampShine(double from, double to) {
    shine_ = transitionTo({.time = kShineTime,
                           .onStep = [this, from, to](double progress) { setExposure(from + (to - from) * progress); },
                           .onComplete = [this, from, to] { rampShine(to, from); }});
}

void Button::startPulse(const Pulse::Params& params) {
    stopPulse();
    Pulse::Params next = params;
    for (const auto& element : sensitivityList_) {
        if (!element) continue;
        pulses_.emplace_back(std::make_unique<Pulse>())->start(*element, next);
        // Only the pulse of the first living element keeps the callback; otherwise the caller
        // would be told once for every element.
        next.onComplete = nullptr;
    }
}

void Button::setLabel(std::string_view text) {
    if (!label_) return;
    // Back to the full size first, because fitting to the width only shrinks. A short text that
    // follows a long one would otherwise stay small.
    setLabelSize(params_.fontSize);
    label_->setText(text);
    if (labelShadow_) labelShadow_->setText(text);
    adjustLabelSize();
}

void Button::addLabelDependency(Button& other) {
    auto group = std::make_shared<std::vector<Ref<Button>>>();
    for (Button* button : {this, &other}) {
        // A copy, because pointing the members at the new group can free the old vector while the
        // loop still walks over it.
        const auto members = button->labelGroup_ ? *button->labelGroup_ : std::vector<Ref<Button>>{button};
        for (const auto& member : members) {
            // Skips buttons that have gone and those already taken over, so joining two buttons of
            // the same group again lists nobody twice.
            if (!member || member->labelGroup_ == group) continue;
            member->labelGroup_ = group;
            group->push_back(member);
        }
    }
    adjustLabelSize();
}

void Button::adjustLabelSize() {
    if (!label_) return;
    const double room =
        params_.size.width * params_.writableSpace.value_or(frame_.writableSpaces.of(params_.defaultFile));
    // Takes the width to grow with the font size: a button 50 wide with a share of 0.8 has room
    // for 40, so a label 80 wide at size 10 is set to 5.
    if (label_->width() > room) setLabelSize(label_->fontSize() * room / label_->width());
    if (!labelGroup_) return;

    // The smallest current size wins for the whole group: with 10 here and 8 and 9 elsewhere, all
    // go to 8. Members without a label do not count.
    double smallest = label_->fontSize();
    for (const auto& member : *labelGroup_) {
        if (member && member->label_) smallest = std::min(smallest, member->label_->fontSize());
    }
    for (const auto& member : *labelGroup_) {
        if (member) member->setLabelSize(smallest);
    }
}

void Button::setLabelSize(double fontSize) {
    if (label_) label_->setFontSize(fontSize);
    if (labelShadow_) labelShadow_->setFontSize(fontSize);
}

void Button::makeInfoBox() {
    const Size size{0.4 * frame_.screen.width(), 0.25 * frame_.screen.height()};
    // Needs a current scene, which `showInfoBox` checks before it calls this.
    infoBox_ = engine().scenes.current()->add<Group>();
    infoBox_->add<Image>("images/background/infoBG.png", size);
    infoBoxText_ = &infoBox_->add<Text>({.font = kInfotextFont,
                                         .fontSize = 0.04 * size.width,
                                         .color = kFontColorWarning,
                                         .width = 0.8 * size.width,
                                         .align = TextAlign::Center});
}

void Button::setHintText(std::string text) {
    hintText_ = std::move(text);
    frame_.showToolTip(hintText_, localToContent({}));
}

void Button::showInfoBox(InfoBoxParams params) {
    if (!engine().scenes.current()) return;
    // The reference is empty before the first message and again once a box has removed itself.
    // `infoBoxText_` is a plain pointer into the box, so it may be used only after this line.
    if (!infoBox_) makeInfoBox();
    infoBoxText_->setText(params.text.value_or(params_.infoText));

    Group& box = *infoBox_;
    // A box that is still fading is used again. Its old fade has to stop, or it would go on to dim
    // and remove the box under the new text.
    box.cancelTransitions();
    box.alpha = 1;
    box.setPosition(params.position.value_or(frame_.screen.centre()));
    box.toFront();
    // The box lies in the scene and may outlast the button, so it clears itself away.
    const auto finish = [&box, onComplete = std::move(params.onComplete)] {
        box.remove();
        if (onComplete) onComplete();
    };
    box.transitionTo({.time = kInfoBoxFadeTime, .delay = params.fadeouttime, .alpha = 0, .onComplete = finish});
}

}  // namespace drunvald
