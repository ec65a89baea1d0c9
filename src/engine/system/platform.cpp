/*
 * Reads the calendar time from the C library and holds secrets in a map that lives no longer than
 * its store.
 */
#include "engine/system/platform.h"

#include <ctime>

namespace drunvald {

double SystemWallClock::seconds() const {
    return static_cast<double>(std::time(nullptr));
}

TimeOfDay SystemWallClock::localTime() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills this local struct; plain localtime would return a shared one that another
    // call may overwrite.
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min};
}

std::optional<std::string> CredentialStore::read(const std::string& key) {
    const auto found = secrets_.find(key);
    if (found == secrets_.end()) return std::nullopt;
    return found->second;
}

void CredentialStore::write(const std::string& key, const std::string& secret) {
    secrets_[key] = secret;
}

void CredentialStore::remove(const std::string& key) {
    secrets_.erase(key);
}

}  // namespace drunvald
