// The item string reader under libFuzzer: configure with the "fuzz" preset and build the target item_string_fuzz.
// Texts it finds go into the regression table of tests/items/item_string_test.cpp.

#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/item_string_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!drunvald::itemStringHolds(text)) std::abort();
    return 0;
}
