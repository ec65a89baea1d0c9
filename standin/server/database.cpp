/*
 * Wraps one SQLite connection so that values go in and out as SqlValue and failing statements
 * become DatabaseError. query does the main work: it prepares, binds, steps and copies the rows
 * out, and execute and queryOne build on it. script runs statements without values, among them the
 * begin and commit that Transaction uses.
 */
#include "standin/server/database.h"

#include <stdexcept>

#include <sqlite3.h>

namespace drunvald::standin {
namespace {

// How long a statement waits for a lock held by another connection before it fails.
constexpr int kBusyWaitMs = 5000;

struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

void bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        sqlite3_bind_int64(statement, index, *number);
    } else if (const auto* real = std::get_if<double>(&value)) {
        sqlite3_bind_double(statement, index, *real);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the value need not outlive the call.
        sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

SqlValue column(sqlite3_stmt* statement, int index) {
    switch (sqlite3_column_type(statement, index)) {
        case SQLITE_NULL: return std::monostate{};
        case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(statement, index));
        case SQLITE_FLOAT: return sqlite3_column_double(statement, index);
        default: {
            // The text is fetched before its size, since fetching may convert the value and change
            // the byte count. Blobs come this way too, as strings.
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
            return std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(statement, index)));
        }
    }
}

}  // namespace

// Does not convert: a column holding NULL, text or 2.5 gives 0. An index past the last column
// throws.
std::int64_t SqlRow::integer(size_t index) const {
    const auto* number = std::get_if<std::int64_t>(&columns.at(index));
    return number ? *number : 0;
}

double SqlRow::number(size_t index) const {
    if (const auto* real = std::get_if<double>(&columns.at(index))) return *real;
    // A column stored as the integer 3 gives 3.0; NULL and text give 0.
    return static_cast<double>(integer(index));
}

std::string SqlRow::text(size_t index) const {
    const auto* text = std::get_if<std::string>(&columns.at(index));
    return text ? *text : std::string();
}

Database::Database(const std::string& path) {
    // FULLMUTEX makes SQLite serialise calls on this connection, so threads may share it.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // The message belongs to the connection and is copied before the close. The destructor
        // does not run when a constructor throws, so the close has to happen here.
        const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw DatabaseError("cannot open the database: " + reason);
    }
    sqlite3_busy_timeout(db_, kBusyWaitMs);
    // SQLite keeps the foreign key setting per connection, so it is set at every opening. Without
    // it ON DELETE CASCADE would do nothing.
    script("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL;");
}

Database::~Database() {
    // Statements live only inside query, which finalises them, so none is left to keep the
    // connection open.
    sqlite3_close(db_);
}

void Database::script(std::string_view statements) {
    char* message = nullptr;
    // sqlite3_exec needs a terminated string, which a view does not promise. It stops at the first
    // failing statement.
    if (sqlite3_exec(db_, std::string(statements).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string reason = message ? message : "unknown";
        sqlite3_free(message);
        throw DatabaseError(reason);
    }
}

// Prepares only the first statement of the text. The rows are complete copies and the statement is
// finalised on return, so a caller may run others while looping over them.
std::vector<SqlRow> Database::query(std::string_view text, const std::vector<SqlValue>& values) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, text.data(), static_cast<int>(text.size()), &raw, nullptr) != SQLITE_OK) {
        throw DatabaseError(sqlite3_errmsg(db_));
    }
    const Statement statement(raw);
    // SQLite would read an unbound placeholder as NULL without complaint, so a wrong count is
    // refused.
    if (sqlite3_bind_parameter_count(raw) != static_cast<int>(values.size())) {
        throw DatabaseError("wrong number of values for a statement");
    }
    // Placeholders count from 1, the vector from 0.
    for (size_t i = 0; i < values.size(); ++i) bind(raw, static_cast<int>(i) + 1, values[i]);

    std::vector<SqlRow> rows;
    for (;;) {
        const int step = sqlite3_step(raw);
        // An INSERT or DELETE without returned rows arrives here at the first step, with an empty
        // result.
        if (step == SQLITE_DONE) return rows;
        if (step != SQLITE_ROW) throw DatabaseError(sqlite3_errmsg(db_));
        SqlRow& row = rows.emplace_back();
        for (int i = 0; i < sqlite3_column_count(raw); ++i) row.columns.push_back(column(raw, i));
    }
}

// Runs the statement to its end and keeps the first row, so a broad query still reads all its
// rows.
std::optional<SqlRow> Database::queryOne(std::string_view statement, const std::vector<SqlValue>& values) {
    std::vector<SqlRow> rows = query(statement, values);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

// Called from Transaction's destructor, possibly while another exception is under way, so the
// result is ignored instead of thrown as script would do.
void Database::rollback() {
    // Fails harmlessly when SQLite has rolled back by itself already.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace drunvald::standin
