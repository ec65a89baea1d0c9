#pragma once

#include "engine/stage/image.h"
#include "engine/stage/text.h"
#include "frame/ui/frame.h"
#include "frame/ui/pulse.h"

namespace drunvald {

/// The game's one kind of button: a picture for each state and a label that fits into it. It never takes the touch
/// focus, so a drag that starts on it can go on to scroll a list. Any of its callbacks may remove it.
class Button : public Group {
public:
    using Callback = std::function<void()>;

    struct Params {
        Vec2 position;
        Size size = square(50);

        /// The normal look is the first of these that is given; with none it is a grey box with a red edge.
        std::string defaultFile;
        const ImageSheet* sheet = nullptr;
        int defaultFrame = 1;
        std::string textButton;
        Color defaultFill = Color::grey(0.5);
        std::optional<Color> fillColor;

        /// The pressed look, likewise; `overIntensity` is an exposure of the normal picture.
        std::string overFile;
        std::optional<int> overFrame;
        std::optional<double> overIntensity;
        double overSizeMulti = 1;
        std::string toggleFile;

        std::optional<std::string> label;
        Color labelColor = kFontColor;
        std::optional<Color> labelShadow;
        std::string_view font = kButtonFont;
        double fontSize = 10;
        Vec2 labelOffset;
        TextAlign textAlignment = TextAlign::Center;
        /// The share of the width that the label may fill. The standard pictures know their own.
        std::optional<double> writableSpace;

        double insensitiveIntensity = -0.5;
        double toggleIntensity = 0.8;
        std::optional<double> toggleSizeMulti;

        /// Shown in the message box after every release.
        std::string infoText;
        std::string tooltip;
        /// The controller's selection outlines it with a circle.
        bool isRound = false;
        /// Takes a press while disabled, so that `onBlockedRelease` can say why nothing happens.
        bool alwaysPressable = false;
        /// A touch that moves this far from its start goes on to the list around the button, wherever it lies; when
        /// not given, a short move, or one that nears the edge, does.
        std::optional<double> dragDistance;
        Callback onPress;
        std::function<void(const TouchEvent&)> onMoved;
        Callback onRelease, onBlockedRelease, onHover;
    };

    struct InfoBoxParams {
        std::optional<std::string> text;
        std::optional<Vec2> position;
        double fadeouttime = 1000;
        Callback onComplete;
    };

    Button(Group& parent, Frame& frame, Params params);

    bool isEnabled() const { return isEnabled_; }
    void setEnabled(bool enabled = true);
    bool isToggled() const { return isToggled_; }
    bool isRound() const { return params_.isRound; }
    void setToggle(bool toggled = true);
    void setShine(bool shining);
    /// Lasts until the button's state next changes.
    void setExposure(double value);
    void resize(double scale);
    void setBackgroundWidth(double width) { defaultButton_->xScale = width / defaultButton_->width(); }
    void startPulse(const Pulse::Params& params);
    void stopPulse() { pulses_.clear(), resize(scale_); }
    /// Makes something that lies on the button darken, shine and grow with it.
    void addSensitivityElement(DisplayObject& element) { sensitivityList_.emplace_back(element); }

    DisplayObject& defaultButton() const { return *defaultButton_; }
    /// Null for a button that was made without one.
    Text* label() const { return label_; }
    void setLabel(std::string_view text);
    /// From now on both buttons, and all that are joined to either, show the smallest of their label sizes.
    void addLabelDependency(Button& other);

    /// Does what a release does, without the sound.
    void trigger();
    void showInfoBox(InfoBoxParams params);
    /// Shows the text as a tooltip at the button, in place of any other tooltip.
    void setHintText(std::string text);
    const std::string& hintText() const { return hintText_; }

private:
    DisplayObject& makeDefaultLook();
    DisplayObject* makePressedLook();
    Text& makeText(const std::string& text, Color color, Vec2 offset);
    void makeInfoBox();
    void adjustLabelSize();
    void setLabelSize(double fontSize);
    void showState();
    void rampShine(double from, double to);

    /// How far inside the normal look a point of the screen lies, across and down.
    Vec2 margins(Vec2 point) const;
    bool isInsideBy(Vec2 point, double margin) const;
    bool handleTouch(const TouchEvent& touch);
    bool handleMove(const TouchEvent& touch);
    void release();
    void setPressed(bool pressed);
    void beginHover(Vec2 pointer);
    void endHoverIfLeft();

    Frame& frame_;
    Params params_;
    DisplayObject* defaultButton_ = nullptr;
    DisplayObject* overButton_ = nullptr;
    DisplayObject* toggleButton_ = nullptr;
    Text* labelShadow_ = nullptr;
    Text* label_ = nullptr;
    Ref<Group> infoBox_;
    Text* infoBoxText_ = nullptr;
    std::vector<Ref<DisplayObject>> sensitivityList_;
    std::shared_ptr<std::vector<Ref<Button>>> labelGroup_;
    std::vector<std::unique_ptr<Pulse>> pulses_;
    Transition shine_;
    std::string hintText_;
    double scale_ = 1;
    bool isEnabled_ = true;
    bool isPressed_ = false;
    bool isToggled_ = false;
    bool isHovered_ = false;
};

/// Shows a frame of a sheet in its own proportions: its longer side grows beyond `size`.
Image& newSheetImg(Group& parent, const ImageSheet& sheet, int frame, Size size);

}  // namespace drunvald
