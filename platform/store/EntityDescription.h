#pragma once

#include "platform/base/Limits.h"
#include "platform/store/FieldValue.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace store {

class ManagedObject;

enum class AttributeType { Text, Int16, Int32, Int64, Double, Float, Bool, Date, Binary };

// What happens to the related rows when a row is deleted.
enum class DeleteRule { Nullify, Cascade };

struct AttributeOptions {
    // Value a new row starts with (null when unset).
    FieldValue defaultValue = FieldValue();
    // Dotted path of the import dictionary entry that fills it ("memberItem.guid");
    // empty means the attribute's own name.
    std::string keyPath = std::string();
    bool indexed = false;
    // Longest text import keeps, in UTF-8 bytes, cut at a character boundary (texts set in
    // code are kept whole). Titles and names take base::limits::kMaxShortTextBytes.
    size_t maxImportBytes = base::limits::kMaxTextBytes;
};

struct AttributeDescription {
    std::string name;
    AttributeType type = AttributeType::Text;
    AttributeOptions options;
};

struct RelationOptions {
    DeleteRule deleteRule = DeleteRule::Nullify;
    // Import key of the nested dictionary or array; empty means the relation's name.
    std::string keyPath = std::string();
};

struct RelationDescription {
    std::string name;
    std::string destination;
    std::string inverse;
    bool toMany = false; // to-many relations are ordered
    RelationOptions options;
};

// An entity declared in code: its attributes, relations (each with its inverse on
// the other entity), the identifier attribute that import uses to update a row
// instead of adding one, extra indexes, and the class its rows are made of.
class EntityDescription {
public:
    using Factory = std::function<std::shared_ptr<ManagedObject>()>;

    explicit EntityDescription(std::string name);

    EntityDescription& attribute(std::string name, AttributeType type, AttributeOptions options = {});
    EntityDescription& toOne(std::string name, std::string destination, std::string inverse,
                             RelationOptions options = {});
    EntityDescription& toMany(std::string name, std::string destination, std::string inverse,
                              RelationOptions options = {});
    EntityDescription& identifier(std::string attributeName);
    // A compound index over attributes, in order (also serves sorted fetches).
    EntityDescription& index(std::vector<std::string> attributes);
    EntityDescription& factory(Factory f);
    template <class T> EntityDescription& objectClass()
    {
        return factory([] { return std::make_shared<T>(); });
    }

    const std::string& name() const { return m_name; }
    const std::vector<AttributeDescription>& attributes() const { return m_attributes; }
    const std::vector<RelationDescription>& relations() const { return m_relations; }
    const std::string& identifierAttribute() const { return m_identifier; }
    const std::vector<std::vector<std::string>>& indexes() const { return m_indexes; }
    const Factory& objectFactory() const { return m_factory; }

private:
    std::string m_name;
    std::vector<AttributeDescription> m_attributes;
    std::vector<RelationDescription> m_relations;
    std::string m_identifier;
    std::vector<std::vector<std::string>> m_indexes;
    Factory m_factory;
};

} // namespace store
