#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

namespace drunvald {

/// Where the game reports to its developers; players never see it. An error is something that should not happen in a
/// sound installation, such as a missing picture: it is reported once however often it recurs, and it fails a test.
class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    /// Without a sink nothing is printed.
    explicit Log(Sink sink = {}) : sink_(std::move(sink)) {}
    /// The sink that prints to the standard error stream.
    static void console(std::string_view line);

    template <class... Args>
    void info(fmt::format_string<Args...> format, Args&&... args) {
        if (sink_) sink_(fmt::format(format, std::forward<Args>(args)...));
    }

    template <class... Args>
    void error(fmt::format_string<Args...> format, Args&&... args) {
        addError(fmt::format(format, std::forward<Args>(args)...));
    }

    /// The distinct errors so far, oldest first.
    const std::vector<std::string>& errors() const { return errors_; }
    /// Gives the errors and forgets them: how a test says that it expected them.
    std::vector<std::string> takeErrors();

private:
    void addError(std::string message);

    Sink sink_;
    std::vector<std::string> errors_;
};

}  // namespace drunvald
