#pragma once

#include <array>

#include "frame/ui/button.h"
#include "frame/ui/game_scene.h"

namespace drunvald {

/// The choice of the interface's language: a button for each, the stored one marked. A choice is stored at once;
/// closing the popup after a change builds the current scene anew, so that all its texts speak the new language.
class LanguagePopup final : public Popup {
public:
    static constexpr double kReloadDelay = 500;

    LanguagePopup(Group& parent, Frame& frame);

    /// Goes away; after a change, the scene is rebuilt in the new language.
    void close();

private:
    void addLanguageButtons(Size size);
    void choose(std::string_view value);
    void markStored();

    Frame& frame_;
    std::string startLanguage_;
    std::array<Button*, kLanguages.size()> marks_{};
    Text* heading_ = nullptr;
    Button* closeButton_ = nullptr;
};

}  // namespace drunvald
