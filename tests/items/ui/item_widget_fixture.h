#pragma once

#include <string>
#include <vector>

#include "frame/ui/alert_popup.h"
#include "frame/ui/game_scene.h"
#include "items/item_requests.h"
#include "items/ui/equip_button.h"
#include "online/arrangement_upload.h"
#include "tests/support/frame_test.h"
#include "tests/support/quiet_request_screen.h"

namespace drunvald {

/// Keeps the item requests that were sent, and answers them when the test says.
struct HeldItemServer final : ItemServer {
    std::vector<std::string> sent;
    std::function<void(std::string_view)> pending;
    std::string alerted;

    void send(std::string_view, std::string body, std::function<void(std::string_view)> onReply) override {
        sent.push_back(std::move(body));
        pending = std::move(onReply);
    }
    void answer(std::string_view reply) { std::exchange(pending, {})(reply); }
    void resendLevelResult() override {}
    void reloadPlacement() override {}
    void goToMainMenu() override {}
    void alert(std::string_view text) override { alerted = text; }
    long long runningMilliseconds() const override { return 5; }
    bool isUnderWay(std::string_view) const override { return false; }
};

/// A scene with the services that the item widgets reach: the item requests and the arrangement upload.
class ItemWidgetTest : public FrameTest {
protected:
    ItemWidgetTest() {
        openGameScene("items");
        state.globalData.sconString = "ann|4f";
        state.lookupTable.set("updateID", 6);
    }

    Group& scene() const { return *engine.scenes.current(); }
    ItemWidgetServices services() { return {.frame = frame, .requests = itemRequests, .upload = upload}; }
    /// The bodies of the arrangement uploads sent so far.
    std::vector<std::string> uploads() const {
        std::vector<std::string> bodies;
        for (const auto& request : fakes.http.requests) {
            if (request.body.find("SEND_LTA") != std::string::npos) bodies.push_back(request.body);
        }
        return bodies;
    }
    /// Lets the server take whatever was sent, so that the next upload goes out at once.
    void answerHttp(std::string text = "OK") {
        if (fakes.http.openCount() == 0) return;
        fakes.http.answer(std::move(text));
        fakes.system.poll();
        tick();
    }
    const AlertPopup* alert() const { return dynamic_cast<const AlertPopup*>(frame.popups.top()); }

    QuietRequestScreen screen;
    Requests requests{state, engine.timers, [this] { return &screen; }};
    ArrangementUpload upload{state, requests, engine.clock};
    HeldItemServer itemServer;
    ItemRequests itemRequests{state, itemServer};
};

}  // namespace drunvald
