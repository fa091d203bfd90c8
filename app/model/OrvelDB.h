#pragma once

#include <memory>
#include <string>

#include "platform/store/Context.h"
#include "platform/store/Model.h"
#include "platform/store/Store.h"

// The app's one object store, "orvelDB.sqlite" in Documents, and the entities it
// holds. Entity classes reach the store's main-thread context through here and save
// right after each change.
class OrvelDB {
public:
    OrvelDB() = delete;

    static constexpr const char* kStoreName = "orvelDB.sqlite";

    // Declares the entities of the data model in the model (store::Model::shared() by
    // default). An entity already declared there is left as it is, so a subsystem
    // that extends a declaration (a relation of its own) keeps its version.
    static void registerEntities(store::Model& model = store::Model::shared());
    // Opens the default store on "orvelDB.sqlite" with every registered entity,
    // migrating the file to the model. nullptr (and the reason) when it cannot be opened.
    // From then on device identity reads the signed-in user's id from the store.
    static std::shared_ptr<store::Store> open(std::string* error = nullptr);
    // The default store's context (a closed one while no store is open).
    static store::Context& context();
    // Save and wait. A failed save is logged and not reported: the changes stay in
    // the context and the next save writes them.
    static void save();
};
