// The item string reader under libFuzzer: configure with the "fuzz" preset and build the target item_string_fuzz.
// Every readable item is also read as the item popup reads it. Texts it finds go into the regression table of
// tests/items/item_string_test.cpp as well as into found/item_string/.

#include <cstdint>
#include <cstdlib>

#include "tests/fakes/fake_system.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/item_popup_check.h"
#include "tests/fuzz/item_string_check.h"

namespace drunvald {
namespace {

/// The game's texts, so that a void text's placeholders are filled as they stand. Made once and only read.
struct GameTexts {
    GameTexts() {
        fake.resources.beneath = &assets;
        state.emplace(fake.system);
    }
    DiskFolder assets{DRUNVALD_ASSETS};
    FakeSystem fake;
    std::optional<GameState> state;
};

const GameState& textsOfTheGame() {
    static const GameTexts texts;
    return *texts.state;
}

}  // namespace
}  // namespace drunvald

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace drunvald;
    const std::string_view text = fuzzText(data, size);
    if (!itemStringHolds(text)) std::abort();
    if (const std::optional<Item> item = stringToItem(text)) readAsItemPopup(textsOfTheGame(), *item);
    return 0;
}
