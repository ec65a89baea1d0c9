/*
 * Adds the popup to the current scene, puts the error code into the translated question as val,
 * and runs leaveStage on yes.
 */
#include "frame/ui/error_message.h"

namespace drunvald {

AlertPopup* showErrorMsg(Frame& frame, std::string_view code, Button::Callback leaveStage) {
    Scene* scene = frame.engine.scenes.current();
    if (!scene) return nullptr;
    auto& popup = scene->add<AlertPopup>(
        frame, {.alertText = frame.translate("ErrorLeaveStage", {.val = Value(std::string(code))}),
                .onButtonYes = std::move(leaveStage)});
    popup.show();
    return &popup;
}

}  // namespace drunvald
