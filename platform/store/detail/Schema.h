#pragma once

// The model compiled for one store: column layout of every entity, resolved
// relations and the SQL text of the per-row statements. Internal to the store.

#include "platform/store/EntityDescription.h"
#include "platform/store/Model.h"
#include "platform/store/detail/Row.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace store::detail {

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
using NameMap = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

enum class ColumnKind { Attribute, ForeignKey, Order };

struct Column {
    std::string name;
    AttributeType type = AttributeType::Text;
    ColumnKind kind = ColumnKind::Attribute;
    int relation = -1; // for foreign key and order columns
    FieldValue defaultValue;
    std::vector<std::string> keyPath; // import path, split on dots
    bool indexed = false;
    size_t maxImportBytes = 0; // longest imported text
};

struct Relation {
    std::string name;
    int destination = -1; // entity index
    int inverse = -1; // relation index in the destination
    bool toMany = false;
    DeleteRule rule = DeleteRule::Nullify;
    int fkColumn = -1; // own column, for to-one relations
    int orderColumn = -1; // own column, for to-one relations whose inverse is to-many
    std::vector<std::string> keyPath;
};

struct Entity {
    int index = 0;
    std::string name;
    std::vector<Column> columns; // attributes first, then relation columns
    size_t attributeCount = 0;
    std::vector<Relation> relations;
    NameMap columnByName; // attributes, and to-one relations by their name (their key column)
    NameMap relationByName;
    int identifierColumn = -1;
    EntityDescription::Factory factory;
    Row defaults; // every column's default, in order
    std::vector<std::vector<int>> indexes;

    std::string quotedName;
    std::string selectList; // "Z_PK", then every column, in order
    std::string insertSql;
    std::string updateSql;
    std::string deleteSql;

    int column(std::string_view key) const
    {
        auto it = columnByName.find(key);
        return it == columnByName.end() ? -1 : it->second;
    }
    const Relation* relation(std::string_view key) const
    {
        auto it = relationByName.find(key);
        return it == relationByName.end() ? nullptr : &relations[static_cast<size_t>(it->second)];
    }
};

struct Schema {
    std::vector<Entity> entities;
    NameMap entityByName;

    const Entity* find(std::string_view name) const
    {
        auto it = entityByName.find(name);
        return it == entityByName.end() ? nullptr : &entities[static_cast<size_t>(it->second)];
    }
    // Checks the model (inverses present and matching, no many-to-many, known
    // attribute names) and lays out the tables; a bad model throws std::logic_error.
    static std::shared_ptr<const Schema> compile(const Model& model);
};

std::string quoteName(std::string_view name);
const char* sqlType(AttributeType type);
// The value converted to an attribute's type (numbers and texts cross over the way
// import converts them); null stays null.
FieldValue coerce(FieldValue v, AttributeType type);

constexpr const char* kPrimaryKey = "Z_PK";

} // namespace store::detail
