#pragma once

#include "online/ui/login_scene.h"

namespace drunvald {

/// The popups that the login scene opens from its corner buttons.
class GameMenus final : public LoginMenus {
public:
    explicit GameMenus(Frame& frame) : frame_(frame) {}

    /// The settings popup has yet to be written, so the login offers none.
    bool offersSettings() const override { return false; }
    void openSettings(Group& parent) override;
    void openLanguages(Group& parent) override;
    /// A desktop build is not sold through a store that the game could open.
    std::string storePage() const override { return {}; }

private:
    Frame& frame_;
};

}  // namespace drunvald
