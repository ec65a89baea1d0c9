/*
 * Keeps one piece of run-time data in a variant. Readers look with `get_if`, so a wrong kind ends
 * in nothing, a fallback or a reference to a shared empty object instead of an exception. Writers
 * go the other way: `editItems` and `editMembers` throw away whatever does not fit and start an
 * empty container, and `set` and `edit` build on them.
 */
#include "engine/core/value.h"

#include "engine/core/numbers.h"

namespace drunvald {

Value::Value() = default;
Value::Value(Flag flag) : data_(flag) {}
Value::Value(double number) : data_(number) {}
Value::Value(std::string text) : data_(std::move(text)) {}
Value::Value(std::string_view text) : data_(std::string(text)) {}
// The pointer must not be null, since `std::string` cannot be built from one; a literal `nullptr`
// picks the constructor for `std::nullptr_t` instead.
Value::Value(const char* text) : data_(std::string(text)) {}
Value::Value(Array items) : data_(std::move(items)) {}
Value::Value(Object members) : data_(std::move(members)) {}
Value::Value(const Value& other) = default;
Value::Value(Value&& other) noexcept = default;
Value::~Value() = default;

// Taking `other` by value makes `value = value["child"]` safe.
Value& Value::operator=(Value other) noexcept {
    data_ = std::move(other.data_);
    return *this;
}

Value Value::array(std::initializer_list<Value> items) {
    return Array(items);
}

Value Value::object(std::initializer_list<Object::value_type> members) {
    Object result(members);
    // Null members are dropped, as `set` would do, so a table given an empty optional for a key
    // does not count that key in `size()`.
    std::erase_if(result, [](const auto& member) { return member.second.isNull(); });
    return result;
}

const Value& Value::null() {
    static const Value kNull;
    return kNull;
}

std::optional<bool> Value::asBool() const {
    if (const Flag* flag = std::get_if<Flag>(&data_)) return flag->value;
    return std::nullopt;
}

std::optional<double> Value::asNumber() const {
    if (const double* number = std::get_if<double>(&data_)) return *number;
    return std::nullopt;
}

std::optional<int> Value::asInt() const {
    if (const auto number = asNumber()) return toInt(*number);
    return std::nullopt;
}

std::optional<std::string> Value::asString() const {
    if (const std::string* text = std::get_if<std::string>(&data_)) return *text;
    return std::nullopt;
}

std::string Value::stringOr(std::string_view fallback) const {
    const std::string* text = std::get_if<std::string>(&data_);
    return text ? *text : std::string(fallback);
}

std::optional<double> Value::toNumber() const {
    const std::string* text = std::get_if<std::string>(&data_);
    return text ? parseNumber(*text) : asNumber();
}

std::string Value::toText() const {
    if (const auto number = asNumber()) return numberText(*number);
    if (const auto flag = asBool()) return *flag ? "true" : "false";
    return stringOr("");
}

const Value::Array& Value::items() const {
    // Static, so that the reference outlives the call and a loop over a value of another kind
    // simply runs zero times.
    static const Array kNone;
    const Array* items = std::get_if<Array>(&data_);
    return items ? *items : kNone;
}

const Value::Object& Value::members() const {
    static const Object kNone;
    const Object* members = std::get_if<Object>(&data_);
    return members ? *members : kNone;
}

// For anything but a table `members()` is the shared empty one, so the search misses and gives
// `null()`, on which the next lookup of a chain works alike.
const Value& Value::operator[](std::string_view key) const {
    const auto found = members().find(key);
    return found == members().end() ? null() : found->second;
}

const Value& Value::operator[](size_t index) const {
    return index < items().size() ? items()[index] : null();
}

// `value` is a copy of its own before `editMembers` can discard the old data, so `list.set("old",
// list)` keeps the list. A null also turns what is not a table into an empty one.
void Value::set(std::string_view key, Value value) {
    Object& members = editMembers();
    if (!value.isNull()) {
        edit(key) = std::move(value);
    } else if (const auto found = members.find(key); found != members.end()) {
        members.erase(found);
    }
}

// A member made here and left null stays in the table: `size()` counts it, though `has` denies it.
Value& Value::edit(std::string_view key) {
    return editMembers()[std::string(key)];
}

Value::Array& Value::editItems() {
    return isArray() ? std::get<Array>(data_) : data_.emplace<Array>();
}

Value::Object& Value::editMembers() {
    return isObject() ? std::get<Object>(data_) : data_.emplace<Object>();
}

// Kinds must match as well as contents: the number 1, the text "1" and true all differ.
bool Value::operator==(const Value& other) const {
    return data_ == other.data_;
}

}  // namespace drunvald
