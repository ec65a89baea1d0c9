#pragma once

#include <memory>

#include "guardian/guardian_casting.h"
#include "guardian/ui/shared_key_capture.h"
#include "guardian/ui/wheel_services.h"
#include "hud/infobar.h"
#include "items/ui/consumable_picker.h"

namespace drunvald {

class BattleScene;
class Guardian;
class GuardianWheel;

/// The battle scene as the guardian's casting, its wheel and bar and the info bar see it: the pointer on the map, the
/// quick-cast setting, the key capture and the bag. It makes the wheel once the guardian stands and lets it go with
/// the battle.
class GuardianBridge final : public CastingScene, public InfobarSubject {
public:
    explicit GuardianBridge(BattleScene& scene);
    ~GuardianBridge() override;

    /// Makes the wheel and the bar of the guardian that now stands.
    void makeWheel(Guardian& guardian);
    void dropWheel();
    /// Null before the guardian stands and after the battle.
    GuardianWheel* wheel() const { return wheel_.get(); }
    /// The pause menu's change mode of the wheel and the bar; leaving it drops an unfinished key capture.
    void setChangeMode(bool on);

    // The casting's scene
    bool isPaused() const override;
    std::optional<Vec2> mouseOnMap() const override;
    QuickCast quickCast() const override;
    double screenWidth() const override;

    // The guardian on the info bar
    bool isFocused() const override;
    InfobarFigures infobarFigures() const override;

private:
    void placeBarSettings();

    BattleScene& scene_;
    SharedKeyCapture keys_;
    BagConsumablePicker bag_;
    std::unique_ptr<GuardianWheel> wheel_;
};

}  // namespace drunvald
