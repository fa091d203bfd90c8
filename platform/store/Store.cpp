/*
 * Opens SQLite-backed stores for a Model and keeps their tables in step with it. open compiles the
 * model into a schema, opens the file, switches it to WAL, reads every page once and turns on
 * foreign keys. It then has migrate() add missing tables, columns and indexes in one transaction
 * before a Context is made over the connection. A process-wide set of normalized paths stops a
 * file from being opened twice and blocks removeFiles and setAside on open files. One default
 * store is kept along with the path and model it was last requested with, so recreateDefault can
 * move a damaged file aside and open a fresh one with the same model.
 */
#include "platform/store/Store.h"

#include "platform/base/AppHome.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormat.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/store/detail/Database.h"
#include "platform/store/detail/Schema.h"

#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <unordered_set>

namespace store {

using detail::Column;
using detail::ColumnKind;
using detail::Entity;
using detail::quoteName;

namespace {

// Normalized paths of stores open in this process. An entry is added only when open fully succeeds
// and is removed by close.
std::set<std::string>& openPaths()
{
    static std::set<std::string> paths;
    return paths;
}

// Makes "./a/../x.db" and "x.db" compare equal as one key. If the absolute path cannot be built,
// the raw path is used as given.
std::string normalPath(const std::string& path)
{
    std::error_code ec;
    auto p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

// Holds the default store. After a failed open it holds null.
std::shared_ptr<Store>& defaultSlot()
{
    static std::shared_ptr<Store> store;
    return store;
}

// What the last openDefault was asked for, kept for crash recovery even when it failed.
struct DefaultRequest {
    std::string path;
    Model model;
    Store::OpenFailure failure = Store::OpenFailure::None;
};

DefaultRequest& defaultRequest()
{
    static DefaultRequest request;
    return request;
}

// The kind of an open that failed with SQLite's result code (extended) and the system's errno.
Store::OpenFailure failureOf(int code, int systemErrno)
{
    // The low byte of an extended code is its primary code; SQLITE_IOERR_WRITE, 778, masks to
    // SQLITE_IOERR, 10. Disk-full is tested first, so an I/O error whose errno is ENOSPC counts as
    // DiskFull, not Damaged.
    const int primary = code & 0xff;
    if (primary == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT)
        return Store::OpenFailure::DiskFull;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR)
        return Store::OpenFailure::Damaged;
    return Store::OpenFailure::Other;
}

// A constant for a column's DEFAULT clause.
std::string literal(const FieldValue& v)
{
    // The returned SQL literal keeps the value's type. An empty result means no DEFAULT clause,
    // which is what null and non-finite doubles give.
    if (v.isInt())
        return std::to_string(v.intValue());
    if (v.isDouble()) {
        if (!std::isfinite(v.doubleValue()))
            return std::string();
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, v.doubleValue());
        std::string s(buf, res.ptr);
        // to_chars writes 2.0 as "2"; adding ".0" keeps the default a REAL rather than an INTEGER.
        return s.find_first_of(".eE") == std::string::npos ? s + ".0" : s;
    }
    if (v.isText()) {
        std::string q = "'";
        for (char c : v.text()) {
            // A single quote is doubled, so it's becomes 'it''s'.
            if (c == '\'')
                q += '\'';
            q += c;
        }
        return q + "'";
    }
    if (v.isBlob()) {
        static const char* hex = "0123456789ABCDEF";
        std::string q = "X'";
        for (uint8_t b : v.blob()) {
            // Each byte becomes two hex digits, high nibble first, so {0x0A, 0xFF} gives X'0AFF'.
            q += hex[b >> 4];
            q += hex[b & 15];
        }
        return q + "'";
    }
    return std::string();
}

std::string columnDefinition(const detail::Schema& schema, const Entity& e, const Column& c)
{
    std::string def = quoteName(c.name) + " " + detail::sqlType(c.type);
    if (c.kind == ColumnKind::ForeignKey) {
        // The delete action comes from the inverse relation on the destination entity. If that
        // relation cascades, deleting the destination row deletes this row; otherwise this column
        // is set to NULL. Deferring the check to commit lets related rows be written in any order
        // within a transaction.
        const detail::Relation& r = e.relations[static_cast<size_t>(c.relation)];
        const Entity& dest = schema.entities[static_cast<size_t>(r.destination)];
        const detail::Relation& inv = dest.relations[static_cast<size_t>(r.inverse)];
        def += " REFERENCES " + dest.quotedName + " (" + quoteName(detail::kPrimaryKey) + ") ON DELETE "
            + (inv.rule == DeleteRule::Cascade ? "CASCADE" : "SET NULL") + " DEFERRABLE INITIALLY DEFERRED";
    }
    std::string d = literal(c.defaultValue);
    if (!d.empty())
        def += " DEFAULT " + d;
    return def;
}

} // namespace

std::string Store::pathForName(const std::string& name)
{
    // Only a bare file name is accepted, so the store always lands directly in the documents
    // folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos
        || name.find('\0') != std::string::npos)
        throw std::logic_error("store: '" + name + "' is not a plain file name");
    return base::AppHome::documents() + "/" + name;
}

std::shared_ptr<Store> Store::open(const std::string& path, const Model& model, std::string* error,
                                   OpenFailure* failure)
{
    // The schema is compiled before any file is touched.
    auto schema = detail::Schema::compile(model);
    if (failure)
        *failure = OpenFailure::None;
    std::string key = normalPath(path);
    // The same file is never opened twice in this process, even when written with a different path
    // spelling.
    if (openPaths().count(key)) {
        if (error)
            *error = "the store " + path + " is already open";
        if (failure)
            *failure = OpenFailure::Other;
        return nullptr;
    }
    std::string why;
    int code = 0;
    auto db = detail::Database::open(path, &why, &code);
    if (!db) {
        // errno is read right away, before logging can change it, so that failureOf sees the error
        // from the open itself.
        const int systemErrno = errno;
        base::logError("store: cannot open " + path + ": " + why);
        if (error)
            *error = why;
        if (failure)
            *failure = code ? failureOf(code, systemErrno) : OpenFailure::Other;
        return nullptr;
    }
    std::shared_ptr<Store> store(new Store());
    store->m_path = path;
    store->m_model = model;
    store->m_schema = schema;
    store->m_db = std::move(db);
    // Prefers the code that migrate recorded, because the rollback it runs replaces the
    // connection's last error. All later failures go through here, so error and failure are filled
    // together.
    auto fail = [&](const std::string& what) {
        sqlite3* handle = store->m_db->handle();
        const OpenFailure kind = store->m_failedCode
            ? failureOf(store->m_failedCode, store->m_failedErrno)
            : failureOf(store->m_db->lastErrorCode(), sqlite3_system_errno(handle));
        base::logError("store: cannot open " + path + ": " + what);
        if (error)
            *error = what;
        if (failure)
            *failure = kind;
        return nullptr;
    };

    // Reading the journal mode is also the first read of the file: a file that is not
    // a database fails here.
    {
        detail::Statement s = store->m_db->prepare("PRAGMA journal_mode = WAL");
        std::string mode;
        if (s && s.step())
            mode = s.column(0).toText();
        if (!s || !s.ok())
            return fail(store->m_db->lastError());
        if (mode != "wal")
            base::logWarning("store: " + path + " runs in journal mode " + mode);
    }
    // A file damaged inside (a page overwritten, a cut-off file) opens, and would fail
    // read by read later on: every page is looked at once here. The check reads the file
    // through without the slower index cross-checks.
    {
        // With an argument of 1, the check returns at most one problem row, which is enough to
        // refuse the file.
        detail::Statement s = store->m_db->prepare("PRAGMA quick_check(1)");
        std::string verdict;
        if (s && s.step())
            verdict = s.column(0).toText();
        if (!s || !s.ok())
            return fail(store->m_db->lastError());
        // The checks run before any schema change, so a damaged file is refused before migrate
        // writes to it.
        if (verdict != "ok") {
            base::logError("store: " + path + " is damaged: " + verdict);
            if (error)
                *error = "database disk image is malformed (" + verdict + ")";
            if (failure)
                *failure = OpenFailure::Damaged;
            return nullptr;
        }
    }
    // foreign_keys applies per connection, so it must be set on every open before the schema is
    // created and used.
    if (!store->m_db->exec("PRAGMA foreign_keys = ON", &why) || !store->m_db->exec("PRAGMA synchronous = NORMAL", &why)
        || !store->migrate(&why))
        return fail(why);
    // The path is marked open only after every step has passed, so a failed open leaves it free to
    // be removed or set aside.
    store->m_context = Context::make(schema, store->m_db.get());
    openPaths().insert(key);
    return store;
}

bool Store::migrate(std::string* error)
{
    detail::Database& db = *m_db;
    // IMMEDIATE takes the write lock at the start. The whole schema update then either commits as
    // one or is rolled back by abort.
    if (!db.exec("BEGIN IMMEDIATE", error))
        return false;
    auto abort = [&](const std::string& why) {
        if (error)
            *error = why;
        // the kind of failure, before the rollback clears it
        m_failedCode = db.lastErrorCode();
        m_failedErrno = sqlite3_system_errno(db.handle());
        if (db.inTransaction())
            db.exec("ROLLBACK");
        return false;
    };
    for (const Entity& e : m_schema->entities) {
        std::unordered_set<std::string> existing;
        {
            // For a table that does not exist, table_info returns no rows, and that empty set is
            // what selects CREATE TABLE.
            detail::Statement s = db.prepare("PRAGMA table_info(" + e.quotedName + ")");
            if (!s)
                return abort(db.lastError());
            while (s.step())
                existing.insert(s.column(1).toText());
            if (!s.ok())
                return abort(db.lastError());
        }
        std::string why;
        if (existing.empty()) {
            std::string sql =
                "CREATE TABLE " + e.quotedName + " (" + quoteName(detail::kPrimaryKey) + " INTEGER PRIMARY KEY";
            for (const Column& c : e.columns)
                sql += ", " + columnDefinition(*m_schema, e, c);
            sql += ")";
            if (!db.exec(sql, &why))
                return abort("create " + e.name + ": " + why);
        } else {
            // Existing tables are only extended: a column missing from the file is added, and
            // columns the model no longer has are left in place.
            for (const Column& c : e.columns) {
                if (existing.count(c.name))
                    continue;
                if (!db.exec("ALTER TABLE " + e.quotedName + " ADD COLUMN " + columnDefinition(*m_schema, e, c), &why))
                    return abort("add " + e.name + "." + c.name + ": " + why);
            }
        }
        // The index name lists the column names. Columns channelId and date on Message give the
        // index "Message(channelId,date)", and IF NOT EXISTS makes later opens skip it.
        auto makeIndex = [&](const std::vector<int>& cols) {
            std::string names, list;
            for (int c : cols) {
                const std::string& n = e.columns[static_cast<size_t>(c)].name;
                names += (names.empty() ? "" : ",") + n;
                list += (list.empty() ? "" : ", ") + quoteName(n);
            }
            return db.exec("CREATE INDEX IF NOT EXISTS " + quoteName(e.name + "(" + names + ")") + " ON " + e.quotedName
                               + " (" + list + ")",
                           &why);
        };
        // A column marked indexed gets an index of its own, and each entry of e.indexes becomes
        // one compound index.
        for (size_t c = 0; c < e.columns.size(); ++c)
            if (e.columns[c].indexed && !makeIndex({static_cast<int>(c)}))
                return abort("index " + e.name + ": " + why);
        for (const auto& idx : e.indexes)
            if (!makeIndex(idx))
                return abort("index " + e.name + ": " + why);
    }
    std::string why;
    if (!db.exec("COMMIT", &why))
        return abort(why);
    return true;
}

Store::~Store()
{
    close();
}

bool Store::isOpen() const
{
    return m_db != nullptr;
}

sqlite3* Store::handle() const
{
    return m_db ? m_db->handle() : nullptr;
}

void Store::close()
{
    // A second close, including the one from the destructor, does nothing.
    if (!m_db)
        return;
    if (m_context) {
        if (m_context->hasChanges())
            base::logWarning("store: closing " + m_path + " with unsaved changes");
        // The detached context is replaced with the shared closed one, so code that still calls
        // context() gets a usable object rather than one tied to a dropped connection.
        m_context->detach();
    }
    m_context = Context::closedContext();
    m_db.reset();
    // Erasing the key lets the file be opened again, removed or set aside.
    openPaths().erase(normalPath(m_path));
}

bool Store::removeFiles(const std::string& path)
{
    if (openPaths().count(normalPath(path))) {
        base::logError("store: will not remove " + path + " while it is open");
        return false;
    }
    std::error_code ec;
    // Missing files and errors are ignored for each file. The result reports only whether the main
    // file is gone.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path + suffix, ec);
    return !std::filesystem::exists(path, ec);
}

std::optional<std::string> Store::setAside(const std::string& path, double when, std::string* error)
{
    if (openPaths().count(normalPath(path))) {
        if (error)
            *error = "the store " + path + " is open";
        return std::nullopt;
    }
    const char* companions[] = {"-wal", "-shm", "-journal"};
    std::error_code ec;
    // symlink_status makes a dangling link count as present, so it is moved too rather than left
    // behind.
    bool any = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    for (const char* suffix : companions)
        any = any || std::filesystem::exists(std::filesystem::symlink_status(path + suffix, ec));
    // An empty string means there was nothing to move, which callers can tell apart from nullopt,
    // meaning failure.
    if (!any)
        return std::string();
    const std::filesystem::path p(path);
    const std::string folder = p.parent_path().string();
    const std::string stem = p.stem().string();
    const std::string extension = p.extension().string();
    const std::string stamp = base::formatDate(when, "yyyyMMdd-HHmmss");
    std::string target;
    // The names tried are folder/stem-STAMP.ext, then stem-STAMP-2.ext and so on up to -999. A
    // name counts as taken if the main file or any companion already exists under it.
    for (int n = 1; n < 1000 && target.empty(); ++n) {
        std::string candidate =
            base::fs::join(folder, stem + "-" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + extension);
        bool taken = false;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            taken = taken || std::filesystem::exists(std::filesystem::symlink_status(candidate + suffix, ec));
        if (!taken)
            target = candidate;
    }
    if (target.empty()) {
        if (error)
            *error = "no free name to set " + path + " aside";
        return std::nullopt;
    }
    // The companions first: a main file moved without its log would lose the last saves.
    for (const char* suffix : {"-wal", "-shm", "-journal", ""}) {
        const std::string from = path + suffix;
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec)))
            continue;
        // Each companion keeps its suffix on the new name, so stem-STAMP.ext-wal stays paired with
        // stem-STAMP.ext.
        if (::rename(from.c_str(), (target + suffix).c_str()) != 0) {
            if (error)
                *error = "cannot move " + from + " aside: " + std::strerror(errno);
            base::logError("store: cannot move " + from + " aside: " + std::strerror(errno));
            return std::nullopt;
        }
    }
    base::logWarning("store: " + path + " was set aside as " + target);
    return target;
}

std::shared_ptr<Store> Store::openDefault(const std::string& name, const Model& model, std::string* error,
                                          OpenFailure* failure)
{
    // closeDefault resets the stored failure before this open writes a new one.
    closeDefault();
    DefaultRequest& request = defaultRequest();
    // The request is saved before opening, so recreateDefault can retry after this open fails.
    request.path = pathForName(name);
    request.model = model;
    auto store = open(request.path, model, error, &request.failure);
    if (failure)
        *failure = request.failure;
    // The slot is set even when the open failed, so defaultStore() then returns null.
    defaultSlot() = store;
    return store;
}

Store::OpenFailure Store::defaultFailure()
{
    return defaultRequest().failure;
}

std::shared_ptr<Store> Store::defaultStore()
{
    return defaultSlot();
}

Context& Store::mainContext()
{
    auto& store = defaultSlot();
    if (store && store->isOpen())
        return store->context();
    // With no open default store, callers get the shared closed context rather than a null
    // reference.
    return *Context::closedContext();
}

void Store::closeDefault()
{
    // the failure of an earlier open is over once the default store is closed on purpose
    defaultRequest().failure = OpenFailure::None;
    if (auto store = defaultSlot()) {
        store->close();
        defaultSlot().reset();
    }
}

std::shared_ptr<Store> Store::recreateDefault(std::string* error, std::string* setAsidePath)
{
    DefaultRequest& request = defaultRequest();
    // A live default store is the most exact source of the path and model. Otherwise the last
    // request, possibly a failed one, is used.
    if (auto current = defaultSlot()) {
        request.path = current->path();
        request.model = current->m_model;
    }
    if (request.path.empty()) {
        if (error)
            *error = "no default store was opened";
        return nullptr;
    }
    // The store must be closed first, because setAside refuses paths that are open.
    closeDefault();
    auto moved = setAside(request.path, base::Clock::current().now(), error);
    if (!moved)
        return nullptr;
    if (setAsidePath)
        *setAsidePath = *moved;
    // A fresh file is created at the original path, and migrate builds its tables from the same
    // model.
    auto store = open(request.path, request.model, error, &request.failure);
    defaultSlot() = store;
    return store;
}

} // namespace store
