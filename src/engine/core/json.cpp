/*
 * Converts between JSON text and `Value`. For reading, nlohmann's parser sends events to a builder
 * that keeps the containers still open on a stack, and a handler that returns false ends the
 * parse. For writing, a recursive walk appends to one string, which `toJson` returns and the
 * stream operator prints.
 */
#include "engine/core/json.h"

#include <cmath>
#include <ostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/utf8.h"

namespace drunvald {
namespace {

// 100 nested containers are accepted; the 101st makes `open` return false, and the whole parse
// fails.
constexpr size_t kMaxDepth = 100;

/// Builds a `Value` from the parser's events.
class ValueBuilder final : public nlohmann::json::json_sax_t {
public:
    Value takeResult() { return std::move(result_); }

    bool null() override { return add({}); }
    bool boolean(bool flag) override { return add(flag); }
    bool number_integer(number_integer_t number) override { return add(number); }
    bool number_unsigned(number_unsigned_t number) override { return add(number); }
    bool number_float(number_float_t number, const string_t&) override { return add(number); }
    bool string(string_t& text) override { return add(std::move(text)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(size_t) override { return open(Value::object()); }
    bool start_array(size_t) override { return open(Value::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool parse_error(size_t, const std::string&, const nlohmann::json::exception&) override { return false; }

    bool key(string_t& name) override {
        open_.back().key = std::move(name);
        return true;
    }

private:
    // A container that is not closed yet. `key` holds the latest member name until its value is
    // complete; as each level has its own, a nested object cannot overwrite it.
    struct Container {
        Value value;
        std::string key;
    };

    bool open(Value container) {
        open_.push_back({std::move(container), {}});
        return open_.size() <= kMaxDepth;
    }

    // The finished container leaves the stack before `add` runs, so that its parent is on top. For
    // {"a":[1,2]} the array is popped here and then set in the object under the waiting key "a".
    bool close() {
        Value finished = std::move(open_.back().value);
        open_.pop_back();
        return add(std::move(finished));
    }

    bool add(Value value) {
        // With no container open, this is the value of the whole text.
        if (open_.empty()) {
            result_ = std::move(value);
        } else if (Container& parent = open_.back(); parent.value.isArray()) {
            parent.value.push(std::move(value));
        } else {
            parent.value.set(parent.key, std::move(value));
        }
        return true;
    }

    std::vector<Container> open_;
    Value result_;
};

void writeString(std::string& out, std::string_view text) {
    out += '"';
    for (const char byte : validUtf8(text)) {
        if (byte == '"' || byte == '\\') {
            out += {'\\', byte};
        } else if (byte == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(byte) < ' ') {
            out += fmt::format("\\u{:04x}", static_cast<int>(byte));
        } else {
            out += byte;
        }
    }
    out += '"';
}

void write(std::string& out, const Value& value) {
    const char* separator = "";
    if (value.isObject()) {
        out += '{';
        for (const auto& [key, member] : value.members()) {
            // Gives the empty string for the first member and a comma for each later one.
            out += std::exchange(separator, ",");
            writeString(out, key);
            out += ':';
            write(out, member);
        }
        out += '}';
    } else if (value.isArray()) {
        out += '[';
        for (const Value& item : value.items()) {
            out += std::exchange(separator, ",");
            write(out, item);
        }
        out += ']';
    } else if (value.isString()) {
        writeString(out, value.toText());
    } else if (const auto number = value.asNumber(); number && std::isfinite(*number)) {
        // Adding zero writes -0 as 0.
        fmt::format_to(std::back_inserter(out), "{}", *number + 0.0);  // the shortest text that reads back exactly
    } else {
        out += value.isBool() ? value.toText() : "null";
    }
}

}  // namespace

std::optional<Value> parseJson(std::string_view text) {
    ValueBuilder builder;
    // False for malformed text and also when a handler refused; whatever was built by then is
    // dropped.
    if (!nlohmann::json::sax_parse(text, &builder)) return std::nullopt;
    return builder.takeResult();
}

std::string toJson(const Value& value) {
    std::string out;
    write(out, value);
    return out;
}

std::ostream& operator<<(std::ostream& stream, const Value& value) {
    return stream << toJson(value);
}

}  // namespace drunvald
