/*
 * Resolves text values against variables laid over a palette. evaluate first replaces names and
 * braces, then interpolates between keys by the variable t; colours go through tone, which looks
 * up a base colour and applies steps and opacity to it. Variables form a linked list of constant
 * bindings, innermost first, which copies of a scope share. The palette is held by pointer and
 * must outlive the scopes that use it. Malformed text ends in a BakeError.
 */
#include "bake/art/scope.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "bake/art/expression.h"
#include "bake/text.h"

namespace drunvald::bake {
namespace {

Tone hexTone(std::string_view text) {
    std::string digits;
    // Short notation doubles each digit, and a missing alpha means opaque: #f80 becomes ff8800ff.
    for (const char digit : text.substr(1)) digits.append(text.size() == 4 ? 2 : 1, digit);
    if (digits.size() == 6) digits += "ff";
    unsigned bits = 0;
    const char* end = digits.data() + digits.size();
    // Parsing must reach the end of the digits, or a stray letter would quietly cut the colour
    // short.
    if (digits.size() != 8 || std::from_chars(digits.data(), end, bits, 16).ptr != end) {
        throw BakeError(fmt::format("\"{}\" is no colour", text));
    }
    const auto channel = [bits](int shift) { return (bits >> shift & 255) / 255.0; };
    return {channel(24), channel(16), channel(8), channel(0)};
}

bool isColourName(std::string_view text) {
    // Names of one or two characters do not count as colours, and neither does text with a bracket
    // or space, so rotate(30) is interpolated as text with numbers.
    return text.starts_with('#') || (nameLength(text) > 2 && text.find_first_of("( ") == text.npos);
}

/// A Catmull-Rom curve between `b` and `c`, flattened where it would overshoot a key.
double glide(double a, double b, double c, double d, double u) {
    // The harmonic mean of the steps before and after a key: 2 and 6 give 24 / 8 = 3. At a peak or
    // a flat stretch the product is not positive and the slope is 0, which also avoids dividing by
    // zero.
    const auto slope = [](double in, double out) { return in * out > 0 ? 2 * in * out / (in + out) : 0; };
    const double from = slope(b - a, c - b);
    const double to = slope(c - b, d - c);
    return b + u * (from + u * (3 * (c - b) - 2 * from - to + u * (2 * (b - c) + from + to)));
}

}  // namespace

Tone Tone::stepped(double steps) const {
    // Shade multiplies the channel, while light shrinks its distance to 1, so neither leaves the
    // range. One step up takes red from 0.5 to about 0.63; one step down takes it to 0.38. Blue
    // moves least both ways, which makes light warm and shade cool.
    const auto lit = [steps](double channel, double keptInLight, double keptInShade) {
        if (steps < 0) return channel * std::pow(keptInShade, -steps);
        // Dark colours gain less, or their highlights would turn grey.
        return 1 - (1 - channel) * std::pow(std::lerp(1.0, keptInLight, 0.35 + 0.65 * channel), steps);
    };
    return {lit(red, 0.62, 0.76), lit(green, 0.65, 0.73), lit(blue, 0.74, 0.80), alpha};
}

Tone Tone::mixed(const Tone& other, double share) const {
    return {std::lerp(red, other.red, share), std::lerp(green, other.green, share), std::lerp(blue, other.blue, share),
            std::lerp(alpha, other.alpha, share)};
}

std::string Tone::hex() const {
    // Channels are clamped before rounding, so each yields exactly two digits: 0.5 becomes 128,
    // written 80.
    const auto byte = [](double channel) { return std::lround(std::clamp(channel, 0.0, 1.0) * 255); };
    const std::string opaque = fmt::format("#{:02x}{:02x}{:02x}", byte(red), byte(green), byte(blue));
    return alpha < 1 ? fmt::format("{}{:02x}", opaque, byte(alpha)) : opaque;
}

void Scope::set(std::string name, std::string value) {
    // An earlier binding of the same name is hidden, not replaced, so scopes that share the old
    // list see no change.
    innermost_ = std::make_shared<const Binding>(Binding{std::move(name), std::move(value), innermost_});
}

const std::string* Scope::find(std::string_view name) const {
    for (const Binding* binding = innermost_.get(); binding; binding = binding->outer.get()) {
        if (binding->name == name) return &binding->value;
    }
    const auto colour = palette_->find(name);
    return colour == palette_->end() ? nullptr : &colour->second;
}

double Scope::number(std::string_view name, double fallback) const {
    const std::string* value = find(name);
    return value ? numbersIn(*value, 1)[0] : fallback;
}

std::string Scope::substitute(std::string_view text) const {
    std::string result;
    for (auto mark = text.find_first_of("${"); mark != text.npos; mark = text.find_first_of("${")) {
        result += text.substr(0, mark);
        const bool isBraced = text[mark] == '{';
        text.remove_prefix(mark + 1);
        // Braces end at the first }, so a fallback may use $name but no braces of its own.
        // Inserted values are not scanned again.
        const auto length = isBraced ? text.find('}') : nameLength(text);
        if (length == text.npos) throw BakeError("a { is not closed");
        if (!isBraced && !find(text.substr(0, length)))
            throw BakeError(fmt::format("${} is not set", text.substr(0, length)));
        result += braced(text.substr(0, length));
        text.remove_prefix(length + isBraced);
    }
    return result += text;
}

std::string Scope::braced(std::string_view inside) const {
    // A set name wins and its value passes through unchanged, even if it is not a number.
    // Otherwise the text after the bar is used, and only without a bar is the inside calculated:
    // {w|10} gives 10 while w is unset.
    const auto bar = inside.find('|');
    if (const std::string* value = find(inside.substr(0, bar))) return *value;
    return bar != inside.npos ? substitute(inside.substr(bar + 1)) : shortNumber(calculate(inside));
}

std::string Scope::evaluate(std::string_view text, bool eased) const {
    std::string plain = substitute(text);
    if (plain.find('~') == plain.npos) return plain;
    const std::vector<std::string> keys = split(plain, '~');
    if (keys.size() < 2) throw BakeError(fmt::format("\"{}\" needs two keys", text));
    const int last = static_cast<int>(keys.size()) - 1;
    const double position = std::clamp(number("t", 0), 0.0, 1.0) * last;
    // With three keys, t = 0.75 gives position 1.5: halfway from key 1 to key 2. At t = 1 the
    // index is held back by one, so the last key is reached with a share of 1.
    const int index = std::min(static_cast<int>(position), last - 1);
    // Easing needs keys of a single plain number; colours, lists and text with letters are
    // interpolated linearly.
    if (!eased || plain.find_first_not_of("0123456789.-~ ") != plain.npos || numbersIn(keys[0]).size() != 1) {
        return between(keys[index], keys[index + 1], position - index);
    }
    const bool closes = number("loop", 0) != 0 && keys.front() == keys.back();
    // In a closed loop the first and last key are the same moment, so neighbours wrap past it and
    // the speed carries on across the seam. Otherwise the end keys repeat, which makes the slope
    // there 0: the motion starts and stops at rest.
    const auto key = [&](int i) { return numbersIn(keys[closes ? (i + last) % last : std::clamp(i, 0, last)], 1)[0]; };
    return shortNumber(glide(key(index - 1), key(index), key(index + 1), key(index + 2), position - index));
}

std::string Scope::between(std::string_view from, std::string_view to, double share) const {
    if (isColourName(from)) return tone(from).mixed(tone(to), share).hex();
    std::string result;
    while (!from.empty()) {
        double start = 0;
        double end = 0;
        if (!takeNumber(from, start)) {
            result += from.front();
            from.remove_prefix(1);
            continue;
        }
        // Text between numbers is taken from the first key; that of the second is skipped.
        while (!takeNumber(to, end)) {
            if (to.empty()) throw BakeError("keys must hold equally many numbers");
            to.remove_prefix(1);
        }
        // Keeps numbers apart when a minus sign had separated them: 3-4 moving to 3 4 is 3 and 0
        // halfway, which would otherwise read 30.
        if (!result.empty()) result += ' ';
        result += shortNumber(std::lerp(start, end, share));
    }
    return result;
}

double Scope::calculate(std::string_view expression) const {
    return calculateExpression(expression, *this);
}

Tone Scope::tone(std::string_view text) const {
    const std::string_view name = text.substr(0, text.find_first_of("+-/"));
    Tone result = name.starts_with('#') ? hexTone(name) : namedTone(name);
    for (std::string_view rest = text.substr(name.size()); !rest.empty();) {
        const bool isOpacity = rest.starts_with('/');
        // Drops the slash, and also the plus of +-, which arises when a negative value is
        // substituted into name+$n.
        rest.remove_prefix(isOpacity || rest.starts_with("+-"));
        double amount = 0;
        if (!takeNumber(rest, amount)) throw BakeError(fmt::format("\"{}\" is no colour", text));
        result =
            isOpacity ? Tone{result.red, result.green, result.blue, result.alpha * amount} : result.stepped(amount);
    }
    return result;
}

Tone Scope::namedTone(std::string_view name) const {
    for (const Binding* binding = innermost_.get(); binding; binding = binding->outer.get()) {
        if (binding->name != name) continue;
        // Read where it was set, so that skin="skin-1" means the skin from further out.
        Scope outside = *this;
        outside.innermost_ = binding->outer;
        // The list gets shorter with each lookup, so this recursion ends even if a name refers to
        // itself at several levels.
        return outside.tone(binding->value);
    }
    const auto colour = palette_->find(name);
    if (colour == palette_->end()) throw BakeError(fmt::format("\"{}\" is no colour", name));
    return hexTone(colour->second);
}

}  // namespace drunvald::bake
