#include "app/online_services.h"

#include "online/ui/main_menu_scene.h"

namespace drunvald {

void RequestItemServer::send(std::string_view requestKey, std::string body,
                             std::function<void(std::string_view)> onReply) {
    requests_.createRequest({.key = std::string(requestKey),
                             .path = "/game/items/",
                             .body = std::move(body),
                             .listener =
                                 [onReply = std::move(onReply)](const HttpReply& reply) {
                                     if (!reply.isError && reply.status == HttpReply::kOk && onReply)
                                         onReply(reply.text);
                                 },
                             .noTimeOut = true,
                             .force = true});
}

void RequestItemServer::goToMainMenu() {
    engine_.scenes.gotoScene(MainMenuScene::kName);
}

long long RequestItemServer::runningMilliseconds() const {
    return static_cast<long long>(engine_.clock.now());
}

}  // namespace drunvald
