#pragma once

#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace drunvald {

/// Data whose shape is only known at run time: nothing, a flag, a number, a text, a list or a table, as in JSON.
/// It comes from files and from the server, so no reader throws or converts: asking for a member that is not there
/// gives null, and asking for the wrong kind gives nothing or the fallback. `reply["waves"][0]["n"].intOr(1)` is safe
/// whatever the reply holds.
class Value {
public:
    using Array = std::vector<Value>;
    using Object = std::map<std::string, Value, std::less<>>;

    Value();
    Value(std::nullptr_t) : Value() {}
    Value(std::nullopt_t) : Value() {}
    template <std::same_as<bool> T>  // a template, so that no pointer turns into a flag
    Value(T flag) : Value(Flag{flag}) {}
    template <class T>
    requires(std::is_arithmetic_v<T> && !std::same_as<T, bool> && !std::same_as<T, char>) Value(T number)
        : Value(static_cast<double>(number)) {}
    Value(double number);
    Value(std::string text);
    Value(std::string_view text);
    Value(const char* text);
    Value(Array items);
    Value(Object members);
    template <class T>
    Value(const std::optional<T>& value) : Value(value ? Value(*value) : Value()) {}

    // Out of line, because every user of this header would otherwise compile them anew.
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(Value other) noexcept;
    ~Value();

    static Value array(std::initializer_list<Value> items = {});
    static Value object(std::initializer_list<Object::value_type> members = {});
    /// A null that can be returned by reference.
    static const Value& null();

    bool isNull() const { return std::holds_alternative<std::monostate>(data_); }
    bool isBool() const { return std::holds_alternative<Flag>(data_); }
    bool isNumber() const { return std::holds_alternative<double>(data_); }
    bool isString() const { return std::holds_alternative<std::string>(data_); }
    bool isArray() const { return std::holds_alternative<Array>(data_); }
    bool isObject() const { return std::holds_alternative<Object>(data_); }
    /// True for everything but null and false; 0 and the empty text count as set.
    bool isSet() const { return !isNull() && boolOr(true); }

    std::optional<bool> asBool() const;
    std::optional<double> asNumber() const;
    /// The number without its fraction, held within the range of an int.
    std::optional<int> asInt() const;
    std::optional<std::string> asString() const;

    bool boolOr(bool fallback) const { return asBool().value_or(fallback); }
    double numberOr(double fallback) const { return asNumber().value_or(fallback); }
    int intOr(int fallback) const { return asInt().value_or(fallback); }
    std::string stringOr(std::string_view fallback) const;

    /// A number, or a text that spells one.
    std::optional<double> toNumber() const;
    /// A text as it is, a number through `numberText`, "true" or "false"; empty for the other kinds.
    std::string toText() const;

    /// The items of a list, or the members of a table in the order of their keys; empty for the other kinds.
    const Array& items() const;
    const Object& members() const;
    size_t size() const { return items().size() + members().size(); }

    const Value& operator[](std::string_view key) const;
    /// Counts from 0.
    const Value& operator[](size_t index) const;
    bool has(std::string_view key) const { return !(*this)[key].isNull(); }

    /// Sets a member, or removes it when given null. What is not a table becomes one first.
    void set(std::string_view key, Value value);
    void erase(std::string_view key) { set(key, {}); }
    /// Adds an item at the end. What is not a list becomes one first.
    void push(Value item) { editItems().push_back(std::move(item)); }
    /// A member to change in place, made (as null) if need be: `box.edit("chats").edit(name).push(line)`.
    Value& edit(std::string_view key);
    Array& editItems();
    Object& editMembers();

    bool operator==(const Value& other) const;

private:
    struct Flag {
        bool value;
        bool operator==(const Flag&) const = default;
    };
    explicit Value(Flag flag);

    std::variant<std::monostate, Flag, double, std::string, Array, Object> data_;
};

}  // namespace drunvald
