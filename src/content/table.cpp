/*
 * Parses the table notation into a tree of TableNode values and gives checked access to them.
 * TableNode::parse runs a TableParser over the source: it eats the text from the front, one value
 * at a time, and stamps each node with the file name and the current line. Readers then ask a node
 * for a kind, and expect or wholeNumber throws through fail when the value is something else.
 * Because errors rely on those stamps, nodes have to be made through the parser's node method.
 */
#include "content/table.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/core/numbers.h"

namespace drunvald {
namespace {

/// Far more than any table needs, and far less than would exhaust the stack.
constexpr int kDeepestNesting = 32;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isWordCharacter(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

}  // namespace

/// Reads the table notation by recursive descent.
class TableParser {
public:
    TableParser(std::string_view source, std::string fileName)
        : rest_(source), fileName_(std::make_shared<const std::string>(std::move(fileName))) {}

    TableNode parseFile() {
        // The outermost table counts as depth 1, so 32 tables may lie within each other and the
        // 33rd is refused.
        if (!accept("return") || !accept("{")) fail("expected 'return {'");
        TableNode table = parseTable(1);
        skipBlanks();
        if (!rest_.empty()) fail("text after the end of the table");
        return table;
    }

private:
    TableNode parseValue(int depth) {
        // The two accept calls also skip blanks and comments, so the word below starts right at
        // the value. A '-' that is still there can only be a sign, not the start of a comment.
        if (accept("{")) return parseTable(depth + 1);
        if (accept("\"")) return parseText();
        const std::string_view word =
            take([](char c) { return isWordCharacter(c) || c == '.' || c == '+'; }, rest_.starts_with('-') ? 1 : 0);
        if (word == "true" || word == "false") return node(TableNode::Kind::Flag, word == "true" ? 1 : 0);
        const std::optional<double> number = parseNumber(word);
        if (!number) fail("expected a value");
        return node(TableNode::Kind::Number, *number);
    }

    TableNode parseTable(int depth) {
        if (depth > kDeepestNesting) fail("tables are nested too deeply");
        TableNode table = node(TableNode::Kind::Table);
        // The accept in this condition skips the blanks before the next entry; takeKey relies on
        // that when it looks at the first character.
        while (!accept("}")) {
            const std::string_view key = takeKey();
            if (!key.empty() && table.find(key)) fail(fmt::format("'{}' is given twice", key));
            TableNode value = parseValue(depth);
            value.key_ = key;
            (key.empty() ? table.list_ : table.fields_).push_back(std::move(value));
            // The closing brace is only looked at here and left for the loop condition to take. A
            // comma before it is fine, so { 1, 2, } holds two values.
            if (!accept(",") && !rest_.starts_with('}')) fail("expected ',' or '}'");
        }
        return table;
    }

    TableNode parseText() {
        TableNode text = node(TableNode::Kind::Text);
        // Nothing is skipped or escaped inside a text: blanks and "--" are kept, a backslash is an
        // ordinary character, and a text can hold neither a quote nor a line break.
        text.text_ = take([](char c) { return c != '"' && c != '\n'; });
        if (!rest_.starts_with('"')) fail("a text is not closed");
        advance(1);
        return text;
    }

    /// The "name =" before a value; empty when the value has none.
    std::string_view takeKey() {
        // A name cannot begin with a digit, so this is a number without a name.
        if (rest_.empty() || isDigit(rest_.front())) return {};
        const std::string_view before = rest_;
        const std::string_view word = take(isWordCharacter);
        if (word.empty() || word == "true" || word == "false") {
            // The word was a value, or there was no word at all, so it is given back for
            // parseValue. The line count needs no undoing, since a word holds no line break.
            rest_ = before;
            return {};
        }
        if (!accept("=")) fail(fmt::format("expected '=' after '{}'", word));
        return word;
    }

    // Consumes the longest run that the predicate accepts. The first `length` characters are taken
    // without asking it, so they must exist.
    template <class Predicate>
    std::string_view take(Predicate belongs, size_t length = 0) {
        while (length < rest_.size() && belongs(rest_[length])) ++length;
        const std::string_view taken = rest_.substr(0, length);
        advance(length);
        return taken;
    }

    // Skips blanks even when the token does not follow, which lets callers test rest_ directly
    // after a failed accept. It compares a prefix only, not a whole word.
    bool accept(std::string_view token) {
        skipBlanks();
        if (!rest_.starts_with(token)) return false;
        advance(token.size());
        return true;
    }

    void skipBlanks() {
        while (true) {
            take([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
            // The block form must be tested first, because it begins with the "--" of a line
            // comment too.
            if (rest_.starts_with("--[[")) {
                constexpr std::string_view kEnd = "--]]";
                const size_t end = rest_.find(kEnd);
                if (end == std::string_view::npos) fail("a comment is not closed");
                advance(end + kEnd.size());
            } else if (rest_.starts_with("--")) {
                take([](char c) { return c != '\n'; });
            } else {
                return;
            }
        }
    }

    // All text is consumed here, which keeps line_ right. The breaks are counted before the prefix
    // goes, and `length` must not exceed what is left.
    void advance(size_t length) {
        line_ += static_cast<int>(std::ranges::count(rest_.substr(0, length), '\n'));
        rest_.remove_prefix(length);
    }

    TableNode node(TableNode::Kind kind, double number = 0) const {
        TableNode made;
        made.kind_ = kind;
        made.number_ = number;
        // All nodes of a file share one name string, which lives on after the parser is gone.
        made.fileName_ = fileName_;
        made.line_ = line_;
        return made;
    }

    // Borrows a nameless node at the current line, so syntax errors read like those of the nodes.
    [[noreturn]] void fail(std::string_view problem) const { node(TableNode::Kind::Table).fail(problem); }

    std::string_view rest_;
    std::shared_ptr<const std::string> fileName_;
    int line_ = 1;
};

// The nodes copy their keys and texts, so the source need only live until this returns.
TableNode TableNode::parse(std::string_view source, std::string fileName) {
    return TableParser(source, std::move(fileName)).parseFile();
}

template <>
bool TableNode::as<bool>() const {
    expect(Kind::Flag, "true or false");
    return number_ != 0;
}

template <>
int TableNode::as<int>() const {
    // The range is checked while the number is still a double, before the conversion to int.
    return toInt(wholeNumber(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

template <>
std::uint32_t TableNode::as<std::uint32_t>() const {
    return static_cast<std::uint32_t>(wholeNumber(0, std::numeric_limits<std::uint32_t>::max()));
}

template <>
double TableNode::as<double>() const {
    expect(Kind::Number, "a number");
    return number_;
}

template <>
std::string TableNode::as<std::string>() const {
    expect(Kind::Text, "a text");
    return text_;
}

int TableNode::asExtent() const {
    // Even at the limit on both sides a board has no more than a million cells.
    constexpr int kMostAcross = 1000;
    return toInt(wholeNumber(1, kMostAcross));
}

const std::vector<TableNode>& TableNode::list() const {
    expect(Kind::Table, "a table");
    return list_;
}

const std::vector<TableNode>& TableNode::fields() const {
    expect(Kind::Table, "a table");
    return fields_;
}

const TableNode* TableNode::find(std::string_view key) const {
    // Asking a value that is not a table throws in fields() instead of returning null; null means
    // only that the key is absent. The pointer leads into this node's own list.
    const auto found = std::ranges::find(fields(), key, &TableNode::key_);
    return found == fields_.end() ? nullptr : &*found;
}

const TableNode& TableNode::at(std::string_view key) const {
    const TableNode* field = find(key);
    if (!field) fail(fmt::format("'{}' is missing", key));
    return *field;
}

void TableNode::allowOnly(std::initializer_list<std::string_view> keys) const {
    for (const TableNode& field : fields()) {
        // The misspelt field reports itself, so the message carries its name and line. Values
        // without a name are not looked at.
        if (std::ranges::find(keys, field.key_) == keys.end()) field.fail("unknown key");
    }
}

void TableNode::fail(std::string_view problem) const {
    // A named value gives "levels/icypath1.table:12: 'wvs': expected a number"; a listed one
    // leaves out the quoted part.
    const std::string subject = key_.empty() ? "" : fmt::format("'{}': ", key_);
    throw ContentError(fmt::format("{}:{}: {}{}", *fileName_, line_, subject, problem));
}

void TableNode::expect(Kind kind, std::string_view description) const {
    if (kind_ != kind) fail(fmt::format("expected {}", description));
}

double TableNode::wholeNumber(double lowest, double highest) const {
    const double number = as<double>();
    // NaN differs from its own floor and fails here; an infinity passes and is caught by the range
    // below.
    if (number != std::floor(number)) fail("expected a whole number");
    if (number < lowest || number > highest) fail("the number is out of range");
    return number;
}

}  // namespace drunvald
