#pragma once

#include "frame/ui/popup_answers.h"

namespace drunvald {

/// One icon of the celebration's row: a picture of the blocks, else a frame of a sheet; an entry with neither shows
/// nothing. Names and descriptions are text keys.
struct CelebrationIcon {
    std::string fileName;
    const ImageSheet* imageSheet = nullptr;
    int defaultFrame = 1;
    std::string name;
    std::string description;
    std::string additionalInfo;
};

/// Cheers the player for what was gained, with a row of icons that tell more when tapped.
class CelebrationPopup : public Popup {
public:
    struct Params {
        /// The translated "Congratulations!" when absent.
        std::optional<std::string> alertText;
        std::vector<CelebrationIcon> itemList;
        /// As for a message: with `onButtonYes` there is Cancel too.
        Button::Callback onButtonYes;
        Button::Callback onButtonOK, onButtonNO;
    };

    CelebrationPopup(Group& parent, Frame& frame, Params params);

    const Text& text() const { return *text_; }
    /// In the order of `itemList`; null for an entry without a picture.
    const std::vector<Button*>& icons() const { return icons_; }

private:
    void addIcons(Frame& frame, const std::vector<CelebrationIcon>& itemList);
    Button* addIcon(Frame& frame, const CelebrationIcon& entry, Vec2 position, double side);
    void tellAbout(Frame& frame, const CelebrationIcon& entry);

    Size size_;
    Text* text_ = nullptr;
    std::vector<Button*> icons_;
};

}  // namespace drunvald
