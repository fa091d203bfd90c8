#pragma once

#include "platform/base/Value.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/Predicate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace store {

class Store;
namespace detail {
class Database;
class CompiledPredicate;
class Statement;
struct Entity;
struct Relation;
struct Schema;
}

// The store's one unit of work, used on the main thread. Rows made, changed and
// deleted here reach the file together at the next save; until then every query
// already sees them (new and changed rows match by their current values, deleted
// rows are gone). One stored row is one object for as long as anyone holds it.
//
// Queries that find nothing give an empty list. An unknown entity or key is a
// programming error and throws std::logic_error. On a closed context queries give
// nothing, create and import give nullptr, and save fails.
class Context : public std::enable_shared_from_this<Context> {
public:
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    bool isOpen() const { return m_db != nullptr; }

    // A new empty row (with the entity's defaults), inserted into the unit of work.
    ObjectPtr create(std::string_view entity);
    template <class T> std::shared_ptr<T> create(std::string_view entity)
    {
        return std::dynamic_pointer_cast<T>(create(entity));
    }
    // A new empty row (with the entity's defaults) that the unit of work never holds:
    // no query finds it, no save writes it, and it has no related rows. For values that
    // need a row's shape but are not to be kept. nullptr on a closed context.
    ObjectPtr makeUnstored(std::string_view entity);
    template <class T> std::shared_ptr<T> makeUnstored(std::string_view entity)
    {
        return std::dynamic_pointer_cast<T>(makeUnstored(entity));
    }

    // A row filled from a dictionary: each attribute from the entry at its key path
    // (or its name); a null entry empties it, a missing one leaves it; numbers and
    // texts are converted to the attribute's type; nested dictionaries and arrays
    // become related rows, attached in order. When the entity has an identifier
    // attribute and the dictionary gives it, the row with that identifier is updated
    // instead of a new one made. nullptr when dict is not a dictionary.
    ObjectPtr importObject(std::string_view entity, const base::Value& dict);
    // One row per dictionary of the array, in order (other elements are skipped).
    ObjectList importObjects(std::string_view entity, const base::Value& array);

    ObjectList fetch(const FetchRequest& request);
    size_t count(std::string_view entity, const Predicate& predicate = Predicate());
    // Every row, in the order they were stored.
    ObjectList findAll(std::string_view entity);
    ObjectList findAllSorted(std::string_view entity, std::string_view key, bool ascending,
                             const Predicate& predicate = Predicate());
    ObjectList findAllMatching(std::string_view entity, const Predicate& predicate);
    ObjectList findByAttribute(std::string_view entity, std::string_view key, FieldValue value);
    ObjectPtr findFirstByAttribute(std::string_view entity, std::string_view key, FieldValue value);
    ObjectPtr findFirstMatching(std::string_view entity, const Predicate& predicate);
    ObjectList fetchLimited(std::string_view entity, const Predicate& predicate, size_t limit);

    // Marks rows deleted and applies the delete rules of their relations (related rows
    // are unlinked, or deleted for a cascade rule).
    void deleteObject(const ObjectPtr& object);
    void deleteObjects(const ObjectList& objects);
    size_t deleteMatching(std::string_view entity, const Predicate& predicate);
    size_t truncate(std::string_view entity);

    bool hasChanges() const;
    // Writes every pending change in one transaction. On failure the transaction is
    // rolled back, the file is as it was, the changes stay pending for the next save,
    // and false comes back with the reason in error.
    bool save(std::string* error = nullptr);
    // Saves now and reports on the main queue.
    void saveWithCompletion(std::function<void(bool ok, const std::string& error)> done);

private:
    friend class Store;
    friend class ManagedObject;

    struct EntityState {
        std::unordered_map<int64_t, std::weak_ptr<ManagedObject>> objects; // identity map
        size_t purgeAt = 1024;
        int64_t nextId = 0; // 0 until read from the file
        std::vector<ObjectPtr> inserted, updated, deleted; // may hold entries whose state moved on
        size_t pending = 0; // rows of this entity with unsaved changes
        // where the rows of a large batch of new rows keep their values, until the save
        std::unique_ptr<detail::RowArena> arena;
    };
    using State = ManagedObject::State;
    struct SortKey {
        int column;
        bool ascending;
    };

    Context(std::shared_ptr<const detail::Schema> schema, detail::Database* db);
    static std::shared_ptr<Context> make(std::shared_ptr<const detail::Schema> schema, detail::Database* db);
    static std::shared_ptr<Context> closedContext();
    void detach();

    const detail::Entity& entity(std::string_view name) const;
    EntityState& state(const detail::Entity& e);
    // An object of the entity's class, of this store's schema, with no values yet.
    ObjectPtr makeObject(const detail::Entity& e) const;
    bool owns(const ManagedObject& o) const;
    ObjectList fetchResolved(const detail::Entity& e, const detail::CompiledPredicate& pred,
                             const std::vector<SortKey>& sort, size_t limit, size_t offset);
    std::vector<SortKey> resolveSort(const detail::Entity& e, const std::vector<SortDescriptor>& sort) const;
    ObjectPtr materialize(const detail::Entity& e, EntityState& st, detail::Statement& stmt);
    ObjectPtr objectWithID(const detail::Entity& e, int64_t id);
    void remember(EntityState& st, const ObjectPtr& obj);
    int64_t allocateID(const detail::Entity& e, EntityState& st);
    bool claimKeys(std::string* why);

    void noteChanged(ManagedObject& o);
    void markDeleted(const ObjectPtr& o, std::vector<ObjectPtr>& batch);
    void applyDeleteRules(const std::vector<ObjectPtr>& batch);
    ObjectList referencing(const detail::Entity& dest, const detail::Relation& inverse,
                           const std::vector<int64_t>& ids);

    ObjectPtr related(const ManagedObject& o, std::string_view key);
    ObjectList relatedList(const ManagedObject& o, std::string_view key);
    void setRelated(ManagedObject& o, std::string_view key, const ObjectPtr& target);
    void setRelatedList(ManagedObject& o, std::string_view key, const ObjectList& targets);
    void addRelated(ManagedObject& o, std::string_view key, const ObjectPtr& target);
    const detail::Relation& relation(const ManagedObject& o, std::string_view key, bool toMany) const;
    ObjectList children(const ManagedObject& parent, const detail::Relation& r);

    ObjectPtr importInto(const detail::Entity& e, const base::Value& dict, int depth);

    std::shared_ptr<const detail::Schema> m_schema;
    detail::Database* m_db = nullptr;
    std::vector<EntityState> m_states;
    std::vector<FieldRef> m_rowRefs; // a row being read, before it is kept
};

} // namespace store
