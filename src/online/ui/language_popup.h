#pragma once

#include <array>

#include "frame/ui/button.h"
#include "frame/ui/game_scene.h"

namespace drunvald {

/// The choice of the interface's language: four buttons, the stored one marked. A choice is stored at once; closing
/// the popup after a change builds the current scene anew, so that all its texts speak the new language.
class LanguagePopup final : public Popup {
public:
    struct Language {
        std::string_view label;
        std::string_view value;
    };
    static constexpr std::array<Language, 4> kLanguages{{{"English", "english"},
                                                         {"Deutsch", "german"},
                                                         {"Español", "spanish"},
                                                         {"P\u0443\u0441\u0441\u043a\u0438\u0439", "russian"}}};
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
};

}  // namespace drunvald
