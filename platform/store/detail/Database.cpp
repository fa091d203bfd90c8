/*
 * Wraps one SQLite connection. open() checks the store file and its side files, then opens or
 * creates the database and sets how errors and locks behave. prepare() hands out Statements from a
 * cache keyed by SQL text. A cached statement carries a pointer to its entry's busy flag, so while
 * one Statement holds it, a second prepare of the same text gets a private statement that is
 * finalized on destruction instead. Statements are reset and their bindings cleared when they go,
 * and they point into the cache, so the Database must outlive them.
 */
#include "platform/store/detail/Database.h"

#include "platform/base/Files.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <sqlite3.h>

#include <sys/stat.h>

namespace store::detail {

// Takes over the statement and the busy mark, and leaves the source empty so only one object
// resets or finalizes the statement.
Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db)
    , m_stmt(other.m_stmt)
    , m_busy(other.m_busy)
    , m_rc(other.m_rc)
{
    other.m_stmt = nullptr;
    other.m_busy = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        // Gives back the statement held now, as the destructor would, before its fields are
        // overwritten.
        this->~Statement();
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_busy = other.m_busy;
        m_rc = other.m_rc;
        other.m_stmt = nullptr;
        other.m_busy = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    // A moved-from or default Statement has nothing to give back.
    if (!m_stmt)
        return;
    // A cached statement is reset and cleared so the next holder starts fresh, then marked free so
    // prepare can hand it out again; a private copy is finalized.
    if (m_busy) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        *m_busy = false;
    } else {
        sqlite3_finalize(m_stmt);
    }
    m_stmt = nullptr;
}

void Statement::bind(int index, const FieldRef& v, Binding binding)
{
    // SQLITE_STATIC makes SQLite read the caller's bytes in place until reset; SQLITE_TRANSIENT
    // makes it copy them now.
    sqlite3_destructor_type keep = binding == Binding::Borrowed ? SQLITE_STATIC : SQLITE_TRANSIENT;
    switch (v.kind()) {
    case FieldRef::Kind::Null: sqlite3_bind_null(m_stmt, index); break;
    case FieldRef::Kind::Int: sqlite3_bind_int64(m_stmt, index, v.intValue()); break;
    case FieldRef::Kind::Double: sqlite3_bind_double(m_stmt, index, v.doubleValue()); break;
    case FieldRef::Kind::Text:
        sqlite3_bind_text64(m_stmt, index, v.bytes().data(), v.bytes().size(), keep, SQLITE_UTF8);
        break;
    case FieldRef::Kind::Blob: sqlite3_bind_blob64(m_stmt, index, v.bytes().data(), v.bytes().size(), keep); break;
    }
}

void Statement::bindAll(const std::vector<FieldValue>& values, int first, Binding binding)
{
    // Binds values[i] to parameter first + i: with first 2, three values fill parameters 2, 3 and
    // 4.
    for (size_t i = 0; i < values.size(); ++i)
        bind(first + static_cast<int>(i), values[i].ref(), binding);
}

void Statement::bindAll(const Row& values, int first, Binding binding)
{
    for (size_t i = 0; i < values.size(); ++i)
        bind(first + static_cast<int>(i), values[i], binding);
}

bool Statement::step()
{
    // The code stays in m_rc for ok() and resultCode(): SQLITE_ROW (100) means a row is ready,
    // SQLITE_DONE (101) means the end, and anything else is an error.
    m_rc = sqlite3_step(m_stmt);
    return m_rc == SQLITE_ROW;
}

FieldRef Statement::columnRef(int index) const
{
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER: return FieldRef::ofInt(static_cast<int64_t>(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT: return FieldRef::ofDouble(sqlite3_column_double(m_stmt, index));
    case SQLITE_TEXT: {
        // The text is read before its byte count, so the count is of the text just returned; a
        // zero-length value may come back as a null pointer, which is read as empty.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
        int n = sqlite3_column_bytes(m_stmt, index);
        return FieldRef::ofBytes(FieldRef::Kind::Text, p ? std::string_view(p, static_cast<size_t>(n)) : "");
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, index));
        int n = sqlite3_column_bytes(m_stmt, index);
        return FieldRef::ofBytes(FieldRef::Kind::Blob, p ? std::string_view(p, static_cast<size_t>(n)) : "");
    }
    // SQLITE_NULL gives a default FieldRef.
    default: return FieldRef();
    }
}

int64_t Statement::columnInt(int index) const
{
    return sqlite3_column_int64(m_stmt, index);
}

bool Statement::columnIsNull(int index) const
{
    return sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
}

void Statement::reset()
{
    // Also harmless on an empty Statement; m_rc goes back to 0, which ok() accepts.
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    m_rc = 0;
}

std::unique_ptr<Database> Database::open(const std::string& path, std::string* error, int* code)
{
    if (code)
        *code = 0;
    // SQLite follows links at the file, its journals and the folders above them: the
    // store is not opened where one has been planted.
    for (const std::string& file : {path, path + "-wal", path + "-shm", path + "-journal"}) {
        // A missing file (ENOENT) is fine. An open that fails in any other way, a failed fstat or
        // anything but a regular file refuses the store. O_NONBLOCK keeps the open of a FIFO from
        // waiting for a writer.
        int fd = base::fs::openOwnFile(file, O_RDONLY | O_NONBLOCK);
        struct stat st { };
        bool refused = fd >= 0 ? ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) : errno != ENOENT;
        if (fd >= 0)
            ::close(fd);
        if (refused) {
            if (error)
                *error = "The store file " + file + " is a link or not a regular file.";
            return nullptr;
        }
    }
    sqlite3* db = nullptr;
    struct stat st { };
    // Whether the file existed is read before SQLite may create it, so only a new file has its
    // mode set.
    bool existed = ::stat(path.c_str(), &st) == 0;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (code)
            *code = rc;
        sqlite3_close_v2(db);
        return nullptr;
    }
    // The store holds the signed-in user's session: keep it private to this user.
    if (!existed)
        ::chmod(path.c_str(), 0600);
    // Extended codes let lastErrorCode() tell finer cases apart; a locked database is retried for
    // up to 2000 ms before SQLITE_BUSY is returned.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    return std::unique_ptr<Database>(new Database(db));
}

Database::~Database()
{
    // Cached statements are finalized before the connection closes.
    for (auto& [sql, c] : m_cache)
        sqlite3_finalize(c.stmt);
    m_cache.clear();
    sqlite3_close_v2(m_db);
}

bool Database::exec(const std::string& sql, std::string* error)
{
    char* msg = nullptr;
    int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        if (error)
            *error = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

Statement Database::prepare(const std::string& sql)
{
    auto it = m_cache.find(sql);
    if (it != m_cache.end()) {
        Cached& c = it->second;
        // A hit moves its text to the front of the LRU list, whether or not the statement is free.
        m_lru.splice(m_lru.begin(), m_lru, c.lru);
        if (!c.busy) {
            c.busy = true;
            return Statement(this, c.stmt, &c.busy);
        }
        // In use further up the stack: hand out a private copy.
        sqlite3_stmt* stmt = nullptr;
        // This copy is not cached: its Statement has no busy mark and finalizes the statement when
        // it goes.
        if (sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
            return Statement();
        return Statement(this, stmt, nullptr);
    }
    sqlite3_stmt* stmt = nullptr;
    // PERSISTENT tells SQLite the statement will be kept and reused. On failure lastError() holds
    // the message and an empty Statement is returned.
    if (sqlite3_prepare_v3(m_db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return Statement();
    }
    // At the limit the walk starts at the back (the oldest) and evicts the first free statement;
    // if every cached statement is busy, none is evicted and the cache grows past kCacheLimit.
    if (m_cache.size() >= kCacheLimit) {
        // Drop the least recently used statement that nobody holds.
        for (auto lit = m_lru.end(); lit != m_lru.begin();) {
            --lit;
            auto cit = m_cache.find(*lit);
            if (cit != m_cache.end() && !cit->second.busy) {
                sqlite3_finalize(cit->second.stmt);
                m_cache.erase(cit);
                m_lru.erase(lit);
                break;
            }
        }
    }
    m_lru.push_front(sql);
    // The entry starts busy because it is handed out at once. unordered_map keeps element
    // addresses across rehashing, so the pointer to busy stays valid, and the list iterator lets
    // later hits move the entry in constant time.
    auto [nit, inserted] = m_cache.emplace(sql, Cached{stmt, m_lru.begin(), true});
    (void)inserted;
    return Statement(this, stmt, &nit->second.busy);
}

std::string Database::lastError() const
{
    return sqlite3_errmsg(m_db);
}

int Database::lastErrorCode() const
{
    return sqlite3_extended_errcode(m_db);
}

bool Database::inTransaction() const
{
    // Autocommit is off only between BEGIN and its COMMIT or ROLLBACK.
    return sqlite3_get_autocommit(m_db) == 0;
}

} // namespace store::detail
