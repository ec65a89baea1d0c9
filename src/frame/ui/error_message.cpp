#include "frame/ui/error_message.h"

#include <fmt/format.h>

namespace drunvald {

AlertPopup* showErrorMsg(Frame& frame, std::string_view code, Button::Callback leaveStage) {
    Scene* scene = frame.engine.scenes.current();
    if (!scene) return nullptr;
    auto& popup = scene->add<AlertPopup>(
        frame, {.alertText = fmt::format("Error {}\n\nLeave current Stage?\n\nPlease notify the support if this error "
                                         "keeps happening to you.",
                                         code),
                .onButtonYes = std::move(leaveStage)});
    popup.show();
    return &popup;
}

}  // namespace drunvald
