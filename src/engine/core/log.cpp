/*
 * Prints log lines and keeps the distinct errors, comparing whole formatted messages.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace drunvald {
namespace {

constexpr size_t kMaxRememberedErrors = 1000;

}  // namespace

void Log::console(std::string_view line) {
    // The length is passed along because a string_view need not end in a zero byte.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::vector<std::string> Log::takeErrors() {
    // An error that recurs after this counts as new.
    return std::exchange(errors_, {});
}

void Log::addError(std::string message) {
    if (std::ranges::find(errors_, message) != errors_.end()) return;
    if (sink_) sink_("error: " + message);
    if (errors_.size() < kMaxRememberedErrors) errors_.push_back(std::move(message));
}

}  // namespace drunvald
