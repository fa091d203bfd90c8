#pragma once

#include "platform/store/Context.h"
#include "platform/store/Model.h"

#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace store {

namespace detail {
class Database;
struct Schema;
}

// One SQLite file holding the rows of a model, in WAL mode with foreign keys on and
// synchronous=NORMAL (a save is atomic and the file consistent after a crash; a
// power cut may lose the last saves). Opening migrates the file to the model by
// adding what is missing (tables, columns with their defaults, indexes); nothing
// stored is dropped. Each entity is a table of its name with a "Z_PK" key and a
// column per attribute; a to-one relation is a key column of its name (with
// "<name>_order" for the ordered side). The store's one Context is its main-thread
// unit of work.
class Store {
public:
    // Why a file did not open.
    enum class OpenFailure {
        None,
        // No room to write (or over quota): the file may well be sound; try again once
        // there is room.
        DiskFull,
        // Not a database, damaged pages (found by a quick check at every open), or a file
        // that cannot be read: set it aside and start afresh.
        Damaged,
        // Anything else, such as a link planted at the name.
        Other,
    };

    // Opens or creates the file at path. A model that contradicts itself throws
    // std::logic_error; a file that cannot be opened, is damaged or cannot be migrated
    // gives nullptr, the reason in error and its kind in failure. A path can be open in
    // one store at a time.
    static std::shared_ptr<Store> open(const std::string& path, const Model& model, std::string* error = nullptr,
                                       OpenFailure* failure = nullptr);
    // The file of that name in the app's Documents folder; the name is a plain file
    // name (a name with a folder in it is a programming error: std::logic_error).
    static std::string pathForName(const std::string& name);

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::string& path() const { return m_path; }
    bool isOpen() const;
    Context& context() { return *m_context; }
    std::shared_ptr<Context> sharedContext() const { return m_context; }
    // Drops unsaved changes and closes the file; rows in hand stay readable.
    void close();
    // The connection, for tools and tests (nullptr once closed).
    sqlite3* handle() const;

    // Removes a store file and its -wal and -shm companions; refuses while a store
    // has it open. True when no file is left.
    static bool removeFiles(const std::string& path);
    // Moves a store file with its -wal, -shm and -journal companions aside in its folder,
    // under a name dated by the moment given (seconds since 1970, local time of the
    // current clock): "orvelDB.sqlite" becomes "orvelDB-20261215-040102.sqlite" (with
    // "-2", "-3" … when taken), its companions keeping their suffixes so the set still
    // opens together. Nothing is deleted. Refuses while a store has the path open. The
    // new path of the file ("" when there was none to move); nullopt on failure.
    static std::optional<std::string> setAside(const std::string& path, double when, std::string* error = nullptr);

    // The app's store, opened by name under Documents ("orvelDB.sqlite"). Its name and
    // model are kept for recreateDefault even when it does not open.
    static std::shared_ptr<Store> openDefault(const std::string& name, const Model& model = Model::shared(),
                                              std::string* error = nullptr, OpenFailure* failure = nullptr);
    // Why the last openDefault failed (None once it opened).
    static OpenFailure defaultFailure();
    static std::shared_ptr<Store> defaultStore();
    // The default store's context; a closed context (queries give nothing, saves
    // fail) while no default store is open. Ask for it at each use: a reference kept
    // across closeDefault() or recreateDefault() dangles.
    static Context& mainContext();
    static void closeDefault();
    // Crash recovery: closes the default store (open or not), moves its files aside
    // (setAside, dated now) and opens an empty one on the same name and model. The
    // files' new path goes to setAsidePath.
    static std::shared_ptr<Store> recreateDefault(std::string* error = nullptr, std::string* setAsidePath = nullptr);

private:
    Store() = default;
    bool migrate(std::string* error);

    std::string m_path;
    Model m_model;
    std::shared_ptr<const detail::Schema> m_schema;
    std::unique_ptr<detail::Database> m_db;
    std::shared_ptr<Context> m_context;
    int m_failedCode = 0; // what failed a migration, for OpenFailure
    int m_failedErrno = 0;
};

} // namespace store
