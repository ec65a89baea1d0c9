/*
 * Times the reading of 2000 item texts, which are built before the timed loop so that only
 * `stringToItem` is measured.
 */
#include <benchmark/benchmark.h>

#include "items/item_string.h"

namespace drunvald {
namespace {

/// The budget is 10 ms.
void readLargeAccount(benchmark::State& state) {
    constexpr int kItems = 2000;
    std::vector<std::string> texts;
    for (int uid = 1; uid <= kItems; ++uid) {
        texts.push_back("YD" + std::to_string(uid) +
                        ";YT1;YS1;YR6;YA7;YV62;YU7;AR120;ST44;HP312;CR4.5;RF12;TQ9;YI101;YJ1;YL1;");
    }
    for ([[maybe_unused]] auto run : state) {
        // One iteration reads the whole account, so the reported time compares directly with the
        // budget.
        for (const std::string& text : texts) benchmark::DoNotOptimize(stringToItem(text));
    }
}
BENCHMARK(readLargeAccount)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drunvald
