#pragma once

#include "frame/ui/popup_answers.h"

namespace drunvald {

/// A picture beside a text, for hints and notices. Made with `noButton` it is a notice: no shade, nothing to answer,
/// and it can be shown and faded out again and again. Whoever keeps one for later holds a `Ref`, since it goes with
/// its scene; on a popup that is gone, the operations do nothing.
class DescriptionPopup : public Popup {
public:
    struct Params {
        std::string imagefile;
        /// Shown below the first picture, which then moves up.
        std::string imagefile2;
        /// Shares of the background's width.
        double imageScale = 0.15;
        double imageOffset = 0.1;
        /// Without it, a pointing hand lies over the picture.
        bool noFinger = false;
        /// Only a popup made with a title can have one later.
        std::optional<std::string> title;
        /// Shares of the background's height.
        double titleSize = 0.08;
        double titlePos = 0.16;
        /// Centres the title over the text instead of the popup.
        bool titleLabelAligned = false;
        std::string alertText = "?";
        TextAlign textAlignment = TextAlign::Left;
        /// Of the background's width.
        double textWidth = 0.52;
        /// Of the background's height.
        double textSize = 0.07;
        bool noButton = false;
        /// OK calls the first of these that is given.
        Button::Callback onButtonYes, onButtonOK;
        /// Called once, after the popup has gone.
        std::function<void()> onClose;
        std::string background = "images/buttons/alert.png";
        /// In content units; 0.6 by 0.4 of the screen's width when unset.
        std::optional<Size> size;
        /// The point of the screen where the popup is shown; its centre when unset.
        std::optional<Vec2> position;
    };

    DescriptionPopup(Group& parent, Frame& frame, Params params);

    /// Shows the popup in front at once and fades it out a few seconds later, without closing it.
    void showFading();
    void setTitle(std::string_view text);
    void setText(std::string_view text);

    const Text& text() const { return *text_; }
    const Text* title() const { return title_; }

private:
    void addPictures(const Params& params);
    void addTitle(const Params& params);
    void fitTitle();

    Size size_;
    /// Where the text block starts, across.
    double textLeft_ = 0;
    double textSize_;
    double titleSize_;
    bool hasTitle_;
    Text* text_ = nullptr;
    Text* title_ = nullptr;
    Text* titleShadow_ = nullptr;
};

}  // namespace drunvald
