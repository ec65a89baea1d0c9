#pragma once

#include "engine/stage/slider.h"
#include "frame/ui/dropdown.h"
#include "frame/ui/wheel_scroll_view.h"
#include "online/ui/outside_links.h"

namespace drunvald {

/// The one screen of the game's options, a list that scrolls between a title bar and a bottom bar. Every option is
/// stored in the settings the moment its control changes; the window mode, music, sound, the volumes and the two touch
/// durations take effect at once, the others where the game reads them. It also leads to the languages, the support
/// address, the community, the credits and the terms of use; the support and community buttons stay disabled while
/// the installation names no place for them.
class SettingsPopup final : public Popup {
public:
    /// A button that writes one value into one key of the settings. An option is a pair at the same place: the one
    /// shown is the one whose press changes it, and its face shows the option as it is now.
    struct ToggleButton {
        Ref<Button> button;
        std::string databoxIdentifier;
        bool databoxValue = false;
    };

    SettingsPopup(Group& parent, Frame& frame, OutsideLinks links = {});

    const std::vector<ToggleButton>& buttons() const { return buttons_; }
    Dropdown* resolutionDropdown() const { return resolutionDropdown_; }
    Dropdown* autocastDropdown() const { return autocastDropdown_; }
    Slider* slider(std::string_view labelKey) const;
    WheelScrollView& view() const { return *view_; }
    /// Shows, of every pair, the button that changes the option.
    void refresh();

private:
    struct Layout {
        double scale;
        double bar;
        Size view;
        double textSize;
        double rowHeight;
    };
    struct SliderRow {
        std::string labelKey;
        std::string key;
        std::string sheetFile;
        int start;
    };

    static Layout layoutFor(const Frame& frame);

    void addBars();
    double addHint(double top);
    double addScreenModeDropdown(double top);
    double addSoundSwitches(double top);
    double addSlider(double top, const SliderRow& row);
    double addCheckBox(double top, std::string_view labelKey, std::string key);
    double addAutocastDropdown(double top);
    double addButtonPair(double top, std::array<std::pair<std::string_view, std::string_view>, 2> labelsAndIcons,
                         std::array<Button::Callback, 2> actions, std::array<bool, 2> enabled = {true, true});
    Button& addWideButton(Vec2 position, std::string_view labelKey, std::string_view icon, Button::Callback onRelease);
    void addToggle(Button& button, std::string key, bool value);

    void onSliderChange(const SliderRow& row, int value);
    bool onScreenModeChosen(const Value& mode);
    void followWindowMode();
    void setMusic(bool on);
    void setSound(bool on);
    void showSupport();
    void showTerms();

    Frame& frame_;
    OutsideLinks links_;
    Layout layout_;
    WheelScrollView* view_ = nullptr;
    std::vector<ToggleButton> buttons_;
    std::map<std::string, Slider*, std::less<>> sliders_;
    Dropdown* resolutionDropdown_ = nullptr;
    Dropdown* autocastDropdown_ = nullptr;
};

}  // namespace drunvald
