#pragma once

// A thin owner of one SQLite connection with a cache of prepared statements.
// Internal to the store.

#include "platform/store/FieldValue.h"
#include "platform/store/detail/Row.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace store::detail {

class Database;

// A prepared statement borrowed from the cache; reset and cleared when it goes.
class Statement {
public:
    Statement() = default;
    // busy is the cache's in-use mark, or nullptr for a statement this object finalizes.
    Statement(Database* db, sqlite3_stmt* stmt, bool* busy)
        : m_db(db)
        , m_stmt(stmt)
        , m_busy(busy)
    {
    }
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    explicit operator bool() const { return m_stmt != nullptr; }
    // How a text or bytes parameter is handed over: copied, or borrowed when the value
    // stays alive and unchanged until the statement is reset (SQLite reads it in place).
    enum class Binding { Copied, Borrowed };
    // Parameters count from 1.
    void bind(int index, const FieldRef& v, Binding binding = Binding::Copied);
    void bind(int index, const FieldValue& v, Binding binding = Binding::Copied) { bind(index, v.ref(), binding); }
    void bindAll(const std::vector<FieldValue>& values, int first = 1, Binding binding = Binding::Copied);
    void bindAll(const Row& values, int first = 1, Binding binding = Binding::Copied);
    // true while a row is ready; false at the end or on an error (see ok()).
    bool step();
    bool ok() const { return m_rc == 0 || m_rc == 100 || m_rc == 101; }
    int resultCode() const { return m_rc; }
    FieldValue column(int index) const { return columnRef(index).value(); }
    // The column where SQLite keeps it: valid until the next step or reset.
    FieldRef columnRef(int index) const;
    int64_t columnInt(int index) const;
    bool columnIsNull(int index) const;
    void reset();

private:
    Database* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    bool* m_busy = nullptr;
    int m_rc = 0;
};

class Database {
public:
    // Opens or creates the file; nullptr with a message on failure.
    // code: SQLite's result code of a failed open (0 when SQLite was not reached).
    static std::unique_ptr<Database> open(const std::string& path, std::string* error, int* code = nullptr);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return m_db; }
    bool exec(const std::string& sql, std::string* error = nullptr);
    // A cached statement for sql; empty (with the message in lastError) when it does not prepare.
    Statement prepare(const std::string& sql);
    std::string lastError() const;
    int lastErrorCode() const;
    bool inTransaction() const;

private:
    explicit Database(sqlite3* db)
        : m_db(db)
    {
    }
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        std::list<std::string>::iterator lru;
        bool busy = false;
    };
    static constexpr size_t kCacheLimit = 200;
    sqlite3* m_db = nullptr;
    std::unordered_map<std::string, Cached> m_cache;
    std::list<std::string> m_lru;
};

} // namespace store::detail
