#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace drunvald {

/// A content file that is missing or broken. The message reads "levels/icypath1.table:12: what is wrong".
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One value of a content file: a flag, a number, a text, or a table of listed and of named values.
///
/// The files hold `return { 1, 2, name = "text", inner = { flag = true } }`, with `--` line comments and `--[[ --]]`
/// block comments: the notation that the level editor writes. They are only ever read, never run. Every value knows
/// its file and line, so that asking for it as something it is not throws a `ContentError` that points at it.
class TableNode {
public:
    static TableNode parse(std::string_view source, std::string fileName);

    bool isNumber() const { return kind_ == Kind::Number; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isTable() const { return kind_ == Kind::Table; }

    /// The value as a `bool`, `int`, `std::uint32_t`, `double`, `std::string`, or a `std::vector` of any of these.
    template <class T>
    T as() const;
    /// The value as the number of cells or tiles along one side of a board or a map.
    int asExtent() const;

    /// The values that stand in a table without a name.
    const std::vector<TableNode>& list() const;
    /// The values that stand in a table with a name, which is their `key()`.
    const std::vector<TableNode>& fields() const;
    const std::string& key() const { return key_; }

    const TableNode* find(std::string_view key) const;
    /// A field that must be there.
    const TableNode& at(std::string_view key) const;

    template <class T>
    std::optional<T> get(std::string_view key) const {
        const TableNode* field = find(key);
        return field ? std::optional<T>(field->as<T>()) : std::nullopt;
    }
    /// Leaves `target` at its default when the field is absent.
    template <class T>
    void read(std::string_view key, T& target) const {
        if (const TableNode* field = find(key)) target = field->as<T>();
    }
    template <class T>
    void read(std::string_view key, std::optional<T>& target) const {
        target = get<T>(key);
    }
    /// What `convert` makes of each entry of a listed field; empty when the field is absent.
    template <class Convert>
    auto each(std::string_view key, Convert convert) const {
        std::vector<std::invoke_result_t<Convert, const TableNode&>> results;
        if (const TableNode* field = find(key)) {
            for (const TableNode& entry : field->list()) results.push_back(convert(entry));
        }
        return results;
    }

    /// Refuses every other field, so that a misspelt key is not passed over in silence.
    void allowOnly(std::initializer_list<std::string_view> keys) const;
    [[noreturn]] void fail(std::string_view problem) const;

private:
    friend class TableParser;
    enum class Kind { Flag, Number, Text, Table };

    void expect(Kind kind, std::string_view description) const;
    double wholeNumber(double lowest, double highest) const;

    Kind kind_ = Kind::Table;
    double number_ = 0;
    std::string text_;
    std::string key_;
    std::vector<TableNode> list_;
    std::vector<TableNode> fields_;
    std::shared_ptr<const std::string> fileName_;
    int line_ = 0;
};

template <>
bool TableNode::as<bool>() const;
template <>
int TableNode::as<int>() const;
template <>
std::uint32_t TableNode::as<std::uint32_t>() const;
template <>
double TableNode::as<double>() const;
template <>
std::string TableNode::as<std::string>() const;

template <class List>
List TableNode::as() const {
    List values;
    for (const TableNode& entry : list()) values.push_back(entry.as<typename List::value_type>());
    return values;
}

}  // namespace drunvald
