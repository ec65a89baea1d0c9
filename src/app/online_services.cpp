#include "app/online_services.h"

#include <array>

#include "items/item_keys.h"
#include "online/ui/main_menu_scene.h"

namespace drunvald {
namespace {

struct VersionedVerb {
    std::string_view word;
    ItemVerb verb;
};
/// The verbs whose payload carries the version directly behind its item part: "<uid>#<count>;…|<version>",
/// "<uid>|<version>" and "<uid>|<version>|<path>". A use names its adventure before a bar and carries none.
constexpr std::array kVersionedVerbs{
    VersionedVerb{"SELL", ItemVerb::Sell},
    VersionedVerb{"UPGRADE", ItemVerb::Upgrade},
    VersionedVerb{"CHANGESET", ItemVerb::ChangeSet},
};

/// The parts of "B <credential> id<ms> <VERB> <payload> E" that the version's place depends on. The credential holds
/// a bar too, which is why the version is looked for only behind the verb.
struct ItemBody {
    /// Where the journalled text begins: the request id.
    size_t journalAt = 0;
    std::string_view verb;
    size_t payloadAt = 0;
};

std::optional<ItemBody> readItemBody(std::string_view body) {
    std::array<size_t, 4> blanks{};
    size_t from = 0;
    for (size_t& blank : blanks) {
        blank = body.find(' ', from);
        if (blank == std::string_view::npos) return std::nullopt;
        from = blank + 1;
    }
    return ItemBody{.journalAt = blanks[1] + 1,
                    .verb = body.substr(blanks[2] + 1, blanks[3] - blanks[2] - 1),
                    .payloadAt = blanks[3] + 1};
}

}  // namespace

void RequestItemServer::send(std::string_view requestKey, std::string body,
                             std::function<void(std::string_view)> onReply) {
    ServerRequest request{.key = std::string(requestKey),
                          .path = "/game/items/",
                          .body = std::move(body),
                          .listener =
                              [onReply = std::move(onReply)](const HttpReply& reply) {
                                  if (reply.status == HttpReply::kOk && onReply) onReply(reply.text);
                              },
                          .noTimeOut = true,
                          .force = true};
    followVersion(request);
    requests_.createRequest(std::move(request));
}

void RequestItemServer::followVersion(ServerRequest& request) const {
    const auto parts = readItemBody(request.body);
    if (!parts) return;
    const auto* versioned =
        std::ranges::find(kVersionedVerbs, parts->verb, [](const VersionedVerb& row) { return row.word; });
    if (versioned == kVersionedVerbs.end()) return;
    const size_t bar = request.body.find('|', parts->payloadAt);
    if (bar == std::string::npos) return;
    request.versionAt = bar + 1;
    request.onVersionRefreshed = [&settings = state_.databox, key = itemJournalKey(versioned->verb),
                                  journalAt = parts->journalAt](const std::string& refreshed) {
        // Only the journal that this body came from; one settled meanwhile stays settled.
        if (settings[key].isSet()) settings.set(key, refreshed.substr(journalAt));
    };
}

void RequestItemServer::goToMainMenu() {
    engine_.scenes.gotoScene(MainMenuScene::kName);
}

long long RequestItemServer::runningMilliseconds() const {
    return static_cast<long long>(engine_.clock.now());
}

}  // namespace drunvald
