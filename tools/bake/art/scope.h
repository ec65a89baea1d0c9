#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace drunvald::bake {

using Palette = std::map<std::string, std::string, std::less<>>;

/// A colour with channels from 0 to 1.
struct Tone {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    /// Lighter and warmer for positive steps, darker and cooler for negative ones, as a painter would mix them.
    Tone stepped(double steps) const;
    Tone mixed(const Tone& other, double share) const;
    std::string hex() const;
};

/// The variables that hold at one place in a drawing, over the palette. Cheap to copy: setting a variable in a copy
/// leaves the original as it was.
class Scope {
public:
    explicit Scope(const Palette& palette) : palette_(&palette) {}

    void set(std::string name, std::string value);
    const std::string* find(std::string_view name) const;
    double number(std::string_view name, double fallback) const;

    /// Replaces `$name` and `{expression}`.
    std::string substitute(std::string_view text) const;

    /// Substitutes, then resolves keys (`0 ~ 5 ~ 0`) at the time `t`.
    std::string evaluate(std::string_view text, bool eased = false) const;

    double calculate(std::string_view expression) const;

    /// Reads `name`, `#rrggbb`, `name+1` or `name-2/.5`.
    Tone tone(std::string_view text) const;

private:
    struct Binding {
        std::string name;
        std::string value;
        std::shared_ptr<const Binding> outer;
    };

    std::string braced(std::string_view inside) const;
    Tone namedTone(std::string_view name) const;
    std::string between(std::string_view from, std::string_view to, double share) const;

    const Palette* palette_;
    std::shared_ptr<const Binding> innermost_;
};

}  // namespace drunvald::bake
