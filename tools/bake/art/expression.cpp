/*
 * Calculates a formula in one pass, without building a tree. Each method of the calculator cuts
 * what it has read off the front of rest_, so the order of the calls is the grammar: operation()
 * reads operands and the operators between them, and operand() comes back to it for brackets and
 * arguments. Names are looked up in the scope as they are met, and text that does not fit ends in
 * a BakeError.
 */
#include "bake/art/expression.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "bake/art/scope.h"
#include "bake/text.h"

namespace drunvald::bake {
namespace {

struct Operator {
    std::string_view sign;
    // A higher strength binds tighter. Signs are tried in table order, so ">=" has to stand before
    // ">".
    int strength;
    // Both sides are calculated before this is called, so `and` and `or` do not skip a faulty
    // right side. The % entry rounds down, which makes -1 % 4 equal 3.
    double (*apply)(double, double);
};

// clang-format off
constexpr Operator kOperators[] = {
    {"or", 1, [](double a, double b) -> double { return a != 0 || b != 0; }},
    {"and", 2, [](double a, double b) -> double { return a != 0 && b != 0; }},
    {"==", 3, [](double a, double b) -> double { return a == b; }},
    {"!=", 3, [](double a, double b) -> double { return a != b; }},
    {">=", 3, [](double a, double b) -> double { return a >= b; }},
    {"ge", 3, [](double a, double b) -> double { return a >= b; }},
    {">", 3, [](double a, double b) -> double { return a > b; }},
    {"gt", 3, [](double a, double b) -> double { return a > b; }},
    {"le", 3, [](double a, double b) -> double { return a <= b; }},
    {"lt", 3, [](double a, double b) -> double { return a < b; }},
    {"+", 4, [](double a, double b) { return a + b; }},
    {"-", 4, [](double a, double b) { return a - b; }},
    {"*", 5, [](double a, double b) { return a * b; }},
    {"/", 5, [](double a, double b) { return a / b; }},
    {"%", 5, [](double a, double b) { return a - b * std::floor(a / b); }},
};
// clang-format on

/// Works a formula out while reading it. A word that is no number stands for a number of its own, far from any real
/// one, which is all that `kind==axe` needs.
class Calculator {
public:
    Calculator(std::string_view text, const Scope& scope) : whole_(text), rest_(text), scope_(scope) {}

    double result() {
        const double value = operation(0);
        // Catches leftovers such as the 3 in "2 3", and results such as 1 / 0 or the root of a
        // negative number.
        if (!trimmed(rest_).empty() || !std::isfinite(value)) fail();
        return value;
    }

private:
    [[noreturn]] void fail() const { throw BakeError(fmt::format("cannot calculate \"{}\"", whole_)); }

    bool take(std::string_view sign) {
        rest_ = trimmed(rest_);
        if (!rest_.starts_with(sign)) return false;
        rest_.remove_prefix(sign.size());
        return true;
    }

    double operation(int weakest) {
        double value = operand();
        for (;;) {
            // The strength is tested before take(), which removes the sign it matches; a weaker
            // sign has to stay for the caller further out.
            const auto* next = std::ranges::find_if(
                kOperators, [&](const Operator& each) { return each.strength > weakest && take(each.sign); });
            if (next == std::end(kOperators)) return value;
            // The right side stops at signs of equal strength, so 8 - 3 - 2 is 3. In 2 + 3 * 4 it
            // takes in the stronger *, which gives 14.
            value = next->apply(value, operation(next->strength));
        }
    }

    double operand() {
        if (take("-")) return -operand();
        if (take("(")) return closed(operation(0));
        if (double number = 0; takeNumber(rest_, number)) return number;
        // The $ is optional, so its absence is no error.
        take("$");
        const std::string_view name = rest_.substr(0, nameLength(rest_));
        if (name.empty()) fail();
        rest_.remove_prefix(name.size());
        return take("(") ? call(name) : variable(name);
    }

    double closed(double value) {
        if (!take(")")) fail();
        return value;
    }

    double variable(std::string_view name) const {
        const std::string* value = scope_.find(name);
        // A variable holding a colour counts as its own name, as does a word that is not set.
        std::string_view word = value && !value->starts_with('#') ? *value : name;
        if (double number = 0; takeNumber(word, number)) return number;
        // Words make sense only in comparisons, so without an equals sign anywhere a misspelt name
        // is reported.
        if (whole_.find('=') == whole_.npos) throw BakeError(fmt::format("{} is not set to a number", name));
        // The shift leaves 52 bits of a 64-bit digest, which a double holds exactly.
        return static_cast<double>(digest(word) >> 12);
    }

    double call(std::string_view name) {
        const double a = operation(0);
        // A missing second argument is 0, so max(a) is never below 0.
        const double b = closed(take(",") ? operation(0) : 0);
        if (name == "sin") return std::sin(a * kDegree);
        if (name == "cos") return std::cos(a * kDegree);
        if (name == "abs") return std::abs(a);
        if (name == "sqrt") return std::sqrt(a);
        if (name == "floor") return std::floor(a);
        if (name == "min") return std::min(a, b);
        if (name == "max") return std::max(a, b);
        if (name == "pow") return std::pow(a, b);
        if (name == "clamp") return std::clamp(a, 0.0, 1.0);
        // The argument picks the roll: the same one gives the same number again within one seed
        // and `i`.
        if (name == "rand") return chance(scope_.number("seed", 0), scope_.number("i", 0), a);
        fail();
    }

    std::string_view whole_;
    std::string_view rest_;
    const Scope& scope_;
};

}  // namespace

std::size_t nameLength(std::string_view text) {
    // The cast matters because isalpha is undefined for negative values, which a plain char may
    // have.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front()))) return 0;
    return std::ranges::find_if_not(text, [](unsigned char letter) { return std::isalnum(letter); }) - text.begin();
}

double calculateExpression(std::string_view expression, const Scope& scope) {
    return Calculator(expression, scope).result();
}

}  // namespace drunvald::bake
