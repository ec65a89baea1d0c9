/*
 * Puts a native alert on the engine's overlay and passes its answer to the window as an exit
 * request.
 */
#include "frame/ui/quit_question.h"

#include "engine/stage/native_alert.h"

namespace drunvald {

void askToQuit(Frame& frame) {
    Window& window = frame.engine.window;
    frame.engine.overlay.add<NativeAlert>(NativeAlert::Params{
        .title = kGameTitle,
        .message = frame.translate("pop_ExitGame"),
        .buttons = {frame.translate("Yes"), frame.translate("Cancel")},
        .onChoice =
            [&window](int button) {
                // The buttons count from 1 in the order given, so Cancel leaves the game running.
                if (button == 1) window.requestExit();
            },
    });
}

}  // namespace drunvald
