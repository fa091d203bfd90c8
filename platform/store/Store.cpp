#include "platform/store/Store.h"

#include "platform/base/AppHome.h"
#include "platform/base/Log.h"
#include "platform/store/detail/Database.h"
#include "platform/store/detail/Schema.h"

#include <charconv>
#include <cmath>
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

std::set<std::string>& openPaths()
{
    static std::set<std::string> paths;
    return paths;
}

std::string normalPath(const std::string& path)
{
    std::error_code ec;
    auto p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

std::shared_ptr<Store>& defaultSlot()
{
    static std::shared_ptr<Store> store;
    return store;
}

// A constant for a column's DEFAULT clause.
std::string literal(const FieldValue& v)
{
    if (v.isInt())
        return std::to_string(v.intValue());
    if (v.isDouble()) {
        if (!std::isfinite(v.doubleValue()))
            return std::string();
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, v.doubleValue());
        std::string s(buf, res.ptr);
        return s.find_first_of(".eE") == std::string::npos ? s + ".0" : s;
    }
    if (v.isText()) {
        std::string q = "'";
        for (char c : v.text()) {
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
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos
        || name.find('\0') != std::string::npos)
        throw std::logic_error("store: '" + name + "' is not a plain file name");
    return base::AppHome::documents() + "/" + name;
}

std::shared_ptr<Store> Store::open(const std::string& path, const Model& model, std::string* error)
{
    auto schema = detail::Schema::compile(model);
    std::string key = normalPath(path);
    if (openPaths().count(key)) {
        if (error)
            *error = "the store " + path + " is already open";
        return nullptr;
    }
    std::string why;
    auto db = detail::Database::open(path, &why);
    if (!db) {
        base::logError("store: cannot open " + path + ": " + why);
        if (error)
            *error = why;
        return nullptr;
    }
    std::shared_ptr<Store> store(new Store());
    store->m_path = path;
    store->m_model = model;
    store->m_schema = schema;
    store->m_db = std::move(db);

    // Reading the journal mode is also the first read of the file: a file that is not
    // a database fails here.
    {
        detail::Statement s = store->m_db->prepare("PRAGMA journal_mode = WAL");
        std::string mode;
        if (s && s.step())
            mode = s.column(0).toText();
        if (!s || !s.ok()) {
            why = store->m_db->lastError();
            base::logError("store: cannot open " + path + ": " + why);
            if (error)
                *error = why;
            return nullptr;
        }
        if (mode != "wal")
            base::logWarning("store: " + path + " runs in journal mode " + mode);
    }
    if (!store->m_db->exec("PRAGMA foreign_keys = ON", &why) || !store->m_db->exec("PRAGMA synchronous = NORMAL", &why)
        || !store->migrate(&why)) {
        base::logError("store: cannot open " + path + ": " + why);
        if (error)
            *error = why;
        return nullptr;
    }
    store->m_context = Context::make(schema, store->m_db.get());
    openPaths().insert(key);
    return store;
}

bool Store::migrate(std::string* error)
{
    detail::Database& db = *m_db;
    if (!db.exec("BEGIN IMMEDIATE", error))
        return false;
    auto abort = [&](const std::string& why) {
        if (error)
            *error = why;
        if (db.inTransaction())
            db.exec("ROLLBACK");
        return false;
    };
    for (const Entity& e : m_schema->entities) {
        std::unordered_set<std::string> existing;
        {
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
            for (const Column& c : e.columns) {
                if (existing.count(c.name))
                    continue;
                if (!db.exec("ALTER TABLE " + e.quotedName + " ADD COLUMN " + columnDefinition(*m_schema, e, c), &why))
                    return abort("add " + e.name + "." + c.name + ": " + why);
            }
        }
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
    if (!m_db)
        return;
    if (m_context) {
        if (m_context->hasChanges())
            base::logWarning("store: closing " + m_path + " with unsaved changes");
        m_context->detach();
    }
    m_context = Context::closedContext();
    m_db.reset();
    openPaths().erase(normalPath(m_path));
}

bool Store::removeFiles(const std::string& path)
{
    if (openPaths().count(normalPath(path))) {
        base::logError("store: will not remove " + path + " while it is open");
        return false;
    }
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path + suffix, ec);
    return !std::filesystem::exists(path, ec);
}

std::shared_ptr<Store> Store::openDefault(const std::string& name, const Model& model, std::string* error)
{
    closeDefault();
    auto store = open(pathForName(name), model, error);
    defaultSlot() = store;
    return store;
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
    return *Context::closedContext();
}

void Store::closeDefault()
{
    if (auto store = defaultSlot()) {
        store->close();
        defaultSlot().reset();
    }
}

std::shared_ptr<Store> Store::recreateDefault(std::string* error)
{
    auto current = defaultSlot();
    if (!current) {
        if (error)
            *error = "no default store is open";
        return nullptr;
    }
    std::string path = current->path();
    Model model = current->m_model;
    closeDefault();
    if (!removeFiles(path)) {
        if (error)
            *error = "cannot remove " + path;
        return nullptr;
    }
    auto store = open(path, model, error);
    defaultSlot() = store;
    return store;
}

} // namespace store
