/*
 * Turns a Model's entity descriptions into a Schema of columns, relations and ready SQL text,
 * throwing logic_error on any bad or clashing name. compile() works in passes. Names, attributes
 * and relations come first, so the entity index exists before destinations and inverses are
 * resolved and checked. Each to-one relation then gets a foreign-key column, plus an order column
 * when its inverse is to-many. Last come indexes, a Row of default values and the INSERT, UPDATE
 * and DELETE text, while coerce() converts each default to its attribute's type.
 */
#include "platform/store/detail/Schema.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace store::detail {

namespace {

std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // The test start <= size keeps a trailing empty part: "a.b" gives a and b, "a." gives a and an
    // empty part, and "" gives one empty part.
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        if (dot == std::string::npos)
            dot = path.size();
        parts.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
    return parts;
}

bool validName(const std::string& s)
{
    // Names go into SQL through quoteName(); empty names and names holding a double quote or NUL
    // are refused.
    if (s.empty())
        return false;
    for (char c : s)
        if (c == '"' || c == '\0')
            return false;
    return true;
}

[[noreturn]] void fail(const std::string& message)
{
    throw std::logic_error("store model: " + message);
}

int64_t clampInt(int64_t v, AttributeType type)
{
    switch (type) {
    case AttributeType::Int16:
        // Int16 clamps 70000 to 32767 and -70000 to -32768, while Int64 passes through unchanged.
        return std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
    case AttributeType::Int32:
        return std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    default: return v;
    }
}

} // namespace

std::string quoteName(std::string_view name)
{
    std::string q;
    q.reserve(name.size() + 2);
    q += '"';
    for (char c : name) {
        // A double quote inside the name is doubled, as SQL escapes it: a"b becomes "a""b".
        if (c == '"')
            q += '"';
        q += c;
    }
    q += '"';
    return q;
}

const char* sqlType(AttributeType type)
{
    switch (type) {
    case AttributeType::Text: return "TEXT";
    case AttributeType::Int16:
    case AttributeType::Int32:
    case AttributeType::Int64:
    case AttributeType::Bool: return "INTEGER";
    case AttributeType::Double:
    case AttributeType::Float:
    case AttributeType::Date: return "REAL";
    case AttributeType::Binary: return "BLOB";
    }
    // Reached only for a type value outside the listed enumerators.
    return "";
}

FieldValue coerce(FieldValue v, AttributeType type)
{
    // A null value stays null for every type.
    if (v.isNull())
        return v;
    switch (type) {
    case AttributeType::Text:
        if (v.isText())
            return v;
        return FieldValue(v.toText());
    case AttributeType::Int16:
    case AttributeType::Int32:
    case AttributeType::Int64:
        // A blob has no numeric form, so it becomes null for number, bool and date types.
        if (v.isBlob())
            return FieldValue();
        return FieldValue(clampInt(v.toInt(), type));
    case AttributeType::Bool:
        if (v.isBlob())
            return FieldValue();
        return FieldValue(v.toBool());
    case AttributeType::Double:
    case AttributeType::Date:
        if (v.isBlob())
            return FieldValue();
        return FieldValue(v.toDouble());
    case AttributeType::Float:
        if (v.isBlob())
            return FieldValue();
        // Rounded through float so a Float holds only what a 32-bit float can: 0.1 becomes
        // 0.100000001490116.
        return FieldValue(static_cast<double>(static_cast<float>(v.toDouble())));
    case AttributeType::Binary:
        if (v.isBlob())
            return v;
        {
            // Any other kind is stored as the bytes of its text form.
            std::string s = v.toText();
            return FieldValue(Blob(s.begin(), s.end()));
        }
    }
    return v;
}

std::shared_ptr<const Schema> Schema::compile(const Model& model)
{
    auto schema = std::make_shared<Schema>();
    const auto& descs = model.entities();
    schema->entities.resize(descs.size());

    // Attributes and the entity index first, so relations can be resolved by name.
    for (size_t i = 0; i < descs.size(); ++i) {
        const EntityDescription& d = descs[i];
        Entity& e = schema->entities[i];
        if (!validName(d.name()))
            fail("bad entity name '" + d.name() + "'");
        // The index by name is filled as entities are read, so a duplicate name fails here.
        if (!schema->entityByName.emplace(d.name(), static_cast<int>(i)).second)
            fail("entity '" + d.name() + "' declared twice");
        e.index = static_cast<int>(i);
        e.name = d.name();
        e.factory = d.objectFactory();
        for (const auto& a : d.attributes()) {
            // An attribute may not take the primary key's name, because that column always comes
            // first in the generated SQL.
            if (!validName(a.name) || a.name == kPrimaryKey)
                fail("bad attribute name '" + a.name + "' in " + d.name());
            Column c;
            c.name = a.name;
            c.type = a.type;
            c.kind = ColumnKind::Attribute;
            c.defaultValue = coerce(a.options.defaultValue, a.type);
            // The key path defaults to the attribute's name, split at dots.
            c.keyPath = splitPath(a.options.keyPath.empty() ? a.name : a.options.keyPath);
            c.indexed = a.options.indexed;
            c.maxImportBytes = a.options.maxImportBytes;
            // columns and columnByName stay in step: each name maps to its position in columns.
            if (!e.columnByName.emplace(c.name, static_cast<int>(e.columns.size())).second)
                fail("attribute '" + a.name + "' declared twice in " + d.name());
            e.columns.push_back(std::move(c));
        }
        // attributeCount marks where attributes end; foreign-key and order columns are appended
        // after it.
        e.attributeCount = e.columns.size();
        for (const auto& r : d.relations()) {
            // A relation name may not clash with an attribute, because a to-one relation later
            // gets a column of that name.
            if (!validName(r.name) || e.columnByName.count(r.name) || e.relationByName.count(r.name))
                fail("bad or duplicate relation name '" + r.name + "' in " + d.name());
            Relation rel;
            rel.name = r.name;
            rel.toMany = r.toMany;
            rel.rule = r.options.deleteRule;
            rel.keyPath = splitPath(r.options.keyPath.empty() ? r.name : r.options.keyPath);
            e.relationByName.emplace(r.name, static_cast<int>(e.relations.size()));
            e.relations.push_back(std::move(rel));
        }
        if (!d.identifierAttribute().empty()) {
            // The identifier must be an attribute; a negative result means no column has that
            // name.
            e.identifierColumn = e.column(d.identifierAttribute());
            if (e.identifierColumn < 0)
                fail("identifier '" + d.identifierAttribute() + "' is not an attribute of " + d.name());
        }
    }

    // Resolve destinations and inverses, then add the key columns of to-one relations.
    for (size_t i = 0; i < descs.size(); ++i) {
        const EntityDescription& d = descs[i];
        Entity& e = schema->entities[i];
        for (size_t r = 0; r < d.relations().size(); ++r) {
            const RelationDescription& rd = d.relations()[r];
            Relation& rel = e.relations[r];
            // Destinations and inverses are looked up by name, which needs every entity from the
            // first pass.
            const Entity* dest = schema->find(rd.destination);
            if (!dest)
                fail("relation " + d.name() + "." + rd.name + " names unknown entity '" + rd.destination + "'");
            rel.destination = dest->index;
            const Relation* inv = dest->relation(rd.inverse);
            if (!inv)
                fail("relation " + d.name() + "." + rd.name + " has no inverse '" + rd.inverse + "' in " + dest->name);
            const RelationDescription& invDesc =
                descs[static_cast<size_t>(dest->index)]
                    .relations()[static_cast<size_t>(dest->relationByName.at(rd.inverse))];
            // Both sides must name each other: A.x with inverse y needs B.y with destination A and
            // inverse x.
            if (invDesc.destination != d.name() || invDesc.inverse != rd.name)
                fail("relation " + d.name() + "." + rd.name + " and " + dest->name + "." + rd.inverse
                     + " are not each other's inverse");
            // Every accepted pair then has at least one to-one side, which carries the key column.
            if (rd.toMany && invDesc.toMany)
                fail("many-to-many relation " + d.name() + "." + rd.name + " is not supported");
            rel.inverse = dest->relationByName.at(rd.inverse);
        }
    }
    for (size_t i = 0; i < descs.size(); ++i) {
        Entity& e = schema->entities[i];
        for (size_t r = 0; r < e.relations.size(); ++r) {
            Relation& rel = e.relations[r];
            if (rel.toMany)
                continue;
            Column fk;
            fk.name = rel.name;
            // A to-one relation is stored as an indexed Int64 ForeignKey column named after the
            // relation.
            fk.type = AttributeType::Int64;
            fk.kind = ColumnKind::ForeignKey;
            fk.relation = static_cast<int>(r);
            fk.indexed = true;
            rel.fkColumn = static_cast<int>(e.columns.size());
            e.columnByName.emplace(fk.name, rel.fkColumn);
            e.columns.push_back(std::move(fk));
            const Relation& inv =
                schema->entities[static_cast<size_t>(rel.destination)].relations[static_cast<size_t>(rel.inverse)];
            // When the other side is to-many, an Int64 column named "<relation>_order" is added
            // too, after its name is checked against attributes and relations.
            if (inv.toMany) {
                Column ord;
                ord.name = rel.name + "_order";
                ord.type = AttributeType::Int64;
                ord.kind = ColumnKind::Order;
                ord.relation = static_cast<int>(r);
                if (e.columnByName.count(ord.name) || e.relationByName.count(ord.name))
                    fail("column '" + ord.name + "' of " + e.name + " clashes with an attribute");
                rel.orderColumn = static_cast<int>(e.columns.size());
                e.columns.push_back(std::move(ord));
            }
        }
    }

    for (size_t i = 0; i < descs.size(); ++i) {
        Entity& e = schema->entities[i];
        for (const auto& idx : descs[i].indexes()) {
            std::vector<int> cols;
            for (const auto& name : idx) {
                int c = e.column(name);
                if (c < 0)
                    fail("index of " + e.name + " names unknown attribute '" + name + "'");
                cols.push_back(c);
            }
            // An index description with no names is dropped.
            if (!cols.empty())
                e.indexes.push_back(std::move(cols));
        }
        std::vector<FieldRef> defaults;
        for (const auto& c : e.columns)
            defaults.push_back(c.defaultValue.ref());
        // Defaults are kept as one Row in the order of columns, foreign-key and order columns
        // included.
        e.defaults = Row(defaults);

        e.quotedName = quoteName(e.name);
        std::string cols = quoteName(kPrimaryKey);
        std::string marks = "?";
        std::string sets;
        // Columns title and body give a list of the key, "title" and "body", the marks ?, ?, ? and
        // the assignments "title" = ?, "body" = ?.
        for (const auto& c : e.columns) {
            cols += ", " + quoteName(c.name);
            marks += ", ?";
            if (!sets.empty())
                sets += ", ";
            sets += quoteName(c.name) + " = ?";
        }
        // selectList and insertSql put the key first and then the columns in order; updateSql
        // binds the columns first and the key last.
        e.selectList = cols;
        e.insertSql = "INSERT INTO " + e.quotedName + " (" + cols + ") VALUES (" + marks + ")";
        // An entity with no columns has nothing to set, so its updateSql is empty.
        e.updateSql = e.columns.empty()
            ? std::string()
            : "UPDATE " + e.quotedName + " SET " + sets + " WHERE " + quoteName(kPrimaryKey) + " = ?";
        e.deleteSql = "DELETE FROM " + e.quotedName + " WHERE " + quoteName(kPrimaryKey) + " = ?";
    }
    return schema;
}

} // namespace store::detail
