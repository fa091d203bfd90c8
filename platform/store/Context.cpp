/*
 * Keeps the in-memory objects of one SQLite-backed store and writes their changes back. Each
 * entity has an EntityState holding weak references to live objects by key, so one row maps to one
 * object, plus lists of inserted, updated and deleted objects and a pending count. create,
 * noteChanged and markDeleted fill these lists; fetch and count merge them with the file's rows;
 * save writes them in one transaction and then marks them clean. Relations live as key and order
 * columns on a to-one side, so relation setters edit those columns. detach cuts every object loose
 * when the store goes.
 */
#include "platform/store/Context.h"
#include "platform/base/Json.h"

#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/store/detail/CompiledPredicate.h"
#include "platform/store/detail/Database.h"
#include "platform/store/detail/Schema.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <unordered_set>

namespace store {

using detail::Column;
using detail::ColumnKind;
using detail::CompiledPredicate;
using detail::Entity;
using detail::Relation;
using detail::Statement;

namespace {

// A nested item deeper than this imports as nullptr, and its parent skips it.
constexpr int kMaxImportDepth = 32;
// Text room taken from the previous new row is used only up to this size; above it the new row
// reserves nothing.
constexpr size_t kMostTextRoom = 2048;
// New rows of an entity past this many unsaved ones take their values' blocks from an arena.
constexpr size_t kArenaAfterRows = 256;

// A plain JSON value as a stored value; containers give nothing.
bool plainValue(const base::Value& v, FieldValue& out)
{
    if (v.is_string())
        out = FieldValue(v.get_ref<const std::string&>());
    else if (v.is_boolean())
        out = FieldValue(v.get<bool>());
    else if (v.is_number_unsigned()) // before the signed test, which unsigned numbers pass too
        out = FieldValue(base::asInt(v)); // past the largest 64-bit integer: clamped to it
    else if (v.is_number_integer())
        out = FieldValue(v.get<int64_t>());
    else if (v.is_number_float())
        out = FieldValue(v.get<double>());
    else if (v.is_null())
        out = FieldValue();
    else
        return false;
    return true;
}

// The entry at a dotted path; nullptr when any step is missing.
const base::Value* entryAt(const base::Value& dict, const std::vector<std::string>& path)
{
    // An empty path returns dict itself.
    const base::Value* cur = &dict;
    for (const auto& step : path) {
        if (!cur->is_object())
            return nullptr;
        auto it = cur->find(step);
        if (it == cur->end())
            return nullptr;
        cur = &*it;
    }
    return cur;
}

} // namespace

Context::Context(std::shared_ptr<const detail::Schema> schema, detail::Database* db)
    : m_schema(std::move(schema))
    , m_db(db)
{
    // One state per entity, indexed by Entity::index. The closed context has no schema and so no
    // states.
    if (m_schema)
        m_states.resize(m_schema->entities.size());
}

Context::~Context() = default;

std::shared_ptr<Context> Context::make(std::shared_ptr<const detail::Schema> schema, detail::Database* db)
{
    return std::shared_ptr<Context>(new Context(std::move(schema), db));
}

std::shared_ptr<Context> Context::closedContext()
{
    // Built once with no schema and no database; every caller shares this one instance.
    static std::shared_ptr<Context> closed = make(nullptr, nullptr);
    return closed;
}

void Context::detach()
{
    for (auto& st : m_states) {
        for (auto& [id, weak] : st.objects) {
            // Objects already released are skipped; their map entries go with the reset state
            // below.
            if (auto o = weak.lock()) {
                // Unsaved changes are dropped with the store; the objects keep their values.
                if (o->m_state == State::Deleted)
                    o->m_state = State::Gone;
                else if (o->m_state != State::Gone)
                    o->m_state = State::Clean;
                o->m_context.reset();
            }
        }
        // Resetting drops the pending lists and the arena, so objects nobody else holds are freed.
        st = EntityState();
    }
    m_db = nullptr;
}

const Entity& Context::entity(std::string_view name) const
{
    const Entity* e = m_schema ? m_schema->find(name) : nullptr;
    if (!e)
        throw std::logic_error("store: unknown entity '" + std::string(name) + "'");
    return *e;
}

Context::EntityState& Context::state(const Entity& e)
{
    // e must come from this context's schema; the index is not checked.
    return m_states[static_cast<size_t>(e.index)];
}

bool Context::owns(const ManagedObject& o) const
{
    // An object belongs here only if it was made from the same schema and its weak context points
    // to this instance. Unstored objects have no context and fail.
    return isOpen() && o.m_entity && o.m_schema == m_schema && o.m_context.lock().get() == this;
}

int64_t Context::allocateID(const Entity& e, EntityState& st)
{
    // The file's highest key is read once per entity, and later keys come from the counter. With
    // keys 1 to 7 in the file, the first create gets 8 and the next 9.
    if (st.nextId == 0) {
        Statement s = m_db->prepare("SELECT max(" + detail::quoteName(detail::kPrimaryKey) + ") FROM " + e.quotedName);
        int64_t max = 0;
        if (s && s.step() && !s.columnIsNull(0))
            max = s.columnInt(0);
        st.nextId = max + 1;
    }
    return st.nextId++;
}

// Keys are handed out from the highest key in the file, read once. Another writer of the
// file (another process, a tool) may have taken some of them since: inside the save's
// write transaction, where no one else can write, rows about to be inserted move above
// the file's highest key and every pending reference to them follows. Rows made and
// not yet saved are known only here, so their keys may change at a save; stored rows'
// keys never do.
bool Context::claimKeys(std::string* why)
{
    // Old-to-new key maps per entity, used after the first pass to rewrite foreign keys that point
    // at moved rows.
    std::vector<std::unordered_map<int64_t, int64_t>> moved(m_states.size());
    bool any = false;
    for (size_t i = 0; i < m_states.size(); ++i) {
        EntityState& st = m_states[i];
        int64_t lowest = 0;
        // lowest stays 0 when nothing awaits insertion, since handed-out keys start at 1.
        for (const auto& o : st.inserted)
            if (o->m_state == State::Inserted && (lowest == 0 || o->m_id < lowest))
                lowest = o->m_id;
        if (lowest == 0)
            continue;
        const Entity& e = m_schema->entities[i];
        Statement s = m_db->prepare("SELECT max(" + detail::quoteName(detail::kPrimaryKey) + ") FROM " + e.quotedName);
        if (!s || !s.step() || !s.ok()) {
            if (why)
                *why = "read the keys of " + e.name + ": " + m_db->lastError();
            return false;
        }
        const int64_t fileMax = s.columnIsNull(0) ? 0 : s.columnInt(0);
        // No clash: every pending key is at least lowest, and so above the file's keys.
        if (fileMax < lowest)
            continue;
        // above the file's keys and above every key handed out here
        int64_t next = std::max(fileMax, st.nextId - 1) + 1;
        base::logWarning("store: keys of " + e.name + " from " + std::to_string(lowest)
                         + " were taken by another writer; the new rows move to " + std::to_string(next) + " on");
        for (const auto& o : st.inserted) {
            // The moved map keeps a row that appears twice in the inserted list from being moved a
            // second time.
            if (o->m_state != State::Inserted || moved[i].count(o->m_id))
                continue;
            const int64_t old = o->m_id;
            st.objects.erase(old);
            o->m_id = next++;
            st.objects[o->m_id] = o;
            moved[i][old] = o->m_id;
        }
        st.nextId = next;
        any = true;
    }
    if (!any)
        return true;
    for (size_t i = 0; i < m_states.size(); ++i) {
        const Entity& e = m_schema->entities[i];
        for (const detail::Relation& r : e.relations) {
            // Only relations with a key column can point at moved rows, and a destination with no
            // moved rows needs no work.
            if (r.fkColumn < 0 || moved[static_cast<size_t>(r.destination)].empty())
                continue;
            const auto& map = moved[static_cast<size_t>(r.destination)];
            auto follow = [&](const ObjectPtr& o) {
                FieldRef v = o->m_values[static_cast<size_t>(r.fkColumn)];
                if (!v.isInt())
                    return;
                if (auto it = map.find(v.intValue()); it != map.end())
                    o->m_values.set(static_cast<size_t>(r.fkColumn), FieldValue(it->second).ref());
            };
            // Only rows about to be written are rewritten, so the inserts and updates below bind
            // the new keys.
            for (const auto& o : m_states[i].inserted)
                if (o->m_state == State::Inserted)
                    follow(o);
            for (const auto& o : m_states[i].updated)
                if (o->m_state == State::Updated)
                    follow(o);
        }
    }
    return true;
}

void Context::remember(EntityState& st, const ObjectPtr& obj)
{
    st.objects[obj->m_id] = obj;
    // Expired entries are swept only when the map reaches purgeAt; the threshold is then reset
    // from what survives. 1500 survivors set it to 3000, and 100 survivors set it to 1024.
    if (st.objects.size() >= st.purgeAt) {
        for (auto it = st.objects.begin(); it != st.objects.end();) {
            if (it->second.expired())
                it = st.objects.erase(it);
            else
                ++it;
        }
        st.purgeAt = std::max<size_t>(1024, st.objects.size() * 2);
    }
}

ObjectPtr Context::makeObject(const Entity& e) const
{
    // A factory lets the entity make its own subclass. A factory returning null throws instead of
    // leaving a null row.
    ObjectPtr obj = e.factory ? e.factory() : std::make_shared<ManagedObject>();
    if (!obj)
        throw std::logic_error("store: the factory of " + e.name + " made no object");
    obj->m_schema = m_schema;
    obj->m_entity = &e;
    return obj;
}

ObjectPtr Context::create(std::string_view name)
{
    if (!isOpen()) {
        base::logError("store: cannot create a " + std::string(name) + " row, the store is closed");
        return nullptr;
    }
    const Entity& e = entity(name);
    EntityState& st = state(e);
    ObjectPtr obj = makeObject(e);
    obj->m_context = weak_from_this();
    obj->m_id = allocateID(e, st);
    // Room for texts as long as the last new row's: a batch of rows alike fills each
    // without growing it (a row holding large texts is no guide).
    size_t room = st.inserted.empty() ? 0 : st.inserted.back()->m_values.textBytes();
    detail::RowArena* arena = nullptr;
    // The first 256 unsaved rows of an entity allocate normally. From the 257th on they share one
    // arena, which save drops once those rows are written.
    if (st.inserted.size() >= kArenaAfterRows) {
        if (!st.arena)
            st.arena = std::make_unique<detail::RowArena>();
        arena = st.arena.get();
    }
    // A previous new row holding 300 text bytes gives this row 300 bytes of room; one holding 5000
    // gives it none.
    obj->m_values = detail::Row(e.defaults, room <= kMostTextRoom ? room : 0, arena);
    obj->m_state = State::Inserted;
    remember(st, obj);
    st.inserted.push_back(obj);
    // pending counts the rows this entity must write. markDeleted lowers it when an unsaved row is
    // deleted, and save sets it back to 0.
    ++st.pending;
    return obj;
}

ObjectPtr Context::makeUnstored(std::string_view name)
{
    if (!isOpen())
        return nullptr;
    const Entity& e = entity(name);
    ObjectPtr obj = makeObject(e);
    // No context and no key: setting a value tells nobody, and the row is nobody's to save.
    obj->m_values = detail::Row(e.defaults, 0, nullptr);
    obj->m_state = State::Clean;
    return obj;
}

void Context::noteChanged(ManagedObject& o)
{
    // Only a clean object owned here moves to Updated. An inserted or updated one is already
    // queued and is not listed twice.
    if (o.m_state != State::Clean || !owns(o))
        return;
    EntityState& st = state(*o.m_entity);
    o.m_state = State::Updated;
    st.updated.push_back(std::static_pointer_cast<ManagedObject>(o.shared_from_this()));
    ++st.pending;
}

ObjectPtr Context::materialize(const Entity& e, EntityState& st, Statement& stmt)
{
    int64_t id = stmt.columnInt(0);
    // One live object per key: a row already held is returned as it is, with its values in memory
    // taking precedence over the file's.
    auto it = st.objects.find(id);
    if (it != st.objects.end()) {
        if (auto existing = it->second.lock())
            return existing;
    }
    ObjectPtr obj = makeObject(e);
    obj->m_context = weak_from_this();
    obj->m_id = id;
    obj->m_state = State::Clean;
    // m_rowRefs is reused as scratch across rows. Column 0 of the statement is the key, so the
    // values start at column 1.
    m_rowRefs.clear();
    for (size_t c = 0; c < e.columns.size(); ++c)
        m_rowRefs.push_back(stmt.columnRef(static_cast<int>(c + 1)));
    obj->m_values = detail::Row(m_rowRefs);
    remember(st, obj);
    return obj;
}

ObjectPtr Context::objectWithID(const Entity& e, int64_t id)
{
    EntityState& st = state(e);
    auto it = st.objects.find(id);
    if (it != st.objects.end()) {
        // A row deleted but not yet saved counts as missing, even though the file still holds it.
        if (auto o = it->second.lock())
            return o->isDeleted() ? nullptr : o;
    }
    Statement s = m_db->prepare("SELECT " + e.selectList + " FROM " + e.quotedName + " WHERE "
                                + detail::quoteName(detail::kPrimaryKey) + " = ?");
    if (!s)
        return nullptr;
    s.bind(1, FieldValue(id));
    if (!s.step())
        return nullptr;
    return materialize(e, st, s);
}

std::vector<Context::SortKey> Context::resolveSort(const Entity& e, const std::vector<SortDescriptor>& sort) const
{
    std::vector<SortKey> keys;
    for (const auto& d : sort) {
        int c = e.column(d.key);
        // Sorting by an unknown key throws rather than being ignored.
        if (c < 0)
            throw std::logic_error("store: cannot sort " + e.name + " by unknown key '" + d.key + "'");
        keys.push_back({c, d.ascending});
    }
    return keys;
}

ObjectList Context::fetchResolved(const Entity& e, const CompiledPredicate& pred, const std::vector<SortKey>& sort,
                                  size_t limit, size_t offset)
{
    // Nothing can match, so no query runs.
    if (pred.matchesNone())
        return {};
    EntityState& st = state(e);
    // With pending changes, memory may disagree with the file for this entity, so file rows and
    // changed rows are merged below.
    bool pending = st.pending > 0;

    std::string sql = "SELECT " + e.selectList + " FROM " + e.quotedName;
    if (!pred.matchesAll())
        sql += " WHERE " + pred.sql();
    // Equal keys keep the stored order (ascending row ids). When the last key sorts
    // descending the rows are read by descending row id, so that SQLite can walk an index
    // backwards instead of sorting in a temporary tree, and each run of equal keys is
    // turned round here; a page cut inside such a run reads the run to its end first.
    const bool turnTies = !sort.empty() && !sort.back().ascending;
    sql += " ORDER BY ";
    for (const auto& k : sort)
        sql += detail::quoteName(e.columns[static_cast<size_t>(k.column)].name) + (k.ascending ? " ASC, " : " DESC, ");
    // The key is always the last ORDER BY term, so the order is total and stable across calls.
    sql += detail::quoteName(detail::kPrimaryKey) + (turnTies ? " DESC" : "");

    // With unsaved changes the file's rows are merged with the changed rows in memory,
    // so the page is cut afterwards; enough file rows are read to fill it.
    int64_t sqlLimit = -1, sqlOffset = 0;
    if (!pending) {
        if (limit)
            sqlLimit = static_cast<int64_t>(limit);
        sqlOffset = static_cast<int64_t>(offset);
    } else if (limit) {
        // Each changed or deleted row read from the file is skipped and may cost a slot, so the
        // read is widened. For example, offset 10, limit 5, 2 updated and 1 deleted reads up to 18
        // rows.
        sqlLimit = static_cast<int64_t>(offset + limit + st.updated.size() + st.deleted.size());
    }
    // Rows to read before the end of a run of equal keys may end the reading.
    size_t wanted = 0;
    // With turned ties, the SQL limit and offset are dropped and applied here. wanted counts the
    // rows that must be read before stopping is allowed; 0 means read all.
    if (turnTies) {
        if (sqlLimit >= 0)
            wanted = static_cast<size_t>(sqlLimit + sqlOffset);
        sqlLimit = -1;
        sqlOffset = 0;
    }
    if (sqlLimit >= 0 || sqlOffset > 0)
        sql += " LIMIT ? OFFSET ?";

    Statement s = m_db->prepare(sql);
    if (!s) {
        base::logError("store: query on " + e.name + " failed: " + m_db->lastError());
        return {};
    }
    s.bindAll(pred.binds());
    // The limit and offset take the two placeholders after the predicate's binds.
    if (sqlLimit >= 0 || sqlOffset > 0) {
        s.bind(static_cast<int>(pred.binds().size()) + 1, FieldValue(sqlLimit));
        s.bind(static_cast<int>(pred.binds().size()) + 2, FieldValue(sqlOffset));
    }
    auto keysOf = [&sort, &s] {
        std::vector<FieldValue> keys;
        keys.reserve(sort.size());
        for (const auto& k : sort)
            keys.push_back(s.column(k.column + 1));
        return keys;
    };
    auto sameKeys = [&sort](const std::vector<FieldValue>& a, const std::vector<FieldValue>& b) {
        for (size_t i = 0; i < sort.size(); ++i)
            if (FieldValue::compare(a[i], b[i]) != 0)
                return false;
        return true;
    };
    ObjectList out;
    size_t read = 0;
    std::vector<FieldValue> lastKeys;
    // Rows before the offset become objects only when they share the keys of the first
    // row at the offset: turned round, that run's first rows read land in the page.
    bool skipAhead = turnTies && !pending && offset > 0;
    size_t skipped = 0;
    std::vector<int64_t> runIds;
    std::vector<FieldValue> runKeys;
    while (s.step()) {
        // Once wanted rows are read, reading continues only while rows share the keys of the
        // wanted-th row. That whole run is read before it is turned round.
        if (wanted) {
            if (read >= wanted) {
                if (!sameKeys(keysOf(), lastKeys))
                    break;
            } else if (read + 1 == wanted) {
                lastKeys = keysOf();
            }
            ++read;
        }
        // Before the offset, only the current run of equal keys is held, as keys and ids. Earlier
        // runs are added to skipped and never become objects.
        if (skipAhead) {
            if (skipped + runIds.size() < offset) {
                std::vector<FieldValue> keys = keysOf();
                if (runIds.empty() || !sameKeys(keys, runKeys)) {
                    skipped += runIds.size();
                    runIds.clear();
                    runKeys = std::move(keys);
                }
                runIds.push_back(s.columnInt(0));
                continue;
            }
            // the first row at the offset
            if (!runIds.empty() && sameKeys(keysOf(), runKeys)) {
                for (int64_t id : runIds)
                    if (auto o = objectWithID(e, id))
                        out.push_back(std::move(o));
            } else {
                // Otherwise the held run ends before the offset, and all of its rows count as
                // skipped.
                skipped += runIds.size();
            }
            runIds.clear();
            skipAhead = false;
        }
        if (pending) {
            // A row changed or deleted in memory is left out here and judged from memory below. A
            // clean or unknown row is taken from the file.
            auto it = st.objects.find(s.columnInt(0));
            if (it != st.objects.end()) {
                auto o = it->second.lock();
                // Changed and deleted rows are judged by their values in memory below.
                if (o && o->m_state != State::Clean)
                    continue;
            }
        }
        out.push_back(materialize(e, st, s));
    }
    // A step error ends the loop; the rows read so far are still used.
    if (!s.ok())
        base::logError("store: query on " + e.name + " failed: " + m_db->lastError());
    if (turnTies && !pending) {
        // Clean rows hold the file's values: each run of equal keys in ascending row ids.
        auto equalKeys = [&sort](const ObjectPtr& a, const ObjectPtr& b) {
            for (const auto& k : sort)
                if (FieldRef::compare(a->m_values[static_cast<size_t>(k.column)],
                                      b->m_values[static_cast<size_t>(k.column)])
                    != 0)
                    return false;
            return true;
        };
        for (auto run = out.begin(); run != out.end();) {
            auto end = run + 1;
            while (end != out.end() && equalKeys(*run, *end))
                ++end;
            // Each run of equal keys was read in descending key order and is turned back to
            // ascending keys.
            std::reverse(run, end);
            run = end;
        }
        // If rows are read as keys 9, 7, 5 within one run and the offset is 2, then nothing is
        // skipped. The run becomes 5, 7, 9, the cut is 2, and 9 starts the page.
        size_t cut = offset - skipped;
        if (cut >= out.size())
            return {};
        out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(cut));
        if (limit && out.size() > limit)
            out.resize(limit);
    }
    if (!pending)
        return out;

    // Inserted and updated rows that still match are added from memory, whatever the file holds
    // for them.
    for (const auto* list : {&st.inserted, &st.updated}) {
        State wanted = list == &st.inserted ? State::Inserted : State::Updated;
        for (const auto& o : *list)
            if (o->m_state == wanted && pred.matches(o->m_values))
                out.push_back(o);
    }
    // Falling back to ascending key on ties matches the order the file query gives when nothing is
    // pending.
    std::stable_sort(out.begin(), out.end(), [&sort](const ObjectPtr& a, const ObjectPtr& b) {
        for (const auto& k : sort) {
            int c = FieldRef::compare(a->m_values[static_cast<size_t>(k.column)],
                                      b->m_values[static_cast<size_t>(k.column)]);
            if (c != 0)
                return k.ascending ? c < 0 : c > 0;
        }
        return a->m_id < b->m_id;
    });
    // Offset and limit apply only now, over the merged and sorted list.
    if (offset >= out.size())
        return {};
    if (offset)
        out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(offset));
    if (limit && out.size() > limit)
        out.resize(limit);
    return out;
}

ObjectList Context::fetch(const FetchRequest& request)
{
    if (!isOpen())
        return {};
    const Entity& e = entity(request.entity);
    CompiledPredicate pred(request.predicate, e);
    return fetchResolved(e, pred, resolveSort(e, request.sort), request.limit, request.offset);
}

size_t Context::count(std::string_view name, const Predicate& predicate)
{
    if (!isOpen())
        return 0;
    const Entity& e = entity(name);
    CompiledPredicate pred(predicate, e);
    if (pred.matchesNone())
        return 0;
    EntityState& st = state(e);
    std::string where = pred.matchesAll() ? std::string() : " WHERE " + pred.sql();
    // With nothing pending, the file's own count is exact.
    if (st.pending == 0) {
        Statement s = m_db->prepare("SELECT count(*) FROM " + e.quotedName + where);
        if (!s)
            return 0;
        s.bindAll(pred.binds());
        return s.step() ? static_cast<size_t>(s.columnInt(0)) : 0;
    }
    // Otherwise keys are read so that rows changed or deleted in memory can be skipped, and then
    // the matching inserted and updated rows are added, as in fetchResolved.
    Statement s = m_db->prepare("SELECT " + detail::quoteName(detail::kPrimaryKey) + " FROM " + e.quotedName + where);
    if (!s)
        return 0;
    s.bindAll(pred.binds());
    size_t n = 0;
    while (s.step()) {
        auto it = st.objects.find(s.columnInt(0));
        if (it != st.objects.end()) {
            auto o = it->second.lock();
            if (o && o->m_state != State::Clean)
                continue;
        }
        ++n;
    }
    for (const auto& o : st.inserted)
        n += o->m_state == State::Inserted && pred.matches(o->m_values);
    for (const auto& o : st.updated)
        n += o->m_state == State::Updated && pred.matches(o->m_values);
    return n;
}

ObjectList Context::findAll(std::string_view name)
{
    // A limit of 0 means no limit, and an empty Predicate matches every row.
    return fetch({std::string(name), Predicate(), {}, 0, 0});
}

ObjectList Context::findAllSorted(std::string_view name, std::string_view key, bool ascending,
                                  const Predicate& predicate)
{
    return fetch({std::string(name), predicate, {{std::string(key), ascending}}, 0, 0});
}

ObjectList Context::findAllMatching(std::string_view name, const Predicate& predicate)
{
    return fetch({std::string(name), predicate, {}, 0, 0});
}

ObjectList Context::findByAttribute(std::string_view name, std::string_view key, FieldValue value)
{
    return fetch({std::string(name), Predicate::equal(key, std::move(value)), {}, 0, 0});
}

ObjectPtr Context::findFirstByAttribute(std::string_view name, std::string_view key, FieldValue value)
{
    // Limit 1 still merges pending rows before cutting, so an unsaved match can be the one
    // returned.
    auto rows = fetch({std::string(name), Predicate::equal(key, std::move(value)), {}, 1, 0});
    return rows.empty() ? nullptr : rows.front();
}

ObjectPtr Context::findFirstMatching(std::string_view name, const Predicate& predicate)
{
    auto rows = fetch({std::string(name), predicate, {}, 1, 0});
    return rows.empty() ? nullptr : rows.front();
}

ObjectList Context::fetchLimited(std::string_view name, const Predicate& predicate, size_t limit)
{
    return fetch({std::string(name), predicate, {}, limit, 0});
}

// ---- deletion

void Context::markDeleted(const ObjectPtr& o, std::vector<ObjectPtr>& batch)
{
    // Null objects, objects from elsewhere and objects already deleted are ignored. A cascade that
    // reaches the same row twice therefore stops there.
    if (!o || !owns(*o) || o->isDeleted())
        return;
    EntityState& st = state(*o->m_entity);
    switch (o->m_state) {
    case State::Inserted:
        // Never stored: it simply goes.
        o->m_state = State::Gone;
        // It was counted when created, and now nothing is left to write for it.
        --st.pending;
        st.objects.erase(o->m_id);
        break;
    case State::Clean:
        o->m_state = State::Deleted;
        st.deleted.push_back(o);
        ++st.pending;
        break;
    case State::Updated:
        // Its update was already counted in pending, so the same count now stands for the delete.
        // save then skips it in the updated list because of its state.
        o->m_state = State::Deleted;
        st.deleted.push_back(o);
        break;
    default: return;
    }
    batch.push_back(o);
}

void Context::deleteObject(const ObjectPtr& object)
{
    deleteObjects({object});
}

void Context::deleteObjects(const ObjectList& objects)
{
    if (!isOpen())
        return;
    std::vector<ObjectPtr> batch;
    for (const auto& o : objects)
        markDeleted(o, batch);
    // Rules run only after the whole batch is marked, so rows deleted together see each other as
    // already deleted.
    if (!batch.empty())
        applyDeleteRules(batch);
}

ObjectList Context::referencing(const Entity& dest, const Relation& inverse, const std::vector<int64_t>& ids)
{
    ObjectList out;
    // Keys go in chunks of 500, so each query binds a bounded number of values however many rows
    // are deleted.
    constexpr size_t kChunk = 500;
    for (size_t i = 0; i < ids.size(); i += kChunk) {
        std::vector<FieldValue> chunk;
        for (size_t j = i; j < std::min(ids.size(), i + kChunk); ++j)
            chunk.emplace_back(ids[j]);
        Predicate p = Predicate::formatArguments("#" + inverse.name + " IN %@", {Argument(chunk)});
        CompiledPredicate pred(p, dest, true);
        ObjectList part = fetchResolved(dest, pred, {}, 0, 0);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

void Context::applyDeleteRules(const std::vector<ObjectPtr>& batch)
{
    // Group by entity so each relation is followed with one query per group.
    std::unordered_map<int, std::vector<ObjectPtr>> groups;
    for (const auto& o : batch)
        groups[o->m_entity->index].push_back(o);
    for (auto& [index, objs] : groups) {
        const Entity& e = m_schema->entities[static_cast<size_t>(index)];
        std::vector<int64_t> ids;
        for (const auto& o : objs)
            ids.push_back(o->m_id);
        for (const Relation& r : e.relations) {
            const Entity& dest = m_schema->entities[static_cast<size_t>(r.destination)];
            const Relation& inv = dest.relations[static_cast<size_t>(r.inverse)];
            ObjectList refs;
            // Rows of dest hold a key to these rows only when the inverse is to-one. For a to-many
            // inverse, the key sits on this side, and there is nothing to look up.
            if (!inv.toMany)
                refs = referencing(dest, inv, ids);
            if (r.rule == DeleteRule::Cascade) {
                ObjectList doomed = refs;
                // For a to-one relation, the rows this side points at are found through its own
                // key column and are deleted too.
                if (!r.toMany) {
                    for (const auto& o : objs) {
                        FieldRef fk = o->m_values[static_cast<size_t>(r.fkColumn)];
                        if (fk.isInt())
                            if (auto t = objectWithID(dest, fk.intValue()))
                                doomed.push_back(t);
                    }
                }
                // Recursive: the doomed rows go through markDeleted and then their own entity's
                // rules.
                deleteObjects(doomed);
            } else {
                for (const auto& x : refs) {
                    // Any rule other than Cascade unlinks: referring rows have their key cleared,
                    // and their order column too when there is one.
                    x->setColumn(inv.fkColumn, FieldValue());
                    if (inv.orderColumn >= 0)
                        x->setColumn(inv.orderColumn, FieldValue());
                }
            }
        }
    }
}

size_t Context::deleteMatching(std::string_view name, const Predicate& predicate)
{
    // The count is of the rows found and marked; rows deleted by cascade are not included.
    ObjectList rows = findAllMatching(name, predicate);
    deleteObjects(rows);
    return rows.size();
}

size_t Context::truncate(std::string_view name)
{
    return deleteMatching(name, Predicate());
}

// ---- relations

const Relation& Context::relation(const ManagedObject& o, std::string_view key, bool toMany) const
{
    const Relation* r = o.m_entity->relation(key);
    if (!r)
        throw std::logic_error("store: " + o.m_entity->name + " has no relation '" + std::string(key) + "'");
    if (r->toMany != toMany)
        throw std::logic_error("store: relation " + o.m_entity->name + "." + std::string(key) + " is "
                               + (r->toMany ? "to-many" : "to-one"));
    return *r;
}

ObjectList Context::children(const ManagedObject& parent, const Relation& r)
{
    const Entity& dest = m_schema->entities[static_cast<size_t>(r.destination)];
    const Relation& inv = dest.relations[static_cast<size_t>(r.inverse)];
    CompiledPredicate pred(Predicate::equal(inv.name, FieldValue(parent.m_id)), dest, true);
    // Children come in the order of the inverse's order column, with ties broken by key.
    return fetchResolved(dest, pred, {{inv.orderColumn, true}}, 0, 0);
}

ObjectPtr Context::related(const ManagedObject& o, std::string_view key)
{
    const Relation& r = relation(o, key, false);
    if (!owns(o))
        return nullptr;
    FieldRef fk = o.m_values[static_cast<size_t>(r.fkColumn)];
    if (!fk.isInt())
        return nullptr;
    return objectWithID(m_schema->entities[static_cast<size_t>(r.destination)], fk.intValue());
}

ObjectList Context::relatedList(const ManagedObject& o, std::string_view key)
{
    const Relation& r = relation(o, key, true);
    if (!owns(o))
        return {};
    return children(o, r);
}

void Context::setRelated(ManagedObject& o, std::string_view key, const ObjectPtr& target)
{
    const Relation& r = relation(o, key, false);
    if (!owns(o) || o.isDeleted())
        return;
    const Entity& dest = m_schema->entities[static_cast<size_t>(r.destination)];
    const Relation& inv = dest.relations[static_cast<size_t>(r.inverse)];
    if (target) {
        if (!owns(*target) || target->m_entity != &dest)
            throw std::logic_error("store: " + o.m_entity->name + "." + r.name + " takes a " + dest.name
                                   + " row of the same store");
        if (target->isDeleted())
            return;
    }
    if (inv.toMany) {
        if (target) {
            FieldRef cur = o.m_values[static_cast<size_t>(r.fkColumn)];
            // Already a member of this target, so its place in the order is kept.
            if (cur.isInt() && cur.intValue() == target->m_id)
                return;
            // Appended after the target's current members.
            ObjectList siblings = children(*target, inv);
            int64_t next = 0;
            for (const auto& s : siblings)
                next = std::max(next, s->m_values[static_cast<size_t>(r.orderColumn)].toInt() + 1);
            o.setColumn(r.fkColumn, FieldValue(target->m_id));
            o.setColumn(r.orderColumn, FieldValue(next));
        } else {
            o.setColumn(r.fkColumn, FieldValue());
            o.setColumn(r.orderColumn, FieldValue());
        }
        return;
    }
    // One-to-one: both sides keep their key, and a previous partner on either side lets go.
    if (auto old = related(o, key); old && old != target) {
        FieldRef back = old->m_values[static_cast<size_t>(inv.fkColumn)];
        if (back.isInt() && back.intValue() == o.m_id)
            old->setColumn(inv.fkColumn, FieldValue());
    }
    if (target) {
        // The target's earlier partner, if it points back at the target, lets go, so each side
        // keeps at most one partner.
        if (auto prev = related(*target, inv.name); prev && prev.get() != &o) {
            FieldRef back = prev->m_values[static_cast<size_t>(r.fkColumn)];
            if (back.isInt() && back.intValue() == target->m_id)
                prev->setColumn(r.fkColumn, FieldValue());
        }
        target->setColumn(inv.fkColumn, FieldValue(o.m_id));
    }
    o.setColumn(r.fkColumn, target ? FieldValue(target->m_id) : FieldValue());
}

void Context::setRelatedList(ManagedObject& o, std::string_view key, const ObjectList& targets)
{
    const Relation& r = relation(o, key, true);
    if (!owns(o) || o.isDeleted())
        return;
    const Entity& dest = m_schema->entities[static_cast<size_t>(r.destination)];
    const Relation& inv = dest.relations[static_cast<size_t>(r.inverse)];
    std::unordered_set<const ManagedObject*> keep;
    for (const auto& t : targets) {
        if (!t)
            continue;
        if (!owns(*t) || t->m_entity != &dest)
            throw std::logic_error("store: " + o.m_entity->name + "." + r.name + " takes " + dest.name
                                   + " rows of the same store");
        keep.insert(t.get());
    }
    // Current members that are not among the targets are unlinked first; the remaining members are
    // renumbered below.
    for (const auto& c : children(o, r)) {
        if (!keep.count(c.get())) {
            c->setColumn(inv.fkColumn, FieldValue());
            c->setColumn(inv.orderColumn, FieldValue());
        }
    }
    int64_t order = 0;
    std::unordered_set<const ManagedObject*> placed;
    for (const auto& t : targets) {
        // Null targets, deleted targets and duplicates are skipped, so the orders run 0, 1, 2
        // without gaps.
        if (!t || t->isDeleted() || !placed.insert(t.get()).second)
            continue;
        t->setColumn(inv.fkColumn, FieldValue(o.m_id));
        t->setColumn(inv.orderColumn, FieldValue(order++));
    }
}

void Context::addRelated(ManagedObject& o, std::string_view key, const ObjectPtr& target)
{
    const Relation& r = relation(o, key, true);
    if (!target || !owns(o) || o.isDeleted())
        return;
    const Entity& dest = m_schema->entities[static_cast<size_t>(r.destination)];
    // Adding to a to-many relation means setting the to-one inverse on the target, which appends
    // it after the current members.
    setRelated(*target, dest.relations[static_cast<size_t>(r.inverse)].name,
               std::static_pointer_cast<ManagedObject>(o.shared_from_this()));
}

// ---- import

ObjectPtr Context::importObject(std::string_view name, const base::Value& dict)
{
    if (!isOpen())
        return nullptr;
    return importInto(entity(name), dict, 0);
}

ObjectList Context::importObjects(std::string_view name, const base::Value& array)
{
    ObjectList out;
    if (!isOpen() || !array.is_array())
        return out;
    const Entity& e = entity(name);
    for (const auto& item : array)
        if (auto o = importInto(e, item, 0))
            out.push_back(std::move(o));
    return out;
}

ObjectPtr Context::importInto(const Entity& e, const base::Value& dict, int depth)
{
    // A value that is not an object, or nesting deeper than kMaxImportDepth, yields nullptr.
    if (!dict.is_object() || depth > kMaxImportDepth)
        return nullptr;
    ObjectPtr obj;
    if (e.identifierColumn >= 0) {
        const Column& idCol = e.columns[static_cast<size_t>(e.identifierColumn)];
        FieldValue id;
        // An item with an identifier updates the row already holding it. With no identifier, a
        // null one or no matching row, a new row is made.
        if (const base::Value* v = entryAt(dict, idCol.keyPath); v && plainValue(*v, id)) {
            id = detail::coerce(std::move(id), idCol.type);
            // cut as the stored value is, so the same item finds its row again
            if (id.isText() && id.text().size() > idCol.maxImportBytes)
                id = FieldValue(base::limits::utf8Prefix(id.text(), idCol.maxImportBytes));
            if (!id.isNull())
                obj = findFirstByAttribute(e.name, idCol.name, id);
        }
    }
    if (!obj)
        obj = create(e.name);
    if (!obj)
        return nullptr;

    for (size_t c = 0; c < e.attributeCount; ++c) {
        const Column& col = e.columns[c];
        const base::Value* v = entryAt(dict, col.keyPath);
        // Strings going into text columns are cut to maxImportBytes at a UTF-8 boundary before
        // being set.
        if (v && v->is_string() && col.type == AttributeType::Text) {
            // kept straight from the reply, without a copy on the way, and at most so long
            const auto text = base::limits::utf8Prefix(v->get_ref<const std::string&>(), col.maxImportBytes);
            obj->setColumn(static_cast<int>(c), FieldRef::ofBytes(FieldRef::Kind::Text, text));
            continue;
        }
        FieldValue fv;
        if (!v || !plainValue(*v, fv))
            continue; // missing, or a container where a plain value belongs
        // Other plain values are coerced to the column's type; a JSON null sets the column to
        // null.
        obj->setColumn(static_cast<int>(c), detail::coerce(std::move(fv), col.type));
    }
    for (const Relation& r : e.relations) {
        const base::Value* v = entryAt(dict, r.keyPath);
        if (!v)
            continue;
        const Entity& dest = m_schema->entities[static_cast<size_t>(r.destination)];
        // An explicit null clears the relation, while a missing key leaves it as it is.
        if (v->is_null()) {
            if (r.toMany)
                setRelatedList(*obj, r.name, {});
            else
                setRelated(*obj, r.name, nullptr);
            continue;
        }
        ObjectList rows;
        if (v->is_object()) {
            if (auto row = importInto(dest, *v, depth + 1))
                rows.push_back(std::move(row));
        } else if (v->is_array() && r.toMany) {
            for (const auto& item : *v)
                if (auto row = importInto(dest, item, depth + 1))
                    rows.push_back(std::move(row));
        } else {
            continue;
        }
        if (r.toMany)
            setRelatedList(*obj, r.name, rows);
        else if (!rows.empty())
            setRelated(*obj, r.name, rows.front());
    }
    return obj;
}

// ---- saving

bool Context::hasChanges() const
{
    for (const auto& st : m_states)
        if (st.pending > 0)
            return true;
    return false;
}

bool Context::save(std::string* error)
{
    if (!isOpen()) {
        if (error)
            *error = "the store is closed";
        base::logError("store: save failed: the store is closed");
        return false;
    }
    // Nothing to write, so it succeeds without opening a transaction.
    if (!hasChanges())
        return true;

    std::string why;
    auto fail = [&](const std::string& what) {
        why = what + ": " + m_db->lastError();
        return false;
    };
    // Deletions go last, so that a delete action declared in the file finds no row
    // still pointing at a deleted one (memory has already unlinked or deleted them).
    auto run = [&]() -> bool {
        // BEGIN IMMEDIATE takes the write lock at once. claimKeys therefore reads the file's
        // highest keys with no other writer able to add rows before the inserts run.
        if (!m_db->exec("BEGIN IMMEDIATE", &why) || !claimKeys(&why))
            return false;
        for (size_t i = 0; i < m_states.size(); ++i) {
            EntityState& st = m_states[i];
            if (st.pending == 0)
                continue;
            const Entity& e = m_schema->entities[i];
            if (!st.inserted.empty()) {
                Statement s = m_db->prepare(e.insertSql);
                if (!s)
                    return fail("insert into " + e.name);
                for (const auto& o : st.inserted) {
                    // Rows still listed but since deleted are skipped by their state.
                    if (o->m_state != State::Inserted)
                        continue;
                    s.bind(1, FieldValue(o->m_id));
                    // The key binds at 1 and the column values from 2 on.
                    s.bindAll(o->m_values, 2, detail::Statement::Binding::Borrowed);
                    s.step();
                    if (!s.ok())
                        return fail("insert into " + e.name);
                    s.reset();
                }
            }
            // Skipped when the entity has no update statement.
            if (!st.updated.empty() && !e.updateSql.empty()) {
                Statement s = m_db->prepare(e.updateSql);
                if (!s)
                    return fail("update " + e.name);
                int last = static_cast<int>(e.columns.size()) + 1;
                for (const auto& o : st.updated) {
                    if (o->m_state != State::Updated)
                        continue;
                    s.bindAll(o->m_values, 1, detail::Statement::Binding::Borrowed);
                    // The values bind at 1 through the column count, and the key binds after them
                    // at column count plus 1.
                    s.bind(last, FieldValue(o->m_id));
                    s.step();
                    if (!s.ok())
                        return fail("update " + e.name);
                    s.reset();
                }
            }
        }
        for (size_t i = 0; i < m_states.size(); ++i) {
            EntityState& st = m_states[i];
            const Entity& e = m_schema->entities[i];
            if (!st.deleted.empty()) {
                Statement s = m_db->prepare(e.deleteSql);
                if (!s)
                    return fail("delete from " + e.name);
                for (const auto& o : st.deleted) {
                    if (o->m_state != State::Deleted)
                        continue;
                    s.bind(1, FieldValue(o->m_id));
                    s.step();
                    if (!s.ok())
                        return fail("delete from " + e.name);
                    s.reset();
                }
            }
        }
        if (!m_db->exec("COMMIT", &why))
            return false;
        return true;
    };

    if (!run()) {
        // Any failure inside run rolls back what was written, leaving the object states and lists
        // as they were, so save can be tried again. Keys moved by claimKeys stay moved.
        if (m_db->inTransaction())
            m_db->exec("ROLLBACK");
        base::logError("store: save failed, nothing was written: " + why);
        if (error)
            *error = why;
        return false;
    }

    // States advance only after COMMIT succeeds: inserted and updated rows become Clean, and
    // deleted rows become Gone and leave the key map.
    for (EntityState& st : m_states) {
        if (st.pending == 0)
            continue;
        for (const auto& o : st.inserted)
            if (o->m_state == State::Inserted)
                o->m_state = State::Clean;
        for (const auto& o : st.updated)
            if (o->m_state == State::Updated)
                o->m_state = State::Clean;
        for (const auto& o : st.deleted) {
            if (o->m_state == State::Deleted) {
                o->m_state = State::Gone;
                st.objects.erase(o->m_id);
            }
        }
        st.inserted.clear();
        st.updated.clear();
        st.deleted.clear();
        st.pending = 0;
        // the saved rows keep their blocks; the next batch starts a chunk of its own
        st.arena.reset();
    }
    return true;
}

void Context::saveWithCompletion(std::function<void(bool ok, const std::string& error)> done)
{
    std::string error;
    bool ok = save(&error);
    // The save has already happened here; only the report to done waits for the main run loop.
    if (done)
        base::dispatch::main([done = std::move(done), ok, error] { done(ok, error); });
}

} // namespace store
