#pragma once

#include "platform/store/Context.h"
#include "platform/store/Model.h"

#include <memory>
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
    // Opens or creates the file at path. A model that contradicts itself throws
    // std::logic_error; a file that cannot be opened or migrated gives nullptr and
    // the reason in error. A path can be open in one store at a time.
    static std::shared_ptr<Store> open(const std::string& path, const Model& model, std::string* error = nullptr);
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

    // The app's store, opened by name under Documents ("orvelDB.sqlite").
    static std::shared_ptr<Store> openDefault(const std::string& name, const Model& model = Model::shared(),
                                              std::string* error = nullptr);
    static std::shared_ptr<Store> defaultStore();
    // The default store's context; a closed context (queries give nothing, saves
    // fail) while no default store is open. Ask for it at each use: a reference kept
    // across closeDefault() or recreateDefault() dangles.
    static Context& mainContext();
    static void closeDefault();
    // Crash recovery: closes the default store, removes its files and opens an empty
    // one on the same name and model.
    static std::shared_ptr<Store> recreateDefault(std::string* error = nullptr);

private:
    Store() = default;
    bool migrate(std::string* error);

    std::string m_path;
    Model m_model;
    std::shared_ptr<const detail::Schema> m_schema;
    std::unique_ptr<detail::Database> m_db;
    std::shared_ptr<Context> m_context;
};

} // namespace store
