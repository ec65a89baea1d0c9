// A libFuzzer target: build it with clang++ -fsanitize=fuzzer,address,undefined and the sources that it uses.

#include <cstdint>
#include <cstdlib>

#include "items/equipment_totals.h"
#include "items/item_prices.h"
#include "items/item_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace drunvald;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto expanded = convUIDtoItemstring(text)) stringToItem(*expanded);

    std::optional<Item> item = stringToItem(text);
    if (!item) return 0;
    getTotalItemValue(*item);
    getUpgradeCost(*item);
    calculateTotalItemStats(std::vector(kGearSlotCount, *item), 1);

    item->uid = "1";  // the server's identifiers never hold a field's code, but the fuzzer's may
    const std::optional<Item> rewritten = stringToItem(itemToString(*item));
    if (!rewritten || !isSameKind(*item, *rewritten)) std::abort();
    return 0;
}
