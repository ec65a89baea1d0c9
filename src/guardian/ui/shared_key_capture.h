#pragma once

#include "frame/state/global_data.h"
#include "guardian/ui/wheel_services.h"

namespace drunvald {

/// The capture as the battle's keyboard layer runs it: through `nextKeyPressSetTo` of the shared data, after which it
/// calls `abilityKeyUpdateFunction` and `itemAbilityKeyUpdateFunction`, which the newest wheel and bar install.
class SharedKeyCapture final : public KeyCapture {
public:
    explicit SharedKeyCapture(GlobalData& shared) : shared_(shared) {}

    void capture(std::string bindingKey) override { shared_.nextKeyPressSetTo = std::move(bindingKey); }
    std::optional<std::string> capturing() const override { return shared_.nextKeyPressSetTo; }
    void dropCapture() override { shared_.nextKeyPressSetTo.reset(); }

private:
    GlobalData& shared_;
};

}  // namespace drunvald
