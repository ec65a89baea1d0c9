// The chat's readers under the fuzzer: each piece of the input is a reply to "ENTER", "FETCH" or "MSG", taken by one
// chat session in order; every line that the panel would then draw is read, stamped and cut at its item links as the
// panel does it, and a link's item is read as the item popup that a tap opens reads it.

#include <cstdlib>

#include "chat/chat_lines.h"
#include "chat/chat_protocol.h"
#include "frame/state/game_state.h"
#include "tests/fakes/fake_system.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/item_popup_check.h"
#include "tests/fuzz/item_string_check.h"

namespace drunvald {
namespace {

constexpr TimeOfDay kLocalTime{12, 0};
constexpr std::string_view kOwnName = "Me";
constexpr size_t kStampLength = std::string_view("[hh:mm] ").size();

void drawLine(const GameState& state, const ChatSession& session, std::string_view text) {
    const std::optional<ChatLine> line = parseChatLine(text, kOwnName);
    if (!line) return;
    if (line->hour < 0 || line->hour > 23 || line->minute < 0 || line->minute > 59) std::abort();
    const ChatRecord* chat = session.activeChat();
    if (chatTimeStamp(line->hour, line->minute, chat ? chat->timeoffset : 0).size() != kStampLength) std::abort();
    chatColour(line->colour);
    if (line->shadow) chatColour(*line->shadow);
    for (const ChatTextPiece& piece : splitItemLinks(line->text)) {
        if (!piece.item) continue;
        readAsItemPopup(state, *piece.item);
        if (!itemStringHolds(piece.text)) std::abort();
    }
}

}  // namespace
}  // namespace drunvald

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace drunvald;
    FakeSystem fake;
    GameState state{fake.system};
    bool privateWaiting = false;
    ChatSession session{state.chatbox, privateWaiting};
    for (std::string_view reply : fuzzPieces(fuzzText(data, size))) {
        const ChatReplyEffect effect = session.onReply(reply, kLocalTime);
        if (effect.refill) {
            for (const std::string& line : session.shownLines()) drawLine(state, session, line);
        }
        for (const std::string& line : effect.newLines) drawLine(state, session, line);
    }
    session.history().lines();
    return 0;
}
