#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/test_driver.h"

namespace drunvald {

/// The folder that DRUNVALD_SCREENSHOTS names for the pictures that the tests take, to be looked at; nothing without
/// it.
inline std::optional<std::string> screenshotFolder() {
    const char* folder = std::getenv("DRUNVALD_SCREENSHOTS");
    return folder && *folder ? std::optional<std::string>(folder) : std::nullopt;
}

/// Writes the driver's picture as `name`.png into the screenshot folder. Without one it writes nothing.
inline void saveScreenshot(TestDriver& driver, std::string_view name) {
    if (const std::optional<std::string> folder = screenshotFolder()) {
        driver.screenshot(*folder + "/" + std::string(name) + ".png");
    }
}

}  // namespace drunvald
