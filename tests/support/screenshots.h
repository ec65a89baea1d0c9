#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/support/test_driver.h"

namespace drunvald {

/// Writes the driver's picture as `name`.png into the folder that DRUNVALD_SCREENSHOTS names, to be looked at. Without
/// that variable it writes nothing.
inline void saveScreenshot(TestDriver& driver, std::string_view name) {
    const char* folder = std::getenv("DRUNVALD_SCREENSHOTS");
    if (folder && *folder) driver.screenshot(std::string(folder) + "/" + std::string(name) + ".png");
}

}  // namespace drunvald
