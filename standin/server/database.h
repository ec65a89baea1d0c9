#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace drunvald::standin {

/// A value bound to a statement's placeholder or read from a column. Outside text only ever travels this way: no
/// statement is assembled from it.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;

/// One row of a query, its columns in the order of the statement.
struct SqlRow {
    std::vector<SqlValue> columns;

    std::int64_t integer(size_t column) const;
    /// Whole or not.
    double number(size_t column) const;
    std::string text(size_t column) const;
    bool isNull(size_t column) const { return std::holds_alternative<std::monostate>(columns.at(column)); }
};

/// The stand-in's SQLite file. Every failure throws `DatabaseError`, which rolls the open transaction back.
class Database {
public:
    /// ":memory:" gives a database that lives as long as the object.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Runs statements that take no values, such as the schema.
    void script(std::string_view statements);
    /// Runs one statement with its values bound to the placeholders "?" in order.
    std::vector<SqlRow> query(std::string_view statement, const std::vector<SqlValue>& values = {});
    std::optional<SqlRow> queryOne(std::string_view statement, const std::vector<SqlValue>& values = {});
    void execute(std::string_view statement, const std::vector<SqlValue>& values = {}) { query(statement, values); }
    std::int64_t lastInsertId() const;

    void begin() { script("BEGIN IMMEDIATE"); }
    void commit() { script("COMMIT"); }
    void rollback();

private:
    sqlite3* db_ = nullptr;
};

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Begins on construction and rolls back unless committed, so a command that fails halfway leaves nothing behind.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.begin(); }
    ~Transaction() {
        if (!done_) db_.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit() {
        db_.commit();
        done_ = true;
    }

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace drunvald::standin
