#pragma once

#include "chat/ui/chat_scene.h"
#include "items/item_requests.h"
#include "online/arrangement_upload.h"
#include "tests/support/silent_item_server.h"
#include "tests/support/test_driver.h"

namespace drunvald {

/// One player's game with the chat scene: an engine, state and request layer of its own. Its requests go to
/// `server` when one is given, else they wait to be answered by hand.
class ChatClient : public TestDriver {
public:
    using Server = std::function<HttpReply(const HttpRequest&)>;

    ChatClient(const std::string& credential, Server server = {},
               std::function<void(const std::string&)> requestTrade = {}) {
        fakes.http.server = std::move(server);
        state.globalData.sconString = credential;
        state.globalData.loggedIn = true;
        state.databox.set("username", credential.substr(0, credential.find('|')));
        engine.scenes.define(ChatScene::kName, [this, requestTrade](Group& parent) -> Scene& {
            return parent.add<ChatScene>(ChatServices{.frame = frame,
                                                      .requests = requests,
                                                      .items = {.frame = frame, .requests = items, .upload = upload},
                                                      .openProfile = [this](int userId) { profiles.push_back(userId); },
                                                      .requestTrade = requestTrade,
                                                      .links = links},
                                         nullptr);
        });
        engine.scenes.define("level_select", [](Group& parent) -> Scene& { return parent.add<Scene>(); });
    }
    ~ChatClient() { engine.shutDown(); }

    void enterChat() {
        engine.scenes.gotoScene(ChatScene::kName, {.params = AdventureId{1}});
        tick(2);
    }
    ChatScene* scene() const { return dynamic_cast<ChatScene*>(engine.scenes.current()); }
    ChatPanel& panel() const { return *scene()->panel(); }

    void say(const std::string& text) {
        panel().inputField()->setText(text);
        click(frame.translate("Send"));
        tick(2);
    }

    /// The texts of each drawn line, joined.
    std::vector<std::string> shownLines() const {
        std::vector<std::string> lines;
        for (const Group* group : panel().messageGroups()) {
            std::string line;
            for (const DisplayObject& child : *group) {
                if (const auto* text = dynamic_cast<const Text*>(&child)) line += text->text();
            }
            lines.push_back(line);
        }
        return lines;
    }

    GameState state{fakes.system};
    Frame frame{engine, state};
    Requests requests{state, engine.timers, [this] { return dynamic_cast<RequestScreen*>(engine.scenes.current()); }};
    ArrangementUpload upload{state, requests, engine.clock};
    SilentItemServer itemServer;
    ItemRequests items{state, itemServer};
    std::vector<int> profiles;
    /// What the installation's settings name; the scene takes them when it is entered.
    OutsideLinks links;
};

}  // namespace drunvald
